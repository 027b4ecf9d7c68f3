// The document's immediate-mode view: the runtime it owns runs the
// application's view function when dirty.
#include "orvaneui/document.hpp"

#include "app/view/imm_runtime.hpp"
#include "document/block_recollection.hpp"
#include "document/document_impl.hpp"

#include <utility>

namespace orvaneui {

void Document::set_imm_view(std::function<void()> view) {
    if (!impl) return;
    detail::DocumentImpl& doc = *impl;
    if (!doc.imm_runtime) {
        doc.imm_runtime = detail::ForeignOwned<detail::ImmRuntime>(
            new detail::ImmRuntime(), {[](detail::ImmRuntime* runtime) { delete runtime; }});
    }
    if (doc.html_document == nullptr) set_html("");
    doc.imm_runtime->bind(&doc, doc.html_document);
    doc.imm_runtime->set_view_fn(std::move(view));
}

bool Document::imm_dirty() const {
    if (!impl) return false;
    const auto& runtime = impl->imm_runtime;
    return runtime && runtime->dirty() && runtime->has_view_fn();
}

void Document::invalidate_imm() {
    if (!impl) return;
    if (impl->imm_runtime) impl->imm_runtime->mark_dirty();
}

void Document::tick_imm() {
    if (!impl) return;
    detail::DocumentImpl& doc = *impl;
    if (!imm_dirty()) return;
    doc.imm_runtime->run_view_fn();
    detail::recollect_blocks_from_current_dom(doc);
}

bool Document::invoke_imm_click(std::string_view id) {
    if (!impl) return false;
    return impl->imm_runtime && impl->imm_runtime->invoke_click(id);
}

} // namespace orvaneui
