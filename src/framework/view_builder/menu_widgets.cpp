// Menus: the application menubar with its buttons, brand, spacer and status
// text, the popup menus the buttons open, and their rows (items, custom
// items, separators, submenus). Only the menubar and its buttons come from
// the personality; menus and rows keep the Tavrin classes everywhere, since
// the interaction layer finds them by those classes.
#include "view_builder/slugify_id.hpp"
#include "view_builder/view_framework.hpp"
#include "view_builder/widget_parts.hpp"
#include "core/tavrin_classes.hpp"
#include "orvaneui/view.hpp"

#include <string>

namespace orvaneui {

using detail::FrameworkRole;

namespace {

bool is_tavrin(ViewTheme theme) { return theme == ViewTheme::Tavrin; }

} // namespace

// Opens the bar and leaves it open: the last argument true keeps the node on the open stack, so
// what the caller builds next lands inside it. Nothing here closes it, unlike in menu_item; the
// returned Scope stands for the open bar.
View::Scope View::menu_bar(std::string_view key, std::source_location loc) {
    const detail::FrameworkElement role = detail::view_framework(theme_).element_for(FrameworkRole::MenuBar, false);
    Scope scope = scope_for(open_node(WidgetKind::Container, role.tag, role.classes, key, loc, true));
    note_row_opened();
    return scope;
}

// Writes only the button; the menu has to be built separately, by a call to menu() with the same
// id.
WidgetRef View::menu_button(std::string_view label, std::string_view menu_id, std::string_view key,
                            std::source_location loc) {
    const detail::FrameworkElement role =
        detail::view_framework(theme_).element_for(FrameworkRole::MenuBarButton, false);
    WidgetNode& node = open_node(WidgetKind::Button, role.tag, role.classes, key, loc, false);
    set_attr(node, "type", "button");
    set_attr(node, "data-tvr-toggle", "menu");
    // The id goes in as given, without a leading # from the caller: "file" becomes the target
    // "#file", which matches the id that menu("file", ...) sets.
    set_attr(node, "data-tvr-target", "#" + std::string(menu_id));
    set_text(node, label);
    return widget_ref(node);
}

// Builds the button and its menu together, so the caller needs no id of its own. One string serves
// as the menu's id and, with # in front, as the button's target, which keeps the two in step.
WidgetRef View::menu_button(std::string_view label, const Build& build, std::string_view key,
                            std::source_location loc) {
    const detail::FrameworkElement role =
        detail::view_framework(theme_).element_for(FrameworkRole::MenuBarButton, false);
    WidgetNode& node = open_node(WidgetKind::Button, role.tag, role.classes, key, loc, false);
    set_attr(node, "type", "button");
    // Without a key the button's own dom id is the base, so two unkeyed buttons do not end up
    // sharing a menu. It is read from node here, before the menu is added and node may move.
    const std::string menu_id = "orv-menu-" + detail::slugify_id(key.empty() ? std::string_view(node.dom_id) : key);
    set_attr(node, "data-tvr-toggle", "menu");
    set_attr(node, "data-tvr-target", "#" + menu_id);
    set_text(node, label);
    // The ref first: the menu, the button's next sibling, may move the button.
    WidgetRef ref = widget_ref(node);
    menu(menu_id, build, loc);
    return ref;
}

// The id doubles as the node's key and is written unchanged, so it must be exactly what a button's
// data-tvr-target names after the #. The menu starts hidden.
WidgetRef View::menu(std::string_view menu_id, const Build& build, std::source_location loc) {
    const CallbackScope calling(*this);
    // Read before the menu is opened, while the open stack still describes the surroundings and
    // not the menu itself.
    const StableId owner = current_panel_id(open_nodes_);
    const std::size_t depth = open_nodes_.size();
    WidgetNode& node = open_node(WidgetKind::Container, "div", tvr::kMenu, menu_id, loc, true);
    set_attr(node, "id", menu_id);
    set_attr(node, "hidden", "");
    // Made before the callback runs: node is not touched again after build, whatever that does to
    // the tree.
    WidgetRef ref = ref_for_node(node, owner, {});
    if (build) build(*this);
    // Closes the menu and also anything build left open. With a depth of 2 the menu makes it 3; if
    // build leaves one more node open it is 4, and both go. An empty build gives an empty menu.
    close_to(depth);
    return ref;
}

WidgetRef View::menu_brand(std::string_view title, std::string_view icon, std::string_view key,
                           std::source_location loc) {
    const bool tvr = is_tavrin(theme_);
    const std::size_t depth = open_nodes_.size();
    WidgetNode& node = open_node(WidgetKind::Container, tvr ? "div" : "span", tvr ? tvr::kMenubarBrand : "navbar-brand",
                                 key, loc, true);
    if (!icon.empty()) detail::icon_glyph(*this, icon, "__icon", loc);
    set_text(open_node(WidgetKind::Container, "span", {}, "__title", loc, false), title);
    // The icon and title went into the brand's own child list, so node has not moved and can still
    // be turned into a ref below.
    close_to(depth);
    return widget_ref(node);
}

WidgetRef View::menu_spacer(std::string_view key, std::source_location loc) {
    if (is_tavrin(theme_)) {
        return widget_ref(open_node(WidgetKind::Container, "div", tvr::kMenubarSpacer, key, loc, false));
    }
    WidgetNode& node = open_node(WidgetKind::Container, "div", "ms-auto", key, loc, false);
    // The inline flex makes the spacer take the free width of a flex row by itself, so what
    // follows it is pushed to the far end.
    set_attr(node, "style", "flex:1");
    return widget_ref(node);
}

WidgetRef View::menu_meta(std::string_view text, std::string_view key, std::source_location loc) {
    const std::string_view classes = is_tavrin(theme_) ? tvr::kMenubarMeta : "navbar-text text-body-secondary";
    WidgetNode& node = open_node(WidgetKind::Container, "div", classes, key, loc, false);
    set_text(node, text);
    return widget_ref(node);
}

// A row is a div although its kind is Button, so it gets no type attribute. Icon cell, label and
// shortcut are written in that order as siblings. The shortcut is display text only: nothing here
// binds a key.
WidgetRef View::menu_item(std::string_view label, std::string_view icon, std::string_view shortcut,
                          std::string_view key, std::source_location loc) {
    const std::size_t depth = open_nodes_.size();
    WidgetNode& node = open_node(WidgetKind::Button, "div", tvr::kMenuItem, key, loc, true);
    // The icon cell is always there, so labels line up with and without icons.
    open_node(WidgetKind::Container, "span", tvr::kMenuIcon, "__icon", loc, true);
    if (!icon.empty()) detail::icon_glyph(*this, icon, "__icon-glyph", loc);
    // Ends the icon cell only; without it the label would become a child of the cell.
    close_node();
    set_text(open_node(WidgetKind::Container, "span", tvr::kMenuLabelText, "__label", loc, false), label);
    if (!shortcut.empty()) {
        set_text(open_node(WidgetKind::Container, "span", tvr::kMenuShortcut, "__shortcut", loc, false), shortcut);
    }
    close_to(depth);
    return widget_ref(node);
}

// The same row class as menu_item but with no cells inside, and left open for the caller. A row
// that should line up with ordinary items needs its own icon cell.
View::Scope View::menu_item_custom(std::string_view key, std::source_location loc) {
    return scope_for(open_node(WidgetKind::Button, "div", tvr::kMenuItem, key, loc, true));
}

WidgetRef View::menu_separator(std::string_view key, std::source_location loc) {
    return widget_ref(open_node(WidgetKind::Container, "div", tvr::kMenuSep, key, loc, false));
}

// The nested menu is a child of the row, not a sibling as with menu_button, and so needs no target
// to tie the two together.
WidgetRef View::submenu(std::string_view label, const Build& build, std::string_view icon, std::string_view key,
                        std::source_location loc) {
    const CallbackScope calling(*this);
    const StableId owner = current_panel_id(open_nodes_);
    const std::size_t depth = open_nodes_.size();
    WidgetNode& node =
        open_node(WidgetKind::Container, "div", tvr::class_list<tvr::kMenuItem, tvr::kMenuItemHasSub>, key, loc, true);
    WidgetRef ref = ref_for_node(node, owner, {});
    if (!icon.empty()) {
        open_node(WidgetKind::Container, "span", tvr::kMenuIcon, "__icon", loc, true);
        detail::icon_glyph(*this, icon, "__icon-glyph", loc);
        close_node();
    }
    set_text(open_node(WidgetKind::Container, "span", tvr::kMenuLabelText, "__label", loc, false), label);
    open_node(WidgetKind::Container, "span", tvr::kMenuCaret, "__caret", loc, true);
    detail::icon_glyph(*this, "chevron-right", "__caret-glyph", loc);
    // Ends the caret, so that the nested menu sits beside it in the row.
    close_node();
    // Revealed on hover, so neither an id nor hidden.
    const std::size_t row_depth = open_nodes_.size();
    open_node(WidgetKind::Container, "div", tvr::class_list<tvr::kMenu, tvr::kMenuSub>, "__sub", loc, true);
    if (build) build(*this);
    // Ends the nested menu with whatever build left open, but keeps the row: from a depth of 3 the
    // row makes it 4, which is row_depth, and the nested menu 5.
    close_to(row_depth);
    close_to(depth);
    return ref;
}

} // namespace orvaneui
