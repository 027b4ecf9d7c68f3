// Sends a whole built subtree to a sink, for a tree that was built without
// one (the host's first load, a test's reference document).
#pragma once

#include "orvaneui/view_sink.hpp"

#include <cstdint>

namespace orvaneui::detail {

// Depth first, a node before its children: RawHtml gets create_raw_html and
// then, with markup, set_raw_html; Text gets create_text; every other node
// create_element, followed by each child i with the node as parent and i as
// index. Nodes carry their attributes and text. The caller replays each
// child of a View's root with a null parent and its position as index.
// Iterative, so any depth is safe.
void replay_view_node(ViewSink& sink, const WidgetNode& node, const WidgetNode* parent, std::uint64_t index);

} // namespace orvaneui::detail
