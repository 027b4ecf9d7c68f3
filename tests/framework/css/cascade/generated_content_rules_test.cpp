/*
 * Checks the path from stylesheet text to the values of ::before and ::after boxes. The text is
 * split into selector and body, each usable selector becomes a record sorted by specificity, and
 * later helpers decide whether its content shows, decode the text and turn paddings into pixels.
 * The tables feed one input per row and name the test after it. Extraction appends to the caller's
 * list, so several tests call it repeatedly on one list and count on what earlier calls left
 * there.
 */
#include "css/cascade/generated_content_rules.hpp"
#include "support/css_document_fixture.hpp"
#include "support/param_name.hpp"

#include "css/text/css_rule_split.hpp"
#include "css/cascade/style_resolver.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Copies selector and body into owned strings, so that rows compare by value and failures print
// readably.
Pairs split(std::string_view css) {
    Pairs out;
    for (const auto& [sel, body] : detail::split_css_rules(css)) out.emplace_back(sel, body);
    return out;
}

struct SplitCase {
    const char* css;
    Pairs rules;
};

class RuleSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(RuleSplit, SelectorAndBodyViews) {
    EXPECT_EQ(split(GetParam().css), GetParam().rules) << GetParam().css;
}

// White space and comments before a selector go, while spaces after it and inside the braces stay.
// An at-rule is skipped with its whole block, or up to its semicolon if it has none. A body that
// never closes yields no rule, and nested braces are balanced, so a{b{c}d} keeps b{c}d as its
// body.
INSTANTIATE_TEST_SUITE_P(
    Table, RuleSplit,
    ::testing::Values(
        SplitCase{"a{x:1} b , c { y:2 }", {{"a", "x:1"}, {"b , c ", " y:2 "}}},
        SplitCase{" /* c */ /**/a{}/*x*/", {{"a", ""}}},
        SplitCase{"/* unterminated a{}", {}},
        SplitCase{"@media (x) { a { b:1 } } c{d:2}", {{"c", "d:2"}}},
        SplitCase{"@import url(x.css); @charset 'u'; a{}", {{"a", ""}}},
        SplitCase{"@media (x) { a { b:1 }", {}},
        SplitCase{"@foo", {}},
        SplitCase{"a{b:1} c{d:2", {{"a", "b:1"}}},
        SplitCase{"a{b{c}d}e{}", {{"a", "b{c}d"}, {"e", ""}}},
        // Quotes are not tracked: the quoted brace closes the body.
        SplitCase{"a::before { content: \"}\" } b{c:1}", {{"a::before ", " content: \""}, {"\" } b", "c:1"}}},
        SplitCase{"a", {}}, SplitCase{"", {}}, SplitCase{"}a{}", {{"}a", ""}}}),
    test::NameFrom<&SplitCase::css>{});

// One record on a line.
std::string describe(const GeneratedContentRule& r) {
    std::string out = r.after != 0 ? "after " : "before ";
    // The sibling is kept apart from the ancestors, so it is printed first to read like the
    // selector it came from.
    if (r.has_sibling != 0) out += test::describe(r.sibling) + " + ";
    out += test::describe(r.ancestors, r.subject);
    out += " spec=" + std::to_string(r.specificity) + " order=" + std::to_string(r.order);
    const std::pair<const char*, const std::string*> values[] = {
        {"content", &r.content},       {"display", &r.display},
        {"color", &r.color},           {"background", &r.background},
        {"background-color", &r.background_color}, {"padding-left", &r.padding_left},
        {"padding-right", &r.padding_right}};
    for (const auto& [name, value] : values) {
        // Empty values are left out, so an expected line lists just the properties that the record
        // holds text for.
        if (!value->empty()) out += std::string(" ") + name + "=" + *value;
    }
    return out;
}

std::vector<std::string> extract(std::string_view css) {
    std::vector<GeneratedContentRule> rules;
    // Without a parser and memory the records carry raw text alone, which is all that describe
    // prints.
    detail::extract_generated_content_rules(nullptr, nullptr, css, rules);
    std::vector<std::string> out;
    for (const auto& r : rules) out.push_back(describe(r));
    return out;
}

struct ExtractCase {
    const char* css;
    std::vector<std::string> rules;
};

class GeneratedExtract : public ::testing::TestWithParam<ExtractCase> {};

TEST_P(GeneratedExtract, RecordsOfTheText) {
    EXPECT_EQ(extract(GetParam().css), GetParam().rules) << GetParam().css;
}

// Specificity adds 1 for a type or the pseudo-element, 512 for a class or attribute and 262144 for
// an id, so #x .y::after gives 262144 + 512 + 1 = 262657. Records come out in ascending
// specificity, then by order. Each selector of a list gets its own record and order number, and a
// dropped selector uses up no number: in "a::after, { ... } , b::before{}" the b record still has
// order 1. Values stay as written, with "!important" included.
INSTANTIATE_TEST_SUITE_P(
    Table, GeneratedExtract,
    ::testing::Values(
        ExtractCase{"a::before, b:after {content: \"x\"}",
                    {"before a spec=2 order=0 content=\"x\"", "after b spec=2 order=1 content=\"x\""}},
        ExtractCase{"a::BEFORE, ::before, a:hover::before, a::before:hover, a:before {content: 'y'}",
                    {"before a spec=2 order=0 content='y'"}},
        ExtractCase{"p::before {content:''} #x .y::after {content:''} *::before {content:''}",
                    {"before * spec=1 order=2 content=''", "before p spec=2 order=0 content=''",
                     "after #x .y spec=262657 order=1 content=''"}},
        ExtractCase{"li + li::before {content: '/'}", {"before li + li spec=3 order=0 content='/'"}},
        ExtractCase{"ul li + li::before, a > b + c::before, x + ::before, + a::before, a:hover + b::before "
                    "{content: '/'}",
                    {}},
        ExtractCase{"a + b + c::before {content:'1'} a ~ b::before {content:'2'}",
                    {"before a ~ b spec=4 order=1 content='2'", "before a + b + c spec=5 order=0 content='1'"}},
        ExtractCase{"a[x~=y]::before, a:not(.x)::before, a[href]::after {content:'z'}",
                    {"after a[href] spec=514 order=0 content='z'"}},
        ExtractCase{"a::after{content:'.'; display: none !important; color: red; background: blue; "
                    "background-color: #fff; padding-left: 2px; padding-right: 1em; padding: 9px}",
                    {"after a spec=2 order=0 content='.' display=none !important color=red background=blue "
                     "background-color=#fff padding-left=2px padding-right=1em"}},
        ExtractCase{"a::after{color: red; content: 'a;b'; content: 'second'}",
                    {"after a spec=2 order=0 content='a;b' color=red"}},
        ExtractCase{"a::after, { content: 'x' } , b::before{}",
                    {"after a spec=2 order=0 content='x'", "before b spec=2 order=1"}},
        // Split at top-level commas only.
        ExtractCase{"a[t='x,y']::after { content: 'q' }", {"after a[t=x,y] spec=514 order=0 content='q'"}},
        ExtractCase{"@media (x) { a::before { content: 'm' } } b::before { content: 'n' }",
                    {"before b spec=2 order=0 content='n'"}},
        ExtractCase{"a::before { content: \"}\" } b::before { content: 'k' }",
                    {"before a spec=2 order=0 content=\"", "before \" } b spec=4 order=1 content='k'"}},
        ExtractCase{"p.b::before {content:'1'} p.a::before {content:'2'} #i::before {content:'3'} "
                    "p::before {content:'4'}",
                    {"before p spec=2 order=3 content='4'", "before p.b spec=514 order=0 content='1'",
                     "before p.a spec=514 order=1 content='2'", "before #i spec=262145 order=2 content='3'"}}),
    test::NameFrom<&ExtractCase::css>{});

// The second pass adds to the records of the first and sorts the whole list again. Numbering goes
// on at 2, so the two p rules, equal at specificity 2, keep the order of their passes, and both
// move ahead of .a from the first pass with 513.
TEST(GeneratedExtract, SortIsStableAcrossPasses) {
    std::vector<GeneratedContentRule> rules;
    detail::extract_generated_content_rules(nullptr, nullptr, ".a::before{content:'1'} p::before{content:'2'}",
                                            rules);
    detail::extract_generated_content_rules(nullptr, nullptr, "p::before{content:'3'} .b::before{content:'4'}",
                                            rules);
    std::vector<std::string> got;
    for (const auto& r : rules) got.push_back(describe(r));
    EXPECT_EQ(got, (std::vector<std::string>{
                       "before p spec=2 order=1 content='2'", "before p spec=2 order=2 content='3'",
                       "before .a spec=513 order=0 content='1'", "before .b spec=513 order=3 content='4'"}));
}

TEST(GeneratedExtract, OneDeclarationListPerRuleInTheDocumentMemory) {
    test::RuleDocument doc("<p id=p>x</p>");
    std::vector<GeneratedContentRule> rules;
    detail::extract_generated_content_rules(doc.parser(), doc.memory(),
                                            "a::before, b:after {content: \"x\"; width: 12px} c::before{}", rules);
    // The checks below index into the list, so a wrong count has to stop the test here. All three
    // records have specificity 2 and therefore stand in text order.
    ASSERT_EQ(rules.size(), 3u);
    ASSERT_NE(rules[0].declarations, nullptr);
    // Both selectors of the first rule point at the same list, so changing it through one record
    // would change the other too.
    EXPECT_EQ(rules[0].declarations, rules[1].declarations);
    // The list holds the whole body, content and width, although the record has no raw field for
    // width.
    EXPECT_EQ(rules[0].declarations->count, 2u);
    EXPECT_NE(rules[2].declarations, rules[0].declarations);

    // The lists stay usable after more parsing through the same parser.
    doc.attach("p { width: 3px }");
    auto resolver = detail::make_lexbor_resolver(doc.d().html_document, 800, 600);
    detail::ResolvedStyle style;
    resolver->apply_declarations(rules[0].declarations, style);
    // 12 comes from the list extracted earlier. The 3px of the sheet attached since then must not
    // show up here.
    EXPECT_EQ(style.computed.width, 12);

    // Without parser or memory the raw values still count.
    std::vector<GeneratedContentRule> bare;
    // Each call lacks one of the two, and either lack is enough to leave declarations null. Both
    // calls append to the same list, hence two records.
    detail::extract_generated_content_rules(doc.parser(), nullptr, "a::before{content:'x'}", bare);
    detail::extract_generated_content_rules(nullptr, doc.memory(), "a::before{content:'x'}", bare);
    ASSERT_EQ(bare.size(), 2u);
    EXPECT_EQ(bare[0].declarations, nullptr);
    EXPECT_EQ(bare[1].declarations, nullptr);
    EXPECT_EQ(bare[0].content, "'x'");
}

// The first selector names no before or after box and the second has a further pseudo-class, so
// neither gives a record, even though the first body sets content.
TEST(GeneratedExtract, NoSelectorThatSurvivesMeansNoLexborParse) {
    test::RuleDocument doc("<p>x</p>");
    std::vector<GeneratedContentRule> rules;
    detail::extract_generated_content_rules(doc.parser(), doc.memory(), "a { content: 'x' } b:hover::after {}",
                                            rules);
    EXPECT_TRUE(rules.empty());
}

TEST(GeneratedExtract, HostileTextDoesNotBreakThePass) {
    test::RuleDocument doc("<p>x</p>");
    std::vector<GeneratedContentRule> rules;
    // Every run appends to the same rules, so the count at the end covers all of them.
    auto run = [&](const std::string& css) {
        detail::extract_generated_content_rules(doc.parser(), doc.memory(), css, rules);
    };
    // An opening brace without its partner never completes a rule, and the closing braces of the
    // next run never open one, so these two add no records.
    run(std::string(100000, '{'));
    run(std::string(100000, '}'));
    run("a::before {" + std::string(50000, '(') + "}");
    run("a::before { content: '" + std::string(50000, '\\') + "' }");
    std::string chain;
    // 20000 ancestors in one selector test that its length exhausts neither the stack nor a limit,
    // and the record is still counted.
    for (int i = 0; i < 20000; ++i) chain += "div > ";
    run(chain + "p::before { content: 'deep' }");
    std::string list;
    for (int i = 0; i < 3000; ++i) list += "a::before, ";
    run(list + "b::after { content: 'many' }");
    // The parentheses, the backslashes and the deep chain give one record each, and the long list
    // gives 3000 + 1, so 3 + 3001 = 3004.
    EXPECT_EQ(rules.size(), 3004u);
}

// Builds a style with just a font size and custom properties, the parts these tests vary for var()
// and em.
detail::ResolvedStyle style_with(std::initializer_list<std::pair<const std::string, std::string>> props,
                                 std::uint16_t font_size = 16) {
    detail::ResolvedStyle style;
    style.computed.font_size = font_size;
    style.custom_properties = std::make_shared<detail::CustomPropertyMap>(props);
    return style;
}

struct EnabledCase {
    const char* content;
    bool enabled;
};

class ContentEnabled : public ::testing::TestWithParam<EnabledCase> {};

TEST_P(ContentEnabled, ByTheExpandedValue) {
    // One property expands to a quoted string and the other to a bare keyword, so the result shows
    // that var() is replaced before the value is judged.
    const auto style = style_with({{"--icon", "\"*\""}, {"--off", "none"}});
    EXPECT_EQ(detail::generated_content_enabled(GetParam().content, style), GetParam().enabled)
        << GetParam().content;
}

// Bare none and normal switch the box off, also with spaces around them or when they come from a
// var() fallback. An empty or blank value does so too. A quoted "none" is ordinary text, and an
// empty string in quotes still makes a box.
INSTANTIATE_TEST_SUITE_P(Table, ContentEnabled,
                         ::testing::Values(EnabledCase{"\"\"", true}, EnabledCase{"none", false},
                                           EnabledCase{"normal", false}, EnabledCase{"\"none\"", true},
                                           EnabledCase{"var(--undefined)", true}, EnabledCase{"", false},
                                           EnabledCase{"  \t", false}, EnabledCase{" none ", false},
                                           EnabledCase{"None", true}, EnabledCase{"var(--off)", false},
                                           EnabledCase{"var(--icon)", true}, EnabledCase{"var(--x, normal)", false}),
                         test::NameFrom<&EnabledCase::content>{});

struct TextCase {
    const char* content;
    const char* text;
};

class ContentText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ContentText, UnquotedAndUnescaped) {
    // The property holds a CSS escape, not the bullet itself, so the row with var(--icon) passes
    // only if unescaping follows the expansion.
    const auto style = style_with({{"--icon", "'\\2022'"}});
    EXPECT_EQ(detail::generated_content_text(GetParam().content, style), GetParam().text) << GetParam().content;
}

// An escape takes at most six hex digits, so \0000411 is 000041, the letter A, followed by a plain
// 1. One white space after the digits belongs to the escape, with CR LF counted as one: \41 and
// two spaces before B give "A B". Zero, surrogates and values above 10FFFF become U+FFFD. A
// backslash before a line break removes both. The rows with 7f, 80, 7FF, 800, FFFF and 10FFFF sit
// at the edges between UTF-8 lengths.
INSTANTIATE_TEST_SUITE_P(
    Table, ContentText,
    ::testing::Values(TextCase{"\"\\203a\"", "\xE2\x80\xBA"}, TextCase{"\"\\41 B\"", "AB"},
                      TextCase{"\"\\0\"", "\xEF\xBF\xBD"}, TextCase{"\"\\\"\"", "\""},
                      TextCase{"attr(title)", "attr(title)"}, TextCase{"none", ""}, TextCase{"normal", ""},
                      TextCase{"\"none\"", "none"}, TextCase{"\"\"", ""}, TextCase{"var(--icon)", "\xE2\x80\xA2"},
                      TextCase{"'a' 'b'", "a' 'b"}, TextCase{"\"x\\", "\"x"}, TextCase{"'a\\\nb'", "ab"},
                      TextCase{"'a\\\r\nb'", "ab"}, TextCase{"'a\\\fb'", "ab"}, TextCase{"'\\41\r\nB'", "AB"},
                      TextCase{"'\\41\tB'", "AB"}, TextCase{"'\\41  B'", "A B"},
                      TextCase{"'\\1F600'", "\xF0\x9F\x98\x80"}, TextCase{"'\\0000411'", "A1"},
                      TextCase{"'\\D800'", "\xEF\xBF\xBD"}, TextCase{"'\\110000'", "\xEF\xBF\xBD"},
                      TextCase{"'\\7f\\80\\7FF\\800'", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80"},
                      TextCase{"'\\FFFF\\10FFFF'", "\xEF\xBF\xBF\xF4\x8F\xBF\xBF"},
                      TextCase{"'\\g'", "g"}, TextCase{"'\\\\'", "\\"}, TextCase{"'\xC3\xA9'", "\xC3\xA9"}),
    test::NameFrom<&TextCase::content>{});

struct LengthCase {
    const char* value;
    int px;
};

class GeneratedLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(GeneratedLength, InPixels) {
    // A font size of 14 keeps em apart from rem: 2em is 28, while 1.5rem is 24 because rem counts
    // 16.
    const auto style = style_with({{"--pad", "3px"}}, 14);
    EXPECT_EQ(detail::parse_generated_length_px(GetParam().value, style), GetParam().px) << GetParam().value;
}

// Halves round away from zero, so 2.5px gives 3 and -2.5px gives -3. A bare number counts as
// pixels, and text that is not a length gives 0. Results beyond int are clamped to INT_MAX or
// INT_MIN, since converting such a double to int would be undefined behavior.
INSTANTIATE_TEST_SUITE_P(
    Table, GeneratedLength,
    ::testing::Values(LengthCase{"12px", 12}, LengthCase{"12 px", 12}, LengthCase{"1.5rem", 24},
                      LengthCase{"2em", 28}, LengthCase{"12", 12}, LengthCase{"-3px", -3}, LengthCase{"2.5px", 3},
                      LengthCase{"-2.5px", -3}, LengthCase{"12PX", 0}, LengthCase{"12%", 0}, LengthCase{"abc", 0},
                      LengthCase{"", 0}, LengthCase{"var(--pad)", 3}, LengthCase{" +4px ", 4},
                      LengthCase{".5em", 7}, LengthCase{"1e2px", 100}, LengthCase{"12px !important", 0},
                      LengthCase{"1e400px", INT_MAX}, LengthCase{"-1e400px", INT_MIN}, LengthCase{"1e-400px", 0},
                      LengthCase{"nanpx", 0}, LengthCase{"3000000000px", INT_MAX}),
    test::NameFrom<&LengthCase::value>{});

// A font size of 0 stands for unset, so em falls back to 16 and 2em is 32 rather than 0.
TEST(GeneratedLength, EmWithAnUnsetFontSizeReadsSixteen) {
    EXPECT_EQ(detail::parse_generated_length_px("2em", style_with({}, 0)), 32);
}

TEST(GeneratedLength, NumbersIgnoreTheCLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because a later setlocale call may overwrite the buffer that the pointer
    // refers to.
    const std::string saved = old != nullptr ? old : "C";
    // Both locales write decimals with a comma, where a parse bound to the locale would stop at
    // the dot in 1.5. With neither installed, the check runs in the current locale.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    const int px = detail::parse_generated_length_px("1.5rem", detail::ResolvedStyle{});
    // The locale belongs to the whole process, so it is put back before the result is checked and
    // other tests run.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(px, 24);
}

} // namespace
} // namespace orvaneui
