// Responsive stacking of vector fields: a row of component inputs (class
// tvr-vec) that does not fit its form field (tvr-field) is switched to a
// stacked form by class toggles the style sheet turns into a column. The
// decision needs laid-out widths, so it runs inside every layout pass (as the
// layout step of the controls' document extension) and the pass is run once
// more when a class changed.
#pragma once

#include "css/compute/computed_style.hpp"
#include "document/document_impl.hpp"

namespace orvaneui::detail {

// Examines every tvr-vec block of the pass just laid out: the row stacks when
// its components (each --tvr-xform-minwidth, 72 px by default, plus the
// column gaps) need more than the room left in its field (or its own width
// outside a field); a stacked row returns only with 8 px to spare. Sets
// tvr-vec--stacked on the row and tvr-field--vec / tvr-field--vec-stacked on
// the field, each through the document's write road: the writes wait in the
// write journal for the settle that opens the pass run again, which
// restyles them all. The rows come from the watched elements (tvr-vec is
// among the controls' watched classes). With ORVANEUI_VEC_TRACE set, one
// trace line per row (two inside a field, the second after a settle of the
// field's toggles). True when any class attribute was written.
bool update_tvr_vec_compression_now(DocumentImpl& doc, const ChildLists& children);

} // namespace orvaneui::detail
