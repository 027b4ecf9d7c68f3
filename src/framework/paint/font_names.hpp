// Names of font faces and the reading of CSS font-family lists.
#pragma once

#include <string>
#include <string_view>

namespace orvaneui::detail {

// Key of a face registered from font-face data: family unchanged, weight in
// decimal, "i" for italic or "n" for normal, joined by "|": "Inter|400|n".
std::string font_face_name(std::string_view family, int weight, bool italic);

// "sans", "sans-serif", "ui-sans-serif" and "system-ui" in any ASCII case.
// "monospace" is not generic here: it has its own alias face.
bool is_generic_font_family(std::string_view family);

// Calls visit(family) for each family of a CSS font-family list, in order,
// until visit returns true; returns whether one did. The list is cut at commas
// outside quoted parts (a ' or " opens a part that the same quote closes); a
// piece whose quote is never closed is dropped. Pieces are trimmed of ASCII
// whitespace, lose one pair of enclosing quotes, and empty ones are skipped.
// The views point into `list`.
template <typename Visit>
bool for_each_font_family(std::string_view list, Visit&& visit);

// One piece of a family list, trimmed and unquoted; empty when it names none.
std::string_view clean_font_family_piece(std::string_view piece);

template <typename Visit>
bool for_each_font_family(std::string_view list, Visit&& visit) {
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const char c = list[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ',') {
            const std::string_view family = clean_font_family_piece(list.substr(start, i - start));
            if (!family.empty() && visit(family)) return true;
            start = i + 1;
        }
    }
    if (quote) return false;
    const std::string_view family = clean_font_family_piece(list.substr(start));
    return !family.empty() && visit(family);
}

} // namespace orvaneui::detail
