// The "%g" form of a number, independent of the process's locale.
#include "view_builder/format_number.hpp"

#include <charconv>
#include <locale>
#include <sstream>
#include <system_error>

namespace orvaneui::detail {

std::string format_number(double value) {
    // to_chars is printf's "%.6g" in the "C" locale, whatever locale is set.
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    if (ec == std::errc()) return std::string(buffer, end);
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

} // namespace orvaneui::detail
