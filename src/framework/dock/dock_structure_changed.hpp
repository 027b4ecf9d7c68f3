#pragma once

namespace orvaneui::detail {

struct DocumentImpl;

// The whole-document settle after the DOM was restructured underneath the
// blocks: styles re-read, blocks rebuilt, the old area dirtied.
void dock_structure_changed(DocumentImpl& doc);

} // namespace orvaneui::detail
