/*
 * Tests the step that turns a raw number into the shown state of a slider, fader, knob, range
 * input or combo. update_live_control_value gets the element, its kind, a range and a value; it
 * clamps and snaps the value, formats it, and writes the attributes, styles or text that belong to
 * the kind. If the value text differs from the one held, it returns true and may queue a widget
 * change. The calls are made directly, without pointer events, and the tests then look at the DOM,
 * the live control text and the change queue.
 */
#include "support/interaction_page.hpp"

#include "document/block_recollection.hpp"
#include "controls/live_controls.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using Change = Document::WidgetChange;
using detail::LiveControlKind;
using test::InteractionPage;

// The range is missing from the markup because the tests pass it as arguments; the step is read
// from the element. The fill sits one level deeper than the thumb, so both depths are searched.
constexpr char kSlider[] =
    "<div id=s data-tvr-slider data-orv-name=volume step=5>"
    "<div class=track><div id=fill class=tvr-slider__fill></div></div><div id=thumb class=tvr-slider__thumb></div>"
    "</div>";

// The text content is allocated by the document, so it is copied into the string first and then
// handed back to the same document. A null result counts as length 0 and is not released.
std::string text_of(lxb_dom_element_t* element) {
    std::size_t len = 0;
    lxb_char_t* data = lxb_dom_node_text_content(lxb_dom_interface_node(element), &len);
    std::string out(reinterpret_cast<const char*>(data), data != nullptr ? len : 0);
    if (data != nullptr) lxb_dom_document_destroy_text(lxb_dom_interface_node(element)->owner_document, data);
    return out;
}

// 33 / 5 is 6.6, which rounds to 7 steps, or 35. Fill and thumb use the snapped value, so they
// cannot drift from the text.
TEST(UpdateLiveControlValue, SliderSnapsToItsStepAndMovesFillAndThumb) {
    InteractionPage page(kSlider);
    EXPECT_TRUE(
        detail::update_live_control_value(page.doc(), page.el("s"), LiveControlKind::Slider, 0, 100, 33, true, true));
    EXPECT_EQ(page.attr("s", "value"), "35");
    EXPECT_EQ(page.attr("s", "data-value"), "35");
    EXPECT_EQ(page.attr("fill", "style"), "width:35%");
    EXPECT_EQ(page.attr("thumb", "style"), "left:35%");
    EXPECT_EQ(page.changes(), (std::vector<Change>{{"volume", "35", true}}));
}

// The fill spans from the middle to the value, so its left edge is the smaller of the two: the
// value at 25, the middle at 75. The thumb follows the value itself.
TEST(UpdateLiveControlValue, BipolarSliderFillGrowsFromTheMiddle) {
    InteractionPage page("<div id=s data-tvr-slider data-bipolar><div id=fill class=tvr-slider__fill></div>"
                         "<div id=thumb class=tvr-slider__thumb></div></div>");
    detail::update_live_control_value(page.doc(), page.el("s"), LiveControlKind::Slider, 0, 100, 25, false, false);
    EXPECT_EQ(page.attr("fill", "style"), "left:25%;right:auto;width:25%");
    EXPECT_EQ(page.attr("thumb", "style"), "left:25%");
    detail::update_live_control_value(page.doc(), page.el("s"), LiveControlKind::Slider, 0, 100, 75, false, false);
    EXPECT_EQ(page.attr("fill", "style"), "left:50%;right:auto;width:25%");
    EXPECT_EQ(page.attr("thumb", "style"), "left:75%");
}

// The first flag asks for a queued change and the second marks it as live. The final 31 snaps to
// 30 with step 5; the comparison is made after snapping, so it counts as no change even though the
// raw number differs.
TEST(UpdateLiveControlValue, QueueFlagsDecideWhetherAndHowTheChangeIsQueued) {
    InteractionPage page(kSlider);
    detail::DocumentImpl& doc = page.doc();
    lxb_dom_element_t* s = page.el("s");
    EXPECT_TRUE(detail::update_live_control_value(doc, s, LiveControlKind::Slider, 0, 100, 10, false, false));
    EXPECT_TRUE(page.changes().empty());
    EXPECT_TRUE(detail::update_live_control_value(doc, s, LiveControlKind::Slider, 0, 100, 20, true, false));
    EXPECT_TRUE(detail::update_live_control_value(doc, s, LiveControlKind::Slider, 0, 100, 30, true, true));
    // The same value again changes nothing and queues nothing.
    EXPECT_FALSE(detail::update_live_control_value(doc, s, LiveControlKind::Slider, 0, 100, 31, true, true));
    EXPECT_EQ(page.changes(), (std::vector<Change>{{"volume", "20", false}, {"volume", "30", true}}));
}

// The input has neither a data-orv-name nor an id, so there is nothing to report a change under.
// The update still counts as done and returns true.
TEST(UpdateLiveControlValue, UnnamedControlChangesTheDomButQueuesNothing) {
    InteractionPage page("<p><input type=range class=r></p>");
    lxb_dom_element_t* r = page.by_class("r");
    EXPECT_TRUE(detail::update_live_control_value(page.doc(), r, LiveControlKind::RangeInput, 0, 1, 0.5, true, true));
    EXPECT_EQ(test::attr_of(r, "value"), "0.5");
    EXPECT_TRUE(page.changes().empty());
}

TEST(UpdateLiveControlValue, NullElementIsRefused) {
    InteractionPage page("<p>x</p>");
    EXPECT_FALSE(
        detail::update_live_control_value(page.doc(), nullptr, LiveControlKind::Slider, 0, 1, 0.5, true, true));
    EXPECT_TRUE(page.changes().empty());
}

// One row of the formatting table: the step attributes go into the markup, while range and raw
// value are passed to the call.
struct FormatCase {
    const char* step_attrs; // attributes of the range input
    double min;
    double max;
    double value;
    const char* expected;
};

// The value text: clamped, snapped to the step (halves away from zero), with
// as many decimals as the step has, two without a step, trailing zeros cut.
const FormatCase kFormatCases[] = {
    {"step=0.25", 0, 1, 0.4, "0.5"},
    {"step=0.25", 0, 1, 0.8, "0.75"},
    {"step=0.1", 0, 1, 0.33, "0.3"},
    {"", 0, 1, 0.333, "0.33"},
    {"", 0, 1, 0.999, "1"},
    {"step=1", -10, 10, 2.5, "3"},
    {"step=1", -10, 10, -2.5, "-3"},
    {"step=0.25", -1, 1, -0.3, "-0.25"},
    {"step=0.001", 0, 1, 0.12345, "0.123"},
    {"step=0.000000001", 0, 1, 0.1234567891, "0.123456789"},
    {"step=0", 0, 1, 0.126, "0.13"},
    {"step=-1", 0, 10, 2.346, "2.35"},
    {"step=abc data-step=0.5", 0, 10, 2.3, "2.5"},
    {"data-step=2", 0, 10, 2.9, "2"},
    {"step=5", 0, 100, 120, "100"},
    {"step=5", 0, 100, -7, "0"},
    {"step=3", 0, 10, 10, "9"},
    // A range whose maximum is not above its minimum holds its minimum.
    {"", 5, 5, 7, "5"},
    {"", 5, 5, 3, "5"},
    {"", 10, 0, 12, "10"},
    {"", 0, 1e9, 1e9, "1000000000"},
};

// 0.4 with step 0.25 is 1.6 steps, rounded to 2, hence 0.5. Steps count from zero and not from the
// minimum: -2.5 in -10..10 becomes -3, where counting from -10 would round 7.5 up to 8 and give
// -2. With step 3 the value 10 becomes 9. A step that is zero, negative or no number is ignored;
// data-step serves if there is one, otherwise two decimals apply.
TEST(UpdateLiveControlValue, ValueFormatting) {
    std::string html;
    for (std::size_t i = 0; i < std::size(kFormatCases); ++i) {
        html += "<input type=range id=c" + std::to_string(i) + " " + kFormatCases[i].step_attrs + ">";
    }
    InteractionPage page(html);
    // Each row has an input of its own, so no result can be left over from an earlier row.
    for (std::size_t i = 0; i < std::size(kFormatCases); ++i) {
        const FormatCase& c = kFormatCases[i];
        const std::string id = "c" + std::to_string(i);
        detail::update_live_control_value(page.doc(), page.el(id), LiveControlKind::RangeInput, c.min, c.max, c.value,
                                          false, false);
        EXPECT_EQ(page.attr(id, "value"), c.expected)
            << "attrs '" << c.step_attrs << "' range " << c.min << ".." << c.max << " value " << c.value;
    }
}

TEST(UpdateLiveControlValue, RangeInputWritesOnlyItsValue) {
    InteractionPage page("<input type=range id=r>");
    detail::update_live_control_value(page.doc(), page.el("r"), LiveControlKind::RangeInput, 0, 1, 0.5, false, false);
    EXPECT_EQ(page.attr("r", "value"), "0.5");
    EXPECT_FALSE(page.has("r", "data-value"));
    EXPECT_FALSE(page.has("r", "style"));
}

// Attribute text such as "nan" parses as a number; it must not reach the DOM.
TEST(UpdateLiveControlValue, NotANumberBecomesTheMinimum) {
    // NaN as the value gives the lower bound, here 2, and the fill is computed from that replaced
    // value, so the style stays a valid percentage.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    InteractionPage page(
        "<div id=s data-tvr-slider><div id=fill class=tvr-slider__fill></div></div><input type=range id=r>");
    detail::update_live_control_value(page.doc(), page.el("s"), LiveControlKind::Slider, 2, 4, nan, false, false);
    EXPECT_EQ(page.attr("s", "value"), "2");
    EXPECT_EQ(page.attr("fill", "style"), "width:0%");
    // Here the bounds are the bad numbers, and the usable value 0.5 still gets through.
    detail::update_live_control_value(page.doc(), page.el("r"), LiveControlKind::RangeInput, nan, nan, 0.5, false,
                                      false);
    EXPECT_EQ(page.attr("r", "value"), "0.5");
    // With an infinite minimum the value stays 3, but its share of the range would be infinity
    // over infinity, which is NaN, so the fill falls back to 0%.
    detail::update_live_control_value(page.doc(), page.el("s"), LiveControlKind::Slider,
                                      -std::numeric_limits<double>::infinity(), 10, 3, false, false);
    EXPECT_EQ(page.attr("s", "value"), "3");
    EXPECT_EQ(page.attr("fill", "style"), "width:0%");
}

// --pos is the distance from the top, the opposite of the value: 0.25 gives 75%, the maximum 0%
// and the minimum 100%. A fader without a style attribute gets a new one.
TEST(UpdateLiveControlValue, FaderRewritesItsPositionProperty) {
    InteractionPage page("<div id=f data-tvr-fader style='height:80px; --pos: 10%'></div>"
                         "<div id=g data-tvr-fader style='  ;color:red;;--pos:1%;--posx:2%; --pos ;width : 3px'></div>"
                         "<div id=h data-tvr-fader></div>");
    EXPECT_TRUE(
        detail::update_live_control_value(page.doc(), page.el("f"), LiveControlKind::Fader, 0, 1, 0.25, false, false));
    EXPECT_EQ(page.attr("f", "style"), "height:80px;--pos:75%");
    EXPECT_EQ(page.attr("f", "data-value"), "0.25");
    detail::update_live_control_value(page.doc(), page.el("g"), LiveControlKind::Fader, 0, 1, 1, false, false);
    // The property is matched by its whole name, so --posx survives, while both --pos entries go,
    // even the one without a colon. Empty declarations vanish, kept ones retain their inner
    // spacing, and the new --pos comes last.
    EXPECT_EQ(page.attr("g", "style"), "color:red;--posx:2%;width : 3px;--pos:0%");
    detail::update_live_control_value(page.doc(), page.el("h"), LiveControlKind::Fader, 0, 10, 0, false, false);
    EXPECT_EQ(page.attr("h", "style"), "--pos:100%");
}

// The value label may lie deeper inside the knob, as it does below the dial. Each knob kind looks
// for its own label class, so the orv label inside the tvr knob keeps its "x".
TEST(UpdateLiveControlValue, KnobsWriteDataValueAndTheirValueText) {
    InteractionPage page("<div id=k data-orv-knob data-orv-name=gain><div class=dial><span id=kv "
                         "class=orv-knob__value>0</span></div></div>"
                         "<div id=t data-tvr-knob><span id=tv class=tvr-knob__value>0</span><span id=other "
                         "class=orv-knob__value>x</span></div>");
    EXPECT_TRUE(
        detail::update_live_control_value(page.doc(), page.el("k"), LiveControlKind::OrvKnob, 0, 1, 0.5, true, true));
    EXPECT_EQ(page.attr("k", "data-value"), "0.5");
    EXPECT_EQ(text_of(page.el("kv")), "0.5");
    EXPECT_EQ(page.changes(), (std::vector<Change>{{"gain", "0.5", true}}));
    detail::update_live_control_value(page.doc(), page.el("t"), LiveControlKind::TvrKnob, 0, 1, 2, false, false);
    EXPECT_EQ(page.attr("t", "data-value"), "1");
    EXPECT_EQ(text_of(page.el("tv")), "1");
    EXPECT_EQ(text_of(page.el("other")), "x");
}

// The step comes from the wrapper: 50.3 with 0.5 becomes 50.5. The fill has a scale of its own,
// data-fill-min and data-fill-max, so 50.5 / 200 gives 25.25% although the value range ends at
// 100.
TEST(UpdateLiveControlValue, ComboUpdatesItsFieldTextAndItsWrapper) {
    InteractionPage page(
        "<div id=w class='tvr-combo' data-step=0.5>"
        "<input type=number id=n data-tvr-combo value=3 data-fill-min=0 data-fill-max=200 data-orv-name=amount>"
        "</div>");
    detail::DocumentImpl& doc = page.doc();
    EXPECT_TRUE(
        detail::update_live_control_value(doc, page.el("n"), LiveControlKind::NumberOrCombo, 0, 100, 50.3, true, true));
    EXPECT_EQ(page.attr("n", "value"), "50.5");
    EXPECT_EQ(page.attr("w", "data-value"), "50.5");
    EXPECT_EQ(page.attr("w", "aria-valuenow"), "50.5");
    EXPECT_EQ(page.attr("w", "style"), "--fill:25.25%");
    // data-value belongs to the wrapper when there is one; the input gets just its value attribute
    // and live text.
    EXPECT_FALSE(page.has("n", "data-value"));
    const Block& field = page.block("n");
    EXPECT_EQ(field.control().value, "50.5");
    EXPECT_EQ(field.text, "50.5");
    // Four characters, so the caret stands at the end of "50.5".
    EXPECT_EQ(field.control().caret, 4u);
    EXPECT_EQ(page.changes(), (std::vector<Change>{{"amount", "50.5", true}}));

    // The shown value outlives a rebuild of the blocks.
    detail::recollect_blocks_from_current_dom(doc);
    // The block is looked up again because the reference taken above belongs to the state before
    // the rebuild.
    EXPECT_EQ(page.block("n").control().value, "50.5");
}

// The combo takes both roles, so value, data-value, aria-valuenow and --fill land on one element.
// It has a name, but the queue flag is false and nothing is reported.
TEST(UpdateLiveControlValue, ComboWithoutWrapperIsItsOwnWrapper) {
    InteractionPage page("<div id=c data-tvr-combo data-orv-name=q></div>");
    EXPECT_TRUE(detail::update_live_control_value(page.doc(), page.el("c"), LiveControlKind::NumberOrCombo, 0, 10, 2.5,
                                                  false, false));
    EXPECT_EQ(page.attr("c", "value"), "2.5");
    EXPECT_EQ(page.attr("c", "data-value"), "2.5");
    EXPECT_EQ(page.attr("c", "aria-valuenow"), "2.5");
    EXPECT_EQ(page.attr("c", "style"), "--fill:25%");
    EXPECT_TRUE(page.changes().empty());
}

// The input already holds "2", so the update stops before the wrapper is touched. A wrapper that
// lacks its attributes is therefore not filled in by a call that repeats the value.
TEST(UpdateLiveControlValue, ComboWithAnUnchangedValueTouchesNothingElse) {
    InteractionPage page("<div id=w class=tvr-combo><input type=number id=n value=2></div>");
    EXPECT_FALSE(detail::update_live_control_value(page.doc(), page.el("n"), LiveControlKind::NumberOrCombo, 0, 10, 2,
                                                   true, true));
    EXPECT_FALSE(page.has("w", "data-value"));
    EXPECT_FALSE(page.has("w", "style"));
}

} // namespace
} // namespace orvaneui
