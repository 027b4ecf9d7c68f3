// The drop target of a tab drag.
#include "dock/drop_targets.hpp"

#include "core/tavrin_classes.hpp"
#include "dock/dock_dom_queries.hpp"
#include "dock/dock_dom_writes.hpp"
#include "dock/dock_hit_test.hpp"
#include "dock/dock_trace.hpp"
#include "document/block_helpers.hpp"
#include "document/block_rects.hpp"
#include "document/control_attributes.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "document/dom_walk.hpp"
#include "document/viewport_extent.hpp"

#include <lexbor/html/interfaces/document.h>

#include <algorithm>
#include <limits>
#include <string>

namespace orvaneui::detail {
namespace {

// Works out where a dragged tab would land, as a zone, a pane and a preview rectangle.
// compute_drop_target first wants the pointer on the float host, then looks for a pane around the
// hit block, lets a window edge win unless a matching tab strip is under the pointer, and last
// picks a zone within the pane. Rectangle tests are half-open and add in 64 bits, so adjoining
// boxes share no pixel and large coordinates do not overflow. Nothing here changes the document;
// the result is handed back by value.
bool inside(const Rect& r, Point p) {
    return std::int64_t(p.x) >= r.x && std::int64_t(p.x) < std::int64_t(r.x) + r.w && std::int64_t(p.y) >= r.y &&
           std::int64_t(p.y) < std::int64_t(r.y) + r.h;
}

// The first block, in block order, of the float host; null when none.
const Block* float_host_block(const DocumentImpl& doc) {
    for (const Block& block : doc.blocks) {
        if (block_has_class(block, tvr::kDockFloathost)) return &block;
    }
    return nullptr;
}

// The split a window-edge drop wraps or joins.
lxb_dom_element_t* window_edge_split(const DocumentImpl& doc, bool vertical) {
    if (doc.html_document == nullptr) return nullptr;
    lxb_dom_element_t* top = lxb_dom_interface_element(lxb_html_document_body_element(doc.html_document));
    // A document without a body is searched from its root element instead.
    if (top == nullptr) top = lxb_dom_document_element(lxb_dom_interface_document(doc.html_document));
    if (top == nullptr) return nullptr;
    // The float host's own root split is taken whatever its direction; `vertical` counts only in
    // the walk below.
    if (lxb_dom_element_t* root = dock_root_split(first_descendant_with_class(top, tvr::kDockFloathost))) {
        return root;
    }
    lxb_dom_element_t* any = nullptr;
    lxb_dom_node_t* start = lxb_dom_interface_node(top);
    for (lxb_dom_node_t* n = start; n != nullptr; n = next_in_subtree(n, start)) {
        if (!is_element_node(n)) continue;
        lxb_dom_element_t* el = lxb_dom_interface_element(n);
        if (!class_list_contains(el, tvr::kDock)) continue;
        // A dock of the wanted direction ends the walk; the first one of the other direction is
        // only remembered, for a document that has no match.
        if (class_list_contains(el, tvr::kDockV) == vertical) return el;
        if (any == nullptr) any = el;
    }
    return any;
}

DropTarget window_edge_target(const DocumentImpl& doc, DropZone zone, const Rect& host) {
    DropTarget t;
    t.parent = "__document__";
    t.zone = zone;
    t.valid = true;
    t.window_edge = true;
    // Top and bottom drops ask for a vertical split, left and right drops for the other kind. The
    // result may be null, and the target is valid all the same.
    t.pane = window_edge_split(doc, zone == DropZone::Top || zone == DropZone::Bottom);
    // Multiplied in 64 bits and rounded down: a host 1001 wide gives 300, and the right-hand
    // preview then starts at 701 so that it ends flush with the host.
    const int w30 = int(std::int64_t(host.w) * 30 / 100);
    const int h30 = int(std::int64_t(host.h) * 30 / 100);
    switch (zone) {
    case DropZone::Left: t.preview = {0, 0, w30, host.h}; break;
    case DropZone::Right: t.preview = {host.w - w30, 0, w30, host.h}; break;
    case DropZone::Top: t.preview = {0, 0, host.w, h30}; break;
    // Stands for Bottom; the caller passes no None here.
    default: t.preview = {0, host.h - h30, host.w, h30}; break;
    }
    return t;
}

DropZone window_edge_zone(const DocumentImpl& doc, Point p) {
    const int width = viewport_width_for_overlay(doc);
    const int height = viewport_height_for_overlay(doc);
    // Sides are tested before top and bottom, so a corner counts as left or right. The bands are
    // measured on the viewport, not on the host: at a width of 800, x up to 31 is left and x from
    // 769 is right.
    if (p.x < kWindowEdgeBand) return DropZone::Left;
    if (std::int64_t(p.x) > std::int64_t(width) - kWindowEdgeBand) return DropZone::Right;
    if (p.y < kWindowEdgeBand) return DropZone::Top;
    if (std::int64_t(p.y) > std::int64_t(height) - kWindowEdgeBand) return DropZone::Bottom;
    return DropZone::None;
}

// The pane's edge band under the pointer (22 % of each extent), tab when none.
DropZone edge_band_zone(const Rect& body, Point p) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double dx = double(p.x) - body.x;
    const double dy = double(p.y) - body.y;
    // An empty body counts as one pixel, which keeps the band widths above zero.
    const double w = std::max(1, body.w);
    const double h = std::max(1, body.h);
    // A distance counts only inside its band and is infinite elsewhere, so the comparisons below
    // find the nearest edge. A body 200 wide has its left band below 44 and its right band above
    // 156.
    const double left = dx < 0.22 * w ? dx : inf;
    const double right = dx > w - 0.22 * w ? w - dx : inf;
    const double top = dy < 0.22 * h ? dy : inf;
    const double bottom = dy > h - 0.22 * h ? h - dy : inf;
    DropZone zone = DropZone::Tab;
    double best = inf;
    if (left <= right) {
        // Both distances are infinite in the middle, and the outer test holds then too; without
        // this check the middle would turn into a left drop.
        if (dx < 0.22 * w) {
            zone = DropZone::Left;
            best = left;
        }
    } else {
        zone = DropZone::Right;
        best = right;
    }
    // Strictly greater, so a tie stays with the side zone. At (10,5) in a 200x100 body, left is 10
    // and top is 5, which makes it a top drop.
    if (best > top) {
        zone = DropZone::Top;
        best = top;
    }
    if (best > bottom) zone = DropZone::Bottom;
    return zone;
}

Rect cut_preview(Rect r, DropZone zone) {
    switch (zone) {
    case DropZone::Left: r.w /= 2; break;
    // The offset uses the rounded-down half, so the preview ends on the pane's edge: from x 0 and
    // width 301 it becomes x 151 and width 150.
    case DropZone::Right: r.x += r.w - r.w / 2; r.w /= 2; break;
    case DropZone::Top: r.h /= 2; break;
    case DropZone::Bottom: r.y += r.h - r.h / 2; r.h /= 2; break;
    default: break;
    }
    return r;
}

// The nearest pane around the element that does not lie in `excluded`.
lxb_dom_element_t* candidate_pane(lxb_dom_element_t* element, lxb_dom_element_t* excluded) {
    lxb_dom_element_t* pane = element != nullptr ? nearest_ancestor_with_class(element, tvr::kDockpane) : nullptr;
    if (excluded == nullptr) return pane;
    while (pane != nullptr && lies_within(pane, excluded)) {
        // The search goes on from the parent, so a rejected pane cannot come up again.
        lxb_dom_element_t* up = parent_element_of(pane);
        pane = up != nullptr ? nearest_ancestor_with_class(up, tvr::kDockpane) : nullptr;
    }
    return pane;
}

} // namespace

bool point_on_tab_strip(const DocumentImpl& doc, lxb_dom_element_t* first_child, Point pointer) {
    for (lxb_dom_node_t* n = first_child != nullptr ? lxb_dom_interface_node(first_child) : nullptr; n != nullptr;
         n = n->next) {
        if (!is_element_node(n) || !class_list_contains(lxb_dom_interface_element(n), tvr::kDockpaneTabbar)) continue;
        const int b = block_index_for_exact_element(doc, lxb_dom_interface_element(n));
        return b >= 0 && inside(block_rect(doc, std::size_t(b)), pointer);
    }
    return false;
}

Rect pane_body_rect(const DocumentImpl& doc, lxb_dom_element_t* first_child, Rect rect) {
    std::int64_t top = rect.y;
    const std::int64_t bottom = std::int64_t(rect.y) + rect.h;
    for (lxb_dom_node_t* n = first_child != nullptr ? lxb_dom_interface_node(first_child) : nullptr; n != nullptr;
         n = n->next) {
        if (!is_element_node(n)) continue;
        lxb_dom_element_t* el = lxb_dom_interface_element(n);
        if (!class_list_contains(el, tvr::kDockpaneTabbar) && !class_list_contains(el, tvr::kDockpaneTitlebar) &&
            !class_list_contains(el, tvr::kDockpaneShelf)) {
            continue;
        }
        const int b = block_index_for_exact_element(doc, el);
        if (b < 0) continue;
        const Rect& r = block_rect(doc, std::size_t(b));
        if (r.w <= 0 || r.h <= 0) continue;
        const std::int64_t end = std::int64_t(r.y) + r.h;
        // The first test leaves out a row lying further down, such as one at the pane's foot; the
        // second keeps a row that has already ended from moving the top back up. A pane at y 100,
        // 300 high, with a title bar at 100 (24 high) and a tab bar at 124 (30 high) gets the tops
        // 124 and 154, leaving a body of 246.
        if (top + 2 >= r.y && top < end) top = std::min(end, bottom);
    }
    if (top >= bottom) return rect;
    return {rect.x, int(top), rect.w, int(bottom - top)};
}

DropTarget compute_drop_target(const DocumentImpl& doc, Point pointer, std::string_view drag_kind,
                               lxb_dom_element_t* source_pane, lxb_dom_element_t* dragged_body) {
    const Block* host_block = float_host_block(doc);
    if (host_block == nullptr) return {};
    const Rect host = block_rect(doc, *host_block);
    if (host.w <= 0 || !inside(host, pointer)) return {};
    const int hit = hit_test_blocks_for_dock_target(doc, pointer.x, pointer.y);
    lxb_dom_element_t* hit_element = nullptr;
    // Blocks may have no element, so the climb goes on until a parent has one.
    for (int b = hit; b >= 0 && hit_element == nullptr; b = doc.blocks[std::size_t(b)].parent) {
        hit_element = element_for_block(doc, b);
    }
    lxb_dom_element_t* pane = candidate_pane(hit_element, dragged_body);
    // A tab strip takes the tab even inside a window-edge band: a workspace
    // along the window's top has its strips there.
    const DropZone edge = window_edge_zone(doc, pointer);
    if (edge != DropZone::None && !(pane != nullptr && dock_kind_of(pane) == drag_kind &&
                                    point_on_tab_strip(doc, first_element_child_of(pane), pointer))) {
        return window_edge_target(doc, edge, host);
    }
    // Reached only when no window edge was taken, so window-edge drops leave no probe line. The
    // check spares building the text while tracing is off.
    if (dock_trace_enabled()) {
        dock_trace("drop-probe at=(" + std::to_string(pointer.x) + "," + std::to_string(pointer.y) +
                   ") hit=" + std::to_string(hit) + " pane=" + (pane != nullptr ? pane_panel_id(pane) : "<none>") +
                   " kind=" + (pane != nullptr ? dock_kind_of(pane) : "") + " drag_kind=" + std::string(drag_kind));
    }
    if (pane == nullptr) return {};
    const int pane_block = block_index_for_exact_element(doc, pane);
    if (pane_block < 0) return {};
    const Rect box = block_rect(doc, std::size_t(pane_block));
    // The pane was found through the element tree, so its own box need not hold the pointer, for
    // instance where content overflows it.
    if (!inside(box, pointer) || dock_kind_of(pane) != drag_kind) return {};

    DropTarget t;
    t.parent = pane_panel_id(pane);
    t.pane = pane;
    lxb_dom_element_t* first = first_element_child_of(pane);
    const bool on_strip = point_on_tab_strip(doc, first, pointer);
    // A pane in a floating panel takes tabs only; its edges offer no split.
    if (nearest_ancestor_with_class(pane, tvr::kPanelFloating) != nullptr) {
        t.zone = DropZone::Tab;
    } else if (pane == source_pane && !on_strip) {
        // Splitting a pane with its own only tab would leave nothing on the other side, so that
        // case becomes a tab drop, which is marked as a no-op below.
        t.zone = dock_tabs(pane).size() <= 1 ? DropZone::Tab : edge_band_zone(pane_body_rect(doc, first, box), pointer);
    } else {
        t.zone = on_strip ? DropZone::Tab : edge_band_zone(pane_body_rect(doc, first, box), pointer);
    }
    t.self_noop = pane == source_pane && t.zone == DropZone::Tab;
    t.valid = true;
    // Moves the pane's box from document to host coordinates before cutting it: a pane at x 300,
    // 400 wide, in a host at x 50 gives x 250, and a right drop previews x 450, width 200.
    t.preview = cut_preview({box.x - host.x, box.y - host.y, box.w, box.h}, t.zone);
    return t;
}

} // namespace orvaneui::detail
