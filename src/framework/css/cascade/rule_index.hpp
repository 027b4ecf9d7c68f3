// The style rules of a document's attached sheets, indexed by the rightmost
// compound of each of their selectors: by its id, else one of its classes,
// else the name of one of its attribute selectors, else its tag, else in the
// rest (css/cascade/sheet_rule_index.hpp, one per kept parse, read here in
// attach order). An element is then tested only against the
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
#include "css/cascade/share_budget.hpp"
#include "css/cascade/sheet_rule_index.hpp"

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
    // Appends the sheet's rules with the next ordinals. The sheet's index
    // is kept with its parse and outlives this one's use of it.
    void add_sheet(const SheetRuleIndex& sheet);
    void clear();

    std::uint32_t size() const { return std::uint32_t(rules_.size()); }
    lxb_css_rule_style_t* rule(std::uint32_t ordinal) const { return rules_[ordinal]; }
    // Whether alike elements (css/cascade/match_share.hpp) answer the rule
    // alike, and the attributes the indexed rules test.
    bool share_safe(std::uint32_t ordinal) const { return share_safe_[ordinal] != 0; }
    const TestedAttributeSets& tested_attributes() const { return tested_; }

    // The ordinals >= `first` of the rules the element may match, ascending,
    // each once (`out` is overwritten).
    void candidates(const lxb_dom_element_t* element, std::uint32_t first, std::vector<std::uint32_t>& out) const;

    // Bytes held by the index and the sheet indexes it reads (for the
    // memory breakdown).
    std::size_t memory_bytes() const;

private:
    struct Segment {
        const SheetRuleIndex* sheet = nullptr;
        std::uint32_t base = 0; // the ordinal of its first rule
    };

    std::vector<Segment> segments_;
    std::vector<lxb_css_rule_style_t*> rules_; // by ordinal
    std::vector<std::uint8_t> share_safe_;     // by ordinal
    TestedAttributeSets tested_;
    bool uses_attributes_ = false; // whether some sheet keys rules by attribute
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

// append_element_matches for elements given one after another in document
// order, each with the style tree it had before a load's appends (its inline
// declarations only): one alike to an earlier one takes that one's matches
// (css/cascade/match_share.hpp), as on load. The index and the document's
// DOM and sheets stay as they are while it lives.
class SharedMatching {
public:
    explicit SharedMatching(const RuleIndex& index) : index_(index), share_(index.tested_attributes()) {}
    lxb_status_t append(lxb_dom_element_t* element);

private:
    const RuleIndex& index_;
    MatchShare share_;
    ShareBudget budget_;
    std::vector<std::uint32_t> candidates_;
};

} // namespace orvaneui::detail
