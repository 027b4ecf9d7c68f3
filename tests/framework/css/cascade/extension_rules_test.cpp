/*
 * Checks the pass that pulls font-family, resize, cursor, background-clip and
 * grid-template-columns out of stylesheet text, and the step that lays those rules over a resolved
 * style. Extraction appends to a list sorted by specificity and then order, and applying lets
 * later entries overwrite earlier ones, one property at a time. Rules and tracks are turned into
 * one-line text so that a table row shows a whole result. The fixture tests extract into the
 * document's own extension_rules first and fill a block's style afterwards. The parsers for resize
 * and grid columns are also tested alone.
 */
#include "css/cascade/extension_rules.hpp"
#include "support/css_document_fixture.hpp"
#include "support/param_name.hpp"

#include "css/grammar/grid_template_columns.hpp"
#include "css/grammar/resize_keyword.hpp"
#include "document/document_impl.hpp"
#include "document/extension_rule_fills.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

// A track counts as pixels when px is above 0; otherwise its share is printed in hundredths, so
// {0, 250} gives "250fr%". No tracks give an empty string.
std::string tracks_text(const detail::GridTrackHint* tracks, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (!out.empty()) out += ' ';
        out += tracks[i].px > 0 ? std::to_string(tracks[i].px) + "px" : std::to_string(tracks[i].fr_x100) + "fr%";
    }
    return out;
}

// Every field of a rule on one line.
std::string describe(const ExtensionRule& r) {
    std::string out = test::describe(r.ancestors, r.subject) + " spec=" + std::to_string(r.specificity) +
                      " order=" + std::to_string(r.order);
    if (!r.font_family.empty()) out += " font=" + r.font_family;
    // The has_ flags matter for codes of 0: "cursor=0" in a table means that the rule does set a
    // cursor, while no cursor text means that it leaves the cursor alone.
    if (r.has_resize) out += " resize=" + std::to_string(int(r.resize));
    if (r.has_cursor) out += " cursor=" + std::to_string(int(r.cursor));
    if (r.has_background_clip) out += " clip=" + std::to_string(int(r.background_clip));
    if (r.grid_track_count > 0) out += " grid=" + tracks_text(r.grid_tracks, r.grid_track_count);
    if (r.state_mask != 0) out += " state=" + std::to_string(r.state_mask);
    return out;
}

std::vector<std::string> extract(std::string_view css) {
    std::vector<ExtensionRule> rules;
    detail::extract_extension_rules(css, rules);
    std::vector<std::string> out;
    for (const auto& r : rules) out.push_back(describe(r));
    return out;
}

struct ExtractCase {
    const char* css;
    std::vector<std::string> rules;
};

class ExtensionExtract : public ::testing::TestWithParam<ExtractCase> {};

TEST_P(ExtensionExtract, RulesOfTheText) {
    EXPECT_EQ(extract(GetParam().css), GetParam().rules) << GetParam().css;
}

// The rows fix how the numbers arise: a tag adds 1, a class 512 and an id 262144 (512 * 512), so
// h2.big is 513; :hover and :focus add a state bit but no specificity. Order counts kept rules
// only: after the dropped a:visited, b gets 0. Cursor and background-clip need the exact text, so
// "pointer !important" and "Padding-Box" end as 0, whereas resize accepts "Vertical !important". A
// var() may stand before the :root rule that defines it, so root properties must be collected
// before values are resolved.
INSTANTIATE_TEST_SUITE_P(
    Table, ExtensionExtract,
    ::testing::Values(
        ExtractCase{":root { --mono: Menlo } code { font-family: var(--mono) !important }",
                    {"code spec=1 order=0 font=Menlo"}},
        ExtractCase{"h1, h2.big { cursor: pointer }",
                    {"h1 spec=1 order=0 cursor=1", "h2.big spec=513 order=1 cursor=1"}},
        ExtractCase{"textarea { resize: Vertical !important }", {"textarea spec=1 order=0 resize=3"}},
        ExtractCase{"div { resize: sideways }", {}},
        ExtractCase{".g { grid-template-columns: repeat(3, 1fr) 200px }",
                    {".g spec=512 order=0 grid=100fr% 100fr% 100fr% 200px"}},
        ExtractCase{".g { grid-template-columns: 0.4px 50% min-content }", {}},
        ExtractCase{"a { cursor: grab } b { cursor: pointer !important } c { cursor: text }",
                    {"a spec=1 order=0 cursor=0", "b spec=1 order=1 cursor=0", "c spec=1 order=2 cursor=2"}},
        ExtractCase{"a { background-clip: padding-box } b { background-clip: content-box } "
                    "c { background-clip: text } d { background-clip: Padding-Box }",
                    {"a spec=1 order=0 clip=1", "b spec=1 order=1 clip=2", "c spec=1 order=2 clip=0",
                     "d spec=1 order=3 clip=0"}},
        // Sorted by specificity, then source order.
        ExtractCase{"#x { cursor: move } .y { cursor: text } p { cursor: pointer } q { cursor: move }",
                    {"p spec=1 order=2 cursor=1", "q spec=1 order=3 cursor=4", ".y spec=512 order=1 cursor=2",
                     "#x spec=262144 order=0 cursor=4"}},
        // Bad pieces of a selector list are dropped, the rest count.
        ExtractCase{"a:visited, , b:hover, c > d:focus, e[x~=y] { font-family: Inter, sans-serif }",
                    {"b spec=1 order=0 font=Inter, sans-serif state=1",
                     "c > d spec=2 order=1 font=Inter, sans-serif state=4"}},
        ExtractCase{"p { font-family: ! important } q { font-family: \"A B\"!important }",
                    {"q spec=1 order=0 font=\"A B\""}},
        ExtractCase{"p { color: red; width: 10px }", {}},
        // At-rules are skipped whole; their rules come with their own sheet.
        ExtractCase{"@media (x) { p { cursor: text } } @import url(a.css); q { cursor: move }",
                    {"q spec=1 order=0 cursor=4"}},
        // Root custom properties: all :root rules, last wins, nothing else.
        ExtractCase{"p { font-family: var(--f) } :root { --f: A } html, :root { --f: B; --g : C } "
                    "div { --f: Z } q { font-family: var(--g) } r { font-family: var(--h, Fallback) }",
                    {"p spec=1 order=0 font=B", "q spec=1 order=1 font=C", "r spec=1 order=2 font=Fallback"}},
        ExtractCase{":root { --a; --b: ; --c x: y; --d: url(a;b); --e: 'x;y' } p { font-family: var(--d) var(--e) }",
                    {"p spec=1 order=0 font=url(a;b) 'x;y'"}},
        ExtractCase{"x { font-family: var(--undefined) }", {"x spec=1 order=0 font=var(--undefined)"}},
        ExtractCase{":root { --r: both } div { resize: var(--r) }", {"div spec=1 order=0 resize=1"}},
        ExtractCase{"* { cursor: text } div > * { cursor: move }",
                    {"* spec=0 order=0 cursor=2", "div > * spec=1 order=1 cursor=4"}}),
    test::NameFrom<&ExtractCase::css>{});

// The second call has to go on counting from the entries already there and sort the whole list
// again. The p rules have orders 1 and 2 and keep that sequence, while .a with order 0 moves
// behind them because 512 is higher than 1.
TEST(ExtensionExtract, OrderRunsOnAcrossSheetsAndEqualSpecificityKeepsIt) {
    std::vector<ExtensionRule> rules;
    detail::extract_extension_rules(".a { cursor: text } p { cursor: move }", rules);
    detail::extract_extension_rules("p { cursor: pointer } #i { resize: both }", rules);
    std::vector<std::string> got;
    for (const auto& r : rules) got.push_back(describe(r));
    EXPECT_EQ(got, (std::vector<std::string>{"p spec=1 order=1 cursor=4", "p spec=1 order=2 cursor=1",
                                              ".a spec=512 order=0 cursor=2", "#i spec=262144 order=3 resize=1"}));
}

// An unresolved reference stays in the value as written; the rule is not dropped. The first sheet
// defines only a custom property and adds no rule, hence the size of 1.
TEST(ExtensionExtract, CustomPropertiesOfOtherSheetsAreNotVisible) {
    std::vector<ExtensionRule> rules;
    detail::extract_extension_rules(":root { --f: Menlo }", rules);
    detail::extract_extension_rules("code { font-family: var(--f) }", rules);
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].font_family, "var(--f)");
}

class ExtensionApply : public ::testing::Test {
protected:
    ExtensionApply()
        : doc("<div id=root class='panel main'><p id=para class=lead>text <span id=sp class=x>s</span></p>"
              "<textarea id=ta class=x></textarea><section id=g class=grid></section></div>") {}

    // Clears the track members first, since they serve call after call and a check must not see
    // tracks left by an earlier block. The state bits are matched against each rule's state_mask.
    detail::ResolvedStyle fill(std::string_view id, std::uint8_t state = 0) {
        const Block& b = doc.at(id);
        detail::ResolvedStyle style;
        tracks_count = 0;
        for (auto& t : tracks) t = {};
        detail::apply_font_family_fills(doc.d(), b.tag, b.id, b.classes, b.parent, state, style, &tracks,
                                        &tracks_count);
        return style;
    }
    // The computed style holds only a number for the family, so the name must be looked up in the
    // store of the document that filled it.
    std::string family(const detail::ResolvedStyle& s) {
        return doc.d().styles.style_store.font_family_of(s.computed.font_family);
    }

    test::RuleDocument doc;
    detail::GridTrackHint tracks[detail::kMaxGridTracks] = {};
    std::uint8_t tracks_count = 0;
};

// For sp, .x has 512 while p .x and .main span have 513, so these two come later in the list and
// replace cursor and family separately. Resize and background-clip come from rules that set
// nothing else, which shows that a rule leaves other properties as they were.
TEST_F(ExtensionApply, MatchingRulesInListOrderPropertyByProperty) {
    detail::extract_extension_rules(
        ".x { cursor: pointer; font-family: Inter } p .x { cursor: text } "
        "span.x { resize: both } div > p > span { background-clip: content-box } "
        ".main span { font-family: Mono } .grid { grid-template-columns: 1fr 2fr 30px }",
        doc.d().styles.extension_rules);
    const detail::ResolvedStyle sp = fill("sp");
    EXPECT_EQ(int(sp.computed.cursor), 2);     // p .x beats .x
    EXPECT_EQ(family(sp), "Mono");        // .main span beats .x
    EXPECT_EQ(int(sp.computed.resize), 1);
    EXPECT_EQ(int(sp.computed.background_clip), 2); // through the anonymous run
    EXPECT_EQ(tracks_count, 0);

    const detail::ResolvedStyle ta = fill("ta");
    EXPECT_EQ(int(ta.computed.cursor), 1);
    EXPECT_EQ(family(ta), "Inter");
    EXPECT_EQ(int(ta.computed.resize), 0);

    fill("g");
    EXPECT_EQ(tracks_text(tracks, tracks_count), "100fr% 200fr% 30px");

    // No rule has this div as its subject, as .main span needs a span below it. An unset family is
    // therefore the number 0.
    const detail::ResolvedStyle root = fill("root");
    EXPECT_EQ(int(root.computed.cursor), 0);
    EXPECT_EQ(root.computed.font_family, 0);
}

// Hover is bit 1 and focus bit 4. A rule without a mask applies in any state. The three .x rules
// all stand at 512, so order decides: state 5 meets both masks and focus wins as the later rule,
// while state 2 meets neither and falls back to the plain cursor.
TEST_F(ExtensionApply, StateMaskNeedsACommonBit) {
    detail::extract_extension_rules("a, .x { cursor: text } .x:hover { cursor: pointer } .x:focus { cursor: move }",
                                    doc.d().styles.extension_rules);
    EXPECT_EQ(int(fill("sp", 0).computed.cursor), 2);
    EXPECT_EQ(int(fill("sp", 1).computed.cursor), 1);
    EXPECT_EQ(int(fill("sp", 4).computed.cursor), 4);
    EXPECT_EQ(int(fill("sp", 5).computed.cursor), 4); // later rule of equal specificity
    EXPECT_EQ(int(fill("sp", 2).computed.cursor), 2);
}

TEST_F(ExtensionApply, AttributeSubjectsNeverMatchAndGridNeedsBothOutputs) {
    detail::extract_extension_rules("[class] { cursor: text } section[class=grid] { cursor: move } "
                                    ".grid { grid-template-columns: 10px }",
                                    doc.d().styles.extension_rules);
    const Block& g = doc.at("g");
    detail::ResolvedStyle style;
    // Tracks and their count only make sense together, so with either pointer null the grid part
    // is skipped and the other output keeps its value. The fill at the end passes both and gets
    // 10px, which proves that the rule does match g.
    detail::apply_font_family_fills(doc.d(), g.tag, g.id, g.classes, g.parent, 0, style, &tracks, nullptr);
    detail::apply_font_family_fills(doc.d(), g.tag, g.id, g.classes, g.parent, 0, style, nullptr, &tracks_count);
    EXPECT_EQ(tracks_count, 0);
    EXPECT_EQ(tracks[0].px, 0);
    EXPECT_EQ(int(style.computed.cursor), 0);
    fill("g");
    EXPECT_EQ(tracks_text(tracks, tracks_count), "10px");
}

// With parent -1 there is no ancestor to find, so "div body" cannot match and the cursor stays 0,
// while plain body does. Both grid pointers may be null when tracks are not wanted.
TEST_F(ExtensionApply, RootStyleUsesBodyAndNoParent) {
    detail::extract_extension_rules("body { font-family: Serif } div body { cursor: text }", doc.d().styles.extension_rules);
    detail::ResolvedStyle root;
    detail::apply_font_family_fills(doc.d(), "body", "", {}, -1, 0, root, nullptr, nullptr);
    EXPECT_EQ(family(root), "Serif");
    EXPECT_EQ(int(root.computed.cursor), 0);
}

TEST_F(ExtensionApply, LaterSheetWinsAmongEqualSpecificity) {
    detail::extract_extension_rules("span { cursor: text }", doc.d().styles.extension_rules);
    detail::extract_extension_rules("span { cursor: move }", doc.d().styles.extension_rules);
    EXPECT_EQ(int(fill("sp").computed.cursor), 4);
}

// A stored size replaces the computed one separately for each axis, and only where it is above 0.
// Setting an axis also resets its percentage, to -1 for width and to 255 for height.
TEST_F(ExtensionApply, UserTextareaSize) {
    auto& d = doc.d();
    lxb_dom_element_t* ta = test::by_id(d, "ta");
    detail::ResolvedStyle style;
    style.computed.width = 5;
    style.computed.width_percent = 5000;
    style.computed.height = 6;
    style.computed.height_percent = 50;
    detail::apply_user_textarea_size(d, ta, style); // no entry yet
    detail::apply_user_textarea_size(d, nullptr, style);
    EXPECT_EQ(style.computed.width, 5);
    d.user_textarea_sizes[ta] = {320, 0};
    detail::apply_user_textarea_size(d, ta, style);
    EXPECT_EQ(style.computed.width, 320);
    EXPECT_EQ(style.computed.width_percent, -1);
    EXPECT_EQ(style.computed.height, 6);
    EXPECT_EQ(style.computed.height_percent, 50);
    // The same style is used again, so 320 is left over from the call before: -4 must not touch
    // it, while 90 now takes over the height.
    d.user_textarea_sizes[ta] = {-4, 90};
    detail::apply_user_textarea_size(d, ta, style);
    EXPECT_EQ(style.computed.width, 320);
    EXPECT_EQ(style.computed.height, 90);
    EXPECT_EQ(style.computed.height_percent, 255);
}

struct ResizeCase {
    const char* text;
    // The low byte is the resize code, and 0x100 says that the word was recognised. Since none has
    // code 0, only the flag tells it from unknown text, which gives plain 0.
    std::uint16_t result;
};

class ResizeKeyword : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeKeyword, CodeAndRecognisedFlag) {
    EXPECT_EQ(detail::parse_resize_keyword(GetParam().text), GetParam().result) << GetParam().text;
}

// Text is cut at the '!', trimmed and compared without case: "block!" gives 0x103, while "!both"
// is cut down to nothing and gives 0. What remains must be one whole keyword, so "both both" is
// rejected.
INSTANTIATE_TEST_SUITE_P(Table, ResizeKeyword,
                         ::testing::Values(ResizeCase{"none", 0x100}, ResizeCase{"initial", 0x100},
                                           ResizeCase{"both", 0x101}, ResizeCase{" BOTH ", 0x101},
                                           ResizeCase{"horizontal", 0x102}, ResizeCase{"inline", 0x102},
                                           ResizeCase{"vertical", 0x103}, ResizeCase{"Vertical !important", 0x103},
                                           ResizeCase{"block!", 0x103}, ResizeCase{"", 0}, ResizeCase{"!both", 0},
                                           ResizeCase{"auto", 0}, ResizeCase{"both both", 0},
                                           ResizeCase{"\tnone\n", 0x100}),
                         test::NameFrom<&ResizeCase::text>{});

struct GridCase {
    const char* text;
    const char* tracks;
};

class GridColumns : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridColumns, Tracks) {
    detail::GridTrackHint tracks[detail::kMaxGridTracks] = {};
    const int n = detail::parse_grid_template_columns(GetParam().text, tracks);
    EXPECT_EQ(tracks_text(tracks, n), GetParam().tracks) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, GridColumns,
    ::testing::Values(
        GridCase{"repeat(3, 1fr) 200px", "100fr% 100fr% 100fr% 200px"},
        GridCase{"repeat(auto-fill, minmax(100px, 1fr))", ""},
        GridCase{"minmax(100px, 2.5fr)", "250fr%"}, GridCase{"0.001fr", "1fr%"},
        GridCase{"repeat(5, 1fr 2fr)", "100fr% 200fr% 100fr% 200fr% 100fr% 200fr% 100fr% 200fr%"},
        GridCase{"0.4px 50% min-content", ""}, GridCase{"", ""}, GridCase{"  !important", ""},
        GridCase{"auto AUTO autofoo", "100fr% 100fr% 100fr%"}, GridCase{"10PX 2FR", "10px 200fr%"},
        GridCase{"0.5px 1.5px 2.5px", "1px 2px 3px"}, GridCase{"99999px 999fr", "32767px 32767fr%"},
        GridCase{"-5px -1fr 0fr", "1fr% 1fr%"}, GridCase{"px fr xpx 1e1px", "10px"},
        GridCase{"100px !important 50px", "100px"},
        GridCase{"REPEAT( 2 , 10px )", "10px 10px"},
        // Tokens split at whitespace outside parentheses: "REPEAT" and "(...)".
        GridCase{"REPEAT ( 2 , 10px )", ""}, GridCase{"repeat(2.5, 10px)", "10px 10px 10px"},
        GridCase{"repeat(0, 10px) repeat(-1, 5px) repeat(x, 5px) repeat(2 10px)", ""},
        GridCase{"repeat(2, repeat(2, 1px 2px))", "1px 2px 1px 2px 1px 2px 1px 2px"},
        GridCase{"repeat(40, 1px)", "1px 1px 1px 1px 1px 1px 1px 1px"},
        GridCase{"minmax(10px, minmax(1px, 3fr)) minmax(1px) minmax(1px, )", "300fr%"},
        GridCase{"fit-content(10px) 10% 1em [name] 7px", "7px"},
        GridCase{"1px 2px 3px 4px 5px 6px 7px 8px 9px", "1px 2px 3px 4px 5px 6px 7px 8px"},
        GridCase{"'a b' (1px 2px) 3px", "3px"}, GridCase{"nanpx infpx 2fr", "32767px 200fr%"}),
    test::NameFrom<&GridCase::text>{});

// At this depth a parser that made a call per level could exhaust the stack. Nested repeat ends
// with no track, although two levels work in the table, while nested minmax is followed down to
// its innermost 4px.
TEST(GridColumns, HostileNestingAndLengthDoNotBreakTheParser) {
    std::string nested;
    for (int i = 0; i < 50000; ++i) nested += "repeat(2, ";
    nested += "1px";
    nested += std::string(50000, ')');
    detail::GridTrackHint tracks[detail::kMaxGridTracks] = {};
    EXPECT_EQ(detail::parse_grid_template_columns(nested, tracks), 0);
    std::string nested_minmax;
    for (int i = 0; i < 50000; ++i) nested_minmax += "minmax(1px, ";
    nested_minmax += "4px";
    nested_minmax += std::string(50000, ')');
    EXPECT_EQ(detail::parse_grid_template_columns(nested_minmax, tracks), 1);
    EXPECT_EQ(tracks[0].px, 4);
    EXPECT_EQ(detail::parse_grid_template_columns(std::string(100000, '('), tracks), 0);
}

TEST(GridColumns, NumbersIgnoreTheCLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // A later setlocale call may overwrite the storage behind the returned pointer, so the name is
    // copied before the locale changes.
    const std::string saved = old != nullptr ? old : "C";
    // Both locales write a decimal comma, and a parser that followed them would read 1.5 as 1 and
    // give 100fr%. If neither is installed, the calls change nothing and the parse runs under the
    // locale already set.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    detail::GridTrackHint tracks[detail::kMaxGridTracks] = {};
    const int n = detail::parse_grid_template_columns("1.5fr 2.5px", tracks);
    // The locale belongs to the whole process, so it is put back before the check and later tests
    // are not affected.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(tracks_text(tracks, n), "150fr% 3px");
}

TEST(GridColumns, HelpersAndComparison) {
    // The "?" stands for no match, which keeps it apart from repeat(), a match with empty
    // arguments. Blanks may separate name and bracket, but further letters or a missing closing
    // bracket mean no match.
    EXPECT_EQ(detail::css_function_args(" repeat(2, 1px) ", "repeat").value_or("?"), "2, 1px");
    EXPECT_EQ(detail::css_function_args("Repeat \t(x)", "repeat").value_or("?"), "x");
    EXPECT_EQ(detail::css_function_args("repeat()", "repeat").value_or("?"), "");
    EXPECT_FALSE(detail::css_function_args("repeat(x", "repeat"));
    EXPECT_FALSE(detail::css_function_args("repeatx(x)", "repeat"));
    EXPECT_FALSE(detail::css_function_args("repeat", "repeat"));
    EXPECT_FALSE(detail::css_function_args("(x)", "repeat"));
    float f = 0;
    // Reading stops at the first character that cannot belong to the number, so a unit may follow.
    // Text that does not begin with a number returns false.
    EXPECT_TRUE(detail::parse_css_float(" 2.5abc", f));
    EXPECT_FLOAT_EQ(f, 2.5f);
    EXPECT_TRUE(detail::parse_css_float("+.5", f));
    EXPECT_FLOAT_EQ(f, 0.5f);
    EXPECT_FALSE(detail::parse_css_float("x1", f));
    EXPECT_FALSE(detail::parse_css_float("", f));

    // Entries are {px, fr_x100}, so a is 10px 1fr and c is 10px 2fr. The counts must be equal, and
    // only that many entries matter: a and c agree at count 1 but not at 2. At count 0 a null
    // pointer is accepted.
    const detail::GridTrackHint a[2] = {{10, 0}, {0, 100}};
    const detail::GridTrackHint b[3] = {{10, 0}, {0, 100}, {5, 5}};
    const detail::GridTrackHint c[2] = {{10, 0}, {0, 200}};
    EXPECT_TRUE(detail::same_grid_track_hints(a, 2, b, 2));
    EXPECT_FALSE(detail::same_grid_track_hints(a, 2, b, 3));
    EXPECT_FALSE(detail::same_grid_track_hints(a, 2, c, 2));
    EXPECT_TRUE(detail::same_grid_track_hints(a, 1, c, 1));
    EXPECT_TRUE(detail::same_grid_track_hints(a, 0, nullptr, 0));
}

// One list goes through all the calls, so the size of 1 after the self-reference also shows that
// none of the five broken sheets left a rule behind.
TEST(ExtensionExtract, HostileTextDoesNotBreakThePass) {
    std::vector<ExtensionRule> rules;
    detail::extract_extension_rules(std::string(100000, '{'), rules);
    detail::extract_extension_rules(std::string(100000, '}'), rules);
    detail::extract_extension_rules("/* unterminated p { cursor: text }", rules);
    detail::extract_extension_rules("p { cursor: text", rules);
    detail::extract_extension_rules("@media {", rules);
    // Each expansion of --a would put in two more references and double the text, so resolving has
    // to be bounded. The check covers the number of rules, not what the value becomes.
    std::string selfref = ":root { --a: var(--a) var(--a) } p { font-family: var(--a) }";
    detail::extract_extension_rules(selfref, rules);
    ASSERT_EQ(rules.size(), 1u);
    std::string chain;
    for (int i = 0; i < 20000; ++i) chain += "div > ";
    detail::extract_extension_rules(chain + "p { cursor: text }", rules);
    EXPECT_EQ(rules.size(), 2u);
}

} // namespace
} // namespace orvaneui
