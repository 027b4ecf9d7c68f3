// Minimal widget calls for the view core's tests, built on open_node as the
// real widgets are: a paragraph, a text node and a raw HTML node.
#pragma once

#include "orvaneui/view.hpp"

#include <source_location>
#include <string_view>

namespace orvaneui::test {

inline WidgetNode& paragraph(View& v, std::string_view text, std::string_view key = {},
                             std::source_location loc = std::source_location::current()) {
    WidgetNode& node = v.open_node(WidgetKind::Container, "p", "", key, loc, false);
    v.set_text(node, text);
    return node;
}

inline WidgetNode& text_node(View& v, std::string_view text, std::string_view key = {},
                             std::source_location loc = std::source_location::current()) {
    WidgetNode& node = v.open_node(WidgetKind::Text, "#text", "", key, loc, false);
    v.set_text(node, text);
    return node;
}

inline WidgetNode& html_node(View& v, std::string_view markup, std::string_view key = {},
                             std::source_location loc = std::source_location::current()) {
    WidgetNode& node = v.open_node(WidgetKind::RawHtml, "#html", "", key, loc, false);
    v.set_text(node, markup);
    return node;
}

} // namespace orvaneui::test
