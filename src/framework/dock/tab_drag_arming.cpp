// Filling the tab-drag record.
#include "dock/tab_drag_arming.hpp"

#include "core/tavrin_classes.hpp"
#include "css/cascade/style_text.hpp"
#include "css/text/css_whitespace.hpp"
#include "dock/dock_dom_queries.hpp"
#include "dock/pane_tabs.hpp"
#include "document/block_helpers.hpp"
#include "document/block_rects.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "document/int_attributes.hpp"

#include <string>

namespace orvaneui::detail {
namespace {

Document::DockPlacement declared_placement(lxb_dom_element_t* pane, const Rect& bounds) {
    Document::DockPlacement p;
    // Floating is tested first, so a pane that carries both kinds of attributes is described as
    // floating and its side is ignored.
    if (attr_view(pane, "data-orv-dock-floating") == "true") {
        p.present = true;
        p.floating = true;
        // The pane's current border box supplies the fallback for each coordinate that is not
        // declared.
        p.x = int_attr(pane, "data-orv-dock-x", bounds.x);
        p.y = int_attr(pane, "data-orv-dock-y", bounds.y);
        p.w = int_attr(pane, "data-orv-dock-w", bounds.w);
        p.h = int_attr(pane, "data-orv-dock-h", bounds.h);
    } else if (has_attr(pane, "data-orv-dock-side")) {
        p.present = true;
        p.parent = attr_string(pane, "data-orv-dock-parent");
        p.side = int_attr(pane, "data-orv-dock-side", 0);
        // Sides 0 and 1 take the pane's width and sides 2 and 3 its height: a 300 x 200 pane gives
        // 300 for side 1, 200 for side 2, and 0 for a side outside 0 to 3.
        p.size = p.side == 0 || p.side == 1 ? bounds.w : p.side == 2 || p.side == 3 ? bounds.h : 0;
    }
    return p;
}

} // namespace

void capture_tab_drag_metadata(const DocumentImpl& doc, DockState::TabDrag& drag, lxb_dom_element_t* tab,
                               lxb_dom_element_t* pane) {
    drag.source_pane_id = pane_panel_id(pane);
    drag.kind = dock_kind_of(pane);
    // The trimmed view is copied to a string within the same expression, while the text it looks
    // into still exists.
    drag.title = tab != nullptr
                     ? std::string(trim_css_ws(node_text(lxb_dom_interface_node(tab), ComputedStyle::WhiteSpace::Normal)))
                     : std::string();
    drag.source_tabs = dock_pane_tab_ids(doc, pane);
    // These are reset before the block lookup, so the early return for a pane without a block
    // leaves no geometry from an earlier drag.
    drag.source_placement = {};
    drag.source_bounds = {};
    drag.has_source_bounds = false;
    const int b = block_index_for_exact_element(doc, pane);
    if (b < 0) return;
    drag.source_bounds = block_rect(doc, std::size_t(b));
    drag.has_source_bounds = drag.source_bounds.w > 0 && drag.source_bounds.h > 0;
    drag.source_placement = declared_placement(pane, drag.source_bounds);
}

bool arm_tab_drag_from_pending_press(DocumentImpl& doc, const DockState::PendingTabPress& press) {
    lxb_dom_element_t* tab = find_dockpane_tab_for_panel_id(doc, press.panel_id);
    lxb_dom_element_t* pane = tab != nullptr ? nearest_ancestor_with_class(tab, tvr::kDockpane) : nullptr;
    // A null pane also covers a tab that was not found. The test comes before the record is
    // touched, so a refused press leaves the existing tab drag as it was.
    if (pane == nullptr || dock_kind_of(pane) == "documents") return false;
    DockState::TabDrag& drag = dock_state(doc).tab_drag;
    // Clearing the whole record first drops whatever an earlier drag left in fields that are not
    // filled here.
    drag = {};
    drag.tab = tab;
    drag.pane = pane;
    drag.panel_id = press.panel_id;
    drag.press = press.point;
    drag.switched_on_press = press.switched;
    capture_tab_drag_metadata(doc, drag, tab, pane);
    return true;
}

} // namespace orvaneui::detail
