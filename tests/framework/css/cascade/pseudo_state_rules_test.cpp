/*
 * Checks how selectors with :hover, :active or :focus are turned into PseudoRule records, and how
 * such a record is then matched against the blocks of a document. A record splits the selector
 * into a subject, a chain of ancestors and the holder, which is the compound that carried the
 * pseudo-class. The table cases compare records as text through describe(), while the state cases
 * set bits on blocks and ask rule_applies(). Extraction appends to the caller's vector, so
 * repeated calls on one vector add up.
 */
#include "css/cascade/pseudo_state_rules.hpp"
#include "support/css_document_fixture.hpp"
#include "support/param_name.hpp"

#include "css/cascade/style_resolver.hpp"
#include "document/document_impl.hpp"
#include "document/block_selector_matching.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui {
namespace {

const char* pseudo_name(PseudoRule::Pseudo p) {
    switch (p) {
    case PseudoRule::Pseudo::Hover: return "hover";
    case PseudoRule::Pseudo::Active: return "active";
    case PseudoRule::Pseudo::Focus: return "focus";
    }
    // Reached for a value outside the three enumerators, so a corrupt record still prints as text
    // in a failure message.
    return "?";
}

// "hover: a > span.x; holder a" or "...; holder subject".
std::string describe(const PseudoRule& r) {
    // The pseudo-class is printed in front and is absent from the compounds themselves: a:hover >
    // span.x becomes "hover: a > span.x; holder a". When the subject holds the state, the holder
    // is not printed a second time.
    std::string out = std::string(pseudo_name(r.pseudo)) + ": " + test::describe(r.ancestors, r.subject);
    out += r.holder_is_subject ? "; holder subject" : "; holder " + test::describe(r.holder);
    return out;
}

std::vector<std::string> extract(test::RuleDocument& doc, const char* css, std::vector<PseudoRule>& rules) {
    detail::extract_pseudo_rules(doc.attach(css), rules);
    std::vector<std::string> out;
    // Describes the whole vector, including records left by earlier calls, and not just those that
    // this sheet added.
    for (const auto& r : rules) out.push_back(describe(r));
    return out;
}

struct PseudoCase {
    const char* css;
    std::vector<std::string> rules;
};

class PseudoExtract : public ::testing::TestWithParam<PseudoCase> {};

TEST_P(PseudoExtract, RulesFromAParsedSheet) {
    test::RuleDocument doc("<p>x</p>");
    std::vector<PseudoRule> rules;
    EXPECT_EQ(extract(doc, GetParam().css, rules), GetParam().rules) << GetParam().css;
}

// Selectors of a list are judged one by one: in "a[data-x="1"]:hover, b:focus, c" the first two
// give a record each and c gives none. A simple selector written after the pseudo-class still
// belongs to the same compound, so a:hover[title] has the subject a[title].
INSTANTIATE_TEST_SUITE_P(
    Table, PseudoExtract,
    ::testing::Values(
        PseudoCase{"a:hover > span.x { color: red }", {"hover: a > span.x; holder a"}},
        PseudoCase{"li.item:focus { color: red }", {"focus: li.item; holder subject"}},
        PseudoCase{"button:active { color: red }", {"active: button; holder subject"}},
        PseudoCase{"ul#m li:hover a[href] { color: red }", {"hover: ul#m li a[href]; holder li"}},
        PseudoCase{"a[data-x=\"1\"]:hover, b:focus, c { color: red }",
                   {"hover: a[data-x=1]; holder subject", "focus: b; holder subject"}},
        PseudoCase{"a:hover[title] { color: red }", {"hover: a[title]; holder subject"}},
        PseudoCase{".x:hover .y { color: red }", {"hover: .x .y; holder .x"}},
        // Dropped: nothing to hang on, two pseudo-classes, other pseudo-classes,
        // sibling combinators, the universal selector, operators, no pseudo-class.
        PseudoCase{":hover > b {color:red} div :hover {color:red} a:hover:active {color:red}", {}},
        PseudoCase{"a:not(.x):hover {color:red} a + b:hover {color:red} *:hover {color:red}", {}},
        PseudoCase{"a ~ b:hover {color:red} a:visited {color:red} a::before:hover {color:red}", {}},
        PseudoCase{"a[x~=y]:hover {color:red} a[x^=y]:hover {color:red} a.b {color:red}", {}},
        PseudoCase{"a:focus-within {color:red} a:hover:hover {color:red}", {}},
        // Rules inside at-rules are not visited.
        PseudoCase{"@media (min-width: 1px) { a:hover { color: red } } b:hover { color: red }",
                   {"hover: b; holder subject"}}),
    test::NameFrom<&PseudoCase::css>{});

TEST(PseudoExtract, KeepsTheRuleDeclarationListAndAppends) {
    test::RuleDocument doc("<p>x</p>");
    std::vector<PseudoRule> rules;
    extract(doc, "a:hover, b:hover { color: red; width: 10px }", rules);
    ASSERT_EQ(rules.size(), 2u);
    ASSERT_NE(rules[0].declarations, nullptr);
    // Both selectors share the declaration list of their rule, so the pointer does not identify a
    // single record.
    EXPECT_EQ(rules[0].declarations, rules[1].declarations);
    EXPECT_EQ(rules[0].declarations->count, 2u);
    extract(doc, "c:focus { color: blue }", rules);
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_EQ(describe(rules[2]), "focus: c; holder subject");
    EXPECT_NE(rules[2].declarations, rules[0].declarations);
}

TEST(PseudoExtract, NullOrEmptySheetAddsNothing) {
    std::vector<PseudoRule> rules;
    detail::extract_pseudo_rules(nullptr, rules);
    test::RuleDocument doc("<p>x</p>");
    detail::extract_pseudo_rules(doc.attach(""), rules);
    detail::extract_pseudo_rules(doc.attach("}}}{{{ a:hover"), rules);
    EXPECT_TRUE(rules.empty());
}

TEST(PseudoExtract, AttributePresenceAndEmptyValue) {
    test::RuleDocument doc("<p>x</p>");
    std::vector<PseudoRule> rules;
    extract(doc, "a[href]:hover {color:red} a[title='']:hover {color:red}", rules);
    ASSERT_EQ(rules.size(), 2u);
    ASSERT_EQ(rules[0].subject.parts.size(), 2u);
    // Presence and an empty value differ in has_value alone, because the value text is empty for
    // both. Matching that looked just at the text would confuse a[href] with a[title=''].
    EXPECT_FALSE(rules[0].subject.parts[1].has_value);
    ASSERT_EQ(rules[1].subject.parts.size(), 2u);
    EXPECT_TRUE(rules[1].subject.parts[1].has_value);
    EXPECT_EQ(rules[1].subject.parts[1].value, "");
}

TEST(PseudoState, BitsOfEachPseudo) {
    EXPECT_EQ(detail::pseudo_state_bit(PseudoRule::Pseudo::Hover), 1);
    EXPECT_EQ(detail::pseudo_state_bit(PseudoRule::Pseudo::Active), 2);
    EXPECT_EQ(detail::pseudo_state_bit(PseudoRule::Pseudo::Focus), 4);
    // A value that is no enumerator maps to no bit at all, where shifting by the raw value would
    // give a bit that means something else or run past the type.
    EXPECT_EQ(detail::pseudo_state_bit(static_cast<PseudoRule::Pseudo>(3)), 0);
    EXPECT_EQ(detail::pseudo_state_bit(static_cast<PseudoRule::Pseudo>(255)), 0);
}

// How the restyle code applies a rule, assembled from the matching functions.
bool rule_applies(const detail::DocumentImpl& d, const PseudoRule& r, int index) {
    // The index is used unchecked, so callers must pass an existing block. Subject and ancestors
    // are tested before the state, and the state is looked up on the block itself or, for another
    // holder, from its parent upwards.
    const Block& b = d.blocks[std::size_t(index)];
    if (!detail::compound_matches(r.subject, b.tag, b.id, b.classes, &b.attrs)) return false;
    if (!detail::ancestor_chain_matches(r.ancestors, b.parent, d.blocks)) return false;
    const std::uint8_t bit = detail::pseudo_state_bit(r.pseudo);
    return r.holder_is_subject ? detail::block_has_state(d, b, r.holder, bit)
                               : detail::ancestor_has_state(d, b.parent, r.holder, bit);
}

TEST(PseudoState, ExtractedRulesFollowTheStateBits) {
    test::RuleDocument doc("<nav id=n><a id=a href=x><span id=s class=x>t</span></a></nav>");
    std::vector<PseudoRule> rules;
    extract(doc, "a:hover > span.x { color: red } nav a:focus { color: blue }", rules);
    ASSERT_EQ(rules.size(), 2u);
    auto& d = doc.d();
    const int s = doc.block("s");
    const int a = doc.block("a");
    EXPECT_FALSE(rule_applies(d, rules[0], s));
    // Bit 1 is hover and 4 is focus. set_state replaces the earlier value, which is why the hover
    // rule stops applying once the state becomes 4.
    doc.set_state("a", 1);
    EXPECT_TRUE(rule_applies(d, rules[0], s));
    EXPECT_FALSE(rule_applies(d, rules[1], a));
    doc.set_state("a", 4);
    EXPECT_FALSE(rule_applies(d, rules[0], s));
    EXPECT_TRUE(rule_applies(d, rules[1], a));
    doc.set_state("a", 0);
    doc.set_state("s", 1); // the span's own hover is not the anchor's
    EXPECT_FALSE(rule_applies(d, rules[0], s));
}

TEST(PseudoState, DeclarationsApplyThroughTheResolver) {
    test::RuleDocument doc("<a id=a href=x>t</a>");
    std::vector<PseudoRule> rules;
    extract(doc, "a:hover { width: 37px }", rules);
    ASSERT_EQ(rules.size(), 1u);
    auto resolver = detail::make_lexbor_resolver(doc.d().html_document, 800, 600);
    detail::ResolvedStyle style;
    // The list goes straight onto a default style without any cascade, the way a state change lays
    // a rule's declarations over a style.
    resolver->apply_declarations(rules[0].declarations, style);
    EXPECT_EQ(style.computed.width, 37);
}

TEST(PseudoExtract, HostileSheetsDoNotBreakThePass) {
    test::RuleDocument doc("<p>x</p>");
    std::vector<PseudoRule> rules;
    std::string deep;
    // The selector has 5000 ancestor compounds, and each must end up in the record, so neither
    // parsing nor extraction may run out of stack on long chains.
    for (int i = 0; i < 5000; ++i) deep += "a > ";
    deep += "b:hover { color: red }";
    std::string many;
    for (int i = 0; i < 2000; ++i) many += "a:hover, ";
    many += "b:hover { color: red }";
    std::string nested(20000, '(');
    extract(doc, deep.c_str(), rules);
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].ancestors.size(), 5000u);
    extract(doc, many.c_str(), rules);
    // One record from the deep selector plus 2000 for a and one for b makes 2002; equal selectors
    // are not merged.
    EXPECT_EQ(rules.size(), 2002u);
    extract(doc, (":hover" + nested + "{}").c_str(), rules);
    // A pseudo-class with arguments, a second pseudo-class and an unclosed at-rule add nothing, so
    // the count stays at 2002.
    extract(doc, "a:hover(x) {} a:nth-child(2n+1):hover {} @media { a:hover {} ", rules);
    EXPECT_EQ(rules.size(), 2002u);
}

} // namespace
} // namespace orvaneui
