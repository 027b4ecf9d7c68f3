/*
 * Builds the name in one pass over the characters, after at most one prefix is taken off, and
 * gives up at the first character it does not accept.
 */
#include "view_builder/selector_name.hpp"

namespace orvaneui::detail {

std::string normalize_selector_name(std::string_view name) {
    // Prefixes are matched before letters are lowered, so case counts here: "DATA-BS-x" keeps its
    // prefix and becomes "data-bs-x".
    if (name.size() >= 9 && (name.starts_with("data-orv-") || name.starts_with("data-tvr-"))) {
        name.remove_prefix(9);
    } else if (name.size() >= 8 && name.starts_with("data-bs-")) {
        name.remove_prefix(8);
    }
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c - 'A' + 'a');
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            out += c;
        } else if (c == '-' || c == ' ' || c == '_') {
            // Only separators produce "-", so the last character tells.
            if (!out.empty() && out.back() != '-') out += '-';
        } else {
            return {};
        }
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out;
}

} // namespace orvaneui::detail
