// The docking code's settle after it rewrote the DOM directly.
#pragma once

namespace orvaneui::detail {

struct DocumentImpl;
class JournalScope;

// The whole-document settle (settle_whole_document) under the name the dock
// operations call it by.
void dock_structure_changed(DocumentImpl& doc);

// The settle after a surgery whose writes the scope saw: stylesheets are
// matched again only below its roots (settle_below_entries).
void dock_structure_changed(DocumentImpl& doc, const JournalScope& surgery);

} // namespace orvaneui::detail
