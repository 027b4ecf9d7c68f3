// The style rules of a document's attached sheets, indexed by the rightmost
// compound of each of their selectors: by its id, else one of its classes,
// else the name of one of its attribute selectors, else its tag, else in the
// rest. An element is then tested only against the
// rules whose key it carries, so matching a document visits each element once
// (element-major) instead of searching the whole document once per rule.
//
// Invariants: ordinals number the rules in attach order (sheet by sheet, rule
// by rule within a sheet's top-level list), which is the order lexbor's own
// rule-major apply appends them in; each bucket holds ascending ordinals, each
// at most once. Keys are ASCII-lowercased on both sides, so a bucket may hold
// more rules than match (quirks-mode case folding included); an element is
// looked up under the local and the qualified name of each attribute it
// has; lexbor's single-node matcher decides every candidate.
#pragma once

#include "css/cascade/match_share.hpp"

#include <lexbor/css/rule.h>
#include <lexbor/css/stylesheet.h>
#include <lexbor/dom/interfaces/element.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvaneui::detail {

class RuleIndex {
public:
    // Appends the sheet's top-level style rules with the next ordinals.
    void add_sheet(const lxb_css_stylesheet_t* sheet);
    void clear();

    std::uint32_t size() const { return std::uint32_t(rules_.size()); }
    lxb_css_rule_style_t* rule(std::uint32_t ordinal) const { return rules_[ordinal]; }
    // Whether alike elements (css/cascade/match_share.hpp) answer the rule
    // alike, and the attributes the indexed rules test.
    bool share_safe(std::uint32_t ordinal) const { return share_safe_[ordinal] != 0; }
    const TestedAttributes& tested_attributes() const { return tested_; }

    // The ordinals >= `first` of the rules the element may match, ascending,
    // each once (`out` is overwritten).
    void candidates(const lxb_dom_element_t* element, std::uint32_t first, std::vector<std::uint32_t>& out) const;

    // Bytes held by the index (for the memory breakdown).
    std::size_t memory_bytes() const;

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Buckets = std::unordered_map<std::string, std::vector<std::uint32_t>, KeyHash, std::equal_to<>>;

    static void add_to(std::vector<std::uint32_t>& bucket, std::uint32_t ordinal);
    void add_from(const Buckets& buckets, std::string_view key, std::uint32_t first,
                  std::vector<std::uint32_t>& out) const;

    std::vector<lxb_css_rule_style_t*> rules_;
    std::vector<std::uint8_t> share_safe_; // by ordinal
    TestedAttributes tested_;
    Buckets by_id_;
    Buckets by_class_;
    Buckets by_attribute_;
    Buckets by_tag_;
    std::vector<std::uint32_t> rest_;
};

// Appends to every element of the document (and to nothing else) the
// declarations of each rule with ordinal >= `first` that it matches, with the
// specificity of the match, in ordinal order: what lexbor's rule-major apply
// of those rules records. With `share`, an element alike to an earlier one
// takes that one's matches (css/cascade/match_share.hpp). Stops at the first
// failing status.
lxb_status_t apply_rules_element_major(lxb_dom_document_t* document, const RuleIndex& index, std::uint32_t first,
                                       bool share = true);

// Appends the element's matches among all indexed rules, in ordinal order.
lxb_status_t append_element_matches(lxb_dom_element_t* element, const RuleIndex& index);

} // namespace orvaneui::detail
