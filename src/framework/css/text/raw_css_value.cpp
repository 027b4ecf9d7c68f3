/*
 * Copies raw values with their enclosing quotes removed or their ASCII letters lowered.
 */
#include "css/text/raw_css_value.hpp"

#include "core/ascii.hpp"

namespace orvaneui::detail {

std::string unquote_css_string(std::string text) {
    // The size test keeps a lone quote character from serving as both the opening and the closing
    // one.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front()) {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

std::string lowercase_copy(const char* data, std::size_t len) {
    std::string out;
    // Returns before assign, so a null pointer is never read.
    if (data == nullptr || len == 0) return out;
    out.assign(data, len);
    ascii_lower_in_place(out);
    return out;
}

std::string lowercase_copy(const unsigned char* data, std::size_t len) {
    return lowercase_copy(reinterpret_cast<const char*>(data), len);
}

} // namespace orvaneui::detail
