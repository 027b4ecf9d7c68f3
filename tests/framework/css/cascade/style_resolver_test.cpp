// The resolver over real lexbor documents: cascade order, inheritance,
// units, var()/calc(), the cache and the viewport flags.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <lexbor/css/css.h>

#include "support/css_document_fixture.hpp"
#include "support/child_process.hpp"
#include "support/layout_fixture.hpp"
#include "support/param_name.hpp"

namespace detail = orvaneui::detail;

namespace {

using orvaneui::detail::ResolvedStyle;
using orvaneui::detail::ViewportFlags;
using orvaneui::test::StyledDocument;

// The css goes into a style element of a full page, so it takes part in the cascade as an author
// sheet.
std::string page(const std::string& css, const std::string& body) {
    return "<html><head><style>" + css + "</style></head><body>" + body + "</body></html>";
}

TEST(StyleResolver, LonghandOverridesShorthandOfEqualPriority) {
    StyledDocument doc(page(".a{margin:10px; margin-top:4px}", R"(<div id="x" class="a"></div>)"));
    const ResolvedStyle s = doc.style("x");
    EXPECT_EQ(s.computed.margin_top, 4);
    EXPECT_EQ(s.computed.margin_right, 10);
    EXPECT_EQ(s.computed.margin_bottom, 10);
    EXPECT_EQ(s.computed.margin_left, 10);
}

TEST(StyleResolver, ShorthandOfHigherPriorityOverridesLonghand) {
    // Priority is compared first: the id selector beats the class, so margin sets the top to 10
    // even though margin-top is a longhand. The preference for longhands settles ties only.
    StyledDocument doc(page("#x{margin:10px} .a{margin-top:4px}", R"(<div id="x" class="a"></div>)"));
    EXPECT_EQ(doc.style("x").computed.margin_top, 10);
}

// An empty inline_style means no style attribute, and a width of -1 means that no width was set.
struct CascadeCase {
    const char* css;
    const char* inline_style;
    int width;
};

class Cascade : public testing::TestWithParam<CascadeCase> {};

TEST_P(Cascade, WidthFromTheWinningDeclaration) {
    const CascadeCase& c = GetParam();
    std::string body = R"(<div id="x" class="a b")";
    if (c.inline_style[0] != '\0') body += std::string(" style=\"") + c.inline_style + "\"";
    body += "></div>";
    StyledDocument doc(page(c.css, body));
    EXPECT_EQ(doc.style("x").computed.width, c.width) << c.css << " | " << c.inline_style;
}

// The pairs with swapped order show that specificity decides before position: #x gives 30 first or
// last, while .a and .b are equal and the later one wins. An important declaration in a sheet
// beats the id and a normal style attribute, and an important one in the attribute beats the id as
// well.
INSTANTIATE_TEST_SUITE_P(
    Cases, Cascade,
    testing::Values(
        CascadeCase{"div{width:10px} .a{width:20px} #x{width:30px}", "", 30},
        CascadeCase{"#x{width:30px} .a{width:20px} div{width:10px}", "", 30},
        CascadeCase{"div{width:10px} .a{width:20px}", "", 20},
        CascadeCase{"div.a{width:25px} .a{width:20px}", "", 25},
        CascadeCase{".a{width:10px} .b{width:20px}", "", 20},
        CascadeCase{".b{width:20px} .a{width:10px}", "", 10},
        CascadeCase{"div{width:10px !important} #x{width:30px}", "", 10},
        CascadeCase{"#x{width:30px}", "width:40px", 40},
        CascadeCase{"div{width:10px !important}", "width:40px", 10},
        CascadeCase{"#x{width:30px}", "width:40px !important", 40},
        CascadeCase{".a{width:10px}", "", 10},
        CascadeCase{"", "", -1}),
    orvaneui::test::NameFrom<&CascadeCase::css>{});

TEST(StyleResolver, InheritedAndResetProperties) {
    StyledDocument doc(page(
        "#p{color:#ff0000; font-size:20px; font-weight:bold; text-align:center; line-height:1.5;"
        " white-space:nowrap; visibility:hidden; display:flex; margin:5px;"
        " padding:3px; width:100px; border:2px solid blue; opacity:0.5;"
        " position:absolute; z-index:3; overflow:hidden; box-shadow:1px 1px 2px red;"
        " transform:translateX(4px); flex-grow:2; text-decoration:underline; letter-spacing:1px;"
        " text-transform:uppercase; list-style-type:square; border-collapse:collapse}",
        R"(<div id="p"><span id="c"></span></div>)"));
    // Cursor and background_clip are not set by the page, so they have to travel from this root
    // through p down to c, which shows that inheritance goes on past one level.
    ResolvedStyle root = StyledDocument::root_style();
    root.computed.cursor = detail::ComputedStyle::Cursor::Pointer;
    root.computed.background_clip = detail::ComputedStyle::BackgroundClip::ContentBox;
    const ResolvedStyle p = doc.style("p", root);
    // Enumerators are compared as integers. A display other than 0 on p proves that the rule
    // applied, so the 0 expected for the child below really is a reset.
    EXPECT_EQ(int(p.computed.display), 3);
    const ResolvedStyle c = doc.style("c", root);
    // Inherited.
    EXPECT_EQ(c.animated.color, 0xff0000ffu);
    EXPECT_EQ(c.computed.font_size, 20);
    EXPECT_EQ(c.computed.font_weight, 700);
    EXPECT_EQ(c.computed.font_weight_set, 1);
    EXPECT_EQ(int(c.computed.text_align), 1);
    // A unitless line height is stored in hundredths, 1.5 as 150, while a length is stored as
    // negative pixels, as in the em cases below where 40 pixels read as -40.
    EXPECT_EQ(c.computed.line_height, 150);
    EXPECT_EQ(int(c.computed.white_space), 2);
    EXPECT_EQ(int(c.computed.visibility), 1);
    EXPECT_EQ(int(c.computed.cursor), 1);
    EXPECT_EQ(int(c.computed.background_clip), 2);
    // Letter spacing is kept in hundredths of a pixel, so 1px reads as 100.
    EXPECT_EQ(c.computed.letter_spacing, 100);
    EXPECT_EQ(int(c.computed.text_transform), 1);
    EXPECT_EQ(int(c.computed.list_style_type), 2);
    EXPECT_EQ(c.computed.border_collapse, 1);
    // Reset to the defaults.
    EXPECT_EQ(int(c.computed.display), 0);
    EXPECT_EQ(c.computed.margin_top, 0);
    EXPECT_EQ(c.computed.padding_left, 0);
    // The unset width is -1 and not 0, because 0 is a width a page can ask for.
    EXPECT_EQ(c.computed.width, -1);
    EXPECT_EQ(c.computed.border_top_width, 0);
    EXPECT_EQ(int(c.computed.border_style), 0);
    EXPECT_EQ(int(c.computed.position), 0);
    EXPECT_EQ(c.computed.z_index, 0);
    EXPECT_EQ(int(c.computed.overflow), 0);
    EXPECT_EQ(c.computed.flex_grow, 0);
    EXPECT_EQ(c.computed.text_decoration_line, 0);
    EXPECT_EQ(c.animated.border_color, 0u);
    EXPECT_EQ(c.animated.opacity, 1.0f);
    EXPECT_EQ(c.animated.box_shadow_x, 0);
    EXPECT_EQ(c.animated.translate_x, 0.0f);
    EXPECT_EQ(c.animation.iteration_count, 1.0f);
}

TEST(StyleResolver, NullElementGivesTheParentWithResets) {
    StyledDocument doc(page("", ""));
    ResolvedStyle parent;
    parent.computed.margin_top = 5;
    parent.computed.padding_left = 6;
    parent.computed.width = 70;
    parent.computed.display = detail::ComputedStyle::Display::None;
    parent.computed.font_size = 22;
    parent.computed.font_weight = 700;
    parent.animated.color = 0x112233ffu;
    parent.animated.background_color = 0x445566ffu;
    parent.animated.gradient_angle = 90;
    parent.animation.name_hash = 5;
    parent.animation.iteration_count = 3;
    // With no element there are no declarations to match, but the split into inherited and reset
    // members still takes place. Font and text colour come through, while the box, the background
    // colour and the animation go back to their defaults. gradient_angle is kept at 90 even though
    // the background colour is cleared.
    const ResolvedStyle s = doc.resolver().resolve(nullptr, parent);
    EXPECT_EQ(s.computed.margin_top, 0);
    EXPECT_EQ(s.computed.padding_left, 0);
    EXPECT_EQ(s.computed.width, -1);
    EXPECT_EQ(int(s.computed.display), 0);
    EXPECT_EQ(s.computed.font_size, 22);
    EXPECT_EQ(s.computed.font_weight, 700);
    EXPECT_EQ(s.animated.color, 0x112233ffu);
    EXPECT_EQ(s.animated.background_color, 0u);
    EXPECT_EQ(s.animated.gradient_angle, 90);
    EXPECT_EQ(s.animation.name_hash, 0u);
    EXPECT_EQ(s.animation.iteration_count, 1.0f);
}

TEST(StyleResolver, EmAgainstTheElementsOwnFontSize) {
    const std::string body = R"(<div id="p"><div id="x"></div></div>)";
    const char* css = "#x{font-size:20px; width:10em; line-height:2em}";
    // Running with two parent sizes proves that the parent plays no part: 10em is 10 * 20 = 200
    // both times. This needs font-size to be settled before the other lengths are computed.
    for (const char* parent_size : {"10px", "30px"}) {
        StyledDocument doc(page(std::string(css) + " #p{font-size:" + parent_size + "}", body));
        const ResolvedStyle s = doc.style("x");
        EXPECT_EQ(s.computed.width, 200) << parent_size;
        EXPECT_EQ(s.computed.line_height, -40) << parent_size;
    }
}

TEST(StyleResolver, FontSizeInEmIsAgainstTheParent) {
    // The em in font-size refers to the parent, 2 * 20 = 40, and the em in width to the result, 1
    // * 40 = 40.
    StyledDocument doc(page("#p{font-size:20px} #x{font-size:2em; width:1em}",
                            R"(<div id="p"><div id="x"></div></div>)"));
    const ResolvedStyle s = doc.style("x");
    EXPECT_EQ(s.computed.font_size, 40);
    EXPECT_EQ(s.computed.width, 40);
}

TEST(StyleResolver, InheritedFontSizeZeroReadsAsSixteen) {
    StyledDocument doc(page("#x{width:2em; height:3rem}", R"(<div id="x"></div>)"));
    ResolvedStyle root = StyledDocument::root_style();
    // A zero basis would make em lengths collapse to 0. It is read as 16 instead, so 2em gives 32
    // and 3rem gives 48.
    root.computed.font_size = 0;
    const ResolvedStyle s = doc.style("x", root);
    EXPECT_EQ(s.computed.width, 32);
    EXPECT_EQ(s.computed.height, 48);
}

TEST(StyleResolver, FontShorthandLineHeightAgainstTheFinalSize) {
    // The size is 2 * 10 = 20 from the parent, and the line height in the same shorthand is 2 * 20
    // = 40, stored as -40. Taking the parent for both would give -20.
    StyledDocument doc(page("#p{font-size:10px} #x{font:bold 2em/2em serif}",
                            R"(<div id="p"><div id="x"></div></div>)"));
    const ResolvedStyle s = doc.style("x");
    EXPECT_EQ(s.computed.font_size, 20);
    EXPECT_EQ(s.computed.line_height, -40);
    EXPECT_EQ(s.computed.font_weight, 700);
}

TEST(StyleResolver, RemAndViewportUnits) {
    StyledDocument doc(page("#p{font-size:30px} #x{width:2rem; height:10vh; min-width:50vw;"
                            " max-width:10vmin; margin-left:10vmax}",
                            R"(<div id="p"><div id="x"></div></div>)"));
    // Flags are raised while styles are resolved, not when the sheet is parsed, so they are still
    // clear here although the page uses viewport units.
    const ViewportFlags before = doc.resolver().viewport_dependency();
    EXPECT_EQ(before[0], 0);
    EXPECT_EQ(before[1], 0);
    const ResolvedStyle s = doc.style("x");
    // rem ignores the 30px of the parent and counts 2 * 16 = 32. The other values follow from a
    // viewport of 800 by 600: 10vh is 60, 50vw is 400, 10vmin uses the smaller side for 60, and
    // 10vmax the larger for 80.
    EXPECT_EQ(s.computed.width, 32);
    EXPECT_EQ(s.computed.height, 60);
    EXPECT_EQ(s.computed.min_width, 400);
    EXPECT_EQ(s.computed.max_width, 60);
    EXPECT_EQ(s.computed.margin_left, 80);
}

TEST(StyleResolver, ViewportFlagsFollowTheUnitsUsed) {
    StyledDocument doc(page("#h{height:10vh} #w{width:10vw} #c{width:calc(10vw + 1px)}",
                            R"(<div id="n"></div><div id="h"></div><div id="w"></div><div id="c"></div>)"));
    // The first flag stands for the width and the second for the height. They accumulate over the
    // elements resolved so far, which is why h still counts after w was resolved.
    doc.style("n");
    EXPECT_EQ(doc.resolver().viewport_dependency(), (ViewportFlags{0, 0}));
    doc.style("h");
    EXPECT_EQ(doc.resolver().viewport_dependency(), (ViewportFlags{0, 1}));
    doc.style("w");
    EXPECT_EQ(doc.resolver().viewport_dependency(), (ViewportFlags{1, 1}));

    // A second document is needed because the width flag of the first is already set, so a calc()
    // that failed to raise it would go unnoticed.
    StyledDocument calc_doc(page("#c{width:calc(10vw + 1px)}", R"(<div id="c"></div>)"));
    EXPECT_EQ(calc_doc.style("c").computed.width, 81);
    EXPECT_EQ(calc_doc.resolver().viewport_dependency(), (ViewportFlags{1, 0}));
}

TEST(StyleResolver, SetViewportKeepsCacheAndFlags) {
    StyledDocument doc(page("#x{width:50vw}", R"(<div id="x"></div>)"));
    EXPECT_EQ(doc.style("x").computed.width, 400);
    // Changing the viewport does not drop cached styles: the width stays at 50% of 800 until the
    // cache is cleared, then becomes 50% of 1000. A caller that resizes has to clear the cache
    // itself when the flags say that it matters.
    doc.resolver().set_viewport(1000, 500);
    EXPECT_EQ(doc.style("x").computed.width, 400); // cached
    EXPECT_EQ(doc.resolver().viewport_dependency(), (ViewportFlags{1, 0}));
    doc.resolver().clear_cache();
    EXPECT_EQ(doc.style("x").computed.width, 500);
}

// Substituted values are parsed once per (custom properties, em basis, text)
// and custom-property maps are shared by elements that write the same ones
// over the same parent: neither may leak a value across those keys.
TEST(StyleResolver, KeptParsesFollowTheirCustomPropertiesFontSizeAndViewport) {
    // The classes are combined so that equal text meets different inputs: .k reads --w as 10 or
    // 20, and .m reads 2em against 16 or 20. The .c elements both add the same --own but over
    // different parents, so a map shared by its own declarations alone would carry the wrong --w.
    StyledDocument doc(page(".a{--w:10px} .b{--w:20px} .k{width:var(--w)} .e{font-size:20px} .m{margin-left:calc(2em + 1px)}"
                            ".v{width:calc(var(--w) + 10vw)} .c{--own:1px} .c{padding-left:var(--w)}",
                            R"(<div class="a"><p id="a1" class="k"></p><p id="a2" class="k c"></p>)"
                            R"(<p id="am" class="m"></p><p id="av" class="v"></p></div>)"
                            R"(<div class="b"><p id="b1" class="k"></p><p id="b2" class="k c"></p></div>)"
                            R"(<div class="e"><p id="em" class="m"></p></div>)"));
    // The calc values are 2 * 16 + 1 = 33 for am, 2 * 20 + 1 = 41 for em and 10 + 80 = 90 for av.
    const struct {
        const char* id;
        int width;
        int margin_left;
        int padding_left;
    } cases[] = {{"a1", 10, 0, 0}, {"b1", 20, 0, 0}, {"a2", 10, 0, 10}, {"b2", 20, 0, 20},
                 {"am", -1, 33, 0}, {"em", -1, 41, 0}, {"av", 90, 0, 0}};
    for (const auto& c : cases) {
        const ResolvedStyle s = doc.style(c.id);
        EXPECT_EQ(s.computed.width, c.width) << c.id;
        EXPECT_EQ(s.computed.margin_left, c.margin_left) << c.id;
        EXPECT_EQ(s.computed.padding_left, c.padding_left) << c.id;
    }
    // A kept parse must not hold on to the old viewport either: av becomes 10 + 100 = 110, while
    // b2, which uses no viewport unit, stays at 20.
    doc.resolver().set_viewport(1000, 500);
    doc.resolver().clear_cache();
    EXPECT_EQ(doc.style("av").computed.width, 110);
    EXPECT_EQ(doc.style("b2").computed.padding_left, 20);
}

TEST(StyleResolver, Percentages) {
    StyledDocument doc(page("#x{width:50%; height:25%; min-width:10%; flex-basis:30%; margin-top:0%}",
                            R"(<div id="x"></div>)"));
    const ResolvedStyle s = doc.style("x");
    // A percentage leaves the pixel member at -1 and goes into a member of its own. The scales
    // differ: width is kept in hundredths, so 50% is 5000, while height and flex basis are whole
    // percents.
    EXPECT_EQ(s.computed.width, -1);
    EXPECT_EQ(s.computed.width_percent, 5000);
    EXPECT_EQ(s.computed.height, -1);
    EXPECT_EQ(s.computed.height_percent, 25);
    // A percentage min-width sets no pixel value, so the member stays unset.
    EXPECT_EQ(s.computed.min_width, -1);
    EXPECT_EQ(s.computed.flex_basis_percent, 30);
}

struct ColorCase {
    const char* value;
    // Packed as red, green, blue and alpha from the high byte down, so opaque colours end in ff.
    std::uint32_t color;
};

class ColorForms : public testing::TestWithParam<ColorCase> {};

TEST_P(ColorForms, TextColour) {
    const ColorCase& c = GetParam();
    StyledDocument doc(page(std::string("#x{color:") + c.value + "}", R"(<div id="x"></div>)"));
    EXPECT_EQ(doc.style("x").animated.color, c.color) << c.value;
}

// Short hex digits are doubled, so #0f08 becomes 00ff0088, and an alpha of 0.5 is rounded up to
// 0x80. On the color property itself currentcolor means the inherited colour, here the one from
// the fixture's root style.
INSTANTIATE_TEST_SUITE_P(Cases, ColorForms,
                         testing::Values(ColorCase{"#ff0000", 0xff0000ffu},
                                         ColorCase{"#0f08", 0x00ff0088u},
                                         ColorCase{"rgb(0 128 0)", 0x008000ffu},
                                         ColorCase{"rgba(255, 0, 0, 0.5)", 0xff000080u},
                                         ColorCase{"hsl(240 100% 50%)", 0x0000ffffu},
                                         ColorCase{"navy", 0x000080ffu},
                                         ColorCase{"transparent", 0u},
                                         ColorCase{"currentcolor", 0xdcdce6ffu},
                                         ColorCase{"var(--missing, #123456)", 0x123456ffu}),
                         orvaneui::test::NameFrom<&ColorCase::value>{});

TEST(StyleResolver, CurrentColorSeesTheFinalColour) {
    StyledDocument doc(page("#x{text-decoration-color:currentcolor; color:#336699}", R"(<div id="x"></div>)"));
    // The text colour is declared second, yet currentcolor has to give it and not the inherited
    // one, so color must be settled before the colours that refer to it.
    EXPECT_EQ(doc.style("x").animated.text_decoration_color, 0x336699ffu);
}

TEST(StyleResolver, ElementDefaults) {
    StyledDocument doc(page("#o{cursor:pointer; overflow:hidden; white-space:normal}",
                            R"(<textarea id="t"></textarea><input id="i"><textarea id="o"></textarea><div id="d"></div>)"));
    // No rule names t or i, so their values come from defaults that depend on the element type.
    // The div has none of them.
    const ResolvedStyle t = doc.style("t");
    EXPECT_EQ(int(t.computed.cursor), 2);
    EXPECT_EQ(int(t.computed.overflow), 4);
    EXPECT_EQ(int(doc.style("i").computed.white_space), 1);
    const ResolvedStyle o = doc.style("o");
    // A default gives way to a declaration from the page, here the overflow of the second
    // textarea.
    EXPECT_EQ(int(o.computed.overflow), 1);
    EXPECT_EQ(int(o.computed.white_space), 0);
    const ResolvedStyle d = doc.style("d");
    EXPECT_EQ(int(d.computed.cursor), 0);
    EXPECT_EQ(int(d.computed.overflow), 0);
    EXPECT_EQ(int(d.computed.white_space), 0);
}

TEST(StyleResolver, CustomPropertyMapsAreSharedUntilRedeclared) {
    StyledDocument doc(page("#p{--gap:8px} #q{--gap:2px; --pad:1px}",
                            R"(<div id="r"><div id="p"><div id="c"></div><div id="q"></div></div></div>)"));
    ResolvedStyle root = StyledDocument::root_style();
    root.custom_properties = std::make_shared<const orvaneui::detail::CustomPropertyMap>(
        orvaneui::detail::CustomPropertyMap{{"--root", "1"}});
    const ResolvedStyle r = doc.style("r", root);
    // An element without custom properties of its own shares the parent's map by pointer, so most
    // of a tree costs no copy.
    EXPECT_EQ(r.custom_properties, root.custom_properties);
    const ResolvedStyle p = doc.style("p", root);
    ASSERT_NE(p.custom_properties, nullptr);
    EXPECT_NE(p.custom_properties, root.custom_properties);
    EXPECT_EQ(p.custom_properties->at("--gap"), "8px");
    EXPECT_EQ(p.custom_properties->at("--root"), "1");
    // p gets a new map with the root's entries and its own. The root map must not grow, because
    // other styles still point to it.
    EXPECT_EQ(root.custom_properties->size(), 1u);
    EXPECT_EQ(doc.style("c", root).custom_properties, p.custom_properties);
    const ResolvedStyle q = doc.style("q", root);
    EXPECT_EQ(q.custom_properties->at("--gap"), "2px");
    EXPECT_EQ(q.custom_properties->at("--pad"), "1px");
    // Redeclaring on q has to leave the map of its parent untouched.
    EXPECT_EQ(p.custom_properties->at("--gap"), "8px");
}

TEST(StyleResolver, NoCustomPropertiesNoMap) {
    StyledDocument doc(page("#x{width:1px}", R"(<div id="x"></div>)"));
    // The pointer is null and not an empty map, so readers have to test it before use.
    EXPECT_EQ(doc.style("x").custom_properties, nullptr);
}

// A colour written with var() takes its place by priority like a plain one:
// theme variables with a more specific state rule is the common case.
struct ColourCase {
    const char* css;
    std::uint32_t color; // alpha in the low byte
};

class ColourInCascade : public testing::TestWithParam<ColourCase> {};

TEST_P(ColourInCascade, ColourFromTheWinningDeclaration) {
    const ColourCase& c = GetParam();
    StyledDocument doc(page(c.css, R"(<div id="x" class="a b"></div>)"));
    EXPECT_EQ(doc.style("x").animated.color, c.color) << c.css;
}

// The first case needs an important literal to beat a later var(), and the second and third show
// the more specific literal winning in either order. In the fifth both have equal priority, so the
// later var() wins. Together they rule out applying substituted colours in a separate step at the
// end, where they would win regardless of priority.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColourInCascade,
    testing::Values(
        ColourCase{"#x{color:#ff0000 !important} div{--c:#0000ff; color:var(--c)}", 0xff0000ffu},
        ColourCase{".a{--m:#0000ff; color:var(--m)} .a.b{color:#ffffff}", 0xffffffffu},
        ColourCase{".a.b{color:#ffffff} .a{--m:#0000ff; color:var(--m)}", 0xffffffffu},
        ColourCase{"div{color:#ff0000} .a{--m:#0000ff; color:var(--m)}", 0x0000ffffu},
        ColourCase{".a{color:#ff0000; --m:#0000ff; color:var(--m)}", 0x0000ffffu},
        ColourCase{".a{--m:#0000ff; color:var(--m) !important} #x{color:#ff0000}", 0x0000ffffu}),
    orvaneui::test::NameFrom<&ColourCase::css>{});

struct VarCase {
    const char* css;
    int margin_top;
};

class VarInCascade : public testing::TestWithParam<VarCase> {};

TEST_P(VarInCascade, MarginTop) {
    const VarCase& c = GetParam();
    // The outer element has class p so that a case can put a property on the parent, and x carries
    // both a and b so that two rules of equal specificity can compete.
    StyledDocument doc(page(c.css, R"(<div id="p" class="p"><div id="x" class="a b"></div></div>)"));
    EXPECT_EQ(doc.style("x").computed.margin_top, c.margin_top) << c.css;
}

// A missing variable makes its declaration drop out, so 3px from .a survives. A cycle drops out as
// well, even with a fallback: var(--s, 5px) leaves 0. Properties are collected before use, so --m
// may be declared after the margin that reads it. 10px / 4 is 2.5 and rounds to 3, while a calc()
// with a percentage or a division by zero does not apply and leaves the earlier 2px.
INSTANTIATE_TEST_SUITE_P(
    Cases, VarInCascade,
    testing::Values(
        VarCase{".a{--a:var(--b); --b:4px; margin-top:var(--a)}", 4},
        VarCase{".p{--b:6px} .a{margin-top:var(--b)}", 6},
        VarCase{".p{--b:6px} .a{--b:7px; margin-top:var(--b)}", 7},
        VarCase{".a{margin-top:var(--missing, 10px)}", 10},
        VarCase{".a{margin-top:var(--missing)}", 0},
        VarCase{".a{margin-top:3px} .b{margin-top:var(--missing)}", 3},
        VarCase{".a{margin-top:var(--missing,)}", 0},
        VarCase{".a{--s:var(--s); margin-top:var(--s, 5px)}", 0},
        VarCase{".a{--x:var(--y); --y:var(--x); margin-top:var(--x, 5px)}", 0},
        VarCase{".a{--n:2; margin-top:calc(var(--n) * 3px)}", 6},
        VarCase{".a{--w:calc(1px + 2px); margin-top:var(--w)}", 3},
        VarCase{".a{margin-top:var(--x)} .b{margin-top:var(--y)} .a{--x:1px; --y:2px}", 2},
        VarCase{".b{margin-top:var(--y)} .a{margin-top:var(--x)} .a{--x:1px; --y:2px}", 1},
        VarCase{"#x{margin-top:var(--m)} .a{margin-top:3px; --m:8px}", 8},
        VarCase{".a{margin-top:var(--m)} #x{margin-top:3px} .a{--m:8px}", 3},
        VarCase{".a{margin:var(--m); margin-top:1px; --m:9px}", 1},
        VarCase{".a{margin:var(--m); --m:9px} #x{margin-top:var(--t)} .a{--t:2px}", 2},
        VarCase{".a{margin-top:calc(2 * 8px)}", 16},
        VarCase{".a{margin-top:calc(10px / 4)}", 3},
        VarCase{".a{margin-top:2px; margin-top:calc(100% - 20px)}", 2},
        VarCase{".a{margin-top:2px} .b{margin-top:calc(10px / 0)}", 2},
        VarCase{".a{font-size:20px; margin-top:calc(2em)}", 40},
        VarCase{".a{margin-top:calc(1vh)}", 6}),
    orvaneui::test::NameFrom<&VarCase::css>{});

TEST(StyleResolver, EveryUnparsedDeclarationApplies) {
    // lexbor keeps only one of these under its shared key for unparsed
    // declarations; the rest arrive weak.
    StyledDocument doc(page(".a{--p:4px; --m:6px; --w:30px; width:var(--w)} #x{height:calc(5px * 2)}",
                            R"html(<div id="x" class="a" style="padding: var(--p); margin: var(--m)"></div>)html"));
    // Four declarations reach the same element as unparsed text from the style attribute, the
    // class rule and the id rule. Each member is checked because losing any one of them would
    // leave the others looking right.
    const ResolvedStyle s = doc.style("x");
    EXPECT_EQ(s.computed.padding_top, 4);
    EXPECT_EQ(s.computed.padding_left, 4);
    EXPECT_EQ(s.computed.margin_top, 6);
    EXPECT_EQ(s.computed.margin_left, 6);
    EXPECT_EQ(s.computed.width, 30);
    EXPECT_EQ(s.computed.height, 10);
}

TEST(StyleResolver, UnparsedDeclarationsKeepTheirOwnPriorities) {
    StyledDocument doc(page("#x{width:var(--a)} .a{width:var(--b)} div{width:var(--c) !important}"
                            " .a{--a:1px; --b:2px; --c:3px; height:var(--b)} #x{height:var(--a)}",
                            R"(<div id="x" class="a"></div>)"));
    // Width has three candidates and the important div rule wins with --c, 3px. Height has two,
    // where the id beats the class and gives --a, 1px. Each has to be ranked by its own
    // specificity and importance, not by that of the unparsed group.
    const ResolvedStyle s = doc.style("x");
    EXPECT_EQ(s.computed.width, 3);
    EXPECT_EQ(s.computed.height, 1);
}

TEST(StyleResolver, ExponentialVarChainDoesNotApply) {
    std::string css = ".a{margin-top:var(--p0); padding-top:var(--p0, 7px); width:var(--p20)";
    // Each property holds the next one twice, so --p0 would expand to 2 to the power of 40 copies
    // of 1px, and --p20 to about a million. Expansion has to stop at a limit before time or memory
    // runs out.
    for (int i = 0; i < 40; ++i) {
        css += "; --p" + std::to_string(i) + ":var(--p" + std::to_string(i + 1) + ") var(--p" +
               std::to_string(i + 1) + ")";
    }
    css += "; --p40:1px}";
    StyledDocument doc(page(css, R"(<div id="x" class="a"></div>)"));
    const ResolvedStyle s = doc.style("x");
    EXPECT_EQ(s.computed.margin_top, 0);
    // Giving up on the expansion counts as a missing value, so the fallback is used. This differs
    // from the cycles in the table above, where the fallback is not.
    EXPECT_EQ(s.computed.padding_top, 7);
    EXPECT_EQ(s.computed.width, -1);
}

TEST(StyleResolver, CascadeGroupsOrderShorthandsOfEqualPriority) {
    StyledDocument doc(page(".a{border-top:3px solid red; border:1px solid blue; padding-left:2px; padding:5px;"
                            " inset:1px; top:4px}",
                            R"(<div id="x" class="a"></div>)"));
    const ResolvedStyle s = doc.style("x");
    // At equal priority the narrower property wins even when it is written first: border-top keeps
    // 3 against the later border, and padding-left keeps 2 against the later padding. The sides
    // without a longhand take the shorthand's value.
    EXPECT_EQ(s.computed.border_top_width, 3);
    EXPECT_EQ(s.computed.border_left_width, 1);
    EXPECT_EQ(s.computed.padding_left, 2);
    EXPECT_EQ(s.computed.padding_top, 5);
    EXPECT_EQ(s.computed.inset_top, 4);
    EXPECT_EQ(s.computed.inset_left, 1);
}

struct FontCase {
    const char* css;
    int font_size;
    int line_height;
    int width;
};

class FontPasses : public testing::TestWithParam<FontCase> {};

TEST_P(FontPasses, SizeFirstThenEverythingAgainstIt) {
    const FontCase& c = GetParam();
    // The parent is fixed at 10px, so an em taken from the wrong element shows up as a multiple of
    // 10 or 16 that does not match.
    StyledDocument doc(page(std::string("#p{font-size:10px} ") + c.css,
                            R"(<div id="p"><div id="x" class="a"></div></div>)"));
    const ResolvedStyle s = doc.style("x");
    EXPECT_EQ(s.computed.font_size, c.font_size) << c.css;
    EXPECT_EQ(s.computed.line_height, c.line_height) << c.css;
    EXPECT_EQ(s.computed.width, c.width) << c.css;
}

// With 3em the size is 3 * 10 = 30, and a width of 1em is then 30. calc(1em + 4px) gives 10 + 4 =
// 14, and the line height of 2em based on it is 28, stored as -28. In the fifth case the longhand
// replaces the size of the shorthand but leaves its line height of 1.5, stored as 150. A line
// height of 0 means none was set.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontPasses,
    testing::Values(
        FontCase{"#x{--fs:3em; font-size:var(--fs); width:1em}", 30, 0, 30},
        FontCase{"#x{font-size:var(--fs)} .a{font-size:12px; --fs:20px}", 20, 0, -1},
        FontCase{".a{font-size:var(--fs); --fs:20px} #x{font-size:12px}", 12, 0, -1},
        FontCase{".a{--f:bold 2em/2em serif; font:var(--f); width:2em}", 20, -40, 40},
        FontCase{".a{font:12px/1.5 serif; font-size:calc(2em)}", 20, 150, -1},
        FontCase{".a{font-size:calc(1em + 4px); line-height:calc(1em * 2)}", 14, -28, -1}),
    orvaneui::test::NameFrom<&FontCase::css>{});

TEST(StyleResolver, VarFontSizeSetsTheEmBasis) {
    StyledDocument doc(page("#x{--fs:24px; font-size:var(--fs); width:2em}", R"(<div id="x"></div>)"));
    // The substituted 24px has to be known before width is computed: 2 * 24 = 48, where the
    // inherited size would give another result.
    const ResolvedStyle s = doc.style("x");
    EXPECT_EQ(s.computed.font_size, 24);
    EXPECT_EQ(s.computed.width, 48);
}

TEST(StyleResolver, CacheIgnoresTheParentUntilCleared) {
    StyledDocument doc(page("", R"(<div id="x"></div>)"));
    lxb_dom_element_t* x = doc.element("x");
    ResolvedStyle first_parent;
    first_parent.animated.color = 0x111111ffu;
    ResolvedStyle second_parent;
    second_parent.animated.color = 0x222222ffu;
    EXPECT_EQ(doc.resolver().resolve(x, first_parent).animated.color, 0x111111ffu);
    // The cache looks at the element alone, so the second parent is ignored and the first colour
    // comes back. Whoever changes a parent's style has to clear the cache, or children keep the
    // old inherited values.
    EXPECT_EQ(doc.resolver().resolve(x, second_parent).animated.color, 0x111111ffu);
    doc.resolver().clear_cache();
    EXPECT_EQ(doc.resolver().resolve(x, second_parent).animated.color, 0x222222ffu);
    doc.resolver().invalidate_cache(nullptr); // drops every element, not just one
    EXPECT_EQ(doc.resolver().resolve(x, first_parent).animated.color, 0x111111ffu);
}

TEST(StyleResolver, CacheSeesNewRulesOnlyAfterInvalidation) {
    StyledDocument doc(page("#x{width:10px}", R"(<div id="x"></div><div id="y"></div>)"));
    EXPECT_EQ(doc.style("x").computed.width, 10);
    doc.attach("#x{width:20px}");
    // Attaching a sheet does not touch cached styles, so the new rule stays invisible until
    // something is invalidated.
    EXPECT_EQ(doc.style("x").computed.width, 10);
    // Naming y refreshes x too, because invalidating one element drops the whole cache.
    doc.resolver().invalidate_cache(doc.element("y"));
    EXPECT_EQ(doc.style("x").computed.width, 20);
}

TEST(StyleResolver, CachedStylesShareTheirMembers) {
    StyledDocument doc(page("#x{--a:1; box-shadow:1px 1px red, 2px 2px blue}", R"(<div id="x"></div>)"));
    const ResolvedStyle a = doc.style("x");
    const ResolvedStyle b = doc.style("x");
    ASSERT_NE(a.custom_properties, nullptr);
    // Equal pointers show that copies of a cached style share the property map and the shadow
    // list, so handing a style out does not duplicate them.
    EXPECT_EQ(a.custom_properties, b.custom_properties);
    EXPECT_EQ(a.box_shadows, b.box_shadows);
    EXPECT_EQ(a.computed, b.computed);
    EXPECT_EQ(a.animated, b.animated);
}

// A declaration list as a pseudo-state rule or keyframe step carries it.
class DeclarationList {
public:
    explicit DeclarationList(std::string_view text) {
        memory_ = lxb_css_memory_create();
        lxb_css_memory_init(memory_, 128);
        parser_ = lxb_css_parser_create();
        lxb_css_parser_init(parser_, nullptr);
        // Sets where the parser allocates: the parsed list ends up in memory_ and not in the
        // parser, and this has to happen before parsing.
        lxb_css_parser_memory_set(parser_, memory_);
        list_ = lxb_css_declaration_list_parse(
            parser_, reinterpret_cast<const lxb_char_t*>(text.data()), text.size());
    }
    ~DeclarationList() {
        lxb_css_parser_destroy(parser_, true);
        // This frees the list as well, so a pointer from get() must not be used after the object
        // is gone.
        lxb_css_memory_destroy(memory_, true);
    }
    // Copies would share the same raw pointers and free them twice.
    DeclarationList(const DeclarationList&) = delete;
    DeclarationList& operator=(const DeclarationList&) = delete;
    const lxb_css_rule_declaration_list_t* get() const { return list_; }

private:
    lxb_css_memory_t* memory_ = nullptr;
    lxb_css_parser_t* parser_ = nullptr;
    lxb_css_rule_declaration_list_t* list_ = nullptr;
};

TEST(ApplyDeclarations, AppliesInListOrderWithAFixedEmBasis) {
    StyledDocument doc(page("", ""));
    ResolvedStyle s;
    s.computed.font_size = 10;
    DeclarationList list("font-size:20px; width:2em; margin-top:1px; margin:3px");
    doc.resolver().apply_declarations(list.get(), s);
    EXPECT_EQ(s.computed.font_size, 20);
    // The em basis is the size the style had on entry: 2 * 10 = 20, although font-size is raised
    // to 20 earlier in the list. The full cascade would give 40 here.
    EXPECT_EQ(s.computed.width, 20);
    EXPECT_EQ(s.computed.margin_top, 3); // no sorting: the list order decides
}

TEST(ApplyDeclarations, NullListChangesNothing) {
    StyledDocument doc(page("", ""));
    ResolvedStyle s;
    s.computed.width = 7;
    doc.resolver().apply_declarations(nullptr, s);
    EXPECT_EQ(s.computed.width, 7);
}

TEST(ApplyDeclarations, CustomPropertiesAndVar) {
    StyledDocument doc(page("", ""));
    ResolvedStyle s;
    auto original = std::make_shared<const orvaneui::detail::CustomPropertyMap>(
        orvaneui::detail::CustomPropertyMap{{"--a", "2px"}});
    s.custom_properties = original;
    // Shares the map with s, so it would show a change made in place.
    const ResolvedStyle other = s;
    DeclarationList list("margin-top:var(--a); --b:5px; padding-top:var(--b); width:calc(var(--b) * 2);"
                         " height:var(--none); color:var(--c, #00ff00)");
    doc.resolver().apply_declarations(list.get(), s);
    EXPECT_EQ(s.computed.margin_top, 2);
    // A property set in the list is visible to the var() uses after it: --b gives 5 here and 5 * 2
    // = 10 for the width. An unknown one without a fallback leaves height at -1.
    EXPECT_EQ(s.computed.padding_top, 5);
    EXPECT_EQ(s.computed.width, 10);
    EXPECT_EQ(s.computed.height, -1);
    EXPECT_EQ(s.animated.color, 0x00ff00ffu);
    // Adding --b makes a new map for s. The original is shared with other styles and has to keep
    // its single entry.
    ASSERT_NE(s.custom_properties, original);
    EXPECT_EQ(s.custom_properties->at("--b"), "5px");
    EXPECT_EQ(original->size(), 1u);
    EXPECT_EQ(other.custom_properties, original);
}

TEST(ApplyDeclarations, LeavesTheCacheAlone) {
    StyledDocument doc(page("#x{width:10px}", R"(<div id="x"></div>)"));
    ResolvedStyle s = doc.style("x");
    DeclarationList list("width:30px; height:calc(1vh)");
    doc.resolver().apply_declarations(list.get(), s);
    EXPECT_EQ(s.computed.width, 30);
    EXPECT_EQ(s.computed.height, 6);
    // The list raises the viewport flags of the resolver like a normal resolve does, here for the
    // height because of 1vh. The cached style of x is not replaced.
    EXPECT_EQ(doc.resolver().viewport_dependency(), (ViewportFlags{0, 1}));
    EXPECT_EQ(doc.style("x").computed.width, 10);
}

TEST(StyleResolver, IndependentOfNumericLocale) {
    const std::string locpath = orvaneui::test::comma_locale_dir();
    ASSERT_FALSE(locpath.empty()) << "localedef could not build de_DE";
    // The locale is switched in a child process so that other tests keep theirs. Each check has
    // its own exit code from 2 to 6, because an assertion failing in the child would not tell the
    // parent which value was wrong.
    const int rc = orvaneui::test::run_in_child([&] {
        setenv("LOCPATH", locpath.c_str(), 1);
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) return 2;
        // Built after the switch, so that both parsing and computing run under the decimal comma.
        // A number cut off at the point would turn 1.5px * 10 into 10 and not 15, and 0.25em * 8
        // into 0 and not 32.
        StyledDocument doc(page("#x{width:calc(1.5px * 10); height:calc(10px / 4 * 3); line-height:1.5;"
                                " margin-top:calc(0.25em * 8)}",
                                R"(<div id="x"></div>)"));
        const ResolvedStyle s = doc.style("x");
        if (s.computed.width != 15) return 3;
        if (s.computed.height != 8) return 4; // 7.5 rounds away from zero
        if (s.computed.line_height != 150) return 5;
        if (s.computed.margin_top != 32) return 6;
        return 0;
    });
    EXPECT_EQ(rc, 0);
}

} // namespace

namespace {

// An author rule beats a built-in rule of equal specificity also when one is
// a shorthand and the other a longhand of it; within one sheet the longhand
// still overrides its shorthand.
struct OriginCase {
    const char* html;
    int padding_left;
    int margin_top;
    int font_size;
};

// Loads the page through the whole document, so the built-in sheet takes part next to the
// author's.
class AuthorOverBuiltIn : public orvaneui::test::LaidOutDocument,
                          public testing::WithParamInterface<OriginCase> {};

TEST_P(AuthorOverBuiltIn, AuthorDeclarationsWin) {
    const OriginCase& c = GetParam();
    load(c.html);
    // Reads the style stored for the element during loading instead of resolving it again, so it
    // covers what layout really works with.
    const detail::ComputedStyle& s = doc().styles.style_store.computed(block("x").element);
    EXPECT_EQ(s.padding_left, c.padding_left) << c.html;
    EXPECT_EQ(s.margin_top, c.margin_top) << c.html;
    EXPECT_EQ(s.font_size, c.font_size) << c.html;
}

// The plain list is the baseline, with a built-in left padding of 40 and a top margin of 16. An
// author padding of 0 has to beat that padding even though the built-in one is a longhand, while
// padding-left:7px still beats padding:0 inside the author's own sheet. The margin-top case
// changes one side and leaves the built-in padding alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, AuthorOverBuiltIn,
    testing::Values(OriginCase{"<style>ul{padding:0}</style><ul id=x><li>a</li></ul>", 0, 16, 16},
                    OriginCase{"<style>ul{padding:3px}</style><ul id=x><li>a</li></ul>", 3, 16, 16},
                    OriginCase{"<ul id=x><li>a</li></ul>", 40, 16, 16},
                    OriginCase{"<style>ul{padding:0;padding-left:7px}</style><ul id=x><li>a</li></ul>", 7, 16, 16},
                    OriginCase{"<style>ul{margin-top:5px}</style><ul id=x><li>a</li></ul>", 40, 5, 16},
                    OriginCase{"<style>h1{font:12px serif}</style><h1 id=x>a</h1>", 0, 8, 12}),
    orvaneui::test::NameFrom<&OriginCase::html>{});

} // namespace
