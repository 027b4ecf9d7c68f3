// The Linux font file tables (Debian's font packages) and the locale rule.
#include "paint/system_font_table.hpp"

#include <array>

#include "core/env_switch.hpp"

namespace orvaneui::detail {

namespace {

// All four style lists name the DejaVu file first and the Liberation file second, so the same
// position means the same family in each style.
constexpr std::array<std::string_view, 2> kRegular = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                                      "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"};
constexpr std::array<std::string_view, 2> kBold = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                                   "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"};
constexpr std::array<std::string_view, 2> kItalic = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf",
                                                     "/usr/share/fonts/truetype/liberation2/LiberationSans-Italic.ttf"};
constexpr std::array<std::string_view, 2> kBoldItalic = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-BoldItalic.ttf"};

// Rows run regular, bold, italic, bold italic, each with two names for the face and its candidate
// files.
constexpr std::array<DefaultFaceFiles, 4> kDefaultFaces = {{
    {"sans", "sans-serif", kRegular},
    {"sans-bold", "sans-serif-bold", kBold},
    {"sans-italic", "sans-serif-italic", kItalic},
    {"sans-bold-italic", "sans-serif-bold-italic", kBoldItalic},
}};

constexpr std::array<std::string_view, 4> kSansAliases = {"-apple-system", "BlinkMacSystemFont", "system-ui",
                                                          "ui-sans-serif"};
constexpr std::array<std::string_view, 1> kSansAliasFiles = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
constexpr std::array<std::string_view, 3> kMonoAliases = {"Menlo", "monospace", "ui-monospace"};
constexpr std::array<std::string_view, 2> kMonoAliasFiles = {
    "/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"};

// Pairs each set of family names with the files that stand in for it. The generic "monospace" is
// among the mono names, whereas "sans-serif" belongs to the default faces above.
constexpr std::array<FontAliasGroup, 2> kAliasGroups = {{
    {kSansAliases, kSansAliasFiles},
    {kMonoAliases, kMonoAliasFiles},
}};

// Face indices of Noto Sans CJK Regular, as fc-query lists them.
constexpr std::string_view kNotoSansCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
// The number is the face's position inside the collection file, so all rows share one path. Each
// locale class appears exactly once, and the row order is the fallback order used by
// cjk_rows_in_order.
constexpr std::array<CjkFaceRow, 5> kCjkRows = {{
    {kNotoSansCjk, 2, CjkLocaleClass::Other},              // SC
    {kNotoSansCjk, 3, CjkLocaleClass::TraditionalChinese}, // TC
    {kNotoSansCjk, 4, CjkLocaleClass::HongKong},           // HK
    {kNotoSansCjk, 0, CjkLocaleClass::Japanese},           // JP
    {kNotoSansCjk, 1, CjkLocaleClass::Korean},             // KR
}};

} // namespace

// The span refers to a constant table with static lifetime, so callers may keep it; the two
// accessors below work likewise.
std::span<const DefaultFaceFiles> default_face_files() { return kDefaultFaces; }

std::span<const FontAliasGroup> font_alias_groups() { return kAliasGroups; }

std::span<const CjkFaceRow> cjk_face_rows() { return kCjkRows; }

// Puts the wanted class first and keeps the others in table order. For Japanese the face indices
// come out as 0, 2, 3, 4, 1.
std::vector<CjkFaceRow> cjk_rows_in_order(CjkLocaleClass wanted) {
    std::vector<CjkFaceRow> rows;
    for (int pass = 0; pass < 2; ++pass) {
        for (const CjkFaceRow& row : kCjkRows) {
            // The first pass accepts only matching rows and the second only the rest, so each row
            // is added exactly once.
            if ((row.locale == wanted) == (pass == 0)) rows.push_back(row);
        }
    }
    return rows;
}

// Tests case-sensitive prefixes, so an encoding suffix does no harm: "zh_TW.UTF-8" is
// TraditionalChinese. "zh_CN", "en_US" and an empty locale all fall through to Other.
CjkLocaleClass cjk_locale_class(std::string_view locale) {
    if (locale.starts_with("ja")) return CjkLocaleClass::Japanese;
    if (locale.starts_with("ko")) return CjkLocaleClass::Korean;
    if (locale.starts_with("zh_TW")) return CjkLocaleClass::TraditionalChinese;
    if (locale.starts_with("zh_HK")) return CjkLocaleClass::HongKong;
    return CjkLocaleClass::Other;
}

// LC_ALL is asked first because it overrides LANG under POSIX rules. The result borrows the
// environment's text; with neither variable available it is empty, which cjk_locale_class maps to
// Other.
std::string_view cjk_locale_from_env() {
    if (const char* all = env_value("LC_ALL")) return all;
    if (const char* lang = env_value("LANG")) return lang;
    return {};
}

} // namespace orvaneui::detail
