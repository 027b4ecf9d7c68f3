// One sheet's style rules indexed by the rightmost compound of each of their
// selectors (by its id, else one of its classes, else the name of one of its
// attribute selectors, else its tag, else in the rest). Built once per kept
// parse and read by every document the parse goes into: it holds nothing of
// a document.
//
// Invariants: positions number the sheet's top-level style rules in order
// from 0; each bucket holds ascending positions, each at most once; keys are
// ASCII-lowercased. Never changes once built.
#pragma once

#include "css/cascade/match_share.hpp"

#include <lexbor/css/rule.h>
#include <lexbor/css/stylesheet.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvaneui::detail {

// An element's keys, lowercased: what the buckets of every sheet are looked
// up by. Reused from element to element for its capacity.
struct ElementKeys {
    std::string id;
    std::vector<std::string> classes;
    std::vector<std::string> attributes; // local names, and qualified names that differ
    std::string tag;
    std::size_t class_count = 0;
    std::size_t attribute_count = 0;
};

class SheetRuleIndex {
public:
    explicit SheetRuleIndex(const lxb_css_stylesheet_t* sheet);
    SheetRuleIndex(const SheetRuleIndex&) = delete;
    SheetRuleIndex& operator=(const SheetRuleIndex&) = delete;

    std::uint32_t size() const { return std::uint32_t(rules_.size()); }
    const std::vector<lxb_css_rule_style_t*>& rules() const { return rules_; }
    const std::vector<std::uint8_t>& share_safe() const { return share_safe_; }
    const TestedAttributes& tested_attributes() const { return tested_; }
    bool uses_attributes() const { return !by_attribute_.empty(); }

    // Appends `base` plus the positions >= `first` of the rules an element
    // with these keys may match; unsorted across buckets.
    void append_candidates(const ElementKeys& keys, std::uint32_t first, std::uint32_t base,
                           std::vector<std::uint32_t>& out) const;

    std::size_t memory_bytes() const;

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Buckets = std::unordered_map<std::string, std::vector<std::uint32_t>, KeyHash, std::equal_to<>>;

    static void add_to(std::vector<std::uint32_t>& bucket, std::uint32_t position);
    static void add_from(const Buckets& buckets, std::string_view key, std::uint32_t first, std::uint32_t base,
                         std::vector<std::uint32_t>& out);

    std::vector<lxb_css_rule_style_t*> rules_;
    std::vector<std::uint8_t> share_safe_; // by position
    TestedAttributes tested_;
    Buckets by_id_;
    Buckets by_class_;
    Buckets by_attribute_;
    Buckets by_tag_;
    std::vector<std::uint32_t> rest_;
};

} // namespace orvaneui::detail
