// The document's immediate-mode view: the runtime it owns runs the
// application's view function when dirty.
#include "orvaneui/document.hpp"

#include "app/view/imm_runtime.hpp"
#include "document/document_impl.hpp"
#include "document/settle.hpp"

#include <utility>

namespace orvaneui {

void Document::set_imm_view(std::function<void()> view) {
    if (!impl) return;
    detail::DocumentImpl& doc = *impl;
    detail::ImmRuntime& runtime = detail::imm_runtime(doc);
    if (doc.html_document == nullptr) set_html("");
    runtime.bind(&doc, doc.html_document);
    runtime.set_view_fn(std::move(view));
}

bool Document::imm_dirty() const {
    if (!impl) return false;
    const detail::ImmRuntime* runtime = detail::existing_imm_runtime(*impl);
    return runtime != nullptr && runtime->dirty() && runtime->has_view_fn();
}

void Document::invalidate_imm() {
    if (!impl) return;
    if (detail::ImmRuntime* runtime = detail::existing_imm_runtime(*impl)) runtime->mark_dirty();
}

void Document::tick_imm() {
    if (!impl) return;
    detail::DocumentImpl& doc = *impl;
    if (!imm_dirty()) return;
    // The blocks are rebuilt from the DOM after the run: what waits for a
    // settle goes first.
    detail::settle_before_scope(doc);
    // The blocks follow the DOM also when the function throws: the run may
    // have removed elements they name. The settle rebuilds the blocks alone,
    // with no rematch, as the runtime's writes ask.
    struct Recollect {
        detail::DocumentImpl& doc;
        ~Recollect() {
            doc.journal.ask_rebuild_blocks();
            detail::settle(doc);
        }
    } recollect{doc};
    detail::existing_imm_runtime(doc)->run_view_fn();
}

bool Document::invoke_imm_click(std::string_view id) {
    if (!impl) return false;
    detail::ImmRuntime* runtime = detail::existing_imm_runtime(*impl);
    return runtime != nullptr && runtime->invoke_click(id);
}

} // namespace orvaneui
