// The docking code's settle: the document's own settle, whole or below the
// elements the write journal saw a surgery write.
#include "dock/dock_structure_changed.hpp"

#include "document/settle.hpp"
#include "document/write_journal.hpp"

namespace orvaneui::detail {

void dock_structure_changed(DocumentImpl& doc) { settle_whole_document(doc); }

void dock_structure_changed(DocumentImpl& doc, const JournalScope& surgery) {
    settle_below_entries(doc, surgery.mark());
}

} // namespace orvaneui::detail
