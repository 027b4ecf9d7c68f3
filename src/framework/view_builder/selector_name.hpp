// Design selector names as the personalities take them: lower-case letters,
// digits and single inner hyphens, without a "data-" prefix.
#pragma once

#include <string>
#include <string_view>

namespace orvaneui::detail {

// Drops a leading "data-orv-" or "data-tvr-" (else "data-bs-"), lowers
// letters, turns each run of "-", " " and "_" into one inner "-" (none
// leading or trailing). Any other character makes the name invalid: the
// result is empty then, as for a name with nothing left.
// "data-tvr-Accent  Color" -> "accent-color", "__Layout__" -> "layout".
std::string normalize_selector_name(std::string_view name);

} // namespace orvaneui::detail
