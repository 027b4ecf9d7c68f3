// Rule lists of the own passes (::before/::after, extension properties) by a
// class their subject names, so an element is tested only against the rules
// whose key class it carries (and the few whose subject names no class)
// instead of every rule of the list.
//
// Invariants: built over the rule list as it stands (rebuilt whenever the
// list is re-sorted or grows); a rule sits in exactly one bucket of its side
// (0 or 1, e.g. ::before or ::after): under the first class of its subject,
// else in the rest; buckets hold ascending rule positions. Candidates are a
// superset of the matching rules: the caller still tests each one.
#pragma once

#include "css/cascade/compound_selector.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvaneui::detail {

class SubjectClassIndex {
public:
    // `side_of(rule)` is 0 or 1; the rule's `subject` keys it.
    template <class Rule, class SideOf>
    void rebuild(const std::vector<Rule>& rules, SideOf side_of) {
        clear();
        for (std::size_t i = 0; i < rules.size(); ++i) add(side_of(rules[i]), rules[i].subject, std::uint32_t(i));
        rule_count_ = rules.size();
    }
    void clear();

    // Whether the index was built over a list of this many rules.
    bool covers(std::size_t rule_count) const { return rule_count_ == rule_count; }

    // The positions of the rules of one side that an element with this class
    // attribute may match, ascending, each once (`out` is overwritten).
    // Class tokens are split on space, tab and newline, the element's class
    // list as the block builder reads it.
    void candidates(std::string_view classes, std::uint8_t side, std::vector<std::uint32_t>& out) const;
    // The same for a class list already split.
    void candidates(const std::vector<std::string>& classes, std::uint8_t side, std::vector<std::uint32_t>& out) const;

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

    void add(std::uint8_t side, const CompoundSelector& subject, std::uint32_t position);
    // Appends the bucket of one class; true when there was one.
    bool add_bucket(const Side& side, std::string_view token, std::vector<std::uint32_t>& out) const;
    static void finish(const Side& side, std::size_t buckets, std::vector<std::uint32_t>& out);

    Side sides_[2];
    std::size_t rule_count_ = 0;
};

// The index over a document's rule list: the one kept with a sheet while
// the list is that sheet's list alone (appended to an empty list, which
// leaves it as it was), else one of its own, built anew at each append.
// A kept index lives with its sheet's parse, which outlives the document's
// content; clear() goes with the list.
class DocumentSubjectIndex {
public:
    const SubjectClassIndex& get() const { return kept_ != nullptr ? *kept_ : own_; }

    // The sheet's records (indexed by `sheet_index`) were just appended to
    // `rules`, which held `before` records.
    template <class Rule, class SideOf>
    void appended(const std::vector<Rule>& rules, std::size_t before, const std::vector<Rule>& sheet_rules,
                  const SubjectClassIndex& sheet_index, SideOf side_of) {
        if (before == 0 && rules.size() == sheet_rules.size() && sheet_index.covers(sheet_rules.size())) {
            kept_ = &sheet_index;
            own_.clear();
            return;
        }
        kept_ = nullptr;
        own_.rebuild(rules, side_of);
    }
    void clear() {
        kept_ = nullptr;
        own_.clear();
    }

private:
    const SubjectClassIndex* kept_ = nullptr;
    SubjectClassIndex own_;
};

} // namespace orvaneui::detail
