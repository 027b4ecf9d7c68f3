// Content, text and length values of generated boxes, read from raw CSS.
#include "css/cascade/generated_content_rules.hpp"

#include "css/text/declaration_text.hpp"
#include "css/text/leading_number.hpp"
#include "css/text/raw_css_value.hpp"
#include "css/compute/style_var_expansion.hpp"

#include <climits>
#include <cmath>

namespace orvaneui::detail {

namespace {

// Trimming follows the expansion because a substituted variable can bring its own white space,
// which would defeat the exact comparisons in is_off.
std::string expanded_trimmed(const std::string& value, const ResolvedStyle& style) {
    return std::string(trim_css_ws(substitute_style_vars(value, style)));
}

// The value is still quoted here: content "" is two quote characters, so it makes a box with empty
// text, and a quoted "none" is text too.
bool is_off(const std::string& content) {
    return content.empty() || content == "none" || content == "normal";
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Zero, surrogates and values above 0x10ffff become U+FFFD, which keeps the appended bytes valid
// UTF-8. 0x2192 takes the three-byte branch and gives e2 86 92.
void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp == 0 || (cp >= 0xd800 && cp <= 0xdfff) || cp > 0x10ffff) cp = 0xfffd;
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xc0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3f)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xe0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(char(0x80 | (cp & 0x3f)));
    } else {
        out.push_back(char(0xf0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3f)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(char(0x80 | (cp & 0x3f)));
    }
}

std::string decode_css_escapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i++];
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        if (i >= text.size()) break; // a trailing backslash is dropped
        const char next = text[i];
        if (next == '\n' || next == '\f') {
            ++i;
        } else if (next == '\r') {
            ++i;
            if (i < text.size() && text[i] == '\n') ++i;
        } else if (hex_value(next) >= 0) {
            // Six digits at most, so cp cannot overflow. One white space after the digits ends the
            // escape and is swallowed: "\2192 x" is the arrow directly followed by x, and
            // "\0000e9f" is U+00E9, then f.
            std::uint32_t cp = 0;
            for (int digits = 0; digits < 6 && i < text.size() && hex_value(text[i]) >= 0; ++digits) {
                cp = cp * 16 + std::uint32_t(hex_value(text[i++]));
            }
            if (i < text.size()) {
                if (text[i] == '\r') {
                    ++i;
                    if (i < text.size() && text[i] == '\n') ++i;
                } else if (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\f') {
                    ++i;
                }
            }
            append_utf8(out, cp);
        } else {
            // For a multi-byte character this copies the first byte; the loop copies the others as
            // ordinary text, since none of them can equal a backslash.
            out.push_back(next);
            ++i;
        }
    }
    return out;
}

} // namespace

bool generated_content_enabled(std::string content, const ResolvedStyle& style) {
    return !is_off(expanded_trimmed(content, style));
}

// Empty both for a value that makes no box and for an empty string; generated_content_enabled
// tells the two apart.
std::string generated_content_text(std::string content, const ResolvedStyle& style) {
    std::string text = expanded_trimmed(content, style);
    if (is_off(text)) return {};
    // Quotes come off before decoding, so a quote written as \22 stays in the text.
    return decode_css_escapes(unquote_css_string(std::move(text)));
}

// A bare number counts as px, and white space may stand before the unit. With a font size of 20,
// "1.5em" gives 30; a font size of 0 counts as 16. Halves round away from zero, so "2.5px" gives
// 3.
int parse_generated_length_px(std::string value, const ResolvedStyle& style) {
    const std::string text = expanded_trimmed(value, style);
    if (text.empty()) return 0;
    double number = 0;
    std::size_t used = 0;
    if (!read_leading_number(text, number, used)) return 0;
    std::size_t p = used;
    while (p < text.size() && is_css_ws(text[p])) ++p;
    const std::string_view unit = std::string_view(text).substr(p);
    if (unit == "rem") {
        number *= 16;
    } else if (unit == "em") {
        number *= style.computed.font_size != 0 ? style.computed.font_size : 16;
    } else if (!unit.empty() && unit != "px") {
        return 0;
    }
    // NaN fails both range tests below and would reach the int cast, which is undefined for it.
    if (std::isnan(number)) return 0;
    // Out-of-range values saturate rather than overflow the int.
    const double rounded = std::round(number);
    if (rounded >= double(INT_MAX)) return INT_MAX;
    if (rounded <= double(INT_MIN)) return INT_MIN;
    return int(rounded);
}

} // namespace orvaneui::detail
