/*
 * Keeps a style as a list of declarations keyed by property: merging folds one text at a time into
 * the same list, and joining turns the list back into one attribute value.
 */
#include "view_builder/style_declarations.hpp"

namespace orvaneui::detail {

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

} // namespace

void merge_style_declarations(StyleDeclarations& list, std::string_view text) {
    while (true) {
        const std::size_t end = text.find(';');
        const std::string_view declaration = trim(text.substr(0, end));
        if (!declaration.empty()) {
            // A piece without ":" is its own property, because find then gives npos and substr
            // takes the whole piece.
            std::string_view property = declaration.substr(0, declaration.find(':'));
            while (!property.empty() && property.back() == ' ') property.remove_suffix(1);
            bool replaced = false;
            for (auto& [name, value] : list) {
                if (name == property) {
                    value.assign(declaration);
                    replaced = true;
                    break;
                }
            }
            if (!replaced) list.emplace_back(std::string(property), std::string(declaration));
        }
        // The last piece has no ";" after it, so the end is tested only once that piece is merged.
        if (end == std::string_view::npos) return;
        text.remove_prefix(end + 1);
    }
}

std::string join_style_declarations(const StyleDeclarations& list) {
    std::string out;
    for (const auto& entry : list) {
        if (!out.empty()) out += ';';
        // The second of the pair already includes the property name.
        out += entry.second;
    }
    return out;
}

} // namespace orvaneui::detail
