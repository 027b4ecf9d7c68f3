// The colour field (class tvr-colorfield): its value lives in the DOM as hex
// text, shown by a chip, hex inputs and an optional picker square and hue bar.
#pragma once

#include "document/block.hpp"
#include "document/hsv_color.hpp"
#include "input/gesture.hpp"
#include "orvaneui/event.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace orvaneui::detail {

struct DocumentImpl;

// The part of a colour field a drag moves on.
enum class ColorFieldPart : std::uint8_t {
    None = 0,
    Chip = 1,   // tvr-colorfield__chip
    Square = 2, // tvr-color-square
    HueBar = 3, // tvr-hue-bar
};

// The running drag on a field's chip, square or hue bar; mode None while idle.
struct ColorFieldDrag {
    ColorFieldPart mode = ColorFieldPart::None;
    lxb_dom_element_t* field = nullptr;
    lxb_dom_element_t* part = nullptr;
    Rect part_rect;
    Point start;
    HsvColor start_color;
};

// "#" and six upper-case hex digits of the colour, hue wrapped into [0, 360),
// saturation and value clamped.
std::string hsv_to_hex(HsvColor color);
// The text (CSS white space trimmed, "#" optional before 3, 4, 6 or 8 digits)
// as "#RRGGBB" in upper case, alpha dropped; "" when it is no hex colour.
std::string normalize_hex_color(std::string_view text);
// The text's colour, or `fallback` when it is no hex colour.
HsvColor hsv_from_hex_or(std::string_view text, HsvColor fallback);
// The element whose widget name a field's changes go under: the nearest
// data-orv-widget="colorfield" going up, else the nearest non-empty
// data-orv-name, else the element itself.
lxb_dom_element_t* colorfield_ancestor(lxb_dom_element_t* element);

// The field's colour: the first of its widget owner's data-value, its own
// data-value, its chip's data-tvr-color and its hex input's value that reads
// as a hex colour; h 210, s 0.7, v 0.85 (#418DD9) when none does or for null.
HsvColor current_tvr_colorfield_hsv(lxb_dom_element_t* field);

// Writes the colour (hue wrapped into [0, 360), saturation and value clamped)
// into every part of the field through the attribute mutation path. With
// `queue_change`, a hex text that differs from the owner's previous value is
// queued as a widget change marked `live`. True when anything changed; false
// for a null field.
bool sync_tvr_colorfield(DocumentImpl& doc, lxb_dom_element_t* field, HsvColor color, bool queue_change, bool live);
// The same with the colour as hex text ("#" optional, 3, 4, 6 or 8 digits,
// alpha ignored); false and nothing written when the text is no hex colour.
bool sync_tvr_colorfield(DocumentImpl& doc, lxb_dom_element_t* field, std::string_view hex, bool queue_change,
                         bool live);

// --- the pointer drag on a field's chip, square or hue bar ---------------------
//
// Motion is relative to the press: the square sets saturation and value from
// the point, the hue bar the hue; the chip turns 200 px up into full
// brightness and one px sideways into one degree of hue (with ctrl or super:
// 1/200 of saturation).

// The part an element is; None for any other element or null.
ColorFieldPart colorfield_drag_part(lxb_dom_element_t* element);
// Starts a drag on the part under the press: the nearest part on the hit
// chain inside a tvr-colorfield, else the last part in document order whose
// on-screen box holds the point. False when none.
bool begin_tvr_colorfield_drag(DocumentImpl& doc, int block, const Event& event);
// Writes the colour under the pointer; with `queue` a new colour is also
// queued as a live widget change. True when anything changed.
bool update_tvr_colorfield_drag(DocumentImpl& doc, const Event& event, bool queue);
// Applies the release position and queues the settled colour when it differs
// from the colour at the press; true when anything changed.
bool finish_tvr_colorfield_drag(DocumentImpl& doc, const Event& event);

// The drag as the router's gesture.
extern const Gesture kColorFieldGesture;
// A colour field's hex input takes its edited value: it goes to the field.
bool colorfield_takes_text_value(DocumentImpl& doc, lxb_dom_element_t* element, const Block& control,
                                 std::string_view value);

} // namespace orvaneui::detail
