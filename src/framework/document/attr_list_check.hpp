#pragma once

namespace orvaneui::detail {

struct DocumentImpl;

// Under ORVANEUI_ATTR_CHECK: reports damaged attribute lists of the elements
// that own blocks. Never repairs anything.
void debug_validate_attr_lists(DocumentImpl& doc, const char* label);

} // namespace orvaneui::detail
