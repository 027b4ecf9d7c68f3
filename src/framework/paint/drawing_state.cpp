// What the drawing record does when the document drops its content or an
// element.
#include "paint/drawing_state.hpp"

#include <iterator>

namespace orvaneui::detail {
namespace {

void notify(void* record, DocumentImpl& /*doc*/, DocumentEvent event) {
    if (event != DocumentEvent::ContentForgotten) return;
    DrawScratch& s = *static_cast<DrawScratch*>(record);
    s.svg_geometry.clear();
    s.kept.stamp = 0;
    // Loaded images stay (the painter keeps them and sources usually repeat);
    // sources that failed are tried again with the new content.
    std::erase_if(s.images, [](const auto& entry) { return entry.second.id == 0; });
}

// The geometry cache names elements only as keys, never dereferenced, so the
// detach walk need not run for it.
bool holds_elements(const void* /*record*/) { return false; }

void element_leaving(void* record, const lxb_dom_element_t* element) {
    static_cast<DrawScratch*>(record)->svg_geometry.erase(element);
}

} // namespace

const DocumentExtension DrawScratch::kExtension{
    .make = make_extension_record<DrawScratch>,
    .destroy = destroy_extension_record<DrawScratch>,
    .notify = notify,
    .holds_elements = holds_elements,
    .element_leaving = element_leaving,
};

} // namespace orvaneui::detail
