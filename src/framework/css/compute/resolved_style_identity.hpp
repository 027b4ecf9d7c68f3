// Whether two resolved styles are the same value to everything that reads
// them: what lets one element's style stand for another's.
#pragma once

#include "css/compute/resolved_style.hpp"

namespace orvaneui::detail {

// Field-by-field equal, floats by their bits (so 0 and -0 differ and a NaN
// equals itself), and the shared members the very same objects.
bool identical_styles(const ResolvedStyle& a, const ResolvedStyle& b);

} // namespace orvaneui::detail
