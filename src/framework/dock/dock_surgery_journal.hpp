// Where a dock surgery changed the DOM, so that the settle after it matches
// stylesheets again only there (settle_document_below) instead of in the
// whole document, whose largest part (the document pane's content) a drop
// never touches.
#pragma once

#include <lexbor/dom/interfaces/element.h>

#include <vector>

namespace orvaneui::detail {

struct DocumentImpl;

// Open for its lifetime: every dock DOM write (dock_dom_writes.hpp) to an
// element of the document notes a root. One journal at a time per document.
class DockSurgeryJournal {
public:
    explicit DockSurgeryJournal(DocumentImpl& doc);
    ~DockSurgeryJournal();
    DockSurgeryJournal(const DockSurgeryJournal&) = delete;
    DockSurgeryJournal& operator=(const DockSurgeryJournal&) = delete;

    // The roots noted so far, in the sense of settle_document_below.
    const std::vector<lxb_dom_element_t*>& roots() const { return roots_; }

private:
    DocumentImpl& doc_;
    std::vector<lxb_dom_element_t*> roots_;
};

// Notes that the child list of `parent` changed, or the attributes of one of
// its children, in the journal open on its document; nothing without one.
void note_dock_write_below(lxb_dom_element_t* parent);

} // namespace orvaneui::detail
