#include "app/view/imm_runtime.hpp"

#include <lexbor/html/interfaces/document.h>

namespace orvaneui::detail {

ImmRuntime*& imm_active_runtime() {
    thread_local ImmRuntime* active = nullptr;
    return active;
}

void ImmRuntime::bind(DocumentImpl* doc, lxb_html_document* html) {
    doc_ = doc;
    html_ = html;
}

void ImmRuntime::set_view_fn(std::function<void()> fn) {
    view_fn_ = std::move(fn);
    dirty_ = true;
}

void ImmRuntime::run_view_fn() {
    if (!view_fn_ || html_ == nullptr || lxb_html_document_body_element(html_) == nullptr) return;
    // Saved and restored (also when the function throws), so runs may nest.
    struct ActiveScope {
        ImmRuntime* saved = imm_active_runtime();
        explicit ActiveScope(ImmRuntime* self) { imm_active_runtime() = self; }
        ~ActiveScope() { imm_active_runtime() = saved; }
    } scope(this);
    view_fn_();
    dirty_ = false;
}

bool ImmRuntime::invoke_click(std::string_view) { return false; }

} // namespace orvaneui::detail
