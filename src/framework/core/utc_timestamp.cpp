// Wall-clock stamps for session headers.
#include "core/utc_timestamp.hpp"

#include <ctime>

namespace orvaneui::detail {

std::string utc_timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    // The text takes 20 characters plus the terminator for a four-digit year; strftime returns 0
    // if it doesn't fit.
    char text[32];
    if (!gmtime_r(&now, &tm) || std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm) == 0) return "unknown";
    return text;
}

} // namespace orvaneui::detail
