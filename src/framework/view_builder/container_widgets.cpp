// The container widgets: generic elements, panels, cards, the canvas, and
// the toolbar and status bar rows.
#include "view_builder/markup_names.hpp"
#include "view_builder/view_framework.hpp"
#include "core/utf8_text.hpp"
#include "orvaneui/view.hpp"

#include <string>

namespace orvaneui {

using detail::FrameworkRole;

// Each widget call picks a tag and class list, from its caller or from the current theme's
// framework table, and hands them to open_node. Containers pass true as the last argument, so the
// node stays on open_nodes_ and later calls add children to it; they return a Scope that records
// the node's index in that stack. Leaves pass false and return a WidgetRef that also carries the
// current panel id. Because scope_for reads the top of the stack, it has to run straight after the
// node is opened, before anything else is.
View::Scope View::scope_for(WidgetNode& node) { return Scope(this, &node, open_nodes_.size() - 1); }

WidgetRef View::widget_ref(const WidgetNode& node) { return ref_for_node(node, current_panel_id(open_nodes_), {}); }

// Yields either the caller's own view or the literal "div", so a bad tag costs a diagnostic and
// the widget is still built.
std::string_view View::checked_tag(std::string_view tag, std::string_view call) {
    if (tag.empty()) {
        diagnostics_.push_back(std::string(call) + " requires a non-empty tag");
        return "div";
    }
    std::string valid;
    // Comparing data pointers asks whether valid_utf8_text handed back the very same memory. A
    // result that lives elsewhere, such as in `valid`, means the text had to change, and the tag
    // is rejected.
    if (!detail::valid_tag_name(tag) || detail::valid_utf8_text(tag, valid).data() != tag.data()) {
        // A tag that could end itself would inject markup into served pages.
        diagnostics_.push_back("View::element requires a valid tag: " + detail::quoted_utf8_text(tag));
        return "div";
    }
    return tag;
}

// Call this after the row is opened: the count includes the row itself, so 2 means exactly one
// entry lies beneath it. With one more container in between the count is 3 and shell_ stays as it
// was.
void View::note_row_opened() {
    if (open_nodes_.size() == 2) shell_ = 1;
}

View::Scope View::element(std::string_view tag, std::string_view classes, std::string_view key,
                          std::source_location loc) {
    const std::string_view checked = checked_tag(tag, "View::element");
    return scope_for(open_node(WidgetKind::Container, checked, classes, key, loc, true));
}

WidgetRef View::element_ref(std::string_view tag, std::string_view classes, std::string_view key,
                            std::source_location loc) {
    const std::string_view checked = checked_tag(tag, "View::element_ref");
    return widget_ref(open_node(WidgetKind::Container, checked, classes, key, loc, false));
}

WidgetRef View::container_ref(std::string_view classes, std::string_view key, std::source_location loc) {
    return widget_ref(open_node(WidgetKind::Container, "div", classes, key, loc, false));
}

View::Scope View::panel(std::string_view key, std::source_location loc) {
    const detail::FrameworkElement role = detail::view_framework(theme_).element_for(FrameworkRole::Panel, false);
    return scope_for(open_node(WidgetKind::Panel, role.tag, role.classes, key, loc, true));
}

WidgetRef View::panel_ref(std::string_view key, std::source_location loc) {
    const detail::FrameworkElement role = detail::view_framework(theme_).element_for(FrameworkRole::Panel, false);
    return widget_ref(open_node(WidgetKind::Panel, role.tag, role.classes, key, loc, false));
}

View::Scope View::card(std::string_view title, std::string_view classes, std::string_view key,
                       std::source_location loc) {
    const detail::ViewFramework& framework = detail::view_framework(theme_);
    const detail::FrameworkElement role = framework.element_for(FrameworkRole::Card, false);
    std::string card_classes(role.classes);
    // The caller's classes follow the theme's, with a space only when both exist: "a" and "b" give
    // "a b", and an empty theme list gives just "b".
    if (!classes.empty()) {
        if (!card_classes.empty()) card_classes += ' ';
        card_classes += classes;
    }
    Scope scope = scope_for(open_node(WidgetKind::Card, role.tag, card_classes, key, loc, true));
    if (!title.empty()) {
        const detail::FrameworkElement header = framework.element_for(FrameworkRole::CardHeader, false);
        // The card is already open here, so the heading becomes its first child. A heading is a
        // leaf, which leaves the card on top of the stack for the returned scope.
        heading(3, title, header.classes, "__title", loc);
    }
    return scope;
}

WidgetRef View::canvas(std::string_view paint_name, std::string_view classes, std::string_view key,
                       std::source_location loc) {
    // Without a key the paint name serves as one, so canvases with different paint names are told
    // apart without extra work by the caller.
    WidgetNode& node = open_node(WidgetKind::Container, "div", classes, key.empty() ? paint_name : key, loc, false);
    WidgetRef ref = widget_ref(node);
    if (!paint_name.empty()) ref.attr("data-orv-paint", paint_name);
    return ref;
}

View::Scope View::toolbar(std::string_view key, std::source_location loc) {
    const detail::FrameworkElement role = detail::view_framework(theme_).element_for(FrameworkRole::Toolbar, false);
    Scope scope = scope_for(open_node(WidgetKind::Container, role.tag, role.classes, key, loc, true));
    note_row_opened();
    return scope;
}

// A separator is a leaf and does not count as a row, so it leaves shell_ alone.
WidgetRef View::toolbar_separator(std::string_view key, std::source_location loc) {
    const detail::FrameworkElement role =
        detail::view_framework(theme_).element_for(FrameworkRole::ToolbarSeparator, false);
    return widget_ref(open_node(WidgetKind::Container, role.tag, role.classes, key, loc, false));
}

View::Scope View::status_bar(std::string_view key, std::source_location loc) {
    const detail::FrameworkElement role = detail::view_framework(theme_).element_for(FrameworkRole::StatusBar, false);
    Scope scope = scope_for(open_node(WidgetKind::Container, role.tag, role.classes, key, loc, true));
    note_row_opened();
    return scope;
}

} // namespace orvaneui
