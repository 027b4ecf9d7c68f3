/*
 * Checks which generated content rules an index offers for a class attribute and for the before
 * (0) or after (1) side. Each table row extracts one fixed sheet into a rule list, builds the
 * index over that list and compares the content values of the positions it returns. Those
 * positions point into the list, so the index has to be rebuilt after the list changes.
 */
#include "css/cascade/generated_content_index.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui {
namespace {

// The content values of the candidates, in list order.
std::vector<std::string> candidates(std::string_view css, std::string_view classes, std::uint8_t after) {
    std::vector<GeneratedContentRule> rules;
    detail::extract_generated_content_rules(nullptr, nullptr, css, rules);
    detail::GeneratedContentIndex index;
    index.rebuild(rules);
    EXPECT_TRUE(index.covers(rules.size()));
    std::vector<std::uint32_t> positions{99}; // overwritten
    index.candidates(classes, after, positions);
    std::vector<std::string> out;
    // at() throws on a position outside the list, so a bad index fails the test instead of reading
    // stray memory.
    for (const std::uint32_t p : positions) out.push_back(rules.at(p).content);
    return out;
}

struct IndexCase {
    const char* classes;
    std::uint8_t after;
    std::vector<std::string> contents;
};

// Expected lists follow specificity, then place in the text. For class b that is p with 2, [x] and
// .b with 513, then .b.a and .a .b with 1025.
constexpr const char* kSheet =
    ".a::before{content:'a'} .b.a::before{content:'ba'} p::before{content:'p'} .c::after{content:'c'} "
    ".a .b::before{content:'ab'} [x]::before{content:'x'} .b::before{content:'b'} .A::before{content:'A'}";

class GeneratedIndex : public ::testing::TestWithParam<IndexCase> {};

// Rules keyed by the first class of their subject, the rest always; a
// superset of the matches (".b.a" comes with "b" alone), in list order.
TEST_P(GeneratedIndex, CandidatesAreTheRulesKeyedByTheClassesAndTheRest) {
    EXPECT_EQ(candidates(kSheet, GetParam().classes, GetParam().after), GetParam().contents) << GetParam().classes;
}

// Space, tab and newline separate classes, and a repeated class adds its rules once. Class names
// are case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Table, GeneratedIndex,
    ::testing::Values(IndexCase{"", 0, {"'p'", "'x'"}}, IndexCase{"", 1, {}},
                      IndexCase{"a", 0, {"'p'", "'a'", "'x'"}},
                      IndexCase{"b", 0, {"'p'", "'x'", "'b'", "'ba'", "'ab'"}},
                      IndexCase{" a\tb\na  b ", 0, {"'p'", "'a'", "'x'", "'b'", "'ba'", "'ab'"}},
                      IndexCase{"A", 0, {"'p'", "'x'", "'A'"}}, IndexCase{"c", 1, {"'c'"}},
                      IndexCase{"c", 0, {"'p'", "'x'"}}, IndexCase{"a\fb", 0, {"'p'", "'x'"}}));

TEST(GeneratedIndex, CoversTheListItWasBuiltOver) {
    std::vector<GeneratedContentRule> rules;
    detail::GeneratedContentIndex index;
    EXPECT_TRUE(index.covers(0));
    detail::extract_generated_content_rules(nullptr, nullptr, ".a::before{content:'a'}", rules);
    // The list has grown to one rule while the index still stands for none, which is how a stale
    // index shows.
    EXPECT_FALSE(index.covers(rules.size()));
    index.rebuild(rules);
    EXPECT_TRUE(index.covers(1));
    index.clear();
    EXPECT_TRUE(index.covers(0));
    // The old entry must go even when the index has nothing to offer.
    std::vector<std::uint32_t> out{7};
    index.candidates("a", 0, out);
    EXPECT_TRUE(out.empty());
}

} // namespace
} // namespace orvaneui
