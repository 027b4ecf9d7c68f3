// Responsive stacking of vector fields: a row of component inputs (class
// tvr-vec) that does not fit its form field (tvr-field) is switched to a
// stacked form by class toggles the style sheet turns into a column. The
// decision needs laid-out widths, so it runs inside every layout pass (as the
// layout step of the controls' document extension) and the pass is run once
// more when a class changed.
#pragma once

#include "css/compute/computed_style.hpp"
#include "document/document_impl.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <string_view>
#include <vector>

namespace orvaneui::detail {

// Examines every tvr-vec block of the pass just laid out: the row stacks when
// its components (each --tvr-xform-minwidth, 72 px by default, plus the
// column gaps) need more than the room left in its field (or its own width
// outside a field); a stacked row returns only with 8 px to spare. Sets
// tvr-vec--stacked on the row and tvr-field--vec / tvr-field--vec-stacked on
// the field. With ORVANEUI_VEC_TRACE set, one trace line per row (two inside
// a field). True when any class attribute was written.
bool update_tvr_vec_compression_now(DocumentImpl& doc, const ChildLists& children);

// Writes the class token's presence straight into the DOM when it differs
// from `on` (the repeated layout pass repaints), rematches the element's
// style rules and restyles the block's subtree; true when written.
bool set_class_token_if_changed(DocumentImpl& doc, int block, lxb_dom_element_t* element, std::string_view token,
                                bool on);

} // namespace orvaneui::detail
