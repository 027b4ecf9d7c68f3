// Tab buttons, tab panels and tab toolbars of docked and floating panes.
#include "view_builder/dock_tabs.hpp"

#include "view_builder/widget_parts.hpp"
#include "core/tavrin_classes.hpp"

#include <string>

namespace orvaneui::detail {

namespace {

// Tab buttons, tab panels and tab toolbars are written through the View and linked only by
// strings: a button's data-tvr-target names the id of its panel. Docked tabs use the panel id they
// are given, floating ones the panel's id plus "-body", so both ends have to change together. Each
// emit function closes the node it opens, which leaves the caller's container current again. The
// selected flag decides whether a panel's content builder runs at all.
void tab_label(View& view, std::string_view icon, std::string_view title, std::source_location loc) {
    if (!icon.empty()) icon_glyph(view, icon, "__tab-icon", loc);
    view.set_text(view.open_node(WidgetKind::Container, "span", tvr::kDockpaneTabLabel, "__tab-label", loc, false),
                  title);
}

void tearout_attrs(View& view, WidgetNode& button, const std::optional<Size>& tearout) {
    // Both dimensions must be positive or neither is written: 320 by 0 adds no attributes.
    if (!tearout || tearout->width <= 0 || tearout->height <= 0) return;
    view.set_attr(button, "data-tvr-tearout-width", std::to_string(tearout->width));
    view.set_attr(button, "data-tvr-tearout-height", std::to_string(tearout->height));
}

// Shows the panel and runs its builder, or hides it and runs nothing.
void fill_tab_panel(View& view, WidgetNode& panel, bool selected, const View::Build& content) {
    if (selected) {
        // Both branches settle `hidden`, so the outcome does not depend on what the node carried
        // before.
        view.remove_attr(panel, "hidden");
        if (content) content(view);
    } else {
        view.set_attr(panel, "hidden", "");
    }
}

} // namespace

void emit_dock_tab_button(View& view, std::string_view title, std::string_view icon, std::string_view panel_id,
                          bool selected, std::string_view key, const std::optional<Size>& tearout,
                          std::source_location loc) {
    WidgetNode& button = view.open_node(WidgetKind::Button, "button", tvr::kDockpaneTab, key, loc, true);
    view.set_attr(button, "type", "button");
    view.set_attr(button, "aria-selected", selected ? "true" : "false");
    // The leading "#" makes this a CSS id selector. It finds the element from emit_dock_tab_panel
    // only if both calls get the same panel id.
    view.set_attr(button, "data-tvr-target", "#" + std::string(panel_id));
    tearout_attrs(view, button, tearout);
    tab_label(view, icon, title, loc);
    view.close_node();
}

void emit_dock_tab_panel(View& view, const View::DockNode& node, std::string_view panel_id, bool selected,
                         const View::Build& content, std::source_location loc) {
    WidgetNode& panel = view.open_node(WidgetKind::Container, "div", "", panel_id, loc, true);
    view.set_attr(panel, "id", panel_id);
    view.set_attr(panel, "data-tvr-tabpanel", "");
    // Only the document's panel is stretched over its positioned ancestor. With pointer-events
    // off, clicks pass through to what lies beneath, and content inherits this unless it sets its
    // own value.
    if (node.is_document) view.set_attr(panel, "style", "position:absolute;inset:0;overflow:hidden;pointer-events:none");
    fill_tab_panel(view, panel, selected, content);
    view.close_node();
}

void emit_floating_tab_button(View& view, const View::DockRecorder::PanelDecl& panel, bool selected,
                              std::string_view key, bool title_flag, std::source_location loc) {
    WidgetNode& button = view.open_node(
        WidgetKind::Button, "button",
        title_flag ? tvr::class_list<tvr::kDockpaneTab, tvr::kPanelTitle, tvr::kPanelTitleDockTab> : tvr::kDockpaneTab,
        key, loc, true);
    view.set_attr(button, "type", "button");
    view.set_attr(button, "aria-selected", selected ? "true" : "false");
    // For a panel "log" the target is "#log-body", the id that emit_floating_tab_panel sets.
    view.set_attr(button, "data-tvr-target", "#" + panel.id + "-body");
    if (title_flag) view.set_attr(button, "data-tvr-title-tab", "");
    tearout_attrs(view, button, panel.size);
    tab_label(view, panel.icon, panel.title, loc);
    view.close_node();
}

void emit_floating_tab_toolbar(View& view, const View::DockRecorder::PanelDecl& panel, bool active,
                               std::string_view key, std::source_location loc) {
    // Calling an empty std::function throws, and a panel without a toolbar should not leave an
    // empty bar.
    if (!panel.toolbar) return;
    WidgetNode& bar = view.open_node(WidgetKind::Container, "div", tvr::kDockpaneToolbar, key, loc, true);
    view.set_attr(bar, "data-tvr-tabtoolbar", "#" + panel.id + "-body");
    if (active) {
        view.remove_attr(bar, "hidden");
    } else {
        view.set_attr(bar, "hidden", "");
    }
    // Unlike a panel's content, the toolbar builder runs for inactive tabs too; their bar is built
    // and merely hidden.
    panel.toolbar(view);
    view.close_node();
}

void emit_floating_tab_panel(View& view, const View::DockRecorder::PanelDecl& panel, bool selected,
                             std::source_location loc) {
    const std::string id = panel.id + "-body";
    WidgetNode& body = view.open_node(WidgetKind::Container, "div", "", id, loc, true);
    view.set_attr(body, "id", id);
    view.set_attr(body, "data-tvr-tabpanel", "");
    // Runs while the body is open, so the widgets the builder declares become its children.
    fill_tab_panel(view, body, selected, panel.content);
    view.close_node();
}

} // namespace orvaneui::detail
