// Reading the row actions of virtual lists and trees.
#include "view_builder/virtual_change.hpp"

#include <limits>

namespace orvaneui::detail {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The number at the start of the field: false when it does not begin with
// a digit or exceeds the largest index.
bool read_index(std::string_view field, std::size_t& out) {
    if (field.empty() || !is_digit(field.front())) return false;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    for (const char c : field) {
        if (!is_digit(c)) break;
        const std::uint64_t digit = std::uint64_t(c - '0');
        if (value > (kMax - digit) / 10) return false;
        value = value * 10 + digit;
    }
    out = std::size_t(value);
    return true;
}

// "<index>:<tail>" after a prefix; false without the ':' or a usable index.
bool split_index(std::string_view rest, std::size_t& index, std::string_view& tail) {
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos || !read_index(rest.substr(0, colon), index)) return false;
    tail = rest.substr(colon + 1);
    return true;
}

} // namespace

VirtualChange parse_virtual_change(std::string_view text, bool tree) {
    VirtualChange change;
    if (text.size() < 6) return change;
    std::string_view tail;
    if (text.starts_with("check:")) {
        if (split_index(text.substr(6), change.index, tail)) {
            change.kind = VirtualChangeKind::Check;
            change.checked = tail == "1";
        }
    } else if (tree && text.starts_with("toggle:")) {
        if (read_index(text.substr(7), change.index)) change.kind = VirtualChangeKind::Toggle;
    } else if (text.starts_with("activate:")) {
        if (split_index(text.substr(9), change.index, tail)) {
            change.kind = VirtualChangeKind::Activate;
            change.mode = tail == "range" ? SelectMod::Range : tail == "toggle" ? SelectMod::Toggle : SelectMod::Replace;
        }
    }
    return change;
}

} // namespace orvaneui::detail
