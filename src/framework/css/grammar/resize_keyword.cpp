/*
 * Turns resize text into a numeric code by trimming it, cutting it at `!`, lowercasing it and
 * comparing whole words.
 */
#include "css/grammar/resize_keyword.hpp"

#include "css/text/declaration_text.hpp"
#include "css/text/raw_css_value.hpp"

namespace orvaneui::detail {

std::uint16_t parse_resize_keyword(const std::string& value) {
    std::string_view text = trim_css_ws(value);
    // `Both !important` is cut to `Both` and yields 0x101.
    if (const std::size_t bang = text.find('!'); bang != std::string_view::npos) {
        text = trim_css_ws(text.substr(0, bang));
    }
    const std::string word = lowercase_copy(text.data(), text.size());
    // Keeps `none`, 0x100, apart from unknown text, 0.
    constexpr std::uint16_t recognised = 0x100;
    if (word == "none" || word == "initial") return recognised | 0;
    if (word == "both") return recognised | 1;
    if (word == "horizontal" || word == "inline") return recognised | 2;
    if (word == "vertical" || word == "block") return recognised | 3;
    return 0;
}

} // namespace orvaneui::detail
