// What the router offers a text control: caret placement from the pointer,
// the press handling (double click, drag selection), the key command table,
// typed text and input-method composition, and the history and caret-blink
// resets of a focus change.
#pragma once

#include "document/document_impl.hpp"
#include "editing/text_composition.hpp"
#include "editing/text_edits.hpp"
#include "orvaneui/event.hpp"

#include <cstdint>
#include <string_view>

namespace orvaneui::detail {

// Places the caret of the text-control block at the point (extending the
// selection from `anchor` with `extend`); true when caret or selection moved.
// The painter measures the stops of the line the point is on; without one,
// stops not measured before are estimated from the box as when no layout is
// cached.
bool set_text_caret_from_point(DocumentImpl& doc, int block, Point pos, bool extend, std::uint64_t anchor,
                               Painter* painter);
// The text-control press: double click and last click, and for the left
// button the start of a drag selection. True when anything changed.
bool text_control_press(DocumentImpl& doc, int block, const Event& event);
// The key command table of the focused text control: sets event_consumed and
// redraw_requested as the command asks. The painter, when given, lays the
// control out for line-wise moves when no layout is cached.
void text_control_key(DocumentImpl& doc, int block, Block& control, const Event& event, Painter* painter,
                      DispatchResult& result);
// Whether an input-method composition is in progress on the block.
bool text_composition_active(const DocumentImpl& doc, int block);
// Ends any composition, showing the value again in the focused control at
// `focused`; true when that removed anything.
bool clear_text_composition(DocumentImpl& doc, int focused);
// Offsets are byte offsets into `text`, already within it (moved back to
// character starts here); an empty text ends the composition. Starting one
// over a selection deletes the selection first. True when anything changed;
// false on a disabled control.
bool update_text_composition(DocumentImpl& doc, int block, Block& control, std::string_view text,
                             std::uint64_t cursor, std::uint64_t clause_begin, std::uint64_t clause_end);

// Empties the undo and redo history.
void clear_text_edit_history(DocumentImpl& doc);
// Shows the caret and starts its blink phase now; when the caret was hidden
// the block's visual rectangle is dirtied so it shows at once.
void reset_caret_blink(DocumentImpl& doc, int block);

} // namespace orvaneui::detail
