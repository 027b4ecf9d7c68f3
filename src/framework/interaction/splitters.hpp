// Splitters between dock panes and split areas: the press that starts a
// splitter drag and the motion that resizes the two neighbours. Until the
// splitter controls are in, no press finds a splitter.
#pragma once

#include "document/document_impl.hpp"
#include "interaction/interaction_state.hpp"
#include "orvaneui/event.hpp"

namespace orvaneui::detail {

// The splitter on the hit chain of `block` under the point, filled into the
// record; false (record untouched) when none.
bool find_splitter_at(DocumentImpl& doc, int block, Point pos, InteractionState::SplitterDrag& out);
// Resizes the neighbours of the dragged splitter; true when anything changed.
bool update_splitter_drag(DocumentImpl& doc, const Event& event);

} // namespace orvaneui::detail
