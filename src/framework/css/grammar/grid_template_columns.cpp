/*
 * Turns the text of a column template into a short array of fixed or flexible track hints. The
 * value is cut at the first '!' and the rest goes to a recursive reader, which splits it at
 * top-level whitespace, expands repeat() and reduces minmax() to its maximum. A token that yields
 * no px, fr or auto track is dropped without an error, so the count can be lower than the number
 * of tokens written. Tracks are appended through a shared array and count, and reading stops when
 * the array is full.
 */
#include "css/grammar/grid_template_columns.hpp"

#include "core/ascii.hpp"

#include "css/text/declaration_text.hpp"
#include "css/text/leading_number.hpp"
#include "css/text/top_level_scan.hpp"

#include <cmath>

namespace orvaneui::detail {

namespace {

// The largest std::int16_t, the type of both hint fields, so a clamped value always survives the
// cast; for fr it means a weight of at most 327.67.
constexpr double kMaxTrackValue = 32767;
// Clamping before the cast to int keeps huge counts in range, and no tracks are lost: every
// repetition adds at least one and the list holds eight.
constexpr double kMaxRepeat = 32;

bool ends_with_nocase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && ascii_iequal(text.substr(text.size() - suffix.size()), suffix);
}

// Before the first '!', trimmed.
std::string_view without_bang(std::string_view text) {
    text = trim_css_ws(text);
    const std::size_t bang = text.find('!');
    return bang == std::string_view::npos ? text : trim_css_ws(text.substr(0, bang));
}

// Appends one track; false once the list is full.
bool append(GridTrackHints& tracks, int& count, GridTrackHint track) {
    // Checked before the write, so count never passes the array; callers take false as the signal
    // to stop reading.
    if (count >= kMaxGridTracks) return false;
    tracks[static_cast<std::size_t>(count++)] = track;
    return true;
}

// A finite number rounded halves away from zero and clamped to [lo, hi];
// false for text without a number or for NaN.
bool rounded_number(std::string_view text, double scale, double lo, double hi, double& out) {
    float f = 0;
    if (!parse_css_float(text, f) || std::isnan(f)) return false;
    // With scale 100, "1.5" gives 150. Infinity is not refused but ends at a bound.
    out = std::round(double(f) * scale);
    if (out < lo) out = lo;
    if (out > hi) out = hi;
    return true;
}

} // namespace

// The result is a view into the caller's text, and empty parentheses give an empty view, not
// nullopt. The last ')' is not matched to the '(', so pass a single call.
std::optional<std::string_view> css_function_args(std::string_view text, std::string_view name) {
    text = trim_css_ws(text);
    if (text.size() < name.size() || !ascii_iequal(text.substr(0, name.size()), name)) return std::nullopt;
    std::size_t p = name.size();
    while (p < text.size() && is_css_ws(text[p])) ++p;
    if (p >= text.size() || text[p] != '(' || text.back() != ')' || p + 1 > text.size() - 1) {
        return std::nullopt;
    }
    return text.substr(p + 1, text.size() - 1 - (p + 1));
}

bool parse_css_float(std::string_view text, float& out) {
    text = trim_css_ws(text);
    double value = 0;
    std::size_t used = 0;
    if (!read_leading_number(text, value, used)) return false;
    out = static_cast<float>(value);
    return true;
}

namespace {

// repeat() inside repeat() deeper than this gives no tracks, so hostile text
// cannot exhaust the stack.
constexpr int kMaxRepeatNesting = 16;

void parse_track_list(std::string_view text, GridTrackHints& tracks, int& count, int depth) {
    for (std::string_view token : split_top_level_whitespace(text)) {
        if (const auto args = css_function_args(token, "repeat")) {
            const std::size_t comma = find_top_level(*args, ',');
            if (comma == std::string_view::npos) continue;
            double repeat = 0;
            // The lower bound of -1 leaves zero and negative counts below 1, so the check further
            // down can drop them. A count without a number, such as auto-fill, is dropped here.
            if (!rounded_number(args->substr(0, comma), 1, -1, kMaxRepeat, repeat)) continue;
            // The inner list is read once into its own array, then copied: repeat(3, 10px 1fr)
            // appends six tracks. Beyond the nesting limit inner_count stays 0 and the token is
            // dropped.
            GridTrackHints inner{};
            int inner_count = 0;
            if (depth < kMaxRepeatNesting) parse_track_list(args->substr(comma + 1), inner, inner_count, depth + 1);
            if (repeat < 1 || inner_count == 0) continue;
            for (int r = 0; r < int(repeat); ++r) {
                for (int t = 0; t < inner_count; ++t) {
                    if (!append(tracks, count, inner[static_cast<std::size_t>(t)])) return;
                }
            }
            continue;
        }
        bool usable = true;
        // minmax(100px, 1fr) continues as 1fr. The loop unwraps a maximum that is itself a
        // minmax(), and ends because the token shrinks on each pass.
        while (const auto args = css_function_args(token, "minmax")) {
            const std::size_t comma = find_top_level(*args, ',');
            const std::string_view max =
                comma == std::string_view::npos ? std::string_view() : trim_css_ws(args->substr(comma + 1));
            if (max.empty()) {
                usable = false;
                break;
            }
            token = max;
        }
        if (!usable) continue;
        double v = 0;
        if (token.size() >= 4 && ascii_iequal(token.substr(0, 4), "auto")) {
            // The same hint as 1fr.
            if (!append(tracks, count, {0, 100})) return;
        } else if (ends_with_nocase(token, "px")) {
            float f = 0;
            if (!parse_css_float(token.substr(0, token.size() - 2), f) || std::isnan(f)) continue;
            // Tested before clamping, which would lift the value to 1: 0.4px is dropped, 0.5px
            // becomes 1.
            if (std::round(double(f)) < 1) continue;
            rounded_number(token.substr(0, token.size() - 2), 1, 1, kMaxTrackValue, v);
            if (!append(tracks, count, {static_cast<std::int16_t>(v), 0})) return;
        } else if (ends_with_nocase(token, "fr")) {
            // Unlike px, small weights are kept: 0fr is clamped to 1, a hundredth of 1fr.
            if (!rounded_number(token.substr(0, token.size() - 2), 100, 1, kMaxTrackValue, v)) continue;
            if (!append(tracks, count, {0, static_cast<std::int16_t>(v)})) return;
        }
    }
}

} // namespace

// Does not reset count, so set it to 0 for a fresh list.
void parse_grid_track_list(std::string_view text, GridTrackHints& tracks, int& count) {
    parse_track_list(text, tracks, count, 0);
}

int parse_grid_template_columns(const std::string& value, GridTrackHints& tracks) {
    const std::string_view text = without_bang(value);
    if (text.empty()) return 0;
    int count = 0;
    parse_grid_track_list(text, tracks, count);
    return count;
}

bool same_grid_track_hints(const GridTrackHint* a, int count_a, const GridTrackHint* b, int count_b) {
    // Equal counts are required first, so the loop stays inside both arrays.
    if (count_a != count_b) return false;
    for (int i = 0; i < count_a; ++i) {
        if (a[i].px != b[i].px || a[i].fr_x100 != b[i].fr_x100) return false;
    }
    return true;
}

} // namespace orvaneui::detail
