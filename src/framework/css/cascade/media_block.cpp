/*
 * Reads pixel widths out of a media prelude by plain text search, and folds the match results of a
 * whole block list into one number. Both parts use -1 for a missing bound, so a failed read can be
 * stored as a block's width directly.
 */
#include "css/cascade/media_block.hpp"

#include "css/text/declaration_text.hpp"

namespace orvaneui::detail {

namespace {

constexpr bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// The value of the feature whose name starts at `at`, or -1.
std::int32_t feature_px_at(std::string_view prelude, std::size_t at) {
    std::size_t i = at;
    while (i < prelude.size() && is_css_ws(prelude[i])) ++i;
    if (i >= prelude.size() || prelude[i] != ':') return -1;
    ++i;
    while (i < prelude.size() && is_css_ws(prelude[i])) ++i;
    const std::size_t start = i;
    while (i < prelude.size() && (is_ascii_digit(prelude[i]) || prelude[i] == '.')) ++i;
    // Without a digit or dot there is no number: a sign, a word or a calc() gives -1.
    if (i == start) return -1;
    if (i + 2 > prelude.size() || (prelude[i] != 'p' && prelude[i] != 'P') ||
        (prelude[i + 1] != 'x' && prelude[i + 1] != 'X')) {
        return -1;
    }
    // Digits before the first '.' are the integer part; truncation drops the
    // rest. Saturate rather than overflow on absurd widths.
    std::int64_t value = 0;
    // For 600.5px the loop stops at the dot and gives 600; for .5px it never runs and gives 0.
    for (std::size_t k = start; k < i && prelude[k] != '.'; ++k) {
        value = value * 10 + (prelude[k] - '0');
        if (value > INT32_MAX) return INT32_MAX;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace

std::int32_t media_feature_px(std::string_view prelude, std::string_view name) {
    if (name.empty()) return -1;
    // An occurrence without a px value doesn't end the search: in "(min-width) and (min-width:
    // 600px)" the second one gives 600.
    for (std::size_t at = prelude.find(name); at != std::string_view::npos; at = prelude.find(name, at + 1)) {
        const std::int32_t value = feature_px_at(prelude, at + name.size());
        if (value >= 0) return value;
    }
    return -1;
}

std::uint64_t media_match_signature(const std::vector<MediaBlock>& blocks, int width) {
    constexpr std::uint64_t prime = 0x100000001b3ull;
    // With any negative width held at -1, an unset minimum of -1 passes the plain comparison
    // below.
    const std::int64_t w = width >= 0 ? width : -1;
    std::uint64_t h = (static_cast<std::uint64_t>(blocks.size()) ^ 0x14650fb0739d0383ull) * prime;
    for (const MediaBlock& block : blocks) {
        std::uint64_t m = 0;
        if (block.min_width <= w) m = (block.max_width < 0 || width <= block.max_width) ? 1 : 0;
        h = (h ^ m) * prime;
    }
    return h;
}

} // namespace orvaneui::detail
