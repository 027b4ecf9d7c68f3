/*
 * Checks selector parsing, specificity and matching against blocks built from real HTML. The
 * parser splits a selector into its subject, the rightmost compound, a chain of ancestor compounds
 * ordered nearest first, and a state bit for hover, active or focus. Matching then takes two
 * steps: compound_matches tests the subject on a block, and ancestor_chain_matches walks up from
 * the block's parent. State is kept out of both and is tested by block_has_state and
 * ancestor_has_state. The last tests feed very deep documents, very long selectors and random
 * text.
 */
#include "css/cascade/compound_selector.hpp"
#include "support/css_document_fixture.hpp"
#include "support/param_name.hpp"

#include "document/document_impl.hpp"
#include "document/block_selector_matching.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using detail::parse_selector_chain;

struct ParseCase {
    const char* text;
    const char* chain; // describe() of the result
    // Bit for the pseudo-class on the subject: 1 hover, 2 active, 4 focus, 0 none.
    std::uint8_t state;
};

class SelectorParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SelectorParse, ReadsSubjectChainAndState) {
    const ParseCase& c = GetParam();
    CompoundSelector subject;
    std::vector<CompoundSelector> chain;
    // Starts at a value no selector yields, so a parser that leaves the state unwritten is caught.
    std::uint8_t state = 99;
    ASSERT_TRUE(parse_selector_chain(c.text, subject, chain, state)) << c.text;
    EXPECT_EQ(test::describe(chain, subject), c.chain) << c.text;
    EXPECT_EQ(state, c.state) << c.text;
    // The flag describes the combinator to a compound's right, and the subject has nothing there.
    EXPECT_FALSE(subject.child);
}

// A state may stand in the middle of a compound, as in a:hover.x. An attribute with an empty
// quoted value stays distinct from one without a value, and mismatched quotes are kept as part of
// the value. Tag case is kept as written.
INSTANTIATE_TEST_SUITE_P(
    Table, SelectorParse,
    ::testing::Values(
        ParseCase{"div", "div", 0}, ParseCase{"#main", "#main", 0}, ParseCase{".a.b", ".a.b", 0},
        ParseCase{"div.a.b#x[data-k=v] > span:hover", "div.a.b#x[data-k=v] > span", 1},
        ParseCase{"ul.menu > li a.item", "ul.menu > li a.item", 0},
        ParseCase{"  a\t\n>\fb\r", "a > b", 0}, ParseCase{"a>b", "a > b", 0},
        ParseCase{"li.item:focus", "li.item", 4}, ParseCase{"button:active", "button", 2},
        ParseCase{"a:hover.x", "a.x", 1}, ParseCase{"a[href]", "a[href]", 0},
        ParseCase{"a[title='']", "a[title=]", 0}, ParseCase{"a[title=\"\"]", "a[title=]", 0},
        ParseCase{"a[ x = \"y z\" ]", "a[x=y z]", 0}, ParseCase{"a[x='y\"]", "a[x='y\"]", 0},
        ParseCase{"a[x=a=b]", "a[x=a=b]", 0}, ParseCase{"*", "*", 0}, ParseCase{"div > *", "div > *", 0},
        // Names swallow everything but the five delimiters and whitespace.
        ParseCase{"a, b", "a, b", 0}, ParseCase{"a + b", "a + b", 0}, ParseCase{"a+b", "a+b", 0},
        ParseCase{"a~b", "a~b", 0}, ParseCase{"p(x)", "p(x)", 0}, ParseCase{"DIV", "DIV", 0}),
    test::NameFrom<&ParseCase::text>{});

// Selectors the parser must refuse as a whole.
class SelectorReject : public ::testing::TestWithParam<const char*> {};

TEST_P(SelectorReject, FailsTheParse) {
    CompoundSelector subject;
    std::vector<CompoundSelector> chain;
    std::uint8_t state = 0;
    EXPECT_FALSE(parse_selector_chain(GetParam(), subject, chain, state)) << GetParam();
}

// The groups are: a state anywhere but on the subject, two states, a state with no name before it,
// missing or doubled combinators, attribute operators other than plain equality, malformed
// brackets, unknown or upper-case pseudo-classes, and names left empty. An unquoted empty value,
// a[x=], is refused although a[title=''] is accepted.
INSTANTIATE_TEST_SUITE_P(Table, SelectorReject,
                         ::testing::Values("a:hover span", "a:hover:focus", ":hover", "a :hover", "a > > b",
                                           "a >", "> a", "a[x~=y]", "a[x|=y]", "a[x^=y]", "a[x$=y]",
                                           "a[x*=y]", "a[=y]", "a[x=]", "a[x]y", "a[]", "a[  ]", "a[x",
                                           "a[a b]", "a:visited", "a:HOVER", "a:", "a.", "a#", "", "   ",
                                           "a::before", "a:hover > b", ">"),
                         test::NameFromText{});

// Callers may reuse the same outputs: the second parse has to drop the ancestor a and the hover
// bit that the first one left.
TEST(SelectorParse, ResetsOutputsFirst) {
    CompoundSelector subject;
    std::vector<CompoundSelector> chain;
    std::uint8_t state = 0;
    ASSERT_TRUE(parse_selector_chain("a b:hover", subject, chain, state));
    ASSERT_TRUE(parse_selector_chain("c", subject, chain, state));
    EXPECT_EQ(test::describe(chain, subject), "c");
    EXPECT_EQ(state, 0);
}

// Parts keep the order of the text, and classes are separate parts. The single chain entry is the
// div compound, marked as child because > follows it.
TEST(SelectorParse, PartKindsAndFieldsOfTheMixedCompound) {
    CompoundSelector subject;
    std::vector<CompoundSelector> chain;
    std::uint8_t state = 0;
    ASSERT_TRUE(parse_selector_chain("div.a.b#x[data-k=v] > span:hover", subject, chain, state));
    ASSERT_EQ(chain.size(), 1u);
    EXPECT_TRUE(chain[0].child);
    using K = CompoundSelector::Part::Kind;
    const std::vector<K> kinds = {K::Tag, K::Class, K::Class, K::Id, K::Attribute};
    ASSERT_EQ(chain[0].parts.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(chain[0].parts[i].kind, kinds[i]) << i;
    // Tells [data-k=v] from a bare [data-k], where only presence counts.
    EXPECT_TRUE(chain[0].parts[4].has_value);
    EXPECT_EQ(chain[0].parts[4].name, "data-k");
    EXPECT_EQ(chain[0].parts[4].value, "v");
}

TEST(SelectorParse, ChainChildFlagsFollowTheCombinatorToTheRight) {
    CompoundSelector subject;
    std::vector<CompoundSelector> chain;
    std::uint8_t state = 0;
    ASSERT_TRUE(parse_selector_chain("a > b c > d e", subject, chain, state));
    ASSERT_EQ(chain.size(), 4u);
    // Nearest first: d (descendant before e), c (> before d), b, a (> before b).
    EXPECT_EQ(test::describe(chain[0]), "d");
    EXPECT_FALSE(chain[0].child);
    EXPECT_EQ(test::describe(chain[1]), "c");
    EXPECT_TRUE(chain[1].child);
    EXPECT_EQ(test::describe(chain[2]), "b");
    EXPECT_FALSE(chain[2].child);
    EXPECT_EQ(test::describe(chain[3]), "a");
    EXPECT_TRUE(chain[3].child);
}

// The number packs three counts of nine bits each: ids from bit 18, classes and attributes from
// bit 9, tags from bit 0.
struct SpecificityCase {
    const char* text;
    std::uint32_t specificity;
};

class Specificity : public ::testing::TestWithParam<SpecificityCase> {};

TEST_P(Specificity, CountsIdsClassesAndTags) {
    CompoundSelector subject;
    std::vector<CompoundSelector> chain;
    std::uint8_t state = 0;
    ASSERT_TRUE(parse_selector_chain(GetParam().text, subject, chain, state));
    EXPECT_EQ(detail::selector_specificity(subject, chain), GetParam().specificity) << GetParam().text;
}

// One class and one tag give 512 + 1 = 513 for h2.big. The universal selector adds nothing, and
// neither does the state in a:hover.
INSTANTIATE_TEST_SUITE_P(Table, Specificity,
                         ::testing::Values(SpecificityCase{"div > *", 1}, SpecificityCase{"*", 0},
                                           SpecificityCase{"h1", 1}, SpecificityCase{"h2.big", 513},
                                           SpecificityCase{"a:hover", 1}, SpecificityCase{"#x", 1u << 18},
                                           SpecificityCase{"a[href].b", (2u << 9) | 1},
                                           SpecificityCase{"#a #b .c p", (2u << 18) | (1u << 9) | 1}),
                         test::NameFrom<&SpecificityCase::text>{});

// The text holds 600 ids, 600 classes and 601 tags. Without the cap, 601 tags would need a tenth
// bit and spill into the class count, so a pile of tags could outweigh a class.
TEST(Specificity, EachCountIsCappedAt511) {
    std::string text;
    for (int i = 0; i < 600; ++i) text += "#i" + std::to_string(i) + ".c" + std::to_string(i) + " p ";
    text += "p";
    CompoundSelector subject;
    std::vector<CompoundSelector> chain;
    std::uint8_t state = 0;
    ASSERT_TRUE(parse_selector_chain(text, subject, chain, state));
    EXPECT_EQ(detail::selector_specificity(subject, chain), (511u << 18) | (511u << 9) | 511u);
}

struct MatchCase {
    const char* selector;
    const char* id; // element tested
    // False passes a null attribute list, with which even a present attribute does not match.
    bool with_attributes;
    bool matches;
};

// Includes an empty attribute, a repeated one, one without a value, and a class ab that must not
// be taken for a or b.
constexpr const char* kMatchPage =
    "<div id=d class='a b' title='' data-k=v data-k=w><a id=l href=x class=ab></a>"
    "<input id=i type=checkbox checked></div>";

class CompoundMatch : public ::testing::TestWithParam<MatchCase> {};

// Tests only the subject compound on a single block; ancestors are covered by ChainMatch.
TEST_P(CompoundMatch, AgainstParsedElements) {
    const MatchCase& c = GetParam();
    test::RuleDocument doc(kMatchPage);
    CompoundSelector subject;
    std::vector<CompoundSelector> chain;
    std::uint8_t state = 0;
    ASSERT_TRUE(parse_selector_chain(c.selector, subject, chain, state));
    const Block& b = doc.at(c.id);
    EXPECT_EQ(detail::compound_matches(subject, b.tag, b.id, b.classes, c.with_attributes ? &b.attrs : nullptr),
              c.matches)
        << c.selector << " on #" << c.id;
}

// Tag, id and attribute value comparisons are case-sensitive, and class names are compared whole.
// An attribute without a value reads as empty, so [checked=''] matches, while a missing attribute
// does not: [title=''] fails on the link.
INSTANTIATE_TEST_SUITE_P(
    Table, CompoundMatch,
    ::testing::Values(MatchCase{"div", "d", true, true}, MatchCase{"DIV", "d", true, false},
                      MatchCase{"span", "d", true, false}, MatchCase{"*", "l", true, true},
                      MatchCase{"#d", "d", true, true}, MatchCase{"#D", "d", true, false},
                      MatchCase{".a", "d", true, true}, MatchCase{".b.a", "d", true, true},
                      MatchCase{".a.c", "d", true, false}, MatchCase{".a", "l", true, false},
                      MatchCase{".ab", "l", true, true}, MatchCase{"a.ab#l[href=x]", "l", true, true},
                      MatchCase{"[href]", "l", true, true}, MatchCase{"[href]", "l", false, false},
                      MatchCase{"[href=x]", "l", false, false}, MatchCase{"[href=y]", "l", true, false},
                      MatchCase{"[title]", "d", true, true}, MatchCase{"[title='']", "d", true, true},
                      MatchCase{"[title=x]", "d", true, false}, MatchCase{"[title='']", "l", true, false},
                      // lexbor keeps the first of two same-named attributes.
                      MatchCase{"[data-k=v]", "d", true, true}, MatchCase{"[data-k=w]", "d", true, false},
                      MatchCase{"[checked]", "i", true, true}, MatchCase{"[checked='']", "i", true, true},
                      MatchCase{"[type=CHECKBOX]", "i", true, false}),
    test::NameFrom<&MatchCase::selector>{});

// A compound without parts has nothing that could fail, so it matches even an element with no tag.
// A class part needs an equal entry in the list, so an empty name matches a list holding an empty
// string but not an empty list.
TEST(CompoundMatch, EmptyCompoundMatchesAndEmptyClassListMatchesNoClass) {
    const CompoundSelector empty;
    EXPECT_TRUE(detail::compound_matches(empty, "", "", {}, nullptr));
    CompoundSelector klass;
    klass.parts.push_back({CompoundSelector::Part::Kind::Class, "", "", false});
    EXPECT_FALSE(detail::compound_matches(klass, "div", "", {}, nullptr));
    EXPECT_TRUE(detail::compound_matches(klass, "div", "", {""}, nullptr));
}

struct ChainCase {
    const char* selector;
    const char* id;
    bool matches;
};

// div#top > section#s > p#p > [anonymous run] > span#sp > a#deep ; div#flat > span#f
constexpr const char* kChainPage =
    "<div id=top class=outer><section id=s class=mid><p id=p class=para>text "
    "<span id=sp class=inner><a id=deep href=x>link</a></span></p></section></div>"
    "<div id=flat><span id=f></span></div>";

class ChainMatch : public ::testing::TestWithParam<ChainCase> {};

// Combines the two steps as a full selector match needs them: the subject on the block itself,
// then the chain starting at its parent.
TEST_P(ChainMatch, FromTheParentBlock) {
    const ChainCase& c = GetParam();
    test::RuleDocument doc(kChainPage);
    CompoundSelector subject;
    std::vector<CompoundSelector> chain;
    std::uint8_t state = 0;
    ASSERT_TRUE(parse_selector_chain(c.selector, subject, chain, state)) << c.selector;
    const Block& b = doc.at(c.id);
    const bool result = detail::compound_matches(subject, b.tag, b.id, b.classes, &b.attrs) &&
                        detail::ancestor_chain_matches(chain, b.parent, doc.d().blocks);
    EXPECT_EQ(result, c.matches) << c.selector << " on #" << c.id;
}

// Because the walk starts at the parent, an element is not its own ancestor: [href] a fails on the
// only link. A selector without ancestors has an empty chain and depends on the subject alone.
INSTANTIATE_TEST_SUITE_P(
    Table, ChainMatch,
    ::testing::Values(ChainCase{"div p", "p", true}, ChainCase{"div > p", "p", false},
                      ChainCase{"section > p", "p", true}, ChainCase{"div > section > p", "p", true},
                      ChainCase{"div section p", "p", true}, ChainCase{"section div p", "p", false},
                      // The anonymous run between p and span is invisible.
                      ChainCase{"p > span", "sp", true}, ChainCase{"p > span > a", "deep", true},
                      ChainCase{".para > .inner", "sp", true}, ChainCase{"body p", "p", false},
                      ChainCase{"div > span", "f", true}, ChainCase{"div > span", "sp", false},
                      ChainCase{"div span", "sp", true}, ChainCase{"#top a", "deep", true},
                      ChainCase{"#top > a", "deep", false}, ChainCase{"section > * > span", "sp", true},
                      ChainCase{"div.outer section.mid p.para span.inner a", "deep", true},
                      ChainCase{"[href] a", "deep", false}, ChainCase{"a", "deep", true},
                      // Greedy: the descendant takes the nearest div, never backtracking to it later.
                      ChainCase{"div > div span", "f", false}),
    test::NameFrom<&ChainCase::selector>{});

// An index of -1 means no parent. An empty chain is satisfied from there too, while a chain with
// entries fails there and also for an index past the end.
TEST(ChainMatch, StartOutsideTheListOrAtTheTop) {
    test::RuleDocument doc(kChainPage);
    const auto& blocks = doc.d().blocks;
    CompoundSelector subject;
    std::vector<CompoundSelector> chain;
    std::uint8_t state = 0;
    EXPECT_TRUE(detail::ancestor_chain_matches({}, -1, blocks));
    ASSERT_TRUE(parse_selector_chain("div p", subject, chain, state));
    EXPECT_FALSE(detail::ancestor_chain_matches(chain, -1, blocks));
    EXPECT_FALSE(detail::ancestor_chain_matches(chain, int(blocks.size()) + 5, blocks));
    EXPECT_TRUE(detail::ancestor_chain_matches({}, 0, blocks));
}

// The walk goes on only while a parent's index is lower than the block's own, which guarantees
// that it ends. Without that rule, starting at 0 would lead to 2, then 1, and then stay at 1
// forever, since x matches none of the blocks.
TEST(ChainMatch, ParentIndicesThatDoNotPointBackwardsEndTheWalk) {
    std::vector<Block> blocks(3);
    blocks[0].tag = "div";
    blocks[0].parent = 2; // broken: points forward
    blocks[1].tag = "p";
    blocks[1].parent = 1; // broken: itself
    blocks[2].tag = "span";
    blocks[2].parent = 1;
    CompoundSelector subject;
    std::vector<CompoundSelector> chain;
    std::uint8_t state = 0;
    ASSERT_TRUE(parse_selector_chain("x span", subject, chain, state));
    EXPECT_FALSE(detail::ancestor_chain_matches(chain, 1, blocks));
    EXPECT_FALSE(detail::ancestor_chain_matches(chain, 0, blocks));
}

// The last argument is a mask of state bits. One shared bit is enough, so 7 finds the hover bit 1,
// and a mask of 0 finds nothing. The block must match the compound as well as carry the bit.
TEST(StateMatch, BlockAndAncestorStateBits) {
    test::RuleDocument doc(kChainPage);
    auto& d = doc.d();
    doc.set_state("s", 1);
    doc.set_state("sp", 4);
    CompoundSelector section;
    CompoundSelector span;
    std::vector<CompoundSelector> chain;
    std::uint8_t state = 0;
    ASSERT_TRUE(parse_selector_chain("section", section, chain, state));
    ASSERT_TRUE(parse_selector_chain("span.inner", span, chain, state));

    EXPECT_TRUE(detail::block_has_state(d, doc.at("s"), section, 1));
    EXPECT_TRUE(detail::block_has_state(d, doc.at("s"), section, 7));
    EXPECT_FALSE(detail::block_has_state(d, doc.at("s"), section, 2));
    EXPECT_FALSE(detail::block_has_state(d, doc.at("s"), section, 0));
    EXPECT_FALSE(detail::block_has_state(d, doc.at("p"), section, 1)); // state, no match
    EXPECT_TRUE(detail::block_has_state(d, doc.at("sp"), span, 4));

    EXPECT_TRUE(detail::ancestor_has_state(d, doc.block("deep"), section, 1));
    // The walk includes the block it starts from, so a caller that wants true ancestors has to
    // pass the parent.
    EXPECT_TRUE(detail::ancestor_has_state(d, doc.block("s"), section, 1));
    // The state sits on the section below this block; the search goes upwards only.
    EXPECT_FALSE(detail::ancestor_has_state(d, doc.block("top"), section, 1));
    EXPECT_FALSE(detail::ancestor_has_state(d, doc.block("deep"), section, 2));
    EXPECT_FALSE(detail::ancestor_has_state(d, doc.block("deep"), section, 0));
    // Indices outside the block list, below or above, give false.
    EXPECT_FALSE(detail::ancestor_has_state(d, -1, section, 1));
    EXPECT_FALSE(detail::ancestor_has_state(d, int(d.blocks.size()), section, 1));
    EXPECT_TRUE(detail::ancestor_has_state(d, doc.block("deep"), span, 4));

    // An empty compound matches the anonymous run, which ancestor_has_state
    // does not skip; its state byte decides.
    const int run = doc.at("sp").parent;
    ASSERT_TRUE(d.blocks[std::size_t(run)].anonymous_run);
    // Writes through the returned reference into the style store, so the run itself carries the
    // active bit.
    d.styles.style_store.state_bits(d.blocks[std::size_t(run)].element) = 2;
    EXPECT_TRUE(detail::ancestor_has_state(d, doc.block("deep"), CompoundSelector{}, 2));
    EXPECT_TRUE(detail::ancestor_has_state(d, run, CompoundSelector{}, 2));
    // Starts above the run, so its bit is not met.
    EXPECT_FALSE(detail::ancestor_has_state(d, doc.block("p"), CompoundSelector{}, 2));
}

// The empty compound matches and the mask asks for all three bits, so the missing style slot alone
// decides the result.
TEST(StateMatch, BlockWithoutStyleSlotHasNoState) {
    test::RuleDocument doc("<div id=a></div>");
    Block loose;
    loose.tag = "div";
    EXPECT_FALSE(detail::block_has_state(doc.d(), loose, CompoundSelector{}, 7));
}

// Guards against walks or parsing that recurse once per level, and against work that grows too
// fast with depth or selector length.
TEST(Hostile, DeepDocumentAndLongSelectors) {
    constexpr int depth = 100000;
    std::string html;
    html.reserve(depth * 8);
    // Spans: lexbor's parser scans its open-element stack for every <div>.
    for (int i = 0; i < depth; ++i) html += "<span>";
    html += "<b id=leaf></b>";
    test::RuleDocument doc(html);
    // Each span gives one block and the leaf one more, so the chain of parents really has the full
    // depth.
    ASSERT_EQ(doc.d().blocks.size(), std::size_t(depth) + 1);
    CompoundSelector subject;
    std::vector<CompoundSelector> chain;
    std::uint8_t state = 0;
    // The spans match, but there is no section, so the search has to climb to the root before it
    // fails.
    ASSERT_TRUE(parse_selector_chain("section span > b", subject, chain, state));
    EXPECT_FALSE(detail::ancestor_chain_matches(chain, doc.at("leaf").parent, doc.d().blocks));
    ASSERT_TRUE(parse_selector_chain("span span > b", subject, chain, state));
    EXPECT_TRUE(detail::ancestor_chain_matches(chain, doc.at("leaf").parent, doc.d().blocks));
    // No block has a state here, so this walk also visits all the ancestors.
    EXPECT_FALSE(detail::ancestor_has_state(doc.d(), doc.at("leaf").parent, subject, 1));

    std::string long_chain;
    // Each of the 20000 child steps must hold on consecutive parents, which the 100000 nested
    // spans allow.
    for (int i = 0; i < 20000; ++i) long_chain += "span > ";
    long_chain += "b";
    ASSERT_TRUE(parse_selector_chain(long_chain, subject, chain, state));
    EXPECT_EQ(chain.size(), 20000u);
    EXPECT_TRUE(detail::ancestor_chain_matches(chain, doc.at("leaf").parent, doc.d().blocks));
    // The fault sits at the very end, so the parser has read the long chain before it refuses.
    EXPECT_FALSE(parse_selector_chain(long_chain + " >", subject, chain, state));
    EXPECT_FALSE(parse_selector_chain(std::string(100000, '['), subject, chain, state));
    EXPECT_FALSE(parse_selector_chain(std::string(100000, ':'), subject, chain, state));
}

TEST(Hostile, RandomSelectorTextNeverBreaksTheParser) {
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 rng(12345);
    const std::string alphabet = "ab#.:>[]=\"' \t*+~,()hoverfcus-\\\0";
    CompoundSelector subject;
    std::vector<CompoundSelector> chain;
    std::uint8_t state = 0;
    for (int round = 0; round < 20000; ++round) {
        // Lengths run from 0 to 23, so empty text is tried too.
        std::string text(rng() % 24, ' ');
        for (char& c : text) c = alphabet[rng() % alphabet.size()];
        // Only accepted texts are checked. For those, the subject and every ancestor have at least
        // one part, and the state is zero or a single bit, since two pseudo-classes are refused.
        if (parse_selector_chain(text, subject, chain, state)) {
            EXPECT_FALSE(subject.parts.empty()) << text;
            EXPECT_TRUE(state == 0 || state == 1 || state == 2 || state == 4) << text;
            for (const auto& c : chain) EXPECT_FALSE(c.parts.empty()) << text;
        }
    }
}

} // namespace
} // namespace orvaneui
