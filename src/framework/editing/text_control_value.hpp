// The value a text control shows, set from outside the edit history (the
// application, colour fields, number fields and combos).
#pragma once

#include <cstdint>
#include <string>

namespace orvaneui {
struct Block;
}

namespace orvaneui::detail {

struct DocumentImpl;

// Stores the value in the block (caret clamped to it, selection collapsed at
// the caret, display text or placeholder) and in the element's entries of the
// document maps, so a rebuild of the blocks keeps it. Ends a composition in
// this control without restoring anything; its cached line layout stops being
// current (the next one re-breaks only the lines the change reached).
// No undo entry, no widget change, nothing marked dirty.
void set_live_text_state(DocumentImpl& doc, int block, Block& b, std::string value, std::uint64_t caret);
// Shows `shown` in the control's block, or its placeholder when that is
// empty, noting the block's text changed (for the layout) when it did.
void set_shown_text(DocumentImpl& doc, int block, Block& b, std::string shown);
// set_live_text_state with the caret at the end of the value.
void set_live_text_value(DocumentImpl& doc, int block, Block& b, std::string value);

} // namespace orvaneui::detail
