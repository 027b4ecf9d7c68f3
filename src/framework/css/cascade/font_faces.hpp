// @font-face rules of a document's stylesheets: scanned from the raw text with
// their sources resolved against the sheet's base, and loaded lazily through
// the document's resource loader into the painter.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui {

class Painter;

namespace detail {


struct FontFaceSource {
    std::string url;    // resolved against the sheet's base
    std::string format; // as written, unquoted; empty when none
};

struct FontFaceRule {
    std::string family; // never empty in a stored rule
    std::int32_t weight = 400;
    std::uint8_t italic = 0;
    std::vector<FontFaceSource> sources; // never empty in a stored rule
    std::uint8_t loaded = 0;
    std::uint8_t failed = 0;
};

using ResourceLoader = std::function<std::string(std::string_view)>;

// Appends the @font-face rules found anywhere in `css` (comments and @media
// blocks included: the scan reads characters, not CSS).
void scan_font_face_rules(std::string_view css, std::string_view base, std::vector<FontFaceRule>& rules);

// The trimmed, unquoted argument of the first occurrence of `name` (any case)
// when a '(' follows it; empty otherwise.
std::string css_function_argument(std::string_view text, std::string_view name);

// `url` as written when it is absolute, a data: or file: URL, rooted, has a
// drive letter, or the base is empty; otherwise base + url.
std::string resolve_font_source_url(std::string_view url, std::string_view base);

// The order in which a rule's files are tried: the sources in formats the
// painter reads, then a .ttf sibling of every other-extension source.
std::vector<FontFaceSource> font_face_candidates(const FontFaceRule& rule);

// Tries every rule not tried yet; each ends loaded or failed. Without a
// loader nothing is tried or marked.
void register_font_faces(std::vector<FontFaceRule>& rules, const ResourceLoader& loader, Painter& painter,
                         bool trace);

// register_font_faces over a document's rules and loader, traced when
// ORVANEUI_FONT_TRACE is set.
void ensure_font_faces_registered(std::vector<FontFaceRule>& rules, const ResourceLoader& loader,
                                  Painter& painter);

} // namespace detail
} // namespace orvaneui
