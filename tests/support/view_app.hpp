// An App whose interface a test builds with set_view, laid out as an 800 x
// 600 window would show it and driven through App::dispatch at the centres
// of named widgets; with the markup under the view's root element, and the
// same markup for a View's own fragment, to compare the two.
#pragma once

#include "support/app_probe.hpp"
#include "support/dispatch_page.hpp"
#include "support/document_probe.hpp"
#include "support/loaded_document.hpp"

#include "orvaneui/app.hpp"

#include <lexbor/html/serialize.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace orvaneui::test {

// The markup of the children of the element with this id ("" without it).
inline std::string children_markup(Document& document, std::string_view id) {
    lxb_dom_element_t* element = by_id_in(document, id);
    if (element == nullptr) return {};
    lxb_dom_node_t* node = lxb_dom_interface_node(element);
    lexbor_str_t str{};
    EXPECT_EQ(lxb_html_serialize_deep_str(node, &str), LXB_STATUS_OK);
    std::string out(reinterpret_cast<const char*>(str.data), str.length);
    lexbor_str_destroy(&str, node->owner_document->text, false);
    return out;
}

// A View fragment as a document writes it out once parsed, so that it
// compares with children_markup of a document the View was replayed into.
inline std::string parsed_fragment(const std::string& fragment) {
    Document parsed;
    parsed.set_html("<html><body><main id=orv-root>" + fragment + "</main></body></html>");
    return children_markup(parsed, "orv-root");
}

// Public, so that tables of cases may drive it through lambdas.
class ViewApp : public ::testing::Test {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    App app;

    Document& document() { return app.document(); }
    View& view() { return *app_probe::view(app); }
    void layout() { document().layout(kWidth, kHeight, nullptr); }
    // The widget's laid-out box, by widget name, "#id" or "[attr=value]".
    Rect rect(std::string_view selector) {
        layout();
        const Rect r = document().find_element_rect(selector);
        EXPECT_GT(r.w, 0) << selector;
        EXPECT_GT(r.h, 0) << selector;
        return r;
    }
    Point centre(std::string_view selector) {
        const Rect r = rect(selector);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    // One event through the App, on a document laid out for it.
    bool dispatch(const Event& event) {
        layout();
        return app.dispatch(event);
    }
    bool mouse_at(EventType type, Point at, MouseButton button = MouseButton::Left) {
        return dispatch(mouse(type, at.x, at.y, button));
    }
    // Move, press and release at the widget's centre; the release's answer.
    bool click(std::string_view selector, MouseButton button = MouseButton::Left) {
        const Point at = centre(selector);
        mouse_at(EventType::MouseMove, at);
        mouse_at(EventType::MouseDown, at, button);
        return mouse_at(EventType::MouseUp, at, button);
    }
    std::string root_markup() { return children_markup(document(), "orv-root"); }
};

} // namespace orvaneui::test
