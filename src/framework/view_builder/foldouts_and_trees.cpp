// Foldouts and simple trees. The interaction layer opens and closes a Tavrin
// foldout from its header and shows or hides the rows below an expandable
// row from its chevron, reading the classes and "--depth" values written
// here. (Large trees use the virtual tree instead.)
#include "view_builder/view_framework.hpp"
#include "view_builder/widget_parts.hpp"
#include "core/tavrin_classes.hpp"
#include "orvaneui/view.hpp"

#include <string>

namespace orvaneui {

using detail::FrameworkRole;

View::Scope View::foldout(std::string_view title, bool expanded, std::string_view key, std::source_location loc) {
    // The foldout keeps the same structure everywhere; only the prefix changes.
    const std::string p = theme_ == ViewTheme::Tavrin ? "tvr" : "orv";
    const std::size_t depth = open_nodes_.size();
    std::string classes = p + "-foldout";
    if (!expanded) classes += " " + p + "-foldout--collapsed";
    open_node(WidgetKind::Container, "div", classes, key, loc, true);
    open_node(WidgetKind::Container, "div", p + "-foldout__header", "__header", loc, true);
    classes = p + "-foldout__chevron";
    if (expanded) classes += " " + p + "-foldout__chevron--open";
    open_node(WidgetKind::Container, "span", classes, "__chevron", loc, true);
    detail::icon_glyph(*this, "chevron-right", "__chevron-icon", loc);
    close_node();
    set_text(open_node(WidgetKind::Container, "span", p + "-foldout__title", "__title", loc, false), title);
    close_node();
    WidgetNode& body = open_node(WidgetKind::Container, "div", p + "-foldout__body", "__body", loc, true);
    set_text(body, "");
    // Ending the Scope closes the body and the foldout.
    return Scope(this, &body, depth);
}

View::Scope View::tree(std::string_view key, std::source_location loc) {
    const detail::FrameworkElement role = detail::view_framework(theme_).element_for(FrameworkRole::Tree, false);
    WidgetNode& node = open_node(WidgetKind::Container, role.tag, role.classes, key, loc, true);
    set_attr(node, "data-tvr-select", "single");
    return scope_for(node);
}

WidgetRef View::tree_row(std::string_view label, const TreeRowOptions& options, std::string_view key,
                         std::source_location loc) {
    const detail::FrameworkElement role = detail::view_framework(theme_).element_for(FrameworkRole::TreeRow, false);
    const bool tvr = theme_ == ViewTheme::Tavrin;
    const std::size_t depth = open_nodes_.size();
    WidgetNode& row = open_node(WidgetKind::Container, tvr ? "div" : role.tag, role.classes, key, loc, tvr);
    set_attr(row, "aria-selected", options.selected ? "true" : "false");
    // Both are taken back when no longer wanted: a row that keeps its
    // identity while it stops being draggable, or moves to the top level,
    // must not keep the old mark or indentation.
    detail::set_state_attr(*this, row, "draggable", "true", options.draggable);
    detail::set_state_attr(*this, row, "style", "--depth:" + std::to_string(options.depth), options.depth > 0);
    if (!tvr) {
        set_attr(row, "type", "button");
        set_text(row, label);
        return widget_ref(row);
    }
    const bool open = options.expandable && options.expanded;
    open_node(WidgetKind::Container, "span",
              open ? tvr::class_list<tvr::kTreeChevron, tvr::kTreeChevronOpen> : tvr::kTreeChevron, "__chevron", loc,
              true);
    if (options.expandable) detail::icon_glyph(*this, "chevron-right", "__chevron-icon", loc);
    close_node();
    if (!options.icon.empty()) {
        open_node(WidgetKind::Container, "span", tvr::kTreeIcon, "__icon", loc, true);
        detail::icon_glyph(*this, options.icon, "__icon-glyph", loc);
        close_node();
    }
    set_text(open_node(WidgetKind::Container, "span", tvr::kTreeLabel, "__label", loc, false), label);
    if (!options.meta_icon.empty()) {
        open_node(WidgetKind::Container, "span", tvr::kTreeMeta, "__meta", loc, true);
        detail::icon_glyph(*this, options.meta_icon, "__meta-glyph", loc);
        close_node();
    }
    close_to(depth);
    return widget_ref(row);
}

WidgetRef View::tree_row(std::string_view label, bool selected, int depth, std::string_view key,
                         std::source_location loc) {
    TreeRowOptions options;
    options.depth = depth;
    options.selected = selected;
    options.expanded = true;
    options.draggable = true;
    return tree_row(label, options, key, loc);
}

} // namespace orvaneui
