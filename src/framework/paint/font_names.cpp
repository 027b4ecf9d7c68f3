// Face keys, generic family names and family-list pieces.
#include "paint/font_names.hpp"

#include "core/ascii.hpp"

#include <array>

namespace orvaneui::detail {

// The 8 extra bytes hold two bars, the style letter and up to five characters of weight, so a
// weight clamped to 1..1000 fits without growing the string.
std::string font_face_name(std::string_view family, int weight, bool italic) {
    std::string key;
    key.reserve(family.size() + 8);
    key.append(family);
    key += '|';
    key += std::to_string(weight);
    key += '|';
    key += italic ? 'i' : 'n';
    return key;
}

bool is_generic_font_family(std::string_view family) {
    static constexpr std::array<std::string_view, 4> generic = {"sans", "sans-serif", "ui-sans-serif", "system-ui"};
    for (std::string_view g : generic) {
        if (ascii_iequal(family, g)) return true;
    }
    return false;
}

static bool is_ascii_whitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

std::string_view clean_font_family_piece(std::string_view piece) {
    while (!piece.empty() && is_ascii_whitespace(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && is_ascii_whitespace(piece.back())) piece.remove_suffix(1);
    // The size test keeps a lone quote character from matching itself as both ends. Spaces inside
    // the quotes stay, because trimming happens only before this step.
    if (piece.size() >= 2 && (piece.front() == '"' || piece.front() == '\'') && piece.back() == piece.front()) {
        piece = piece.substr(1, piece.size() - 2);
    }
    return piece;
}

} // namespace orvaneui::detail
