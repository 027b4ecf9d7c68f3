// The journal of a dock surgery's DOM writes.
#include "dock/dock_surgery_journal.hpp"

#include "dock/dock_state.hpp"
#include "document/dom_node_hooks.hpp"

namespace orvaneui::detail {

// Collects the parents below which a dock surgery wrote, by lending the document's dock record a
// pointer to this journal's list; the destructor withdraws it before the list dies.
DockSurgeryJournal::DockSurgeryJournal(DocumentImpl& doc) : doc_(doc) { dock_state(doc_).surgery_roots = &roots_; }

DockSurgeryJournal::~DockSurgeryJournal() { dock_state(doc_).surgery_roots = nullptr; }

void note_dock_write_below(lxb_dom_element_t* parent) {
    if (parent == nullptr) return;
    DocumentImpl* doc = document_impl_from_node(lxb_dom_interface_node(parent));
    if (doc == nullptr) return;
    // Repeated writes below one parent add it repeatedly.
    if (std::vector<lxb_dom_element_t*>* roots = dock_state(*doc).surgery_roots) roots->push_back(parent);
}

} // namespace orvaneui::detail
