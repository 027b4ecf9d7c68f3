// Row controls: no row, chevron or foldout is recognised yet.
#include "interaction/row_controls.hpp"

namespace orvaneui::detail {

// Each function here ignores its arguments and has no side effects; the bool ones return false, so
// a caller such as the left-press step sees nothing toggled or changed, asks for no redraw and
// goes on to its next step.
void emit_virtual_row_check(DocumentImpl&, int, bool) {}

bool toggle_tavrin_collapse_control(DocumentImpl&, int) { return false; }

bool toggle_tvr_tree_chevron_control(DocumentImpl&, int) { return false; }

bool toggle_virtual_tree_chevron(DocumentImpl&, int) { return false; }

bool press_tree_or_select_row(DocumentImpl&, int, const Event&) { return false; }

bool update_tvr_select_control(DocumentImpl&, lxb_dom_element_t*, lxb_dom_element_t*, const Event&) { return false; }

bool update_tvr_tree_drag(DocumentImpl&, const Event&) { return false; }

bool finish_tvr_tree_drag(DocumentImpl&, const Event&) { return false; }

bool cancel_tvr_tree_drag(DocumentImpl&) { return false; }

} // namespace orvaneui::detail
