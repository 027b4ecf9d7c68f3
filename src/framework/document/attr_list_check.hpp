// A debugging sweep over the attribute lists of the elements that own blocks,
// to catch damage to lexbor's linked lists early. Switched on by
// ORVANEUI_ATTR_CHECK (read once); it only reports and never repairs.
#pragma once

#include <string_view>

namespace orvaneui::detail {

struct DocumentImpl;

// Prints the first three damaged lists and a summary line, tagged with the
// label of the moment it runs at; with the switch off it does nothing.
void debug_validate_attr_lists(const DocumentImpl& doc, std::string_view label);

} // namespace orvaneui::detail
