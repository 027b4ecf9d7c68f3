// The Tavrin personality's files, compiled into the library so that a Tavrin
// page needs no asset folder: the stylesheet bundle, the icon font
// "tavrin-icons" (glyphs U+E000 to U+E0E0) and the text faces IBM Plex Sans
// (weights 400, 500, 600) and JetBrains Mono (400), Latin subsets. Each file
// is stored compressed and inflated anew on every request; nothing is
// cached.
//
// The files are served under these paths, matched byte for byte:
//   frameworks/css/tavrin-css-0.6.2.bundle.min.css
//   frameworks/fonts/tavrin-icons.ttf
//   frameworks/fonts/ibm-plex-sans-latin-400-normal.ttf (also 500 and 600)
//   frameworks/fonts/jetbrains-mono-latin-400-normal.ttf
// The bundle's @font-face sources name "../fonts/<face>.woff2" and ".woff";
// the style engine also asks for the same path ending in ".ttf". A resource
// loader that resolves those against the bundle's base and then asks `load`
// reaches the embedded faces.
//
// available, css_bundle and load may run on any thread; apply runs on the
// thread that owns the document.
#pragma once

#include <string>
#include <string_view>

namespace orvaneui {

class Document;

namespace tavrin {

// The base URL the bundle is installed under: its font sources
// ("../fonts/<face>...") resolve against it.
inline constexpr std::string_view kBundleBase = "frameworks/css/";

// Whether the files are compiled in (always, in this build).
bool available();

// The stylesheet bundle's text; "" when it cannot be inflated.
std::string css_bundle();

// The file stored under exactly `path`; "" for any other path (a trailing
// "/", a leading "./", another extension or letter case, an embedded NUL,
// the empty path) and when the file cannot be inflated.
std::string load(std::string_view path);

// Installs the bundle as the document's user stylesheet with the base
// "frameworks/css/" (Document::set_user_stylesheet, which reloads the page);
// does nothing when the bundle cannot be inflated.
void apply(Document& document);

} // namespace tavrin
} // namespace orvaneui
