/*
 * Reads colours from raw CSS text into 0xRRGGBBAA words. parse_generated_color accepts the most:
 * it expands variables, trims the result, tries a short list of names, and then falls through to
 * parse_hex_color and parse_color_function. Those two can also be called directly on text that
 * needs no expansion. The small helpers turn digits and numbers into bytes and pack them.
 */
#include "css/compute/raw_css_color.hpp"

#include "css/text/declaration_text.hpp"
#include "css/text/number_list.hpp"
#include "css/text/raw_css_value.hpp"
#include "css/compute/style_var_expansion.hpp"

#include <cmath>
#include <cstddef>
#include <vector>

namespace orvaneui::detail {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::uint32_t pack(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return r << 24 | g << 16 | b << 8 | a;
}

// Rounded to the nearest byte, halves away from zero. NaN, which no
// comparison places, counts as 0 rather than reaching a float-to-int cast.
std::uint32_t channel_byte(double v) {
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<std::uint32_t>(std::lround(v));
}

// Values up to 1 are fractions and larger ones are taken as bytes: 0.5 gives 127.5, rounded to
// 128, and 200 stays 200.
std::uint32_t alpha_byte(double a) {
    if (!(a > 0)) return 0;
    if (a <= 1) return static_cast<std::uint32_t>(std::lround(a * 255));
    return channel_byte(a);
}

} // namespace

bool parse_hex_color(std::string_view text, std::uint32_t& out) {
    if (text.empty() || text[0] != '#') return false;
    const std::string_view digits = text.substr(1);
    const std::size_t n = digits.size();
    // Checking the length first also keeps the loop below within the eight entries of d.
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    int d[8] = {};
    for (std::size_t i = 0; i < n; ++i) {
        d[i] = hex_digit(digits[i]);
        if (d[i] < 0) return false;
    }
    // Alpha starts at 0xff, so the 3 and 6 digit forms, which do not write it, come out opaque.
    std::uint32_t c[4] = {0, 0, 0, 0xff};
    if (n <= 4) {
        // Multiplying by 17 doubles the digit as CSS requires: 8 becomes 136, which is 0x88, and f
        // becomes 255.
        for (std::size_t i = 0; i < n; ++i) c[i] = static_cast<std::uint32_t>(d[i]) * 17;
    } else {
        for (std::size_t i = 0; i < n / 2; ++i) c[i] = static_cast<std::uint32_t>(d[2 * i] * 16 + d[2 * i + 1]);
    }
    out = pack(c[0], c[1], c[2], c[3]);
    return true;
}

bool parse_color_function(std::string_view text, std::uint32_t& out) {
    const std::size_t open = text.find('(');
    // The search for '(' has to come first: finding one proves that text is not empty, which
    // back() requires.
    if (open == std::string_view::npos || text.back() != ')') return false;
    const std::string_view raw_name = trim_css_ws(text.substr(0, open));
    const std::string name = lowercase_copy(raw_name.data(), raw_name.size());
    if (name != "rgb" && name != "rgba") return false;
    // Between the first '(' and the final ')', which lies after it.
    const std::string_view args = text.substr(open + 1, text.size() - open - 2);
    std::vector<double> numbers;
    if (!parse_number_list(args, numbers) || numbers.size() < 3) return false;
    const std::uint32_t alpha = numbers.size() >= 4 ? alpha_byte(numbers[3]) : 0xff;
    out = pack(channel_byte(numbers[0]), channel_byte(numbers[1]), channel_byte(numbers[2]), alpha);
    return true;
}

bool parse_generated_color(std::string value, const ResolvedStyle& style, std::uint32_t& out) {
    // Expansion precedes all matching because a variable may supply the whole colour or only part
    // of it, and trimming follows because the replacement may bring whitespace. text is a view
    // into expanded, so expanded must stay alive and unchanged until the function returns.
    const std::string expanded = substitute_style_vars(value, style);
    const std::string_view text = trim_css_ws(expanded);
    if (text.empty()) return false;

    struct Named {
        std::string_view name;
        std::uint32_t color;
    };
    static constexpr Named kNames[] = {
        {"gray", 0x808080ffu}, {"grey", 0x808080ffu},       {"black", 0x000000ffu},
        {"white", 0xffffffffu}, {"transparent", 0x00000000u},
    };
    const std::string lower = lowercase_copy(text.data(), text.size());
    // Reads the style's colour as it stands now, so the color property must have been applied
    // before this call.
    if (lower == "currentcolor") {
        out = style.animated.color;
        return true;
    }
    for (const Named& n : kNames) {
        if (lower == n.name) {
            out = n.color;
            return true;
        }
    }
    // Takes the text in its original case, since hex_digit accepts both cases and
    // parse_color_function lowercases the function name itself.
    if (parse_hex_color(text, out)) return true;
    return parse_color_function(text, out);
}

} // namespace orvaneui::detail
