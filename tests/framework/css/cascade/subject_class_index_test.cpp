/*
 * Checks the index that narrows a list of CSS rules to those an element's classes could select.
 * Rules are extracted from a small sheet, the index is rebuilt over that list with a callback
 * giving each rule's side, and a query then fills a vector with positions into the same list. A
 * position means something only against the list last passed to rebuild, which is what covers
 * tests by size.
 */
#include "css/cascade/extension_rules.hpp"
#include "css/cascade/generated_content_rules.hpp"
#include "css/cascade/subject_class_index.hpp"

#include "support/param_name.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui {
namespace {

// The content values of the candidates, in list order.
std::vector<std::string> candidates(std::string_view css, std::string_view classes, std::uint8_t after) {
    std::vector<GeneratedContentRule> rules;
    detail::extract_generated_content_rules(nullptr, nullptr, css, rules);
    detail::SubjectClassIndex index;
    // The callback's value picks the side: a query with `after` 1 reaches the ::after rules, one
    // with 0 the ::before rules.
    index.rebuild(rules, [](const GeneratedContentRule& rule) { return rule.after; });
    EXPECT_TRUE(index.covers(rules.size()));
    // Position 99 lies past the eight rules of kSheet, so rules.at would throw if the query
    // appended to the vector or left it alone.
    std::vector<std::uint32_t> positions{99}; // overwritten
    index.candidates(classes, after, positions);
    std::vector<std::string> out;
    for (const std::uint32_t p : positions) out.push_back(rules.at(p).content);
    return out;
}

struct IndexCase {
    const char* classes;
    std::uint8_t after;
    std::vector<std::string> contents;
};

// The expected lists do not follow the sheet's order: they fit a rule list sorted by rising
// specificity, with sheet order between equals. Class "b" thus gives 'p', 'x', 'b' and then the
// two-class 'ba' and 'ab', although 'ba' stands second here. `.a .b` is keyed by b because only
// its subject counts, and `.A` is kept apart from `.a`.
constexpr const char* kSheet =
    ".a::before{content:'a'} .b.a::before{content:'ba'} p::before{content:'p'} .c::after{content:'c'} "
    ".a .b::before{content:'ab'} [x]::before{content:'x'} .b::before{content:'b'} .A::before{content:'A'}";

class GeneratedIndex : public ::testing::TestWithParam<IndexCase> {};

// Rules keyed by the first class of their subject, the rest always; a
// superset of the matches (".b.a" comes with "b" alone), in list order.
TEST_P(GeneratedIndex, CandidatesAreTheRulesKeyedByTheClassesAndTheRest) {
    EXPECT_EQ(candidates(kSheet, GetParam().classes, GetParam().after), GetParam().contents) << GetParam().classes;
}

// The row with tabs, a newline and repeated names expects each candidate once, however often its
// class is listed.
INSTANTIATE_TEST_SUITE_P(
    Table, GeneratedIndex,
    ::testing::Values(IndexCase{"", 0, {"'p'", "'x'"}}, IndexCase{"", 1, {}},
                      IndexCase{"a", 0, {"'p'", "'a'", "'x'"}},
                      IndexCase{"b", 0, {"'p'", "'x'", "'b'", "'ba'", "'ab'"}},
                      IndexCase{" a\tb\na  b ", 0, {"'p'", "'a'", "'x'", "'b'", "'ba'", "'ab'"}},
                      IndexCase{"A", 0, {"'p'", "'x'", "'A'"}}, IndexCase{"c", 1, {"'c'"}},
                      IndexCase{"c", 0, {"'p'", "'x'"}}, IndexCase{"a\fb", 0, {"'p'", "'x'"}}),
    test::NameFrom<&IndexCase::classes>{});

// Extension rules sit on one side; a split class list finds what the
// attribute text finds.
TEST(GeneratedIndex, ExtensionRulesBySplitClassList) {
    std::vector<ExtensionRule> rules;
    detail::extract_extension_rules(".a{cursor:move} p{cursor:text} .b.a{resize:both} #i .a{cursor:wait} "
                                    "[x]{cursor:help} .c{cursor:grab}",
                                    rules);
    ASSERT_EQ(rules.size(), 6u);
    detail::SubjectClassIndex index;
    index.rebuild(rules, [](const ExtensionRule&) { return 0; });
    const char* lists[] = {"", "a", "b a", "c a b", "x"};
    for (const char* list : lists) {
        std::vector<std::uint32_t> from_text, from_split;
        index.candidates(std::string_view(list), 0, from_text);
        std::vector<std::string> split;
        for (std::string_view rest = list; !rest.empty();) {
            const std::size_t space = rest.find(' ');
            // A space at position 0 would give an empty class name, so it is skipped; npos also
            // passes this test, which keeps the last name.
            if (space != 0) split.emplace_back(rest.substr(0, space));
            // Without the npos check, npos + 1 would wrap to 0 and the loop would never end.
            rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        }
        index.candidates(split, 0, from_split);
        EXPECT_EQ(from_split, from_text) << list;
        // The seed shows that the query empties the vector even though side 1 holds no rules,
        // keyed or unkeyed.
        std::vector<std::uint32_t> other_side{1};
        index.candidates(split, 1, other_side);
        EXPECT_TRUE(other_side.empty()) << list;
    }
    std::vector<std::uint32_t> out;
    index.candidates(std::vector<std::string>{"b"}, 0, out);
    std::vector<std::uint32_t> expected;
    // The expected positions are worked out from the parsed selectors, so the check holds whatever
    // order the extractor puts the rules in. Here they pick `p`, `.b.a` and `[x]`; `#i .a` drops
    // out because its subject has a single class part.
    for (std::uint32_t i = 0; i < rules.size(); ++i) {
        const bool keyed_b = rules[i].subject.parts.size() == 2; // .b.a
        const bool unkeyed = rules[i].subject.parts.empty() ||
                             rules[i].subject.parts[0].kind != CompoundSelector::Part::Kind::Class;
        if (keyed_b || unkeyed) expected.push_back(i);
    }
    EXPECT_EQ(out, expected);
}

TEST(GeneratedIndex, CoversTheListItWasBuiltOver) {
    std::vector<GeneratedContentRule> rules;
    detail::SubjectClassIndex index;
    EXPECT_TRUE(index.covers(0));
    detail::extract_generated_content_rules(nullptr, nullptr, ".a::before{content:'a'}", rules);
    // One rule against an index built over none: a grown list is noticed by its size before any
    // rebuild.
    EXPECT_FALSE(index.covers(rules.size()));
    index.rebuild(rules, [](const GeneratedContentRule& rule) { return rule.after; });
    EXPECT_TRUE(index.covers(1));
    index.clear();
    EXPECT_TRUE(index.covers(0));
    std::vector<std::uint32_t> out{7};
    index.candidates("a", 0, out);
    EXPECT_TRUE(out.empty());
}

} // namespace
} // namespace orvaneui
