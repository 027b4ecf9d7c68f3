// The ::before/::after rules of a document by a class their subject names,
// so the block builder tests an element only against the rules whose key
// class it carries (and the few whose subject names no class) instead of
// every such rule of the sheets.
//
// Invariants: built over the rule list as it stands (rebuilt whenever the
// list is re-sorted or grows); a rule sits in exactly one bucket of its side
// (before or after): under the first class of its subject, else in the rest;
// buckets hold ascending rule positions. Candidates are a superset of the
// matching rules: the caller still tests each one.
#pragma once

#include "css/cascade/generated_content_rules.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvaneui::detail {

class GeneratedContentIndex {
public:
    void rebuild(const std::vector<GeneratedContentRule>& rules);
    void clear();

    // Whether the index was built over a list of this many rules.
    bool covers(std::size_t rule_count) const { return rule_count_ == rule_count; }

    // The positions of the rules of one side (0 ::before, 1 ::after) that an
    // element with this class attribute may match, ascending, each once
    // (`out` is overwritten). Class tokens are split on space, tab and
    // newline, the element's class list as the block builder reads it.
    void candidates(std::string_view classes, std::uint8_t after, std::vector<std::uint32_t>& out) const;

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Buckets = std::unordered_map<std::string, std::vector<std::uint32_t>, KeyHash, std::equal_to<>>;

    struct Side {
        Buckets by_class;
        std::vector<std::uint32_t> rest;
    };

    Side sides_[2];
    std::size_t rule_count_ = 0;
};

} // namespace orvaneui::detail
