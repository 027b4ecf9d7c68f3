// Wall-clock stamps for session headers.
#pragma once

#include <string>

namespace orvaneui::detail {

// The current UTC time as "%Y-%m-%dT%H:%M:%SZ", or "unknown" when the
// calendar conversion fails.
std::string utc_timestamp();

} // namespace orvaneui::detail
