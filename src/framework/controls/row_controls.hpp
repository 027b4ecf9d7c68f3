// Select rows, virtual rows, foldouts and tree rows as the router meets them:
// chevrons and checks on the press, the row press (a draggable tree row arms
// a drag, a select row updates at once) and the tree-row drag.
//
// Selection lives in the DOM ("aria-selected" on rows of a container with
// data-tvr-select); virtual containers (data-orv-virtual) only report presses
// to the application. A tree is flat: its rows are siblings whose nesting is
// the "--depth" in their inline style (0..128).
#pragma once

#include "document/document_impl.hpp"
#include "input/click_handler.hpp"
#include "input/gesture.hpp"
#include "orvaneui/event.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <vector>

namespace orvaneui::detail {

// --- select rows and virtual rows --------------------------------------------------
// "disabled", aria-disabled "true", or a --disabled row class.
bool select_row_disabled(lxb_dom_element_t* row);
// The row (tvr-list__item or tvr-tree__row) on the hit chain and its select
// container; false for a disabled row or a row outside any container.
bool find_tvr_select_row_at(DocumentImpl& doc, int block, lxb_dom_element_t*& container, lxb_dom_element_t*& row);
// The enabled rows below the container in document order, nested rows too.
void collect_select_rows(lxb_dom_element_t* container, std::vector<lxb_dom_element_t*>& rows);
// Replace, ctrl/super toggle or shift range (from the container's anchor) in
// a "multi" container, replace elsewhere; queues the comma-joined values of
// the selected rows after every press. A virtual container only queues
// "activate:<index>:<mode>". True asks for a redraw.
bool update_tvr_select_control(DocumentImpl& doc, lxb_dom_element_t* container, lxb_dom_element_t* row,
                               const Event& event);
// Queues "toggle:<key>" for the data-orv-chevron on the hit chain.
bool toggle_virtual_tree_chevron(DocumentImpl& doc, int block);
// Queues "check:<index>:1|0" for the checkbox's virtual row.
void emit_virtual_row_check(DocumentImpl& doc, int block, bool checked);

// --- foldouts, subpanels and tree chevrons -----------------------------------------
bool toggle_tavrin_collapse_control(DocumentImpl& doc, int block);
bool toggle_tvr_tree_chevron_control(DocumentImpl& doc, int block);

// The tvr-tree__row descendants of the tree in document order.
std::vector<lxb_dom_element_t*> collect_tree_rows(lxb_dom_element_t* tree);
// "--depth" of the row's inline style: 0 when absent, unparsable or not
// positive, at most 128.
int tree_row_depth(lxb_dom_element_t* row);
// The row and the following sibling rows deeper than it; empty for null or
// an element that is not a row.
std::vector<lxb_dom_element_t*> tree_row_subtree(lxb_dom_element_t* row);
// Shows each row exactly when every level above it is expanded and marks
// chevrons of rows without children as leaves; written directly into the
// DOM (the caller re-settles the document).
void repair_tree_chevrons(lxb_dom_element_t* tree);

// --- the row press and the tree drag ------------------------------------------------
// Where a drop goes relative to its target row.
enum class TreeDropPosition : int { None = 0, Before = 1, After = 2, Into = 3 };

// A press on a draggable tree row, and the drag it turns into; row null while
// idle.
struct TreeDrag {
    lxb_dom_element_t* tree = nullptr;
    lxb_dom_element_t* row = nullptr;
    lxb_dom_element_t* target = nullptr;
    lxb_dom_element_t* select_container = nullptr;
    lxb_dom_element_t* select_row = nullptr;
    TreeDropPosition position = TreeDropPosition::None;
    Point press;
    bool ctrl = false;
    bool shift = false;
    bool super = false;
    bool moved = false;
};

bool find_tvr_tree_row_at(DocumentImpl& doc, int block, lxb_dom_element_t*& tree, lxb_dom_element_t*& row);
// false for null, draggable "false" or aria-disabled "true".
bool tvr_tree_row_draggable(lxb_dom_element_t* row);
// The row press: arms the tree-row drag of a draggable tree row (the
// selection then waits for the release), else updates a select row at once;
// true when anything changed.
bool press_tree_or_select_row(DocumentImpl& doc, int block, const Event& event);
// The visible row of the tree under the point, null when none.
lxb_dom_element_t* tree_row_at_point(DocumentImpl& doc, lxb_dom_element_t* tree, Point point);
void clear_tree_drop_classes(lxb_dom_element_t* row);
// Each row's --depth moved by delta, not below 0; written directly.
void shift_tree_row_depths(const std::vector<lxb_dom_element_t*>& rows, int delta);
// Beyond 6 px the press becomes a drag; the row under the pointer shows
// where a drop would go. True when a class changed.
bool update_tvr_tree_drag(DocumentImpl& doc, const Event& event);
// Moves the dragged rows before, after or into the target, shifting their
// depth; queues "reorder". False when the drop is refused.
bool finish_tvr_tree_drag(DocumentImpl& doc, const Event& event);
// Clears the drag classes and the record; true when a class changed.
bool cancel_tvr_tree_drag(DocumentImpl& doc);

// The drag as the router's gesture (armed by the row press).
extern const Gesture kTreeDragGesture;

} // namespace orvaneui::detail
