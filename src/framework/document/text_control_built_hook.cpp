// The text-control hook of the block builder.
#include "document/text_control_built_hook.hpp"

#include <atomic>

namespace orvaneui::detail {

namespace {
std::atomic<TextControlBuiltHook> g_hook{nullptr};
}

void set_text_control_built_hook(TextControlBuiltHook hook) { g_hook.store(hook); }

void run_text_control_built_hook(DocumentImpl& doc, const lxb_dom_element_t* element, Block& control) {
    // Loaded once into a local, so the pointer tested is the one called even if another is stored
    // in between.
    if (const TextControlBuiltHook hook = g_hook.load(); hook != nullptr) hook(doc, element, control);
}

} // namespace orvaneui::detail
