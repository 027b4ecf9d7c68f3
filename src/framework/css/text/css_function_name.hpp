// Finding "var(" and "calc(" in raw value text, the way the style engine
// decides which unparsed declarations it can still rescue.
#pragma once

#include <cstddef>
#include <string_view>

namespace orvaneui::detail {

// Position of the next `name` (lower-case letters, matched in any case)
// followed directly by "(", at or after `from`, standing at the start of the
// text or after a byte that is not a letter, digit, '_' or '-' (so
// "--my-var(" and "xcalc(" are not functions); npos when there is none.
std::size_t find_css_function(std::string_view text, std::string_view name, std::size_t from = 0);

// Whether the text holds a var( or a calc( by the rule above.
bool mentions_var_or_calc(std::string_view text);

} // namespace orvaneui::detail
