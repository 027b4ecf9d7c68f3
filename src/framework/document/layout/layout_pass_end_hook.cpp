// The installed end-of-layout-pass hook.
#include "document/layout/layout_pass_end_hook.hpp"

namespace orvaneui::detail {

namespace {
// Constant-initialised, so an installer running during static
// initialisation of another file always finds it ready.
LayoutPassEndHook installed_hook = nullptr;
} // namespace

void set_layout_pass_end_hook(LayoutPassEndHook hook) { installed_hook = hook; }

void run_layout_pass_end_hook(DocumentImpl& doc) {
    if (installed_hook != nullptr) installed_hook(doc);
}

} // namespace orvaneui::detail
