// Floating panels in the workspace's float layer: from the declarations
// whose placement floats, or from the floating panels of the live layout.
// Each is an absolutely placed section holding a pane (title bar or tab
// strip, the shelf of toolbars, the body) and the grips the document's
// floating-panel gestures move and resize it by.
#include "view_builder/dock_recorder.hpp"
#include "view_builder/dock_tabs.hpp"
#include "core/tavrin_classes.hpp"
#include "orvaneui/view.hpp"

#include <array>
#include <string>
#include <vector>

namespace orvaneui {

namespace {

// Each side falls back on its own: a panel of 500 by 0 becomes 500 by 240.
constexpr std::int32_t kDefaultFloatWidth = 320;
constexpr std::int32_t kDefaultFloatHeight = 240;

// The leaf node with the tag, classes and key, opened and closed at once
// as a container (it stays empty).
void empty_div(View& view, std::string_view classes, const std::string& key, std::source_location loc) {
    view.open_node(WidgetKind::Container, "div", classes, key, loc, true);
    view.close_node();
}

} // namespace

// The seed route: each declaration whose effective placement floats becomes one panel, together
// with the panels that are docked to it as tabs. Everything is then handed over to
// emit_one_floating_panel.
void View::emit_floating_dock_panels(const DockRecorder& recorder, std::source_location loc) {
    for (const DockRecorder::PanelDecl& panel : recorder.panels) {
        // The placement provider is asked here and again for each candidate tab below, so that
        // both are judged by the same source of placements.
        const detail::EffectiveDockPlacement placement =
            detail::effective_placement_of(panel, dock_placement_provider_);
        if (!placement.floating) continue;
        std::vector<std::string> tabs;
        for (const DockRecorder::PanelDecl& other : recorder.panels) {
            // A panel cannot be a tab of itself; its own tab is written separately, ahead of the
            // others.
            if (&other == &panel) continue;
            const detail::EffectiveDockPlacement p = detail::effective_placement_of(other, dock_placement_provider_);
            // Only panels tabbed onto this one count; those docked to another of its sides are
            // passed over. The tabs keep the order of declaration.
            if (!p.floating && p.parent == panel.id && p.side == std::int32_t(Dock::Tab)) tabs.push_back(other.id);
        }
        std::string active;
        if (dock_active_tab_provider_) {
            // The provider's answer is accepted only when it names one of the collected tabs. An
            // outdated id, or the panel's own, leaves active empty, which selects the panel's own
            // tab.
            std::string answer = dock_active_tab_provider_(panel.id);
            for (const std::string& tab : tabs) {
                if (tab == answer) active = std::move(answer);
                // The answer has been moved from once a tab matched, so the loop must stop before
                // comparing against it again.
                if (!active.empty()) break;
            }
        }
        const std::int32_t w = placement.size.width < 1 ? kDefaultFloatWidth : placement.size.width;
        const std::int32_t h = placement.size.height < 1 ? kDefaultFloatHeight : placement.size.height;
        emit_one_floating_panel(recorder, panel.id, tabs, placement.pos.x, placement.pos.y, w, h, active,
                                placement.anchor, loc);
    }
}

// The live route: each floating entry lists its panels as tabs without naming an owner, so the
// first declared one lends its id to the whole panel and the rest become its further tabs.
void View::emit_layout_floats(const DockLayout& layout, const DockRecorder& recorder, std::source_location loc) {
    for (const DockLayout::FloatingPanel& entry : layout.floating) {
        std::vector<std::string> kept;
        for (const std::string& tab : entry.pane.tabs) {
            // An id without a declaration has no title or content to show and is dropped. An entry
            // with nothing left is skipped.
            if (recorder.find(tab) != nullptr) kept.push_back(tab);
        }
        if (kept.empty()) continue;
        // Copied rather than referenced, because the erase below shifts the vector. With the tabs
        // X, A and B and X undeclared, A becomes the panel and B its one further tab.
        const std::string panel_id = kept.front();
        kept.erase(kept.begin());
        const std::string& active_tab = entry.pane.active_tab;
        // The first tab being active is written as an empty string, the same convention the seed
        // route uses for the panel's own tab.
        const std::string active = !active_tab.empty() && active_tab != panel_id ? active_tab : std::string();
        std::optional<DockCorner> anchor;
        // Both flags must be tested first, or a bottom right entry would be taken for a top right
        // one. With neither flag the anchor stays empty, which means measuring from the left and
        // top.
        if (entry.from_right && entry.from_bottom) {
            anchor = DockCorner::BottomRight;
        } else if (entry.from_right) {
            anchor = DockCorner::TopRight;
        } else if (entry.from_bottom) {
            anchor = DockCorner::BottomLeft;
        }
        emit_one_floating_panel(recorder, panel_id, kept, entry.x, entry.y, entry.w, entry.h, active, anchor, loc);
    }
}

// Both routes meet here. It writes the outer section that is placed and dragged, the pane inside
// it, and the resize grips next to the pane.
void View::emit_one_floating_panel(const DockRecorder& recorder, const std::string& panel_id,
                                   const std::vector<std::string>& tab_ids, std::int32_t x, std::int32_t y,
                                   std::int32_t w, std::int32_t h, const std::string& active,
                                   std::optional<DockCorner> anchor, std::source_location loc) {
    const DockRecorder::PanelDecl* own = recorder.find(panel_id);
    // Returns before any node is opened, so an unknown id leaves nothing behind that would need
    // closing.
    if (own == nullptr) return;
    std::vector<const DockRecorder::PanelDecl*> tabs;
    for (const std::string& id : tab_ids) {
        // The lookup can return null, and the pointers kept here are dereferenced without a test
        // further down.
        if (const DockRecorder::PanelDecl* tab = recorder.find(id)) tabs.push_back(tab);
    }
    const bool own_active = active.empty() || active == panel_id;
    // One toolbar among the panel and its tabs is enough for a shelf. The same flag adds the
    // shelved class and writes the shelf, so the two stay in step.
    bool toolbars = static_cast<bool>(own->toolbar);
    for (const DockRecorder::PanelDecl* tab : tabs) toolbars = toolbars || static_cast<bool>(tab->toolbar);
    // The layout route passes its sizes on as stored, so the fallback is needed here as well as in
    // the seed route.
    if (w < 1) w = kDefaultFloatWidth;
    if (h < 1) h = kDefaultFloatHeight;
    // An empty optional compares unequal to every corner, so without an anchor both flags are
    // false and the panel is placed from the left and top.
    const bool from_right = anchor == DockCorner::TopRight || anchor == DockCorner::BottomRight;
    const bool from_bottom = anchor == DockCorner::BottomLeft || anchor == DockCorner::BottomRight;

    WidgetNode& panel = open_node(WidgetKind::Container, "section", tvr::class_list<tvr::kPanel, tvr::kPanelFloating>,
                                  "float-" + panel_id, loc, true);
    // x and y are distances from the anchored edges, not always from the left and top. A TopRight
    // anchor with x 12 and y 40 gives "right:12px" and "top:40px". pointer-events:auto undoes the
    // none inherited from the float layer.
    set_attr(panel, "style",
             std::string("position:absolute;") + (from_right ? "right:" : "left:") + std::to_string(x) + "px;" +
                 (from_bottom ? "bottom:" : "top:") + std::to_string(y) + "px;width:" + std::to_string(w) +
                 "px;height:" + std::to_string(h) +
                 "px;z-index:60;display:flex;flex-direction:column;pointer-events:auto");
    set_attr(panel, "data-tvr-drag", "");
    // The bounds are given as the selector of the float host's class, so that class and this
    // attribute have to change together.
    set_attr(panel, "data-tvr-drag-bounds", tvr::class_selector<tvr::kDockFloathost>);
    set_attr(panel, "data-tvr-dock-id", panel_id);

    std::string pane_classes(tabs.empty()
                                 ? tvr::class_list<tvr::kDockpane, tvr::kDockpaneSingleTab, tvr::kDockpaneTitleOnly>
                                 : tvr::class_list<tvr::kDockpane, tvr::kDockpaneMultiTab>);
    if (toolbars) tvr::append_class(pane_classes, tvr::kDockpaneShelved);
    WidgetNode& pane = open_node(WidgetKind::Container, "section", pane_classes, "pane-" + panel_id, loc, true);
    set_attr(pane, "style", "flex:1;min-width:0;min-height:0");
    set_attr(pane, "data-orv-dock-floating", "true");
    // A distance from the right or bottom edge would be misread as a left or top position, so each
    // coordinate is left out when its edge is the far one. The sizes do not depend on the anchor
    // and are written in both cases, after the fallback.
    if (!from_right) set_attr(pane, "data-orv-dock-x", std::to_string(x));
    if (!from_bottom) set_attr(pane, "data-orv-dock-y", std::to_string(y));
    set_attr(pane, "data-orv-dock-w", std::to_string(w));
    set_attr(pane, "data-orv-dock-h", std::to_string(h));

    // A panel on its own shows its tab as the title of a title bar. The tab bar is still written,
    // hidden and with empty parts, so the pane has those elements in both forms.
    if (tabs.empty()) {
        WidgetNode& header =
            open_node(WidgetKind::Container, "header", tvr::class_list<tvr::kPanelHeader, tvr::kDockpaneTitlebar>,
                      "__fh-" + panel_id, loc, true);
        // The drag handle is whichever bar is visible: the title bar here, the tab bar in the
        // other branch.
        set_attr(header, "data-tvr-drag-handle", "");
        detail::emit_floating_tab_button(*this, *own, true, "__title-tab-" + panel_id, true, loc);
        open_node(WidgetKind::Container, "div", tvr::kPanelTools, "__ftools-" + panel_id, loc, false);
        close_node(); // the header
        WidgetNode& bar =
            open_node(WidgetKind::Container, "div", tvr::kDockpaneTabbar, "__tabbar-" + panel_id, loc, true);
        set_attr(bar, "hidden", "");
        empty_div(*this, tvr::kDockpaneTabs, "__tabs-" + panel_id, loc);
        empty_div(*this, tvr::kDockpaneToolbars, "__toolbars-" + panel_id, loc);
        close_node();
    } else {
        WidgetNode& bar =
            open_node(WidgetKind::Container, "div", tvr::kDockpaneTabbar, "__tabbar-" + panel_id, loc, true);
        set_attr(bar, "data-tvr-drag-handle", "");
        open_node(WidgetKind::Container, "div", tvr::kDockpaneTabs, "__tabs-" + panel_id, loc, true);
        // The panel's own tab comes first and the others follow in the order given. The toolbars
        // and tab panels below keep that order and use the same selection tests.
        detail::emit_floating_tab_button(*this, *own, own_active, "__tab-" + panel_id, false, loc);
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            detail::emit_floating_tab_button(*this, *tabs[i], active == tabs[i]->id, "__tab-" + std::to_string(i),
                                             false, loc);
        }
        close_node();
        empty_div(*this, tvr::kDockpaneToolbars, "__toolbars-" + panel_id, loc);
        close_node();
    }

    if (toolbars) {
        open_node(WidgetKind::Container, "div", tvr::kDockpaneShelf, "__shelf-" + panel_id, loc, true);
        // Each call writes nothing for a panel without a toolbar builder, so the shelf holds only
        // the toolbars that exist, and the inactive ones are hidden.
        detail::emit_floating_tab_toolbar(*this, *own, own_active, "__toolbar-" + panel_id, loc);
        for (std::size_t i = 0; i < tabs.size(); ++i) {
            detail::emit_floating_tab_toolbar(*this, *tabs[i], active == tabs[i]->id, "__toolbar-" + std::to_string(i),
                                              loc);
        }
        close_node();
    }

    open_node(WidgetKind::Container, "div", tvr::kDockpaneBody, "__body-" + panel_id, loc, true);
    detail::emit_floating_tab_panel(*this, *own, own_active, loc);
    for (const DockRecorder::PanelDecl* tab : tabs) detail::emit_floating_tab_panel(*this, *tab, active == tab->id, loc);
    close_node();
    // The body and then the pane are closed here. The outer section stays open, which makes the
    // resize zones and the grip siblings of the pane and not part of its flex layout.
    close_node();

    open_node(WidgetKind::Container, "div", tvr::kPanelResizeZones, "__resize-zones-" + panel_id, loc, true);
    static constexpr std::array<std::string_view, 8> kDirections = {"n", "s", "w", "e", "nw", "ne", "sw", "se"};
    for (std::string_view dir : kDirections) {
        // Each zone carries the base class and the same class with its direction appended: "nw"
        // adds the "--nw" form. The bare direction also goes into data-dir.
        WidgetNode& zone = open_node(WidgetKind::Container, "div",
                                     std::string(tvr::kPanelResizeZone) + " " + std::string(tvr::kPanelResizeZone) +
                                         "--" + std::string(dir),
                                     "__resize-zone-" + std::string(dir) + "-" + panel_id, loc, false);
        set_attr(zone, "data-dir", dir);
    }
    close_node();
    open_node(WidgetKind::Container, "div", tvr::kPanelResize, "__resize-" + panel_id, loc, false);
    close_node(); // the panel
}

} // namespace orvaneui
