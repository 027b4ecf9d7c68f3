// A laid-out document with the built-in controls attached, driven through
// Document::dispatch, with lookups of elements, attributes and the queues.
#pragma once

#include "dispatch_page.hpp"
#include "interaction_page.hpp"

#include "interaction/interaction_state.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::test {

// Returns a copy of the element's text, so the result stays valid after the document changes.
inline std::string text_of(lxb_dom_element_t* element) {
    std::size_t len = 0;
    lxb_char_t* data = lxb_dom_node_text_content(lxb_dom_interface_node(element), &len);
    // On a null result the length is forced to 0, so nothing is read through the pointer.
    std::string out(reinterpret_cast<const char*>(data), data != nullptr ? len : 0);
    // The text was allocated by the node's owner document and has to be given back to that same
    // document.
    if (data != nullptr) lxb_dom_document_destroy_text(lxb_dom_interface_node(element)->owner_document, data);
    return out;
}

class ControlPage : public DispatchPage {
protected:
    void open(const std::string& html, int width = 800, int height = 600) {
        // The controls are attached before the page loads, so they are already there when its
        // elements arrive.
        document.attach_script(DocumentScript::UiControls);
        load(html, width, height);
    }
    lxb_dom_element_t* el(std::string_view id) {
        // An unknown id records a failure without ending the test, and the caller receives null.
        lxb_dom_element_t* element = by_id_in(document, id);
        if (element == nullptr) ADD_FAILURE() << "no element " << id;
        return element;
    }
    std::string attr(std::string_view id, std::string_view name) { return attr_of(el(id), name); }
    bool has(std::string_view id, std::string_view name) {
        // Pointer and length are passed together, so the name needs no terminating zero.
        return lxb_dom_element_has_attribute(el(id), reinterpret_cast<const lxb_char_t*>(name.data()), name.size());
    }
    std::vector<Document::WidgetChange> changes() { return document.take_widget_changes(); }
    std::vector<std::string> activations() { return document.take_activated_widgets(); }
    // Lays the document out again when a change asked for it.
    void relayout() { document.layout(doc().viewport_width, doc().viewport_height, nullptr); }
    // Ctrl and shift are set on the press only. The returned flags are those of the release, and
    // the result of the press is dropped.
    DispatchResult click_at(Point p, bool ctrl = false, bool shift = false) {
        Event down_event = mouse(EventType::MouseDown, p.x, p.y);
        down_event.ctrl = ctrl;
        down_event.shift = shift;
        document.dispatch(down_event);
        Event up_event = mouse(EventType::MouseUp, p.x, p.y);
        return document.dispatch(up_event);
    }
};

} // namespace orvaneui::test
