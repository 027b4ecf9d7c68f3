// Where the system's own font files lie on Linux: the fallback default faces,
// the files behind the CSS family aliases, and the CJK fallback collection.
// Files that are missing are skipped by the code that reads these tables.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace orvaneui::detail {

// Candidate files for one default style, tried in order; the first that
// loads wins. Used only when the embedded regular face is refused.
struct DefaultFaceFiles {
    std::string_view name;       // "sans", "sans-bold", "sans-italic", "sans-bold-italic"
    std::string_view serif_name; // the same style under "sans-serif..."
    std::span<const std::string_view> paths;
};
std::span<const DefaultFaceFiles> default_face_files();

// Family names that stylesheets use for the system's own faces, each
// registered from the first of its files that loads.
struct FontAliasGroup {
    std::span<const std::string_view> names;
    std::span<const std::string_view> paths;
};
std::span<const FontAliasGroup> font_alias_groups();

// Which CJK glyph forms a locale prefers.
enum class CjkLocaleClass : std::uint8_t {
    Other = 0,              // simplified Chinese first
    TraditionalChinese = 1, // zh_TW
    Japanese = 2,           // ja
    Korean = 3,             // ko
    HongKong = 4,           // zh_HK
};

// Class of a locale name by its (case-sensitive) prefix, tested in the order
// ja, ko, zh_TW, zh_HK.
CjkLocaleClass cjk_locale_class(std::string_view locale);

// The locale that orders the CJK faces: LC_ALL when set and non-empty, else
// LANG, else "". Read at each call.
std::string_view cjk_locale_from_env();

// One face of a CJK collection and the locale it serves.
struct CjkFaceRow {
    std::string_view path;
    int face_index;
    CjkLocaleClass locale;
};
std::span<const CjkFaceRow> cjk_face_rows();

// The rows in the order they are tried for a locale class: first those of
// that class, then the others, each pass in table order.
std::vector<CjkFaceRow> cjk_rows_in_order(CjkLocaleClass wanted);

} // namespace orvaneui::detail
