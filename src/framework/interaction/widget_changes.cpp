/*
 * Queues a widget's new value on the document, under the name found on its element or the closest
 * named ancestor.
 */
#include "interaction/widget_changes.hpp"

#include "document/block_helpers.hpp"
#include "document/block_list_builder.hpp"
#include "document/document_impl.hpp"

#include <string>
#include <utility>

namespace orvaneui::detail {
namespace {

std::string widget_name_for_element(lxb_dom_element_t* element) {
    for (lxb_dom_element_t* e = element; e != nullptr; e = parent_element(e)) {
        // A nearer element wins over a farther one, whichever attribute it has; data-orv-name
        // beats id only on the same element.
        if (const std::string_view name = attr_view(e, "data-orv-name"); !name.empty()) return std::string(name);
        if (const std::string_view id = attr_view(e, "id"); !id.empty()) return std::string(id);
    }
    return {};
}

} // namespace

void emit_widget_change(DocumentImpl& doc, lxb_dom_element_t* element, std::string_view value, bool live) {
    std::string name = widget_name_for_element(element);
    // Without a name anywhere up the chain, the change is dropped.
    if (name.empty()) return;
    doc.widget_changes.push_back(Document::WidgetChange{std::move(name), std::string(value), live});
}

} // namespace orvaneui::detail
