// The docking code's settle after it rewrote the DOM directly.
#pragma once

namespace orvaneui::detail {

struct DocumentImpl;

// The whole-document settle (settle_whole_document) under the name the dock
// operations call it by.
void dock_structure_changed(DocumentImpl& doc);

} // namespace orvaneui::detail
