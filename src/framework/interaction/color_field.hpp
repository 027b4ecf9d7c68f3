// The colour field (class tvr-colorfield): its value lives in the DOM as hex
// text, shown by a chip, hex inputs and an optional picker square and hue bar.
#pragma once

#include "document/hsv_color.hpp"
#include "orvaneui/event.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <string_view>

namespace orvaneui::detail {

struct DocumentImpl;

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

// The pointer drag on a field's chip, square or hue bar. Until it is in, no
// press begins one.
bool begin_tvr_colorfield_drag(DocumentImpl& doc, int block, const Event& event);
// Writes the colour under the pointer; with `queue` it is also queued as a
// live widget change. True when the colour changed.
bool update_tvr_colorfield_drag(DocumentImpl& doc, const Event& event, bool queue);
// Queues the settled colour when it changed; true when anything changed.
bool finish_tvr_colorfield_drag(DocumentImpl& doc, const Event& event);

} // namespace orvaneui::detail
