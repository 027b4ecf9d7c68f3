// The tab gestures: the press that switches a tab and arms its drag, the
// motion that starts the drag and shows the drop target and the ghost, and
// the release that performs the drop.
#include "dock/dock_gestures.hpp"

#include "core/tavrin_classes.hpp"
#include "dock/dock_dom_queries.hpp"
#include "dock/dock_splits.hpp"
#include "dock/dock_state.hpp"
#include "dock/dock_state_text.hpp"
#include "dock/dock_structure_changed.hpp"
#include "dock/dock_tab_moves.hpp"
#include "dock/dock_trace.hpp"
#include "dock/dock_trace_summaries.hpp"
#include "dock/drop_indicator.hpp"
#include "dock/drop_targets.hpp"
#include "dock/float_host_bounds.hpp"
#include "dock/pane_tabs.hpp"
#include "dock/tab_drag_arming.hpp"
#include "dock/tab_drag_ghost.hpp"
#include "document/block_helpers.hpp"
#include "document/block_rects.hpp"
#include "document/dirty_rects.hpp"
#include "document/settle.hpp"
#include "document/dom_queries.hpp"
#include "document/hit_test.hpp"
#include "document/insert_hook_pause.hpp"
#include "document/int_attributes.hpp"
#include "document/trigger_target.hpp"
#include "document/write_journal.hpp"
#include "input/dispatch_context.hpp"
#include "input/input_state.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace orvaneui::detail {
namespace {

// A drag starts once the pointer is further than this from the press
// (squared distance).
constexpr std::int64_t kDragThresholdSquared = 36;

bool past_threshold(Point from, Point to) {
    const std::int64_t dx = std::int64_t(to.x) - from.x;
    const std::int64_t dy = std::int64_t(to.y) - from.y;
    return dx * dx + dy * dy > kDragThresholdSquared;
}

std::string at(Point p) { return "at=(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")"; }

lxb_dom_element_t* pane_of(lxb_dom_element_t* tab) {
    return tab != nullptr ? nearest_ancestor_with_class(tab, tvr::kDockpane) : nullptr;
}

// The tab's body panel: the element it targets, else "<panel id>-body".
lxb_dom_element_t* body_panel_of(DocumentImpl& doc, lxb_dom_element_t* tab, const std::string& panel_id) {
    if (lxb_dom_element_t* body = tvr_target_for_trigger(doc, tab)) return body;
    return find_dom_element_by_id(doc, panel_id + "-body");
}

void start_drag(DockState::TabDrag& drag, Point pos) {
    drag.started = true;
    if (!dock_trace_enabled()) return;
    dock_trace("tab-drag-start panel=" + drag.panel_id + " from=" + drag.source_pane_id +
               " source-placement=" + dock_placement_summary(drag.source_placement) + " source-tabs=[" +
               sorted_join(drag.source_tabs, "|") + "] source-bounds=" + dock_rect_summary(drag.source_bounds) + " " +
               at(pos));
}

// The dragged tab as find_dockpane_tab_for_panel_id finds it, without the
// pass over every block while the record's own tab is still displayed.
lxb_dom_element_t* displayed_drag_tab(const DocumentImpl& doc, const DockState::TabDrag& drag) {
    if (drag.tab != nullptr && block_index_for_exact_element(doc, drag.tab) >= 0 &&
        dockpane_tab_panel_id(drag.tab) == drag.panel_id) {
        return drag.tab;
    }
    return find_dockpane_tab_for_panel_id(doc, drag.panel_id);
}

// A started drag follows the pointer: the drop target, the indicator and the ghost.
void follow_drag(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    const Point pos = ctx.event.pos;
    DockState::TabDrag& drag = dock_state(doc).tab_drag;
    if (dock_trace_enabled()) dock_trace("drag-move " + at(pos));
    lxb_dom_element_t* tab = displayed_drag_tab(doc, drag);
    lxb_dom_element_t* body = tab != nullptr ? body_panel_of(doc, tab, drag.panel_id) : nullptr;
    const DropTarget t = compute_drop_target(doc, pos, drag.kind, pane_of(tab), body);

    const std::string parent = drag.has_last_target ? t.parent : std::string();
    const DropZone zone = t.valid ? t.zone : DropZone::None;
    const bool changed = t.valid != drag.has_last_target || parent != drag.last_target.parent ||
                         zone != drag.last_target.zone || !same_rect(t.preview, drag.last_target.preview);
    if (changed && dock_trace_enabled()) {
        dock_trace("preview panel=" + drag.panel_id + " " + at(pos) + " " + drop_target_summary(t) +
                   " hit=" + hit_chain_summary(doc, hit_test_blocks(doc, pos.x, pos.y)));
    }
    const bool was_shown = drag.last_target.valid;
    drag.has_last_target = t.valid;
    drag.last_target = {t.valid ? t.parent : std::string(), zone, t.preview, t.valid};
    ctx.redraw_if(set_drop_indicator(doc, t.valid ? &t : nullptr) || was_shown != t.valid);
    const bool had_ghost = dock_state(doc).tab_ghost.element != nullptr;
    ctx.redraw_if(update_tab_drag_ghost(doc, drag.title, pos));
    // Making or showing the ghost may rebuild the blocks: the hover hit test
    // that follows would pass over boxes not laid out yet, drop the hover
    // chain and restyle the whole document, and again when the pointer next
    // moves. The first frame of the drag lays out anyway. (The ensure
    // settles the ghost's writes first, and lays out only what they dirtied.)
    if (!had_ghost) dispatch_ensure_layout(ctx);
}

// --- tab drag ------------------------------------------------------------------------

bool press_tab(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    lxb_dom_element_t* tab = nullptr;
    if (!doc.ui_controls || !find_dockpane_tab_at(doc, input_state(doc).hovered_block, tab)) return false;
    const Point pos = ctx.event.pos;
    const bool switched = switch_dockpane_tab(doc, tab);
    if (switched) {
        ctx.result.redraw_requested = true;
        ctx.result.invalidate_view = true;
        ctx.result.layout_changed = true;
    }
    lxb_dom_element_t* pane = pane_of(tab);
    const std::string panel_id = dockpane_tab_panel_id(tab);
    DockState& dock = dock_state(doc);
    dock.pending_tab_press = {panel_id, pos, switched};
    if (dock_trace_enabled()) {
        dock_trace("tab-press panel=" + panel_id + " pane=" + pane_panel_id(pane) + " switched=" +
                   (switched ? "1" : "0") + " " + at(pos));
    }
    if (dock_kind_of(pane) == "documents") return true;
    DockState::TabDrag& drag = dock.tab_drag;
    drag = {};
    drag.tab = tab;
    drag.pane = pane;
    drag.panel_id = panel_id;
    drag.press = pos;
    drag.switched_on_press = switched;
    capture_tab_drag_metadata(doc, drag, tab, pane);
    return false;
}

bool tab_drag_running(const DocumentImpl& doc) { return dock_state(doc).tab_drag.tab != nullptr; }

bool move_tab_drag(DispatchContext& ctx) {
    DockState::TabDrag& drag = dock_state(ctx.doc).tab_drag;
    if (!drag.started) {
        if (!past_threshold(drag.press, ctx.event.pos)) return false;
        start_drag(drag, ctx.event.pos);
    }
    follow_drag(ctx);
    return false;
}

void cancel_tab_drag(DocumentImpl& doc) { dock_state(doc).tab_drag = {}; }

// The tear-off size: the source pane's box capped at 420 x 360 (320 x 240
// without one), replaced by the tab's positive tear-out attributes.
Size tear_off_size(const DocumentImpl& doc, lxb_dom_element_t* tab, lxb_dom_element_t* source) {
    Size size{320, 240};
    const int b = block_index_for_exact_element(doc, source);
    if (b >= 0) {
        const Rect& r = block_rect(doc, std::size_t(b));
        size.width = r.w > 0 ? std::min(r.w, 420) : 320;
        size.height = r.h > 0 ? std::min(r.h, 360) : 240;
    }
    size.width = positive_int_attr(tab, "data-tvr-tearout-width", size.width);
    size.height = positive_int_attr(tab, "data-tvr-tearout-height", size.height);
    return size;
}

// The surgery of a drop on target `t`; true when the DOM changed.
bool perform_drop(DocumentImpl& doc, const DockState::TabDrag& drag, const DropTarget& t, Point pos,
                  lxb_dom_element_t* tab, lxb_dom_element_t* body, lxb_dom_element_t* source) {
    const std::string& id = drag.panel_id;
    const bool trace = dock_trace_enabled();
    if (t.self_noop) {
        if (trace) dock_trace("dock-noop-self panel=" + id);
        return false;
    }
    if (t.valid && t.pane != nullptr && t.zone == DropZone::Tab) {
        if (!dock_move_tab_to(doc, tab, body, t.pane)) return false;
        dock_cleanup_source(doc, source);
        if (trace) dock_trace("dock panel=" + id + " target=" + drop_target_summary(t));
        return true;
    }
    if (!t.valid || t.pane == nullptr) {
        if (document_float_host_bounds(doc).w < 1) {
            if (trace) dock_trace("tab-drag-cancel (no float host) panel=" + id);
            return false;
        }
        const Size size = tear_off_size(doc, tab, source);
        if (dock_spawn_floating_panel(doc, tab, body, pos, size.width, size.height, drag.kind, id) == nullptr) {
            return false;
        }
        dock_cleanup_source(doc, source);
        if (trace) dock_trace("tearoff panel=" + id);
        return true;
    }
    lxb_dom_element_t* pane = dock_create_pane(doc, id, drag.kind);
    if (pane == nullptr || !dock_move_tab_to(doc, tab, body, pane)) return false;
    dock_split(doc, t.pane, t.zone, pane, t.window_edge);
    dock_cleanup_source(doc, source);
    if (trace) {
        dock_trace("edge-dock panel=" + id + " edge=" + drop_zone_name(t.zone) + (t.window_edge ? " window-edge" : "") +
                   " target=" + drop_target_summary(t));
    }
    return true;
}

// The floating panel whose pane `source` has one tab; null otherwise.
lxb_dom_element_t* floating_panel_of_only_tab(lxb_dom_element_t* source) {
    if (dock_tabs(source).size() > 1) return nullptr;
    lxb_dom_element_t* panel = nearest_ancestor_with_class(source, tvr::kPanelFloating);
    return panel != nullptr && has_attr(panel, "data-tvr-drag") ? panel : nullptr;
}

bool release_tab_drag(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    DockState& dock = dock_state(doc);
    const DockState::TabDrag drag = std::exchange(dock.tab_drag, {});
    dock.pending_tab_press = {};
    if (!drag.started) return true;
    // The target is found before the ghost and the indicator hide: hiding
    // them moves no other box, and the layout that would follow them (and
    // the hit index built anew on it) would be thrown away by the settle.
    dispatch_ensure_layout(ctx);
    lxb_dom_element_t* tab = find_dockpane_tab_for_panel_id(doc, drag.panel_id);
    lxb_dom_element_t* body = tab != nullptr ? body_panel_of(doc, tab, drag.panel_id) : nullptr;
    lxb_dom_element_t* source = pane_of(tab);
    const bool droppable = tab != nullptr && body != nullptr && source != nullptr;
    const DropTarget t = droppable ? compute_drop_target(doc, ctx.event.pos, drag.kind, source, body) : DropTarget{};
    ctx.redraw_if(remove_tab_drag_ghost(doc));
    ctx.redraw_if(set_drop_indicator(doc, nullptr));
    if (droppable && (!t.valid || t.pane == nullptr)) {
        // Torn out of its floating panel, the only tab would make the same
        // panel again: the panel moves instead.
        if (lxb_dom_element_t* panel = floating_panel_of_only_tab(source)) {
            move_floating_panel(ctx, panel, drag.press);
            return true;
        }
    }
    // Moved and made nodes cost no per-node work: the document is settled
    // once, its styles redone only where the journal saw the surgery write.
    const InsertHookPause paused(doc);
    if (!droppable) return true;
    settle_before_scope(doc);
    const JournalScope surgery(doc.journal);
    if (!perform_drop(doc, drag, t, ctx.event.pos, tab, body, source)) return true;
    doc.dock_structure_dirty = true;
    dock_structure_changed(doc, surgery);
    dock_trace_state(doc, "after-dock-surgery");
    ctx.result.layout_changed = true;
    ctx.result.redraw_requested = true;
    return true;
}

// --- pending tab press ---------------------------------------------------------------

bool pending_tab_running(const DocumentImpl& doc) { return !dock_state(doc).pending_tab_press.panel_id.empty(); }

// Arms the drag by panel id when the press's own record is gone.
bool move_pending_tab(DispatchContext& ctx) {
    DockState& dock = dock_state(ctx.doc);
    if (dock.tab_drag.tab != nullptr) return false;
    const DockState::PendingTabPress press = dock.pending_tab_press;
    if (!past_threshold(press.point, ctx.event.pos)) return false;
    const bool armed = arm_tab_drag_from_pending_press(ctx.doc, press);
    dock.pending_tab_press = {};
    if (!armed) return false;
    start_drag(dock.tab_drag, ctx.event.pos);
    follow_drag(ctx);
    return false;
}

void cancel_pending_tab(DocumentImpl& doc) { dock_state(doc).pending_tab_press = {}; }

// The tab switched on the press.
bool release_pending_tab(DispatchContext& ctx) {
    cancel_pending_tab(ctx.doc);
    return true;
}

} // namespace

const Gesture kTabDragGesture{
    .stage = PressStage::AfterClicks,
    .needs_layout = true,
    .press = press_tab,
    .running = tab_drag_running,
    .move = move_tab_drag,
    .release = release_tab_drag,
    .cancel = cancel_tab_drag,
};

const Gesture kPendingTabGesture{
    .cancelled_by_press = true,
    .needs_layout = true,
    .running = pending_tab_running,
    .move = move_pending_tab,
    .release = release_pending_tab,
    .cancel = cancel_pending_tab,
};

} // namespace orvaneui::detail
