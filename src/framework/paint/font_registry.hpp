// The faces of one NanoVG context: the default faces and aliases registered
// when the renderer starts, the faces that stylesheets bring, the mapping of
// a CSS font request to a face, and the CJK fallback faces.
//
// Font handle: face id << 16 | pixel size (low 16 bits); 0 means no font.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct NVGcontext;

namespace orvaneui::detail {

// The largest font size text is set in: fontstash keeps sizes in tenths of a
// pixel in 16 bits (3276.7 px at most), so larger sizes draw and measure at
// this one.
inline constexpr int kMaxFontPx = 3000;

// Registers the default faces on a new context: the embedded Roboto Regular
// as "sans", "sans-serif" and "Roboto" and Roboto Bold as "sans-bold",
// "sans-serif-bold" and "Roboto-bold"; only when the embedded regular face is
// refused, the system files of default_face_files() for all four styles.
// Then register_system_font_aliases. Returns "sans" when a regular default
// face exists, else an empty view.
std::string_view register_default_font(NVGcontext* vg);

// The road taken when the embedded regular face is refused: each style of
// default_face_files() from the first of its files that loads, under its
// "sans" and "sans-serif" names. "sans" when a regular face loaded, else "".
std::string_view register_system_default_faces(NVGcontext* vg);

// Registers each alias family name that the context does not know yet from
// the first of its group's files that loads.
void register_system_font_aliases(NVGcontext* vg);

// nvgCreateFont(name, path); the face id when above 0, else 0.
int register_font_file(NVGcontext* vg, std::string_view name, std::string_view path);

// True when the text holds a code point of the Hangul or CJK ranges. Only
// 3- and 4-byte sequences are decoded; continuation bytes are not checked.
bool contains_cjk(std::string_view text);

class FontRegistry {
public:
    // Looks up the four default faces by name ("sans" else "sans-serif",
    // and the "-bold", "-italic", "-bold-italic" forms); -1 when missing.
    explicit FontRegistry(NVGcontext* vg);

    NVGcontext* context() const { return vg_; }

    // Default faces, -1 when missing.
    int default_regular() const { return default_faces_[0]; }
    int default_bold() const { return default_faces_[1]; }
    int default_italic() const { return default_faces_[2]; }
    int default_bold_italic() const { return default_faces_[3]; }

    // A CSS font-family list, size, weight and style to a font handle; 0 when
    // no face fits and no default regular face exists. Bold means weight > 599.
    // The size is held to 0..kMaxFontPx.
    std::uint32_t resolve_font(std::string_view families, int px, int weight, bool italic) const;

    // Registers font-face data (TrueType, OpenType, collections, WOFF 1.0)
    // for the family, weight (clamped to 1..1000) and style. True when the
    // face is registered now or was before under the same key. The data is
    // untrusted: a font that fails validate_font_face_data (CFF outlines
    // among them) is refused before NanoVG sees it.
    bool register_font_face(std::string_view family, int weight, bool italic, std::span<const std::uint8_t> data);

    // Registers the CJK fallback faces, ordered by the locale, the first time
    // the text holds a CJK code point; runs at most once per registry, even
    // when no file loads.
    void ensure_cjk_fallback_fonts(std::string_view text);
    bool cjk_fallback_done() const { return cjk_done_; }
    const std::vector<int>& cjk_fallback_faces() const { return cjk_faces_; }

    // Registers the rows of cjk_face_rows(): first those of the locale's
    // class, then the others, each pass in table order, as "__orv_cjk_%d"
    // with a counter counting every row tried; then attaches them in that
    // order to every face registered before them.
    void register_cjk_fallback_faces(std::string_view locale);

    struct CssFace {
        std::string family;
        int weight;
        bool italic;
        int face;
    };
    const std::vector<CssFace>& css_faces() const { return css_faces_; }

private:
    int find_face(std::string_view name) const;
    int css_face_for(std::string_view family, int weight, bool italic) const;
    int face_for_family(std::string_view family, int weight, bool italic) const;
    void attach_cjk_fallbacks(int face);

    NVGcontext* vg_;
    int default_faces_[4] = {-1, -1, -1, -1};
    bool cjk_done_ = false;
    std::vector<int> cjk_faces_;
    std::vector<CssFace> css_faces_;
    std::unordered_map<std::string, int> css_face_keys_;
    // Bytes of every font-face registered from memory: NanoVG only borrows
    // them (moving the outer vector keeps each buffer in place). System
    // files are borrowed from their process-wide mapping instead.
    std::vector<std::vector<std::uint8_t>> font_data_;
};

} // namespace orvaneui::detail
