// The docking code's settle: the document's own settle, whole or below the
// elements a surgery journal saw written.
#include "dock/dock_structure_changed.hpp"

#include "dock/dock_surgery_journal.hpp"
#include "document/document_settle.hpp"

namespace orvaneui::detail {

void dock_structure_changed(DocumentImpl& doc) { settle_whole_document(doc); }

void dock_structure_changed(DocumentImpl& doc, const DockSurgeryJournal& journal) {
    settle_document_below(doc, journal.roots());
}

} // namespace orvaneui::detail
