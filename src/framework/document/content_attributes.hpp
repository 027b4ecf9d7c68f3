// The attributes whose value is content the layout measures or reads: an
// image's source, a text control's placeholder, an input's type and its
// value (the default value, shown while the control has none of its own). A
// write of one is copied into its block here, with the text the control
// shows, and a changed block is noted in the changed-blocks record as a text
// change; one that changes what the layout reads of the block (its image,
// whether it is a text field, its input type, the text it shows) also marks
// the layout dirty, as no restyle may follow to do so.
#pragma once

#include "document/block.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <string_view>

namespace orvaneui::detail {

struct DocumentImpl;

inline bool content_attribute(std::string_view name) {
    return name == "src" || name == "placeholder" || name == "type";
}
// The same for the block: an input's value is content while the input is a
// text field (other controls read it from the attribute list).
inline bool content_attribute_of(const Block& block, std::string_view name) {
    return content_attribute(name) || (name == "value" && block.text_entry && block.tag == "input");
}
// refresh_block_attribute (live_mutation.hpp) for such an attribute of block
// `index`, noting the change when the block's content changed.
void refresh_block_content_attribute(DocumentImpl& doc, int index, lxb_dom_element_t* element, std::string_view name);
// A select shows its selected option's text, and options have no blocks: a
// write of `selected` on an option copies the text its select shows now into
// the select's block, noted and laid out as a text change. Call it after the
// write reached the DOM; anything else is ignored.
void refresh_select_of_option(DocumentImpl& doc, lxb_dom_element_t* element, std::string_view name);
// A text area with no value of its own (none typed, or the typed one
// forgotten) shows its text: copies the text into its block as a load would,
// noted and laid out as a text change. Anything else is ignored.
void refresh_text_area_value(DocumentImpl& doc, lxb_dom_element_t* element);

} // namespace orvaneui::detail
