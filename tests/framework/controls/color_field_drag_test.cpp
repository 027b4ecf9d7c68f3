// Colour-field drags through Document::dispatch on a laid-out field: the
// square, the hue bar and the chip, live and settled changes, and the
// reverse scan under an overlay.
#include "support/controls_page.hpp"

#include "controls/color_field.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui {
namespace {

using Change = Document::WidgetChange;
using Changes = std::vector<Change>;
using ColorFieldDrags = test::ControlsPage;

// Red; a 20 px chip, a 140 x 100 square and a 200 x 10 hue bar, stacked.
std::string field(const std::string& after = "") {
    // The outer element holds the name and the value, while the parts sit in the inner field. The
    // after markup follows the owner as a sibling, so an absolutely positioned cover given there
    // lies over all the parts.
    return "<div id=owner data-orv-widget=colorfield data-orv-name=accent data-value='#FF0000'>"
           "<div id=field class=tvr-colorfield>"
           "<span id=chip class=tvr-colorfield__chip style='display:block;width:20px;height:20px'></span>"
           "<div id=square class=tvr-color-square style='width:140px;height:100px'>"
           "<div id=scursor class=tvr-color-square__cursor></div></div>"
           "<div id=hue class=tvr-hue-bar style='width:200px;height:10px'>"
           "<div id=hcursor class=tvr-hue-bar__cursor></div></div></div></div>" +
           after;
}

TEST_F(ColorFieldDrags, SquarePressJumpsDragQueuesLiveAndReturningSettlesNothing) {
    load_controls(field());
    const Rect sq = rect("square");
    // Other tests look for the C alone to tell whether a part took the press.
    EXPECT_EQ(test::flags(down(sq.x + 70, sq.y + 50)), "R.C..");
    // Saturation runs left to right and brightness bottom to top: 70/140 gives s 0.5 and 50/100
    // gives v 0.5. At hue 0 red is 127.5, rounded to 80 hex, and the others are 63.75, rounded to
    // 40 hex.
    EXPECT_EQ(attr("owner", "data-value"), "#804040");
    EXPECT_EQ(attr("scursor", "style"), "left:50%;top:50%");
    EXPECT_TRUE(changes().empty()) << "the press writes without queueing";
    EXPECT_EQ(test::flags(move(sq.x + 140, sq.y + 100)), "R.C..");
    EXPECT_EQ(attr("owner", "data-value"), "#000000");
    // Back to the press colour (s 1, v 1 at the top-right corner is red).
    up(sq.x + 500, sq.y - 50);
    EXPECT_EQ(attr("owner", "data-value"), "#FF0000");
    EXPECT_EQ(attr("scursor", "style"), "left:100%;top:0%");
    EXPECT_EQ(changes(), (Changes{{"accent", "#000000", true}})) << "no settled change for the start colour";
}

TEST_F(ColorFieldDrags, HueBarEdgesAndTheSettledColour) {
    load_controls(field());
    const Rect hue = rect("hue");
    const int y = hue.y + 5;
    down(hue.x, y);
    EXPECT_EQ(attr("hcursor", "style"), "left:0%");
    move(hue.x + hue.w - 1, y); // 360 * 199 / 200 = 358.2 degrees
    EXPECT_EQ(attr("hcursor", "style"), "left:99.5%");
    // At 358.2 degrees blue is (360 - 358.2) / 60 = 0.03 of 255, or 7.65, which rounds to 08.
    EXPECT_EQ(attr("owner", "data-value"), "#FF0008");
    // 120 of 200 px is 216 degrees, where green is (240 - 216) / 60 = 0.4 of 255, or 66 hex:
    // #0066FF.
    move(hue.x + 120, y);
    up(hue.x + hue.w, y); // the right edge is 360, written as hue 0
    EXPECT_EQ(attr("hcursor", "style"), "left:0%");
    // The square gets the pure hue as --hue and its 140 x 100 size as an aspect ratio, and its own
    // width and height stay in front.
    EXPECT_EQ(attr("square", "style"), "width:140px;height:100px;--hue:#FF0000;aspect-ratio:1.4 / 1");
    EXPECT_EQ(changes(), (Changes{{"accent", "#FF0008", true}, {"accent", "#0066FF", true}}))
        << "the release came back to red: nothing settled";

    // There is no move between press and release, so no live change is queued and the release
    // alone brings the new colour.
    down(hue.x, y);
    up(hue.x + 120, y);
    EXPECT_EQ(changes(), (Changes{{"accent", "#0066FF", false}})) << "a release that moved the colour settles it";
}

TEST_F(ColorFieldDrags, ChipTurnsHueSidewaysAndBrightnessUpwards) {
    struct Case {
        bool ctrl;
        const char* hex;
    };
    // From red, 30 px left and 40 px down: hue -30 wraps to 330, v 0.8; with
    // ctrl the saturation drops by 0.15 instead.
    for (const Case c : {Case{false, "#CC0066"}, Case{true, "#CC1F1F"}}) {
        SCOPED_TRACE(c.hex);
        load_controls(field());
        const Point at = centre("chip");
        EXPECT_EQ(test::flags(down(at.x, at.y)), "R.C..");
        EXPECT_EQ(attr("owner", "data-value"), "#FF0000") << "a chip press changes nothing";
        // The events are built by hand so that they can carry ctrl. The release repeats the
        // position and ctrl of the move, so the settled colour equals the live one.
        Event e = test::mouse(EventType::MouseMove, at.x - 30, at.y + 40);
        e.ctrl = c.ctrl;
        document.dispatch(e);
        EXPECT_EQ(attr("owner", "data-value"), c.hex);
        Event release = test::mouse(EventType::MouseUp, at.x - 30, at.y + 40);
        release.ctrl = c.ctrl;
        document.dispatch(release);
        EXPECT_EQ(changes(), (Changes{{"accent", c.hex, true}, {"accent", c.hex, false}}));
    }
}

TEST_F(ColorFieldDrags, PressUnderAnOverlayFindsThePartByItsBox) {
    // The cover is positioned over the whole field, so the topmost element at the press point is
    // not a part.
    load_controls(field("<div id=cover style='position:absolute;left:0;top:0;width:400px;height:300px'></div>"));
    const Rect sq = rect("square");
    EXPECT_EQ(test::flags(down(sq.x + 70, sq.y + 50)), "R.C..");
    EXPECT_EQ(attr("owner", "data-value"), "#804040") << "the square's centre";
    move(sq.x, sq.y + 100);
    EXPECT_EQ(attr("owner", "data-value"), "#000000");
    up(sq.x, sq.y + 100);
    // The drag ends on black, not on the red it started from, so the same colour is queued once
    // live and once settled.
    EXPECT_EQ(changes(), (Changes{{"accent", "#000000", true}, {"accent", "#000000", false}}));
}

// The document lists the parts for the search under an overlay: a square
// that takes its class after the load is found, one that lost it is not.
TEST_F(ColorFieldDrags, UnderAnOverlayAPartIsFoundByItsClassAsItStandsNow) {
    std::string html = field("<div id=cover style='position:absolute;left:0;top:0;width:400px;height:300px'></div>");
    const std::string square = "id=square class=tvr-color-square";
    // The square keeps its id and its inline size, so it still has a box at the press point and
    // only the class decides whether it is a part.
    html.replace(html.find(square), square.size(), "id=square class=pending");
    load_controls(html);
    const Rect sq = rect("square");
    EXPECT_EQ(test::flags(down(sq.x + 70, sq.y + 50)).find('C'), std::string::npos) << "not a part yet";
    // The button is released before the class changes, so the next down is a fresh press.
    up(sq.x + 70, sq.y + 50);
    ASSERT_TRUE(document.set_attribute_by_id("square", "class", "tvr-color-square"));
    relayout();
    EXPECT_EQ(test::flags(down(sq.x + 70, sq.y + 50)), "R.C..");
    EXPECT_EQ(attr("owner", "data-value"), "#804040") << "the square's centre";
    up(sq.x + 70, sq.y + 50);
    // Reading the queue here drops what the finished drag left in it.
    changes();
    ASSERT_TRUE(document.set_attribute_by_id("square", "class", "pending"));
    relayout();
    EXPECT_EQ(test::flags(down(sq.x + 70, sq.y + 50)).find('C'), std::string::npos) << "no longer a part";
}

TEST_F(ColorFieldDrags, PressesOutsideEveryPartStartNothing) {
    load_controls(field("<div id=other style='width:50px;height:50px'></div>"));
    EXPECT_EQ(test::flags(down(centre("other").x, centre("other").y)).find('C'), std::string::npos);
    // The parts are numbered chip 1, square 2 and hue bar 3. Zero means no part, which covers both
    // the field around them and a null element.
    EXPECT_EQ(int(detail::colorfield_drag_part(el("chip"))), 1);
    EXPECT_EQ(int(detail::colorfield_drag_part(el("square"))), 2);
    EXPECT_EQ(int(detail::colorfield_drag_part(el("hue"))), 3);
    EXPECT_EQ(int(detail::colorfield_drag_part(el("field"))), 0);
    EXPECT_EQ(int(detail::colorfield_drag_part(nullptr)), 0);
}

} // namespace
} // namespace orvaneui
