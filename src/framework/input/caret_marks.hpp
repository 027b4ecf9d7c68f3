// The focused control's caret and composition as painting asks for them:
// input's answer to the caret-marks step of its document extension (focus
// is input's, the blink and the composition editing's).
#pragma once

#include "document/extension.hpp"

namespace orvaneui::detail {

// Fills the marks of the control at `block`; false (marks untouched) while
// the document has no input record, so nothing has focus.
bool input_caret_marks(const DocumentImpl& doc, int block, const Block& control, TextCaretMarks& marks);

} // namespace orvaneui::detail
