// The CSS length texts of virtual lists.
#include "view_builder/virtual_window.hpp"

#include <charconv>
#include <system_error>

namespace orvaneui::detail {

std::string format_fixed3(double size) {
    if (!(size > 0)) size = 0; // NaN too
    if (!std::isfinite(size)) return "0px";
    // to_chars is printf's "%.3f" in the "C" locale, whatever locale is set;
    // a text of 64 characters or more does not fit.
    char buffer[63];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, size, std::chars_format::fixed, 3);
    if (ec != std::errc()) return "0px";
    std::string_view text(buffer, std::size_t(end - buffer));
    while (text.ends_with('0')) text.remove_suffix(1);
    if (text.ends_with('.')) text.remove_suffix(1);
    std::string out(text);
    out += "px";
    return out;
}

std::string virtual_spacer_style(Axis axis, double size) {
    if (axis == Axis::Horizontal) return "width:" + format_fixed3(size) + ";flex:0 0 auto";
    return "height:" + format_fixed3(size);
}

} // namespace orvaneui::detail
