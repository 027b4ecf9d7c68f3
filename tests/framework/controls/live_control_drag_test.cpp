// Live-control drags through Document::dispatch on laid-out documents:
// sliders, faders, knobs, combo scrubbing, the settled change at the
// release, and the text-area resize grip.
#include "support/controls_page.hpp"

#include "document/knob_angle.hpp"
#include "controls/live_controls.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui {
namespace {

using Change = Document::WidgetChange;
using Changes = std::vector<Change>;
using LiveControlDrags = test::ControlsPage;

// The press already sets a value, so the first live change comes before any motion. Values come
// from the x offset over the 200 px width: 100 px is 50, and 900 px is clamped to 100.
TEST_F(LiveControlDrags, SliderJumpsOnThePressFollowsTheMotionAndSettlesOnRelease) {
    load_controls("<div id=s data-tvr-slider data-orv-name=volume min=0 max=100 step=5 "
                  "style='width:200px;height:20px'><div id=fill class=tvr-slider__fill></div>"
                  "<div id=thumb class=tvr-slider__thumb></div></div>");
    const Rect r = rect("s");
    const int y = r.y + 10;
    down(r.x + 66, y); // 33 % snaps to 35
    EXPECT_EQ(attr("s", "value"), "35");
    EXPECT_EQ(attr("s", "data-value"), "35");
    EXPECT_EQ(attr("fill", "style"), "width:35%");
    EXPECT_EQ(attr("thumb", "style"), "left:35%");
    move(r.x + 100, y + 30); // off the slider vertically still drives it
    EXPECT_EQ(attr("thumb", "style"), "left:50%");
    move(r.x + 900, y);
    up(r.x + 900, y);
    EXPECT_EQ(attr("s", "value"), "100");
    // Three live changes from the press and the two moves, then one with the flag false from the
    // release. The settled one repeats the last value, so a listener that ignores live changes
    // still gets the result.
    EXPECT_EQ(changes(), (Changes{{"volume", "35", true}, {"volume", "50", true}, {"volume", "100", true},
                                  {"volume", "100", false}}));
    // After the release motion changes nothing.
    move(r.x, y);
    EXPECT_EQ(attr("s", "value"), "100");
}

// The settled value must have the same text as the last live one, also for steps with several
// decimals, where rounding again at the release could give another number.
TEST_F(LiveControlDrags, FineStepsSettleOnTheExactLiveValue) {
    struct Case {
        const char* step;
        int px; // press offset in an 80 px range of 0..1
        const char* value;
    };
    // The offset over 80 px gives the value: 10 / 80 is 0.125, 26 / 80 is 0.325 and 20 / 80 is
    // 0.25. Without a step the text has two decimals, so 36 / 80 is 0.45.
    for (const Case c : {Case{"0.125", 10, "0.125"}, Case{"0.001", 26, "0.325"}, Case{"0.25", 20, "0.25"},
                         Case{"", 36, "0.45"}}) {
        SCOPED_TRACE(c.step);
        load_controls(std::string("<input id=r type=range data-orv-name=fine min=0 max=1 step='") + c.step +
                      "' style='display:block;width:80px;height:20px;border:0;padding:0'>");
        const Rect r = rect("r");
        down(r.x + c.px, r.y + 5);
        // The detour to 60 px makes the way back a real change. Without it the final move would
        // repeat the value of the press and queue nothing.
        move(r.x + 60, r.y + 5);
        move(r.x + c.px, r.y + 5);
        up(r.x + c.px, r.y + 5);
        EXPECT_EQ(attr("r", "value"), c.value);
        const auto queued = changes();
        ASSERT_FALSE(queued.empty());
        EXPECT_EQ(queued.back(), (Change{"fine", c.value, false})) << "the settled value is the last live one";
        EXPECT_EQ(queued[queued.size() - 2], (Change{"fine", c.value, true}));
    }
}

// The value counts from the bottom and --pos from the top: 75 px down a 100 px fader is 0.25 and
// --pos 75%. The old --pos is replaced, and width and height stay.
TEST_F(LiveControlDrags, FaderRunsFromMinAtTheBottomAndKeepsOtherStyle) {
    load_controls("<div id=f data-tvr-fader data-orv-name=gain style='width:20px;height:100px; --pos: 10%'></div>");
    const Rect r = rect("f");
    down(r.x + 5, r.y + 75);
    EXPECT_EQ(attr("f", "value"), "0.25");
    EXPECT_EQ(attr("f", "style"), "width:20px;height:100px;--pos:75%");
    up(r.x + 5, r.y + 75);
    EXPECT_TRUE(changes() == (Changes{{"gain", "0.25", true}})) << "a release without motion settles nothing";
}

// The value is reckoned from the value and position at the press, with 150 px of vertical travel
// for the whole range; sideways motion has no effect. With range 0..2, 75 px up adds 1 and gives
// 2.
TEST_F(LiveControlDrags, KnobSweepsItsRangeOver150PixelsRelativeToThePress) {
    for (const char* attr_name : {"data-tvr-knob", "data-orv-knob"}) {
        SCOPED_TRACE(attr_name);
        const std::string label = std::string(attr_name) == "data-tvr-knob" ? "tvr-knob__value" : "orv-knob__value";
        load_controls(std::string("<div id=k ") + attr_name + " data-orv-name=pan min=0 max=2 value=1 "
                      "style='width:40px;height:40px;margin-top:200px'><span id=kv class=" + label +
                      " style='display:block'>1</span></div>");
        const Point at = centre("k");
        down(at.x, at.y);
        EXPECT_EQ(attr("k", "value"), "1") << "a knob changes nothing on the press";
        move(at.x + 40, at.y - 75); // half the sweep up: half the range
        EXPECT_EQ(attr("k", "value"), "2");
        EXPECT_EQ(attr("k", "data-value"), "2");
        EXPECT_EQ(test::text_of(el("kv")), "2");
        // Far past the end the value stays clamped at 2, so this move queues nothing. The
        // overshoot is not stored either: the next position is again measured from the press, 1 -
        // 30 / 150 * 2 = 0.6.
        move(at.x, at.y - 300);
        move(at.x, at.y + 30); // 30 px below the press: a fifth of the sweep below the start
        up(at.x, at.y + 30);
        EXPECT_EQ(attr("k", "value"), "0.6");
        EXPECT_EQ(changes(), (Changes{{"pan", "2", true}, {"pan", "0.6", true}, {"pan", "0.6", false}}));
    }
    // The range maps linearly onto -135..135 degrees and a value outside it is clamped. An empty
    // range such as 5..5 gives the lower end, where a plain division would be 0 / 0.
    EXPECT_DOUBLE_EQ(detail::tavrin_knob_angle(0, 0, 2), -135.0);
    EXPECT_DOUBLE_EQ(detail::tavrin_knob_angle(1, 0, 2), 0.0);
    EXPECT_DOUBLE_EQ(detail::tavrin_knob_angle(9, 0, 2), 135.0);
    EXPECT_DOUBLE_EQ(detail::tavrin_knob_angle(5, 5, 5), -135.0);
}

// Without a range a combo moves in proportion to its value, so large numbers scrub faster than
// small ones. The press itself queues nothing; the single move gives the live change and the
// release the settled one.
TEST_F(LiveControlDrags, ComboScrubsByAHundredthOfItsValue) {
    struct Case {
        const char* extra;
        bool shift;
        const char* value;
    };
    // From 1000 a pixel is worth 10, so 10 px add 100. Shift makes that four times as much, 400,
    // and data-linear turns it into 1 per pixel, 10 in total.
    for (const Case c : {Case{"", false, "1100"}, Case{"", true, "1400"}, Case{"data-linear", false, "1010"}}) {
        SCOPED_TRACE(c.value);
        load_controls(std::string("<input id=c type=number data-orv-name=freq value=1000 step=1 ") + c.extra +
                      " style='display:block;width:80px;height:20px'>");
        const Point at = centre("c");
        down(at.x, at.y);
        // The event is built by hand so that it can carry the shift flag.
        Event e = test::mouse(EventType::MouseMove, at.x + 10, at.y);
        e.shift = c.shift;
        document.dispatch(e);
        EXPECT_EQ(attr("c", "value"), c.value);
        up(at.x + 10, at.y);
        EXPECT_EQ(changes(), (Changes{{"freq", c.value, true}, {"freq", c.value, false}}));
    }
}

// A small motion has to stay a click, so that pressing in the field to edit it does not alter the
// number.
TEST_F(LiveControlDrags, ComboWaitsForThreePixelsAndABoundedComboActsAsASlider) {
    load_controls("<input id=c type=number data-orv-name=freq value=10 step=1 "
                  "style='display:block;width:80px;height:20px'>"
                  "<div id=w class=tvr-combo data-min=0 data-max=100 data-orv-name=amount "
                  "style='display:block;width:100px;height:20px'>"
                  "<input id=inner type=number value=5 style='display:block;width:40px;height:20px'></div>");
    const Point at = centre("c");
    down(at.x, at.y);
    move(at.x + 2, at.y - 2);
    up(at.x + 2, at.y - 2);
    EXPECT_EQ(attr("c", "value"), "10");
    EXPECT_TRUE(changes().empty()) << "two pixels are a click";
    // At the threshold the full 3 px count, including those that led up to it. A hundredth of 10
    // would be 0.1 per pixel and snap back to 10, so a pixel is worth at least 1 here: 10 + 3 =
    // 13.
    down(at.x, at.y);
    move(at.x + 3, at.y);
    up(at.x + 3, at.y);
    EXPECT_EQ(attr("c", "value"), "13");

    // Inside a wrapper with a range the combo maps x over the wrapper's box.
    const Rect w = rect("w");
    const Point in = centre("inner");
    down(in.x, in.y);
    // This x lies beyond the 40 px input but inside the 100 px wrapper, so 75 shows that the
    // wrapper's box is the scale.
    move(w.x + 75, in.y);
    EXPECT_EQ(attr("inner", "value"), "75");
    EXPECT_EQ(attr("w", "data-value"), "75");
    EXPECT_EQ(attr("w", "aria-valuenow"), "75");
    EXPECT_EQ(attr("w", "style"), "--fill:75%");
    up(w.x + 75, in.y);
}

// Neither control starts with a value attribute, so its absence afterwards proves that the drag
// wrote nothing.
TEST_F(LiveControlDrags, DisabledControlsAndOtherButtonsDoNotDrag) {
    load_controls("<div id=s data-tvr-slider disabled style='width:100px;height:20px'></div>"
                  "<input id=r type=range style='display:block;width:100px;height:20px;border:0;padding:0'>");
    const Point s = centre("s");
    down(s.x, s.y);
    up(s.x, s.y);
    EXPECT_FALSE(has("s", "value"));
    const Point r = centre("r");
    down(r.x, r.y, MouseButton::Right);
    up(r.x, r.y, MouseButton::Right);
    EXPECT_FALSE(has("r", "value"));
}

// The last two arguments of the grip test report which axes the drag may change, taken from the
// resize style. Borders and padding are zero so that the sizes in the style are the box sizes.
TEST_F(LiveControlDrags, TextareaGripResizesOnlyWhatItsResizeAllows) {
    const std::string box = "border:0;padding:0;display:block;width:100px;";
    load_controls("<textarea id=t style='" + box + "height:50px;resize:vertical'></textarea>"
                  "<textarea id=small style='" + box + "height:10px;resize:both'></textarea>"
                  "<textarea id=fixed style='" + box + "height:40px;resize:none'></textarea>");
    bool w = false;
    bool h = false;
    const Rect small = rect("small");
    // The grip is limited by the 10 px height, so it starts at x = 100 - 10 = 90 and reaches up to
    // the top edge; 89 is just outside.
    EXPECT_TRUE(detail::point_in_textarea_resize_grip(doc(), index("small"), {small.x + 90, small.y}, w, h));
    EXPECT_TRUE(w && h);
    EXPECT_FALSE(detail::point_in_textarea_resize_grip(doc(), index("small"), {small.x + 89, small.y}, w, h))
        << "a 10 px high area has a 10 px grip";
    const Rect fixed = rect("fixed");
    EXPECT_FALSE(detail::point_in_textarea_resize_grip(doc(), index("fixed"), {fixed.x + 99, fixed.y + 39}, w, h));

    const Rect r = rect("t");
    const Point corner{r.x + r.w - 2, r.y + r.h - 2};
    down(corner.x, corner.y);
    move(corner.x + 30, corner.y + 20);
    up(corner.x + 30, corner.y + 20);
    // The drag changes the style, and rect reads laid-out boxes, so a new layout is needed before
    // measuring. The height grows from 50 by the 20 px of vertical motion.
    document.layout(800, 600, nullptr);
    EXPECT_EQ(rect("t").w, 100) << "resize vertical keeps the width";
    EXPECT_EQ(rect("t").h, 70);
    EXPECT_TRUE(changes().empty()) << "the grip queues no value";
}

} // namespace
} // namespace orvaneui
