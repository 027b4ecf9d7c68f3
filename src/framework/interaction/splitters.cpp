// Splitter drags: no element is recognised as a splitter yet.
#include "interaction/splitters.hpp"
#include "interaction/interaction_state.hpp"

namespace orvaneui::detail {

bool find_splitter_at(DocumentImpl&, int, Point, InteractionState::SplitterDrag&) { return false; }

bool update_splitter_drag(DocumentImpl&, const Event&) { return false; }

} // namespace orvaneui::detail
