// Numeric controls whose value follows the pointer (range and number inputs,
// combos, sliders, faders, knobs) and the text-area resize grip that shares
// their drag record.
#pragma once

#include "document/document_impl.hpp"
#include "interaction/interaction_state.hpp"
#include "orvaneui/event.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <cstdint>

namespace orvaneui::detail {

struct DocumentImpl;

// Stored in InteractionState::LiveControlDrag::kind.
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

// Clamps the value to [min, max] (max <= min counts as min + 1), snaps it to
// the control's step and writes it into the control: its value attribute, a
// number field's live text, a combo wrapper's data-value, aria-valuenow and
// fill, a slider's fill and thumb (centred with data-bipolar), a fader's
// --pos, a knob's data-value and value text. With `queue_change` and a new
// value attribute the value text is queued as a widget change marked `live`.
// True when any attribute, text or style changed; false for a null element.
bool update_live_control_value(DocumentImpl& doc, lxb_dom_element_t* element, LiveControlKind kind, double min,
                               double max, double value, bool queue_change, bool live);

// The pointer side of live controls. Until it is in, no press finds a live
// control and no block counts as one.
//
// The live control under the press on the hit chain of `block`, filled into
// the record; false (record untouched) when none.
bool find_live_control_at(DocumentImpl& doc, int block, Point pos, InteractionState::LiveControlDrag& out);
// Feeds the active live-control drag; true when the value or size changed.
bool update_active_live_control(DocumentImpl& doc, const Event& event);
LiveControlKind live_control_kind_for_block(const DocumentImpl& doc, int block);
// Whether the point is on the block's text-area resize grip, and which sizes
// the grip changes.
bool point_in_textarea_resize_grip(const DocumentImpl& doc, int block, Point pos, bool& width, bool& height);

} // namespace orvaneui::detail
