// The row press and the tree-row drag: a draggable row is tracked from its
// press; beyond 6 px it is dragged, the row under the pointer shows the drop
// position, and the release moves the dragged rows in the DOM.
#include "controls/row_controls.hpp"
#include "core/tavrin_classes.hpp"

#include "css/text/declaration_text.hpp"
#include "document/settle.hpp"
#include "document/insert_hook_pause.hpp"
#include "document/block_helpers.hpp"
#include "document/dirty_rects.hpp"
#include "document/dom_queries.hpp"
#include "document/dom_walk.hpp"
#include "document/class_tokens.hpp"
#include "document/control_attributes.hpp"
#include "controls/controls_state.hpp"
#include "controls/row_on_chain.hpp"
#include "document/widget_changes.hpp"
#include "document/writes.hpp"
#include "input/dispatch_context.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace orvaneui::detail {
namespace {

// Tells a click on a tree row from a drag of it, and moves the row with its subtree on a drop. The
// press only fills the drag record in the document's controls state. Moves compare the pointer
// with the press point, mark the dragged row once it has gone far enough, and keep the drop class
// on one target at a time. The release either moves the rows and settles the document, cancels the
// drag, or, if it never began, makes the selection the press put off. A null row in the record
// means that nothing is tracked.
constexpr std::array<std::string_view, 3> kDropClasses{tvr::kTreeRowDropBefore, tvr::kTreeRowDropAfter,
                                                       tvr::kTreeRowDropInto};
constexpr std::string_view kDraggable = tvr::kTreeRowDraggable;

// The right and bottom edges are outside: x 10 with width 20 holds 10 to 29. The sums are 64-bit
// so that they cannot overflow.
bool contains(const Rect& r, Point p) {
    return std::int64_t(r.x) <= p.x && p.x < std::int64_t(r.x) + r.w && std::int64_t(r.y) <= p.y &&
           p.y < std::int64_t(r.y) + r.h;
}

// Upper 30 % before, lower 30 % after, the middle (both boundaries
// included) into.
TreeDropPosition drop_position(DocumentImpl& doc, lxb_dom_element_t* target, Point p) {
    const int block = doc.block_index.find(doc, target);
    // A target without a block or without height has no zones to measure, so it counts as into.
    if (block < 0) return TreeDropPosition::Into;
    const Rect r = block_border_visual_rect(doc, block);
    if (r.h <= 0) return TreeDropPosition::Into;
    // In a row 20 px high at y 100, a pointer at 103 is before, 110 is into and 117 is after.
    const double l = double(p.y) - r.y;
    if (l < 0.3 * r.h) return TreeDropPosition::Before;
    if (l > 0.7 * r.h) return TreeDropPosition::After;
    return TreeDropPosition::Into;
}

bool in_list(const std::vector<lxb_dom_element_t*>& rows, lxb_dom_element_t* row) {
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

bool clear_drop_classes_through(DocumentImpl& doc, lxb_dom_element_t* row) {
    bool changed = false;
    for (std::string_view c : kDropClasses) changed |= set_element_class_token(doc, row, c, false);
    return changed;
}

} // namespace

bool find_tvr_tree_row_at(DocumentImpl& doc, int block, lxb_dom_element_t*& tree, lxb_dom_element_t*& row) {
    static constexpr RowShape kShape{[](lxb_dom_element_t* e) { return class_list_contains(e, tvr::kTreeRow); },
                                     nullptr, [](lxb_dom_element_t* e) { return class_list_contains(e, tvr::kTree); }};
    return find_row_on_chain(doc, block, kShape, tree, row);
}

// Rows can be dragged by default: a missing attribute passes, and only these two exact values
// refuse.
bool tvr_tree_row_draggable(lxb_dom_element_t* row) {
    return row != nullptr && attr_view(row, "draggable") != "false" && attr_view(row, "aria-disabled") != "true";
}

// A draggable row is only recorded, and the result is false because nothing has changed yet. A row
// that cannot be dragged is selected at once if it lies in a select control.
bool press_tree_or_select_row(DocumentImpl& doc, int block, const Event& event) {
    lxb_dom_element_t* tree = nullptr;
    lxb_dom_element_t* row = nullptr;
    lxb_dom_element_t* container = nullptr;
    lxb_dom_element_t* select_row = nullptr;
    const bool tree_found = find_tvr_tree_row_at(doc, block, tree, row);
    const bool select_found = find_tvr_select_row_at(doc, block, container, select_row);
    if (tree_found && tvr_tree_row_draggable(row)) {
        // The selection waits for the release: a drag must not select.
        TreeDrag& drag = controls_state(doc).tree_drag;
        // Clears the target, position and moved flag that an earlier drag may have left.
        drag = {};
        drag.tree = tree;
        drag.row = row;
        if (select_found) {
            drag.select_container = container;
            drag.select_row = select_row;
        }
        drag.press = event.pos;
        // The modifiers are stored because the keys may be up again by the time of the release.
        drag.ctrl = event.ctrl;
        drag.shift = event.shift;
        drag.super = event.super;
        return false;
    }
    return select_found && update_tvr_select_control(doc, container, select_row, event);
}

lxb_dom_element_t* tree_row_at_point(DocumentImpl& doc, lxb_dom_element_t* tree, Point point) {
    const int tree_block = doc.block_index.find(doc, tree);
    if (tree_block < 0) return nullptr;
    const Rect t = block_border_visual_rect(doc, tree_block);
    for (lxb_dom_element_t* row : collect_tree_rows(tree)) {
        if (has_attr(row, "hidden")) continue;
        const int block = doc.block_index.find(doc, row);
        if (block < 0) continue;
        const Rect r = block_border_visual_rect(doc, block);
        if (r.h < 1) continue;
        if (t.w <= 0) {
            if (contains(r, point)) return row;
            continue;
        }
        // The hit area spans the tree's width as well as the row's, so the space beside an
        // indented row still hits it. With the tree from 0 to 200 and the row from 40 to 140, x 5
        // counts.
        const std::int64_t left = std::min(r.x, t.x);
        const std::int64_t right = std::max(std::int64_t(r.x) + r.w, std::int64_t(t.x) + t.w);
        if (r.y <= point.y && point.y < std::int64_t(r.y) + r.h && left <= point.x && point.x < right) return row;
    }
    return nullptr;
}

// These writes do not go through the document, so the caller must settle it afterwards, as
// finish_tvr_tree_drag does.
void clear_tree_drop_classes(lxb_dom_element_t* row) {
    for (std::string_view c : kDropClasses) write_class_token(row, c, false);
}

void shift_tree_row_depths(const std::vector<lxb_dom_element_t*>& rows, int delta) {
    if (delta == 0) return;
    for (lxb_dom_element_t* row : rows) {
        // All rows shift by the same amount, which keeps their nesting: a delta of -2 turns depths
        // 3 and 4 into 1 and 2. The depth is held at 0 or more.
        const int depth = std::max(0, tree_row_depth(row) + delta);
        const std::string style = style_with_properties(attr_view(row, "style"), {{"--depth", std::to_string(depth)}});
        write_attribute(row, "style", style);
    }
}

bool update_tvr_tree_drag(DocumentImpl& doc, const Event& event) {
    TreeDrag& drag = controls_state(doc).tree_drag;
    if (drag.tree == nullptr || drag.row == nullptr) return false;
    bool changed = false;
    if (!drag.moved) {
        const std::int64_t dx = std::int64_t(event.pos.x) - drag.press.x;
        const std::int64_t dy = std::int64_t(event.pos.y) - drag.press.y;
        // Compares squared distances: 6 px straight gives 36 and is still a click, while 6 by 1
        // gives 37 and starts the drag. Once started, moving back to the press point does not undo
        // it.
        if (dx * dx + dy * dy < 37) return false;
        drag.moved = true;
        changed |= set_element_class_token(doc, drag.row, kDraggable, true);
    }
    lxb_dom_element_t* target = tree_row_at_point(doc, drag.tree, event.pos);
    // A row cannot be dropped on itself or inside its own subtree. The old target is forgotten
    // too, so the release cannot fall back to it.
    if (target == nullptr || target == drag.row || in_list(tree_row_subtree(drag.row), target)) {
        changed |= clear_drop_classes_through(doc, drag.target);
        drag.target = nullptr;
        drag.position = TreeDropPosition::None;
        return changed;
    }
    const TreeDropPosition position = drop_position(doc, target, event.pos);
    // Motion within the same zone of the same row writes nothing and asks for no redraw.
    if (target != drag.target || position != drag.position) {
        changed |= clear_drop_classes_through(doc, drag.target);
        drag.target = target;
        drag.position = position;
        // kDropClasses must keep the order of the TreeDropPosition values, with None as 0 and
        // Before as 1.
        changed |= set_element_class_token(doc, target, kDropClasses[std::size_t(position) - 1], true);
    }
    return changed;
}

// Each refusal returns before the first DOM write, so the caller can still cancel cleanly after a
// false.
bool finish_tvr_tree_drag(DocumentImpl& doc, const Event& event) {
    TreeDrag& drag = controls_state(doc).tree_drag;
    if (!drag.moved || drag.tree == nullptr || drag.row == nullptr) return false;
    lxb_dom_element_t* target = tree_row_at_point(doc, drag.tree, event.pos);
    TreeDropPosition position = TreeDropPosition::None;
    // If the release point hits no row or the dragged row itself, the target shown by the last
    // move is used.
    if (target == nullptr || target == drag.row) {
        target = drag.target;
        position = drag.position;
    } else {
        position = drop_position(doc, target, event.pos);
    }
    if (target == nullptr || position == TreeDropPosition::None) return false;
    const std::vector<lxb_dom_element_t*> moving = tree_row_subtree(drag.row);
    if (moving.empty() || in_list(moving, target)) return false;

    // Into puts the row one level below its target: a row of depth 1 dropped into one of depth 2
    // gets a delta of 2.
    const int delta = tree_row_depth(target) + (position == TreeDropPosition::Into ? 1 : 0) - tree_row_depth(drag.row);
    lxb_dom_node_t* reference = lxb_dom_interface_node(target);
    if (position == TreeDropPosition::After) {
        // Skips the target's whole subtree, so the dropped rows do not land between it and its
        // children.
        reference = lxb_dom_interface_node(tree_row_subtree(target).back())->next;
    } else if (position == TreeDropPosition::Into) {
        // The node right after the target makes the dropped rows its first children.
        reference = reference->next;
    }
    // The target's own parent is used even for into, because nesting is held in the rows' depth
    // and not in the DOM.
    lxb_dom_node_t* parent = lxb_dom_interface_node(target)->parent;
    if (parent == nullptr || !is_element_node(parent)) return false;

    // The moves are no insertions the document must react to one by one:
    // the whole document is settled below.
    const InsertHookPause paused(doc);
    clear_tree_drop_classes(drag.target);
    write_class_token(drag.row, kDraggable, false);
    shift_tree_row_depths(moving, delta);
    // When the reference is one of the moving rows, they already stand in the right place.
    // Dropping B after A, the row just above it, is such a case, and only the depths change.
    const bool in_place = is_element_node(reference) && in_list(moving, lxb_dom_interface_element(reference));
    if (!in_place) {
        for (lxb_dom_element_t* row : moving) {
            // Each row goes in at the same reference, so the rows keep their order.
            move_node(doc, lxb_dom_interface_node(row), lxb_dom_interface_element(parent), reference, true);
        }
    }
    lxb_dom_element_t* tree = drag.tree;
    repair_tree_chevrons(tree);
    settle_whole_document(doc);
    // Reported last, when the order, depths and chevrons are final.
    emit_widget_change(doc, tree, "reorder", false);
    return true;
}

// Works on a copy of the record, takes the drop and drag classes off the rows and then resets it;
// the DOM order is untouched.
bool cancel_tvr_tree_drag(DocumentImpl& doc) {
    const TreeDrag drag = controls_state(doc).tree_drag;
    bool changed = clear_drop_classes_through(doc, drag.target);
    changed |= set_element_class_token(doc, drag.row, kDraggable, false);
    controls_state(doc).tree_drag = {};
    return changed;
}

// --- the gesture ------------------------------------------------------------------

namespace {

// The row is set at the press, so the gesture already runs before the pointer has moved.
bool tree_drag_running(const DocumentImpl& doc) { return doc.ui_controls && controls_state(doc).tree_drag.row != nullptr; }

// Until the press has moved far enough, the motion goes on to the gestures
// after this one and to hover.
bool move_tree_drag(DispatchContext& ctx) {
    ctx.redraw_if(update_tvr_tree_drag(ctx.doc, ctx.event));
    const TreeDrag& drag = controls_state(ctx.doc).tree_drag;
    return drag.row != nullptr && drag.moved;
}

bool release_tree_drag(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    const Event& e = ctx.event;
    TreeDrag& drag = controls_state(doc).tree_drag;
    if (drag.moved) {
        if (finish_tvr_tree_drag(doc, e)) {
            // The classes were removed by the finished drop, so only the record is left to reset.
            controls_state(doc).tree_drag = {};
            ctx.result.redraw_requested = true;
        } else {
            ctx.redraw_if(cancel_tvr_tree_drag(doc));
        }
        return true;
    }
    // Only pressed: the selection deferred at the press happens now, with the
    // press's modifiers.
    const TreeDrag pressed = drag;
    // The record is idle before the selection runs, which is why the press was copied first.
    drag = {};
    if (pressed.select_container != nullptr && pressed.select_row != nullptr) {
        Event with_press_modifiers = e;
        with_press_modifiers.ctrl = pressed.ctrl;
        with_press_modifiers.shift = pressed.shift;
        with_press_modifiers.super = pressed.super;
        ctx.redraw_if(update_tvr_select_control(doc, pressed.select_container, pressed.select_row,
                                                with_press_modifiers));
    }
    return true;
}

void cancel_tree_drag(DocumentImpl& doc) { controls_state(doc).tree_drag = {}; }

} // namespace

// There is no press handler here: press_tree_or_select_row fills the record that the running test
// reads. Layout is needed because rows are found by their measured boxes.
const Gesture kTreeDragGesture{
    .needs_layout = true,
    .running = tree_drag_running,
    .move = move_tree_drag,
    .release = release_tree_drag,
    .cancel = cancel_tree_drag,
};

} // namespace orvaneui::detail
