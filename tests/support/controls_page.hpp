// Laid-out documents with the built-in controls attached, driven through
// Document::dispatch, with the DOM and queue lookups the control scenarios
// read.
#pragma once

#include "support/dispatch_page.hpp"
#include "support/document_fixture.hpp"
#include "support/loaded_document.hpp"
#include "support/interaction_page.hpp"

#include "orvaneui/document.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::test {

inline std::string text_of(lxb_dom_element_t* element) {
    std::size_t len = 0;
    lxb_char_t* data = lxb_dom_node_text_content(lxb_dom_interface_node(element), &len);
    std::string out(reinterpret_cast<const char*>(data), data != nullptr ? len : 0);
    if (data != nullptr) lxb_dom_document_destroy_text(lxb_dom_interface_node(element)->owner_document, data);
    return out;
}

class ControlsPage : public DispatchPage {
protected:
    void load_controls(const std::string& html, int width = 800, int height = 600) {
        load(html, width, height);
        document.attach_script(DocumentScript::UiControls);
    }
    lxb_dom_element_t* el(std::string_view id) {
        lxb_dom_element_t* e = by_id_in(document, id);
        if (e == nullptr) ADD_FAILURE() << "no element " << id;
        return e;
    }
    std::string attr(std::string_view id, std::string_view name) { return attr_of(el(id), name); }
    bool has(std::string_view id, std::string_view name) {
        return lxb_dom_element_has_attribute(el(id), reinterpret_cast<const lxb_char_t*>(name.data()), name.size());
    }
    std::vector<Document::WidgetChange> changes() { return document.take_widget_changes(); }
    std::vector<std::string> activated() { return document.take_activated_widgets(); }
    // Lays the document out again when a change asked for it.
    void relayout() { document.layout(doc().viewport_width, doc().viewport_height, nullptr); }
    // A press and release at one point, the press with the modifiers held.
    DispatchResult click_at(Point p, bool ctrl = false, bool shift = false) {
        Event press_event = mouse(EventType::MouseDown, p.x, p.y);
        press_event.ctrl = ctrl;
        press_event.shift = shift;
        document.dispatch(press_event);
        return up(p.x, p.y);
    }
};

} // namespace orvaneui::test
