// The content widgets: headings, paragraphs, text, raw HTML, buttons and
// icon buttons.
#include "view_builder/view_framework.hpp"
#include "view_builder/widget_parts.hpp"
#include "orvaneui/view.hpp"

#include <algorithm>
#include <string>

namespace orvaneui {

using detail::FrameworkRole;

// These calls build leaf widgets in one pattern: open a node, store its text or attributes, return
// a WidgetRef. The nodes are not left open, so the container that was current before a call is
// still current after it. The icon button is the one that opens a level, for its glyph, and it
// closes that level itself.
WidgetRef View::heading(int level, std::string_view content, std::string_view classes, std::string_view key,
                        std::source_location loc) {
    static constexpr std::string_view kTags[] = {"h1", "h2", "h3", "h4", "h5", "h6"};
    // Out-of-range levels are pulled to the nearest heading: 0 becomes 1 and picks index 0, "h1";
    // 9 becomes 6 and picks index 5, "h6".
    const std::string_view tag = kTags[std::clamp(level, 1, 6) - 1];
    WidgetNode& node = open_node(WidgetKind::Heading, tag, classes, key, loc, false);
    set_text(node, content);
    return widget_ref(node);
}

WidgetRef View::paragraph(std::string_view content, std::string_view classes, std::string_view key,
                          std::source_location loc) {
    WidgetNode& node = open_node(WidgetKind::Container, "p", classes, key, loc, false);
    set_text(node, content);
    return widget_ref(node);
}

WidgetRef View::text(std::string_view content, std::string_view key, std::source_location loc) {
    WidgetNode& node = open_node(WidgetKind::Text, "#text", {}, key, loc, false);
    set_text(node, content);
    return widget_ref(node);
}

// The markup is stored through the same set_text as plain text; only the RawHtml kind and the
// "#html" tag tell the two apart.
WidgetRef View::html(std::string_view markup, std::string_view key, std::source_location loc) {
    WidgetNode& node = open_node(WidgetKind::RawHtml, "#html", {}, key, loc, false);
    set_text(node, markup);
    return widget_ref(node);
}

WidgetRef View::button(std::string_view label, bool primary, std::string_view key, std::source_location loc) {
    const detail::FrameworkElement role = detail::view_framework(theme_).element_for(FrameworkRole::Button, primary);
    WidgetNode& node = open_node(WidgetKind::Button, role.tag, role.classes, key, loc, false);
    // In HTML a button inside a form submits it by default; an explicit type prevents that.
    set_attr(node, "type", "button");
    set_text(node, label);
    return widget_ref(node);
}

WidgetRef View::icon_button(std::string_view icon, std::string_view key, std::source_location loc) {
    const detail::FrameworkElement role = detail::view_framework(theme_).element_for(FrameworkRole::IconButton, false);
    // Taken before the button is opened, so close_to(depth) returns to the caller's level. Without
    // that, the next widget would land inside the button.
    const std::size_t depth = open_nodes_.size();
    WidgetNode& node = open_node(WidgetKind::Button, role.tag, role.classes, key, loc, true);
    set_attr(node, "type", "button");
    // Opening the icon grows the button's children only, so `node` stays put.
    detail::icon_glyph(*this, icon, "__icon", loc);
    close_to(depth);
    return widget_ref(node);
}

} // namespace orvaneui
