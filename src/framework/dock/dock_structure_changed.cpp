// The docking code's settle: the document's own whole-document settle.
#include "dock/dock_structure_changed.hpp"

#include "document/document_settle.hpp"

namespace orvaneui::detail {

void dock_structure_changed(DocumentImpl& doc) { settle_whole_document(doc); }

} // namespace orvaneui::detail
