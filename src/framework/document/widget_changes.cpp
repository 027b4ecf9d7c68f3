// The widget change queue.
#include "document/widget_changes.hpp"

#include "document/block_helpers.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"

#include <string>
#include <utility>

namespace orvaneui::detail {

void emit_widget_change(DocumentImpl& doc, lxb_dom_element_t* element, std::string_view value, bool live) {
    // The name is looked up at once and the value copied into its own string, so the caller's
    // buffer need not outlast this call.
    std::string name = widget_name_for_element(element);
    if (name.empty()) return;
    doc.widget_changes.push_back(Document::WidgetChange{std::move(name), std::string(value), live});
}

} // namespace orvaneui::detail
