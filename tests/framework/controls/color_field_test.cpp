/*
 * Checks how a picked colour is written into the DOM parts of a colour field and read back from
 * them. sync_tvr_colorfield takes an HSV value or hex text, brings it into range, turns it into
 * upper-case #RRGGBB and writes it to the field, its owner, the chips, the hex inputs and the
 * cursors. It returns whether something changed and, if asked, queues a widget change under the
 * owner's name. current_tvr_colorfield_hsv goes the other way and takes the first place that holds
 * a readable colour. The tests load small pages through InteractionPage and compare attributes,
 * live control text and the queued changes.
 */
#include "support/interaction_page.hpp"

#include "controls/color_field.hpp"
#include "editing/text_control_value.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using Change = Document::WidgetChange;
using test::InteractionPage;

// One field with the parts that sync looks for. The chip starts with a width and an old
// background, so that a test can see which declarations survive a rewrite.
constexpr char kField[] =
    "<div id=owner data-orv-widget=colorfield data-orv-name=accent>"
    "<div id=field class='tvr-colorfield'>"
    "<span id=chip class=tvr-colorfield__chip style='width:10px; background: red'></span>"
    "<input id=hex class=tvr-colorfield__hex>"
    "<div class=picker>"
    "<span id=pchip class=tvr-colorfield__picker-chip></span>"
    "<input id=pinput class=tvr-colorfield__picker-input>"
    "<div id=square class=tvr-color-square><div id=scursor class=tvr-color-square__cursor></div></div>"
    "<div id=hue class=tvr-hue-bar><div id=hcursor class=tvr-hue-bar__cursor></div></div>"
    "</div></div></div>";

// For HSV 120, 0.5, 0.5 the largest channel is 0.5 * 255 = 127.5, rounded to 128 (80), and the
// other two are 0.25 * 255 = 63.75, rounded to 64 (40), which gives #408040. The square's cursor
// takes saturation from the left and value from the top downwards; the hue cursor stands at 120 /
// 360.
TEST(SyncColorField, WritesEveryPart) {
    InteractionPage page(kField);
    EXPECT_TRUE(detail::sync_tvr_colorfield(page.doc(), page.el("field"), HsvColor{120, 0.5, 0.5}, false, false));
    EXPECT_EQ(page.attr("field", "data-value"), "#408040");
    EXPECT_EQ(page.attr("owner", "data-value"), "#408040");
    EXPECT_EQ(page.attr("chip", "data-tvr-color"), "#408040");
    // The unrelated width is kept, the old background is dropped, and the new declarations are
    // appended after what remains.
    EXPECT_EQ(page.attr("chip", "style"), "width:10px;--c:#408040;background:#408040");
    EXPECT_EQ(page.attr("hex", "value"), "#408040");
    EXPECT_EQ(page.attr("pchip", "style"), "--c:#408040;background:#408040");
    EXPECT_EQ(page.attr("pinput", "value"), "#408040");
    // The square is tinted with the pure hue at full saturation and value, not with the chosen
    // colour.
    EXPECT_EQ(page.attr("square", "style"), "--hue:#00FF00;aspect-ratio:1.4 / 1");
    EXPECT_EQ(page.attr("scursor", "style"), "left:50%;top:50%");
    EXPECT_EQ(page.attr("hcursor", "style"), "left:33.33%");
    for (const char* input : {"hex", "pinput"}) {
        const Block& b = page.block(input);
        EXPECT_EQ(b.control().value, "#408040") << input;
        EXPECT_EQ(b.text, "#408040") << input;
        // Caret 7 is the end of the seven-character text. The live value, the block text and the
        // caret are checked apart from the attribute, because they are separate state that must
        // agree with it.
        EXPECT_EQ(b.control().caret, 7u) << input;
    }
    EXPECT_TRUE(page.changes().empty());
}

// Hue wraps around the circle while saturation and value are clamped to 0..1. So 370 becomes 10,
// 1.5 becomes 1 and -0.2 becomes 0: the colour is black, yet both cursors still show the hue and
// saturation that black itself cannot carry.
TEST(SyncColorField, OutOfRangeComponentsAreWrappedAndClamped) {
    InteractionPage page(kField);
    detail::sync_tvr_colorfield(page.doc(), page.el("field"), HsvColor{370, 1.5, -0.2}, false, false);
    EXPECT_EQ(page.attr("field", "data-value"), "#000000");
    EXPECT_EQ(page.attr("scursor", "style"), "left:100%;top:100%");
    EXPECT_EQ(page.attr("hcursor", "style"), "left:2.78%");
    // Hue 10 is a sixth of the way from red to yellow, so green is about 255 / 6, or 2A. The tint
    // keeps the hue although the value is 0.
    EXPECT_EQ(page.attr("square", "style"), "--hue:#FF2A00;aspect-ratio:1.4 / 1");

    detail::sync_tvr_colorfield(page.doc(), page.el("field"), HsvColor{-90, 1, 1}, false, false);
    EXPECT_EQ(page.attr("field", "data-value"), "#8000FF");
    EXPECT_EQ(page.attr("hcursor", "style"), "left:75%");
    // A hue a hair below 0 wraps to 0, not to 360.
    detail::sync_tvr_colorfield(page.doc(), page.el("field"), HsvColor{-1e-14, 1, 1}, false, false);
    // Doubles just below 360 lie about 5.7e-14 apart, so -1e-14 + 360 rounds to exactly 360. A
    // wrap that merely added 360 would put the cursor at 100% instead of 0%.
    EXPECT_EQ(page.attr("hcursor", "style"), "left:0%");
    EXPECT_EQ(page.attr("field", "data-value"), "#FF0000");

    // Comparisons with NaN are false, so a plain clamp can let it through. Here NaN components end
    // up as 0, and an infinite hue counts as 0 too, which gives red at full saturation and value.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    detail::sync_tvr_colorfield(page.doc(), page.el("field"), HsvColor{nan, nan, nan}, false, false);
    EXPECT_EQ(page.attr("field", "data-value"), "#000000");
    EXPECT_EQ(page.attr("hcursor", "style"), "left:0%");
    detail::sync_tvr_colorfield(page.doc(), page.el("field"), HsvColor{std::numeric_limits<double>::infinity(), 1, 1},
                                false, false);
    EXPECT_EQ(page.attr("field", "data-value"), "#FF0000");
}

// Covers the corners of the six hue sectors, where a wrong sector choice would swap channels, and
// values that fall between two channel steps.
TEST(SyncColorField, HueSectorsAndChannelRounding) {
    struct Case {
        HsvColor color;
        const char* hex;
    };
    // Channels round to the nearest step, with 127.5 going up to 128 (80). Hue 359.9 leaves blue
    // at about 0.4, which rounds to 0. For 210, 0.7, 0.85 red is 65.025 (41), green 140.9 (8D) and
    // blue 216.75 (D9).
    const Case cases[] = {
        {{0, 1, 1}, "#FF0000"},   {{60, 1, 1}, "#FFFF00"},  {{120, 1, 1}, "#00FF00"},      {{180, 1, 1}, "#00FFFF"},
        {{240, 1, 1}, "#0000FF"}, {{300, 1, 1}, "#FF00FF"}, {{359.9, 1, 1}, "#FF0000"},    {{30, 1, 1}, "#FF8000"},
        {{0, 0, 1}, "#FFFFFF"},   {{0, 0, 0.5}, "#808080"}, {{210, 0.7, 0.85}, "#418DD9"},
    };
    InteractionPage page("<div id=f class=tvr-colorfield></div>");
    for (const Case& c : cases) {
        detail::sync_tvr_colorfield(page.doc(), page.el("f"), c.color, false, false);
        EXPECT_EQ(page.attr("f", "data-value"), c.hex) << c.color.h << " " << c.color.s << " " << c.color.v;
    }
}

// The first flag decides whether a change is queued; the second is passed on as the third member
// of that change. The return value reports a change in either case, so callers can tell a silent
// update from no update.
TEST(SyncColorField, QueueFlags) {
    InteractionPage page(kField);
    detail::DocumentImpl& doc = page.doc();
    lxb_dom_element_t* field = page.el("field");
    // Both false: nothing is queued though the colour changed.
    EXPECT_TRUE(detail::sync_tvr_colorfield(doc, field, HsvColor{0, 1, 1}, false, false));
    EXPECT_TRUE(page.changes().empty());
    EXPECT_TRUE(detail::sync_tvr_colorfield(doc, field, HsvColor{120, 1, 1}, true, true));
    EXPECT_TRUE(detail::sync_tvr_colorfield(doc, field, HsvColor{240, 1, 1}, true, false));
    // The colour the owner already holds: nothing changes, nothing is queued.
    EXPECT_FALSE(detail::sync_tvr_colorfield(doc, field, HsvColor{240, 1, 1}, true, true));
    // Just the two calls that both changed the colour and asked for queuing appear, in call order.
    EXPECT_EQ(page.changes(), (std::vector<Change>{{"accent", "#00FF00", true}, {"accent", "#0000FF", false}}));
}

// The enclosing colorfield widget wins over a nearer named element: "a" writes to "top" and not to
// "mid". Without such a widget a named ancestor owns the value, and with neither the field owns
// itself. The queued name is the owner's data-orv-name, or its id when it has none, as for "top"
// and "c".
TEST(SyncColorField, OwnerIsTheColorfieldWidgetElseTheNearestName) {
    InteractionPage page(
        "<div id=top data-orv-widget=colorfield><div id=mid data-orv-name=inner>"
        "<div id=a class=tvr-colorfield></div></div></div>"
        "<div id=named data-orv-name=outer><div data-orv-name=''><div id=b class=tvr-colorfield></div></div></div>"
        "<p><span id=c class=tvr-colorfield></span></p>");
    detail::DocumentImpl& doc = page.doc();
    detail::sync_tvr_colorfield(doc, page.el("a"), "#010203", true, false);
    detail::sync_tvr_colorfield(doc, page.el("b"), "#010203", true, false);
    detail::sync_tvr_colorfield(doc, page.el("c"), "#010203", true, false);
    EXPECT_EQ(page.attr("top", "data-value"), "#010203");
    EXPECT_FALSE(page.has("mid", "data-value"));
    EXPECT_EQ(page.attr("named", "data-value"), "#010203");
    EXPECT_EQ(page.attr("c", "data-value"), "#010203");
    EXPECT_EQ(page.changes(),
              (std::vector<Change>{{"top", "#010203", false}, {"outer", "#010203", false}, {"c", "#010203", false}}));
}

// Refused text must return false, leave the old value in place and queue nothing, so half-typed
// input cannot wipe a colour.
TEST(SyncColorField, HexTextParsing) {
    struct Case {
        const char* text;
        const char* hex; // nullptr: refused
    };
    // Three or four digits are doubled, six or eight are taken as they are, and the alpha digits
    // are dropped: 1234 becomes 11 22 33 without the 44. Outer white space and a missing # are
    // accepted; five digits, inner spaces, CSS names and rgb() are not.
    const Case cases[] = {
        {"fff", "#FFFFFF"},    {"  #abc\t", "#AABBCC"}, {"#11223344", "#112233"}, {"1234", "#112233"},
        {"ABCDEF", "#ABCDEF"}, {"#aBcDeF", "#ABCDEF"},  {"#12345", nullptr},      {"12345", nullptr},
        {"", nullptr},         {"   ", nullptr},        {"xyz", nullptr},         {"#GGGGGG", nullptr},
        {"# fff", nullptr},    {"rgb(1,2,3)", nullptr}, {"red", nullptr},
    };
    for (const Case& c : cases) {
        InteractionPage page("<div id=f class=tvr-colorfield data-value='#000000'></div>");
        const bool written = detail::sync_tvr_colorfield(page.doc(), page.el("f"), c.text, true, false);
        EXPECT_EQ(written, c.hex != nullptr) << "'" << c.text << "'";
        EXPECT_EQ(page.attr("f", "data-value"), c.hex != nullptr ? c.hex : "#000000") << "'" << c.text << "'";
        EXPECT_EQ(page.changes().size(), c.hex != nullptr ? 1u : 0u) << "'" << c.text << "'";
    }
}

// Hex text is converted to HSV and then formatted again, so rounding on the way back has to
// restore the same bytes. The samples include greys, black and uneven channels, where a lost
// fraction would show.
TEST(SyncColorField, HexTextGoesThroughHsvAndBack) {
    InteractionPage page(kField);
    for (const char* hex : {"#FF0000", "#00FF00", "#0000FF", "#FF00FF", "#808080", "#123456", "#FEDCBA", "#000000"}) {
        detail::sync_tvr_colorfield(page.doc(), page.el("field"), hex, false, false);
        EXPECT_EQ(page.attr("field", "data-value"), hex);
        EXPECT_EQ(page.attr("hex", "value"), hex);
    }
    // Magenta's hue comes out of the negative branch: 300, cursor at 83.33%.
    detail::sync_tvr_colorfield(page.doc(), page.el("field"), "#FF00FF", false, false);
    // For magenta red is the largest channel and green minus blue is negative, giving -60, which
    // becomes 300 after adding 360; 300 / 360 is 83.33%.
    EXPECT_EQ(page.attr("hcursor", "style"), "left:83.33%");
    const HsvColor read = detail::current_tvr_colorfield_hsv(page.el("field"));
    EXPECT_DOUBLE_EQ(read.h, 300.0);
    EXPECT_DOUBLE_EQ(read.s, 1.0);
    EXPECT_DOUBLE_EQ(read.v, 1.0);
}

TEST(SyncColorField, NullFieldIsRefused) {
    InteractionPage page("<p>x</p>");
    EXPECT_FALSE(detail::sync_tvr_colorfield(page.doc(), nullptr, HsvColor{1, 1, 1}, true, true));
    EXPECT_FALSE(detail::sync_tvr_colorfield(page.doc(), nullptr, "#fff", true, true));
    EXPECT_TRUE(page.changes().empty());
}

// A cursor class alone is not enough. Cursors lying directly in the field, outside a square or hue
// bar, must stay without a style.
TEST(SyncColorField, CursorsOnlyInsideTheirSquareAndHueBar) {
    InteractionPage page("<div id=f class=tvr-colorfield><div id=loose class=tvr-color-square__cursor></div>"
                         "<div id=loose_hue class=tvr-hue-bar__cursor></div></div>");
    detail::sync_tvr_colorfield(page.doc(), page.el("f"), HsvColor{0, 1, 1}, false, false);
    EXPECT_FALSE(page.has("loose", "style"));
    EXPECT_FALSE(page.has("loose_hue", "style"));
}

TEST(SyncColorField, ReplacesTypedTextInTheHexInput) {
    InteractionPage page(kField);
    detail::DocumentImpl& doc = page.doc();
    detail::sync_tvr_colorfield(doc, page.el("field"), "#123456", false, false);
    const int hex = page.block_of("hex");
    // This changes the live text and leaves the value attribute at #123456, the state of a field
    // in the middle of typing. A check of the attributes alone would miss the difference and leave
    // "#12" on show.
    detail::set_live_text_value(doc, hex, doc.blocks[std::size_t(hex)], "#12");
    // Every attribute already holds the colour; only the typed text differs.
    EXPECT_TRUE(detail::sync_tvr_colorfield(doc, page.el("field"), "#123456", false, false));
    EXPECT_EQ(page.block("hex").control().value, "#123456");
    EXPECT_EQ(page.block("hex").control().caret, 7u);
    EXPECT_FALSE(detail::sync_tvr_colorfield(doc, page.el("field"), "#123456", false, false));
}

// Hostile input: a part 100,000 levels below the field. The levels are inline
// elements without blocks of their own, so the attribute writes stay cheap.
TEST(SyncColorField, DeepPartsAndOwner) {
    // At this depth a tree walk that recursed once per level could exhaust the call stack, both
    // when looking down for parts and when looking up for the owner.
    constexpr int kDepth = 100000;
    std::string html = "<div data-orv-widget=colorfield id=owner><div id=field class=tvr-colorfield>";
    for (int i = 0; i < kDepth; ++i)
        html += "<b>";
    html += "<input id=hex class=tvr-colorfield__hex>";
    InteractionPage page(html);
    EXPECT_TRUE(detail::sync_tvr_colorfield(page.doc(), page.el("field"), "#102030", true, false));
    EXPECT_EQ(page.attr("hex", "value"), "#102030");
    EXPECT_EQ(page.changes(), (std::vector<Change>{{"owner", "#102030", false}}));
    // The value is the largest channel, here blue with 30 hex, divided by 255.
    EXPECT_DOUBLE_EQ(detail::current_tvr_colorfield_hsv(page.el("field")).v, 0x30 / 255.0);
}

// The default is compared exactly because it is returned as constants, without passing through
// hex. The same default answers a null field, and syncing it gives the #418DD9 of the rounding
// table.
TEST(CurrentColorFieldHsv, DefaultWhenNothingReads) {
    InteractionPage page("<div id=f class=tvr-colorfield data-value=nope></div>");
    const HsvColor c = detail::current_tvr_colorfield_hsv(page.el("f"));
    EXPECT_EQ(c.h, 210.0);
    EXPECT_EQ(c.s, 0.7);
    EXPECT_EQ(c.v, 0.85);
    const HsvColor none = detail::current_tvr_colorfield_hsv(nullptr);
    EXPECT_EQ(none.h, 210.0);
    detail::sync_tvr_colorfield(page.doc(), page.el("f"), c, false, false);
    EXPECT_EQ(page.attr("f", "data-value"), "#418DD9");
}

// The hues tell the sources apart. In the third case the chip's 0ff gives 180, while the hex
// input's #ff0 would have given 60. Text that does not parse, such as "nope", passes the search on
// to the next source instead of ending it.
TEST(CurrentColorFieldHsv, FallsBackFromOwnerToFieldToChipToHexInput) {
    struct Case {
        const char* html;
        double h;
    };
    const Case cases[] = {
        // Owner first, even over a valid field value.
        {"<div data-orv-name=o data-value='#00FF00'><div id=f class=tvr-colorfield data-value='#0000FF'></div></div>",
         120},
        // Three or four bare hex digits count: "bad" would read as #BBAADD.
        {"<div data-orv-name=o data-value=nope><div id=f class=tvr-colorfield data-value='#0000FF'></div></div>", 240},
        {"<div id=f class=tvr-colorfield data-value=''><i class=tvr-colorfield__chip data-tvr-color='0ff'></i>"
         "<input class=tvr-colorfield__hex value='#ff0'></div>",
         180},
        {"<div id=f class=tvr-colorfield><input class=tvr-colorfield__hex value=' ff00ff '></div>", 300},
    };
    for (const Case& c : cases) {
        InteractionPage page(c.html);
        EXPECT_DOUBLE_EQ(detail::current_tvr_colorfield_hsv(page.el("f")).h, c.h) << c.html;
    }
}

// With equal channels the spread is 0, so dividing by it for the hue must be avoided; hue and
// saturation are reported as 0.
TEST(CurrentColorFieldHsv, GreyHasNoHueOrSaturation) {
    InteractionPage page("<div id=f class=tvr-colorfield data-value='#808080'></div>");
    const HsvColor c = detail::current_tvr_colorfield_hsv(page.el("f"));
    EXPECT_EQ(c.h, 0.0);
    EXPECT_EQ(c.s, 0.0);
    EXPECT_DOUBLE_EQ(c.v, 128.0 / 255.0);
}

} // namespace
} // namespace orvaneui
