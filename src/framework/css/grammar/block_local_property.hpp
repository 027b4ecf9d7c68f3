// Whether a property is block-local: a change of it in an element's style
// attribute affects that element's own box alone. No other element's style
// reads it and the box keeps its kind and place in the box tree, so a
// restyle of the one block stands for a restyle of its subtree. The rows
// come from tools/css_property_names.py (BLOCK_LOCAL).
#pragma once

#include <string_view>

namespace orvaneui::detail {

// The name in any case; false for one that is no row of the property table
// (a custom property among them).
bool css_property_is_block_local(std::string_view name);

} // namespace orvaneui::detail
