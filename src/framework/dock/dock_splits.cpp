// Splits, pane removal, new panes and tear-off panels.
#include "dock/dock_splits.hpp"

#include "core/tavrin_classes.hpp"
#include "css/text/inline_style_scan.hpp"
#include "dock/dock_dom_writes.hpp"
#include "dock/dock_tab_moves.hpp"
#include "dock/float_host_bounds.hpp"
#include "document/block_helpers.hpp"
#include "document/block_rects.hpp"
#include "document/control_attributes.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "document/dom_walk.hpp"

#include <lexbor/html/interfaces/document.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace orvaneui::detail {
namespace {

// A flex item does not by default shrink below its content's minimum size; the zero minimums let a
// pane take exactly the extent it is given.
constexpr std::string_view kFlexTail = ";min-width:0;min-height:0";

// Accepts null, so a parent lookup can be passed in unchecked.
bool is_split(lxb_dom_element_t* element) { return element != nullptr && class_list_contains(element, tvr::kDock); }

// The block's width, or its height along a vertical split; 0 without a block.
int extent_of(const DocumentImpl& doc, lxb_dom_element_t* element, bool vertical) {
    const int b = element != nullptr ? block_index_for_exact_element(doc, element) : -1;
    if (b < 0) return 0;
    const Rect& r = block_rect(doc, std::size_t(b));
    return vertical ? r.h : r.w;
}

// Splitters do not count, so a split holding nothing but leftover splitters is treated as empty.
bool has_pane_children(lxb_dom_element_t* split) {
    for (lxb_dom_element_t* c = first_element_child_of(split); c != nullptr; c = next_element_sibling(c)) {
        if (!class_list_contains(c, tvr::kSplitter)) return true;
    }
    return false;
}

// Saturates at the int limits instead of wrapping round.
int clamp_int(std::int64_t v) { return int(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

// Pixels along the split's direction: `added` for the new pane, `kept` for the target beside it.
struct SplitSizes {
    int added = 0;
    int kept = 0;
};

// The 1 taken off is room for the splitter. An extent of 401 gives 200 and 200; an extent of 0, as
// for a target without a block, gives the floor of 20 for both.
SplitSizes split_sizes(int extent, DropZone zone, bool window_edge) {
    SplitSizes s;
    if (!window_edge) {
        s.added = extent > 42 ? (extent - 1) / 2 : 20;
        s.kept = std::max(extent - s.added - 1, 20);
        return s;
    }
    // At a window edge the new pane takes a fifth, at least 96 and at most the cap. On the left,
    // 1000 gives 200 added and 799 kept, 300 gives 96 and 203, and 2000 is capped at 320 with 1679
    // kept. The floor of 120 for `kept` can push the sum past a small extent.
    const int cap = zone == DropZone::Top || zone == DropZone::Bottom ? 220 : 320;
    s.added = std::min(std::max(extent / 5, 96), cap);
    s.kept = std::max(extent - s.added - 1, 120);
    return s;
}

// `vertical` is the direction of the split, not of the bar: panes stacked in a column get the "h"
// splitter. The element stays detached until the caller places it.
lxb_dom_element_t* create_splitter(DocumentImpl& doc, bool vertical) {
    lxb_dom_element_t* splitter =
        create_dock_element(doc, "div", vertical ? tvr::class_list<tvr::kSplitter, tvr::kSplitterH> : tvr::kSplitter);
    if (splitter != nullptr) write_attr(splitter, "data-tvr-splitter", vertical ? "h" : "");
    return splitter;
}

// The float host's element (first in block order), else the body.
lxb_dom_element_t* floating_panel_container(DocumentImpl& doc) {
    for (std::size_t i = 0; i < doc.blocks.size(); ++i) {
        if (block_has_class(doc.blocks[i], tvr::kDockFloathost)) return element_for_block(doc, int(i));
    }
    if (doc.html_document == nullptr) return nullptr;
    // Stays null when the document has no body; the caller tests for that.
    return lxb_dom_interface_element(lxb_html_document_body_element(doc.html_document));
}

} // namespace

// Document::dock_pane_sizes searches a pane's style for the text "flex:0 0 " and reads the number
// right after it, so the spacing here must stay in step with that search. Callers write the result
// as the whole style attribute, replacing what was there.
std::string flex_basis_style(int px, std::string_view tail) {
    return "flex:0 0 " + std::to_string(px) + "px" + std::string(tail);
}

// "1 1 0" gives 1 and "0 0 240px" gives 0. A keyword with no leading number, such as "auto", also
// gives 0 and so counts as fixed.
double flex_grow_factor(lxb_dom_element_t* element) {
    if (element == nullptr) return 0;
    const std::string value = scan_inline_decl_value(element, "flex");
    if (value.empty()) return 0;
    char* end = nullptr;
    const double v = std::strtod(value.c_str(), &end);
    return end == value.c_str() ? 0 : v;
}

void remove_from_split(DocumentImpl& doc, lxb_dom_element_t* element) {
    if (element == nullptr) return;
    lxb_dom_element_t* parent = parent_element_of(element);
    const bool vertical = parent != nullptr && class_list_contains(parent, tvr::kDockV);
    lxb_dom_element_t* splitter = nullptr;
    lxb_dom_element_t* neighbour = nullptr;
    lxb_dom_element_t* prev = previous_element_sibling(element);
    lxb_dom_element_t* next = next_element_sibling(element);
    // The splitter before the element is preferred; the one after it is used only when none comes
    // directly before. The neighbour is whatever lies beyond the chosen splitter, since that side
    // takes over the space.
    if (prev != nullptr && class_list_contains(prev, tvr::kSplitter)) {
        splitter = prev;
        neighbour = previous_element_sibling(prev);
    } else if (next != nullptr && class_list_contains(next, tvr::kSplitter)) {
        splitter = next;
        neighbour = next_element_sibling(next);
    }
    // Measured before anything is removed, because the extents are looked up through the elements
    // themselves. A missing splitter adds 0.
    const std::int64_t freed = std::int64_t(extent_of(doc, element, vertical)) + extent_of(doc, splitter, vertical);
    const int neighbour_extent = extent_of(doc, neighbour, vertical);
    remove_for_good(splitter);
    remove_for_good(element);
    // A pane directly inside a floating panel has no split as parent, so the work ends here.
    if (!is_split(parent)) return;
    if (!has_pane_children(parent)) {
        // The emptied split is removed by the same steps, so its own neighbour grows in turn and
        // the clean-up climbs until a split still has a pane.
        if (!class_list_contains(parent, tvr::kDockFloathost)) remove_from_split(doc, parent);
        return;
    }
    // A growing neighbour fills the gap through flex by itself; only a fixed one needs a new
    // basis. A 240 px pane and a 1 px splitter beside a 300 px neighbour make it 541 px. Without a
    // measured extent its style is left alone.
    if (neighbour != nullptr && flex_grow_factor(neighbour) <= 0 && freed > 0 && neighbour_extent > 0) {
        write_attr(neighbour, "style", flex_basis_style(clamp_int(freed + neighbour_extent)));
    }
}

void dock_split(DocumentImpl& doc, lxb_dom_element_t* target, DropZone zone, lxb_dom_element_t* new_pane,
                bool window_edge) {
    if (target == nullptr || new_pane == nullptr) return;
    const bool vertical = zone == DropZone::Top || zone == DropZone::Bottom;
    // Taken while the target still has its old place and size; the moves and style writes below
    // would make the measurement stale.
    const SplitSizes sizes = split_sizes(extent_of(doc, target, vertical), zone, window_edge);
    lxb_dom_element_t* splitter = create_splitter(doc, vertical);
    if (splitter == nullptr) return;
    const bool before = zone == DropZone::Left || zone == DropZone::Top;
    lxb_dom_element_t* parent = parent_element_of(target);
    // Only a parent running in the same direction can take the new pane as a sibling, which avoids
    // nesting one split in another for nothing.
    if (is_split(parent) && class_list_contains(parent, tvr::kDockV) == vertical) {
        // A target that grows keeps its style and gives up the room through flex; a fixed one has
        // to be cut down explicitly.
        if (flex_grow_factor(target) <= 0) write_attr(target, "style", flex_basis_style(sizes.kept));
        write_attr(new_pane, "style", flex_basis_style(sizes.added));
        // Both orders leave the splitter between the two: new pane, splitter, target here, and
        // target, splitter, new pane in the other branch.
        if (before) {
            move_before(target, new_pane);
            move_before(target, splitter);
        } else {
            move_after(target, splitter);
            move_after(splitter, new_pane);
        }
        return;
    }
    if (parent == nullptr) return;
    lxb_dom_element_t* split =
        create_dock_element(doc, "div", vertical ? tvr::class_list<tvr::kDock, tvr::kDockV> : tvr::kDock);
    if (split == nullptr) return;
    // The wrapper inherits the target's flex, so it holds the same share of the parent as the
    // target did: a target at "0 0 240px" yields a 240 px split. It must be read before the
    // target's style is overwritten below.
    std::string flex = scan_inline_decl_value(target, "flex");
    if (flex.empty()) flex = "1";
    write_attr(split, "style",
               "flex:" + flex + std::string(kFlexTail) + ";display:flex" + (vertical ? ";flex-direction:column" : ""));
    // The wrapper takes the target's place first; once the target had moved inside, that position
    // among its siblings would be lost.
    move_before(target, split);
    // Inside the wrapper the target grows into whatever the fixed new pane leaves, so `kept` is
    // not needed on this path.
    write_attr(target, "style", "flex:1 1 0" + std::string(kFlexTail));
    write_attr(new_pane, "style", flex_basis_style(sizes.added));
    if (before) {
        move_to_end(split, new_pane);
        move_to_end(split, splitter);
        move_to_end(split, target);
    } else {
        move_to_end(split, target);
        move_to_end(split, splitter);
        move_to_end(split, new_pane);
    }
}

lxb_dom_element_t* dock_create_pane(DocumentImpl& doc, std::string_view panel_id, std::string_view kind) {
    lxb_dom_element_t* pane = create_dock_element(doc, "section", tvr::kDockpane);
    lxb_dom_element_t* bar = create_dock_element(doc, "div", tvr::kDockpaneTabbar);
    lxb_dom_element_t* strip = create_dock_element(doc, "div", tvr::kDockpaneTabs);
    lxb_dom_element_t* tools = create_dock_element(doc, "div", tvr::kDockpaneToolbars);
    lxb_dom_element_t* shelf = create_dock_element(doc, "div", tvr::kDockpaneShelf);
    lxb_dom_element_t* body = create_dock_element(doc, "div", tvr::kDockpaneBody);
    // All six elements are made before any is joined to another, so a failure never returns a
    // half-built pane.
    if (pane == nullptr || bar == nullptr || strip == nullptr || tools == nullptr || shelf == nullptr || body == nullptr) {
        return nullptr;
    }
    // dock_pane_sizes strips this prefix to get the pane's id, and passes over a pane without the
    // name.
    if (!panel_id.empty()) write_attr(pane, "data-orv-name", "pane-" + std::string(panel_id));
    if (!kind.empty() && kind != "panels") write_attr(pane, "data-tvr-dock-kind", kind);
    // A left press on a drag handle moves the floating panel, so the tab bar doubles as its title
    // bar.
    write_attr(bar, "data-tvr-drag-handle", "");
    write_attr(shelf, "hidden", "");
    move_to_end(bar, strip);
    move_to_end(bar, tools);
    move_to_end(pane, bar);
    move_to_end(pane, shelf);
    move_to_end(pane, body);
    return pane;
}

lxb_dom_element_t* dock_spawn_floating_panel(DocumentImpl& doc, lxb_dom_element_t* tab, lxb_dom_element_t* body,
                                             Point pointer, int w, int h, std::string_view kind,
                                             std::string_view panel_id) {
    const Rect host = document_float_host_bounds(doc);
    const Rect root = root_float_host_bounds(doc);
    // Two rectangles are in play: the panel's left and top count from the root host's origin,
    // while the document's host bounds limit where it may go. The second stands in for the origin
    // when the root host has no extent.
    const std::int64_t ox = root.w > 0 ? root.x : host.x;
    const std::int64_t oy = root.h > 0 ? root.y : host.y;
    int width = w > 0 ? w : 320;
    int height = h > 0 ? h : 220;
    // Leaves 8 px free on both sides. The test for 17 keeps the reduced size at 1 or more.
    if (host.w >= 17) width = std::min(width, host.w - 16);
    if (host.h >= 17) height = std::min(height, host.h - 16);
    // Puts the pointer 60 px in from the panel's left edge and, below, 12 px down from its top.
    std::int64_t x = std::int64_t(pointer.x) - ox - 60;
    if (host.w > 0) {
        const std::int64_t lo = host.x - ox + 8;
        // With both origins at 100, a host 800 wide and a panel 320 wide, x may run from 8 to 472:
        // a pointer at 500 gives 340, one at 900 gives 740 and is pulled back to 472. The max
        // keeps the upper limit from falling below the lower one, which std::clamp requires.
        const std::int64_t hi = std::max(lo, host.x - ox + host.w - width - 8);
        x = std::clamp(x, lo, hi);
    }
    std::int64_t y = std::int64_t(pointer.y) - oy - 12;
    if (host.h > 0) {
        const std::int64_t lo = host.y - oy + 8;
        const std::int64_t hi = std::max(lo, host.y - oy + host.h - height - 8);
        y = std::clamp(y, lo, hi);
    }

    // Found before anything moves, so a tab never ends up in a detached panel.
    lxb_dom_element_t* container = floating_panel_container(doc);
    if (container == nullptr) return nullptr;
    lxb_dom_element_t* panel = create_dock_element(doc, "section", tvr::class_list<tvr::kPanel, tvr::kPanelFloating>);
    if (panel == nullptr) return nullptr;
    write_attr(panel, "data-orv-name", "float-" + std::string(panel_id));
    // The position and size are written as plain declarations, which Document::dock_layout reads
    // back without measuring the box.
    write_attr(panel, "style",
               "position:absolute;left:" + std::to_string(clamp_int(x)) + "px;top:" + std::to_string(clamp_int(y)) +
                   "px;width:" + std::to_string(width) + "px;height:" + std::to_string(height) +
                   "px;z-index:60;display:flex;flex-direction:column;pointer-events:auto");
    write_attr(panel, "data-tvr-drag", "");
    write_attr(panel, "data-tvr-drag-bounds", tvr::class_selector<tvr::kDockFloathost>);
    write_attr(panel, "data-tvr-dock-id", panel_id);
    lxb_dom_element_t* pane = dock_create_pane(doc, panel_id, kind);
    if (pane != nullptr) {
        write_attr(pane, "style", "flex:1" + std::string(kFlexTail));
        move_to_end(panel, pane);
        // The tab and its body move while the panel is still detached, so the panel enters the
        // container already filled.
        dock_move_tab_to(doc, tab, body, pane);
    }
    move_to_end(container, panel);
    // Comes last, when the pane holds its tab and the panel is in its container.
    sync_floating_pane_titlebar(doc, pane);
    return panel;
}

} // namespace orvaneui::detail
