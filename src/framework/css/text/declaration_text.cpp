#include "css/text/declaration_text.hpp"
#include "css/text/top_level_scan.hpp"

#include <cstddef>

namespace orvaneui::detail {

namespace {

// Index of the ';' that ends a value starting at `pos`, or text.size().
std::size_t value_end(std::string_view text, std::size_t pos) {
    const std::size_t end = find_top_level(text, ';', pos);
    return end == std::string_view::npos ? text.size() : end;
}

// The pieces of `style` split at every ';', trimmed, without the empty ones
// and those whose name before the first ':' (trimmed) `dropped` names;
// joined by ';'.
template <class Dropped>
std::string kept_declarations(std::string_view style, Dropped dropped) {
    std::string out;
    out.reserve(style.size() + 32);
    std::size_t start = 0;
    while (start <= style.size()) {
        std::size_t semi = style.find(';', start);
        if (semi == std::string_view::npos) semi = style.size();
        const std::string_view piece = style.substr(start, semi - start);
        start = semi + 1;
        if (const std::size_t colon = piece.find(':');
            colon != std::string_view::npos && dropped(trim_css_ws(piece.substr(0, colon)))) {
            continue;
        }
        const std::string_view kept = trim_css_ws(piece);
        if (kept.empty()) continue;
        if (!out.empty()) out += ';';
        out += kept;
    }
    return out;
}

} // namespace

std::string find_decl_value(std::string_view text, std::string_view name) {
    // An empty name would "match" before any ':' in the text.
    if (name.empty()) return {};
    for (std::size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
        // Not the tail of a longer name (color inside background-color).
        if (at > 0 && !is_css_ws(text[at - 1]) && text[at - 1] != ';') continue;
        std::size_t pos = at + name.size();
        while (pos < text.size() && is_css_ws(text[pos])) ++pos;
        // Not the head of a longer name either.
        if (pos >= text.size() || text[pos] != ':') continue;
        ++pos;
        while (pos < text.size() && is_css_ws(text[pos])) ++pos;
        if (pos >= text.size()) return {};
        const std::size_t end = value_end(text, pos);
        return std::string(trim_css_ws(text.substr(pos, end - pos)));
    }
    return {};
}

std::string style_with_properties(
    std::string_view style,
    std::initializer_list<std::pair<std::string, std::string>> props) {
    std::string out = kept_declarations(style, [&](std::string_view name) {
        for (const auto& p : props) {
            if (name == p.first) return true;
        }
        return false;
    });
    for (const auto& p : props) {
        if (!out.empty()) out += ';';
        out += p.first;
        out += ':';
        out += p.second;
    }
    return out;
}

std::string style_without_properties(std::string_view style, std::initializer_list<std::string_view> names) {
    return kept_declarations(style, [&](std::string_view name) {
        for (std::string_view n : names) {
            if (name == n) return true;
        }
        return false;
    });
}

} // namespace orvaneui::detail
