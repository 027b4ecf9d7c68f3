// Numeric controls whose value follows the pointer (range and number inputs,
// combos, sliders, faders, knobs) and the text-area resize grip that shares
// their drag record.
#pragma once

#include "document/document_impl.hpp"
#include "input/gesture.hpp"
#include "orvaneui/event.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <cstdint>

namespace orvaneui::detail {

// What a live-control drag moves (LiveControlDrag::kind).
enum class LiveControlKind : std::uint8_t {
    None = 0,
    RangeInput = 1,    // input type=range
    NumberOrCombo = 2, // input type=number, or data-tvr-combo
    TextareaGrip = 3,  // the resize grip of a textarea
    OrvKnob = 4,       // data-orv-knob
    Slider = 5,        // data-tvr-slider
    Fader = 6,         // data-tvr-fader
    TvrKnob = 7,       // data-tvr-knob
};

// The running drag of a live control or textarea grip; kind 0 while idle.
struct LiveControlDrag {
    LiveControlKind kind = LiveControlKind::None;
    lxb_dom_element_t* element = nullptr;
    int block = -1;
    Rect rect;
    double min = 0.0;
    double max = 1.0;
    double value = 0.0;
    double step = 0.01;
    Point start;
    int start_width = 0;
    int start_height = 0;
    int last_x = 0;
    bool bipolar = false;
    bool bounded = false;
    bool linear = false;
    bool moved = false;
    bool grip_width = false;
    bool grip_height = false;
    bool deferred_focus = false;
    int focus_block = -1;
    Point press_point;
};

// Clamps the value to [min, max] (max <= min counts as min + 1), snaps it to
// the control's step and writes it into the control: its value attribute, a
// number field's live text, a combo wrapper's data-value, aria-valuenow and
// fill, a slider's fill and thumb (centred with data-bipolar), a fader's
// --pos, a knob's data-value and value text. With `queue_change` and a new
// value attribute the value text is queued as a widget change marked `live`.
// True when any attribute, text or style changed; false for a null element.
bool update_live_control_value(DocumentImpl& doc, lxb_dom_element_t* element, LiveControlKind kind, double min,
                               double max, double value, bool queue_change, bool live);

// The decimals update_live_control_value writes the control's value with: the
// fewest (up to 8, else 9) that print its step exactly (the element's step,
// else data-step, else its combo wrapper's data-step); 2 without a positive
// step.
int live_control_value_decimals(lxb_dom_element_t* element);

// --- the pointer side ----------------------------------------------------------
//
// The router runs them for the left button in a document with the built-in
// controls: find_live_control_at on the press, update_active_live_control on
// every motion and once more on the release.

// The kind a block is by its tag, input type and data attributes; None for
// anything else (the grip is never a block's kind).
LiveControlKind live_control_kind_for_block(const DocumentImpl& doc, int block);
// Whether the point lies on the bottom-right resize grip of an enabled
// textarea block whose computed resize allows it (a square of the box's
// smaller side, clamped to 1..16 px), and which sizes the grip changes.
bool point_in_textarea_resize_grip(const DocumentImpl& doc, int block, Point pos, bool& width, bool& height);
// The nearest live control (or textarea grip under the point) on the hit
// chain of `block`, with its range, value and step read from the DOM, filled
// into the record; false (record untouched) when none.
bool find_live_control_at(DocumentImpl& doc, int block, Point pos, LiveControlDrag& out);
// Whether the pointer is more than 2 px away from the press on either axis.
bool pointer_moved_past_threshold(const Event& event, const LiveControlDrag& drag);
// The value at a position along the rect: min at the left edge (x) or at the
// bottom edge (y), max at the other end; clamped.
double value_from_x(const Rect& rect, int x, double min, double max);
double value_from_y(const Rect& rect, int y, double min, double max);
// Feeds the active drag with the pointer: a new value queued live, or the
// grip's new textarea size. Combos and the grip wait for 2 px of motion. True
// when the DOM or a style changed.
bool update_active_live_control(DocumentImpl& doc, const Event& event);
// A combo or number field clicked without dragging takes the focus at the
// release; true when focus or caret changed. The painter places the caret
// (set_text_caret_from_point).
bool apply_deferred_text_focus(DocumentImpl& doc, const LiveControlDrag& drag, Point pos, Painter* painter);

// The drag as the router's gesture: claimed before focus moves (a number
// field, combo or grip keeps the focus), started after the click handlers.
extern const Gesture kLiveControlGesture;

} // namespace orvaneui::detail
