// Default faces, aliases, font-face data, font resolution and CJK fallback.
#include "paint/font_registry.hpp"

#include "core/ascii.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <nanovg.h>
#include <orvaneui/embedded_font.hpp>

#include "paint/font_file_map.hpp"
#include "paint/font_names.hpp"
#include "paint/font_validation.hpp"
#include "paint/system_font_table.hpp"
#include "paint/woff_unwrap.hpp"

namespace orvaneui::detail {

namespace {

// nvgFindFont needs a terminated string, which a string_view does not promise; the temporary copy
// lives until the call returns.
int find_font(NVGcontext* vg, std::string_view name) { return nvgFindFont(vg, std::string(name).c_str()); }

// NanoVG takes a non-const pointer but never writes through it (free flag 0).
unsigned char* borrowed(std::span<const std::uint8_t> bytes) { return const_cast<unsigned char*>(bytes.data()); }

// Gives the new face id, or a negative value on refusal. NanoVG keeps pointing at the bytes, so
// they must outlive the context.
int create_embedded(NVGcontext* vg, const char* name, std::span<const std::uint8_t> bytes) {
    return nvgCreateFontMem(vg, name, borrowed(bytes), int(bytes.size()), 0);
}

// A system font file under `name`, from its process-wide mapping rather
// than a copy per name and context; true when it loaded (face ids start at 0).
bool create_from_file(NVGcontext* vg, std::string_view name, std::string_view path) {
    const std::span<const std::uint8_t> bytes = mapped_font_file(path);
    if (bytes.empty()) return false;
    return nvgCreateFontMem(vg, std::string(name).c_str(), borrowed(bytes), int(bytes.size()), 0) >= 0;
}

// Fallback for a refused embedded face: one style from the system files.
void register_default_style(NVGcontext* vg, const DefaultFaceFiles& style) {
    for (std::string_view path : style.paths) {
        if (create_from_file(vg, style.name, path)) {
            // The serif name reuses the path that just loaded, so both names show the same design.
            // Its result does not matter: the style counts as found once the first name exists.
            create_from_file(vg, style.serif_name, path);
            return;
        }
    }
}

// Reads four bytes at p without a length, so the caller must have checked that they are there.
bool is_sfnt_signature(const std::uint8_t* p) {
    static constexpr std::uint8_t kTrueType[4] = {0, 1, 0, 0};
    return std::equal(p, p + 4, kTrueType) || std::equal(p, p + 4, "true") || std::equal(p, p + 4, "typ1") ||
           std::equal(p, p + 4, "OTTO") || std::equal(p, p + 4, "ttcf");
}

// The first code point's value from a lead byte and its continuation bytes.
char32_t decode(const unsigned char* p, int continuation, unsigned lead_mask) {
    // The mask strips the length bits of the lead byte, then each continuation byte adds six bits.
    // E4 B8 AD gives 4, then 0x138, then 0x4E2D.
    char32_t cp = p[0] & lead_mask;
    for (int i = 1; i <= continuation; ++i) cp = (cp << 6) | (p[i] & 0x3F);
    return cp;
}

bool is_cjk_code_point(char32_t cp) {
    // The ranges are wider than ideographs: 0x2E80..0xA0FF also takes in kana and CJK punctuation,
    // and 0xFF00..0xFFEF the fullwidth forms, so text with only those counts too.
    return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0xA0FF) || (cp >= 0xAC00 && cp <= 0xD7FF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

} // namespace

// --- default faces ------------------------------------------------------------

int register_font_file(NVGcontext* vg, std::string_view name, std::string_view path) {
    const int id = nvgCreateFont(vg, std::string(name).c_str(), std::string(path).c_str());
    return id > 0 ? id : 0;
}

std::string_view register_default_font(NVGcontext* vg) {
    std::string_view result;
    const auto regular = embedded_font_data(false);
    if (create_embedded(vg, "sans", regular) >= 0) {
        create_embedded(vg, "sans-serif", regular);
        create_embedded(vg, "Roboto", regular);
        const auto bold = embedded_font_data(true);
        // A refused bold face does not undo the regular one: the result is still "sans", and
        // face_for_family moves on to regular names when it finds no bold.
        if (create_embedded(vg, "sans-bold", bold) >= 0) {
            create_embedded(vg, "sans-serif-bold", bold);
            create_embedded(vg, "Roboto-bold", bold);
        }
        result = "sans";
    } else {
        result = register_system_default_faces(vg);
    }
    // Must come after the default faces, since the alias step skips names the context already
    // knows.
    register_system_font_aliases(vg);
    return result;
}

std::string_view register_system_default_faces(NVGcontext* vg) {
    for (const DefaultFaceFiles& style : default_face_files()) register_default_style(vg, style);
    // Asks the context instead of tracking the loop, so a run in which only bold or italic files
    // loaded still gives an empty view.
    return nvgFindFont(vg, "sans") >= 0 ? "sans" : "";
}

void register_system_font_aliases(NVGcontext* vg) {
    for (const FontAliasGroup& group : font_alias_groups()) {
        for (std::string_view name : group.names) {
            // Checked for each name just before loading, so a name listed in two groups keeps the
            // face from the earlier one.
            if (find_font(vg, name) >= 0) continue;
            for (std::string_view path : group.paths) {
                if (create_from_file(vg, name, path)) break;
            }
        }
    }
}

// --- registry -----------------------------------------------------------------

FontRegistry::FontRegistry(NVGcontext* vg) : vg_(vg) {
    if (!vg_) return;
    // Row order must match the indexes the default_*() accessors use: regular, bold, italic, bold
    // italic. The ids are read once here, so default faces have to be registered before the
    // registry is built.
    static constexpr const char* kNames[4][2] = {{"sans", "sans-serif"},
                                                 {"sans-bold", "sans-serif-bold"},
                                                 {"sans-italic", "sans-serif-italic"},
                                                 {"sans-bold-italic", "sans-serif-bold-italic"}};
    for (int i = 0; i < 4; ++i) {
        int id = nvgFindFont(vg_, kNames[i][0]);
        if (id < 0) id = nvgFindFont(vg_, kNames[i][1]);
        default_faces_[i] = id;
    }
}

int FontRegistry::find_face(std::string_view name) const { return find_font(vg_, name); }

// Tries the exact key first, then the closest face of the same family. Family names are compared
// byte for byte, so case matters here.
int FontRegistry::css_face_for(std::string_view family, int weight, bool italic) const {
    const auto key = css_face_keys_.find(font_face_name(family, weight, italic));
    if (key != css_face_keys_.end()) return key->second;
    int best = -1;
    long best_score = 0;
    for (const CssFace& f : css_faces_) {
        if (f.family != family) continue;
        // Weights within 1..1000 differ by at most 999, so the 2000 for a wrong style outweighs
        // them. A request for 700 normal scores a 400 normal face 300 and a 700 italic face 2000,
        // and takes the former.
        const long score = std::labs(long(weight) - f.weight) + (f.italic != italic ? 2000 : 0);
        // The strict comparison keeps the face registered first on a tie: for 500, faces of 400
        // and 600 both score 100.
        if (best < 0 || score < best_score) {
            best = f.face;
            best_score = score;
        }
    }
    return best;
}

// Goes from the most specific face to the least. A bold italic request tries "-bold-italic",
// "-italic", "-bold" and then the plain name; for a generic family each styled step also tries the
// matching default face before giving up that style.
int FontRegistry::face_for_family(std::string_view f, int weight, bool italic) const {
    if (!css_faces_.empty()) {
        // A family with at least one stylesheet face ends here, even if the style is only near;
        // the suffixed names below serve other families.
        if (const int id = css_face_for(f, weight, italic); id >= 0) return id;
    }
    const bool bold = weight > 599;
    const bool generic = is_generic_font_family(f);
    std::string name(f);
    const std::size_t base = name.size();
    auto styled = [&](std::string_view suffix) {
        // Cuts off the suffix of the previous try, so one buffer serves all of them.
        name.resize(base);
        name += suffix;
        return nvgFindFont(vg_, name.c_str());
    };
    if (italic) {
        if (bold) {
            int id = styled("-bold-italic");
            if (id < 0 && generic) id = default_bold_italic();
            if (id >= 0) return id;
        }
        int id = styled("-italic");
        if (id < 0 && generic) id = default_italic();
        if (id >= 0) return id;
    }
    if (bold) {
        int id = styled("-bold");
        if (id < 0 && generic) id = default_bold();
        if (id >= 0) return id;
    }
    if (const int id = styled(""); id >= 0) return id;
    // Catches other spellings such as "Monospace", which the case-sensitive name lookup above
    // misses, and maps "ui-monospace" to the same alias face.
    if (ascii_iequal(f, "monospace") || ascii_iequal(f, "ui-monospace")) {
        if (const int id = nvgFindFont(vg_, "monospace"); id >= 0) return id;
    }
    // The -1 for an unknown family lets resolve_font go on to the next name in the list, whereas a
    // generic name settles for the regular default.
    return generic ? default_regular() : -1;
}

std::uint32_t FontRegistry::resolve_font(std::string_view families, int px, int weight, bool italic) const {
    int face = -1;
    for_each_font_family(families, [&](std::string_view family) {
        face = face_for_family(family, weight, italic);
        return face >= 0;
    });
    if (face < 0) face = default_regular();
    if (face < 0) return 0;
    // Face 2 at 16 px becomes 0x20010. Clamping keeps the size within the low 16 bits, so it
    // cannot spill into the face id.
    return (std::uint32_t(face) << 16) | std::uint32_t(std::clamp(px, 0, kMaxFontPx));
}

bool FontRegistry::register_font_face(std::string_view family, int weight, bool italic,
                                      std::span<const std::uint8_t> data) {
    // The length test has to precede the signature checks, which read four bytes.
    if (family.empty() || data.size() < 4) return false;
    std::vector<std::uint8_t> bytes;
    if (is_sfnt_signature(data.data())) {
        // copied below, once the key is known to be new
    } else if (std::equal(data.begin(), data.begin() + 4, "wOFF") && data.size() >= 44) {
        // Unpacking fills `bytes`; for raw fonts it stays empty, which later steps use to tell the
        // two cases apart.
        if (!unwrap_woff(data, bytes)) return false;
    } else {
        return false;
    }
    // Clamped before the key is built, so weights 1000 and 1200 share one key.
    weight = std::clamp(weight, 1, 1000);
    std::string key = font_face_name(family, weight, italic);
    // The first registration of a key wins: later data for it is neither checked nor stored, yet
    // the call reports success.
    if (css_face_keys_.count(key)) return true;
    // These bytes come from a page: the rasteriser reads only what passes.
    if (validate_font_face_data(bytes.empty() ? data : std::span<const std::uint8_t>(bytes)) != FontFault::none) {
        return false;
    }
    // The caller's data may go away after the call, so raw fonts get their own copy, made only
    // once validation has passed.
    if (bytes.empty()) bytes.assign(data.begin(), data.end());

    const std::string name = "__orv_css_font_" + key;
    const int id = nvgCreateFontMem(vg_, name.c_str(), bytes.data(), int(bytes.size()), 0);
    if (id < 0) return false;
    // Moving the vector hands over its buffer, so the pointer NanoVG received above stays valid.
    font_data_.push_back(std::move(bytes));
    css_face_keys_.emplace(std::move(key), id);
    css_faces_.push_back({std::string(family), weight, italic, id});
    // A face added after the CJK pass missed its attaching loop and gets the fallbacks here; one
    // added earlier is reached by that loop.
    if (cjk_done_) attach_cjk_fallbacks(id);
    return true;
}

// --- CJK fallback ---------------------------------------------------------------

bool contains_cjk(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char b = p[i];
        // The bound on i + 2 keeps decoding inside the text, so a sequence cut off at the end is
        // ignored. The loop still steps by one byte; continuation bytes match neither branch.
        if (b >= 0xE0 && b <= 0xEF && i + 2 < n) {
            if (is_cjk_code_point(decode(p + i, 2, 0x0F))) return true;
        } else if (b >= 0xF0 && b <= 0xF7 && i + 3 < n) {
            if (is_cjk_code_point(decode(p + i, 3, 0x07))) return true;
        }
    }
    return false;
}

void FontRegistry::ensure_cjk_fallback_fonts(std::string_view text) {
    if (cjk_done_ || !contains_cjk(text)) return;
    cjk_done_ = true;
    register_cjk_fallback_faces(cjk_locale_from_env());
}

void FontRegistry::attach_cjk_fallbacks(int face) {
    for (int fallback : cjk_faces_) nvgAddFallbackFontId(vg_, face, fallback);
}

void FontRegistry::register_cjk_fallback_faces(std::string_view locale) {
    // A collection file is mapped once and shared by its faces (and by
    // every context); a file that does not open stays missing.
    int counter = 0;
    for (const CjkFaceRow& row : cjk_rows_in_order(cjk_locale_class(locale))) {
        char name[32];
        std::snprintf(name, sizeof name, "__orv_cjk_%d", counter++);
        const std::span<const std::uint8_t> bytes = mapped_font_file(row.path);
        if (bytes.empty()) continue;
        const int id = nvgCreateFontMemAtIndex(vg_, name, borrowed(bytes), int(bytes.size()), 0, row.face_index);
        if (id >= 0) cjk_faces_.push_back(id);
    }
    // Without this return, min_element would give the end iterator and the next line would
    // dereference it.
    if (cjk_faces_.empty()) return;
    // Face ids count up from 0, so those below the smallest CJK id are the faces that existed
    // before this pass. If the first CJK face is 5, faces 0 to 4 get the fallbacks.
    const int first = *std::min_element(cjk_faces_.begin(), cjk_faces_.end());
    for (int face = 0; face < first; ++face) attach_cjk_fallbacks(face);
}

} // namespace orvaneui::detail
