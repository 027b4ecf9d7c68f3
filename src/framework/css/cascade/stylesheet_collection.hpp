// Every stylesheet of a document goes through here: parsed by lexbor,
// attached to the lexbor document for its cascade, and run through our own
// passes for what lexbor's cascade does not know (pseudo states, extension
// properties, ::before/::after, @font-face, @keyframes, @media).
#pragma once

#include "css/cascade/media_block.hpp"
#include "css/cascade/style_sources.hpp"

#include <lexbor/dom/interfaces/node.h>

#include <string>
#include <string_view>

namespace orvaneui::detail {

// Appends, in document order, the text of every <style> element below `node`
// and the CSS of every stylesheet link (fetched through the resource loader),
// each followed by "\n", and records the @font-face rules of each piece with
// its own base (a link's href up to its last '/' or '\'; none for <style>).
void collect_author_stylesheets(lxb_dom_node_t* node, StyleSources& styles, const ResourceLoader* loader,
                                std::string& out);

// Attaches one sheet and runs the own passes over it; its @font-face sources
// are resolved against `base`. Top-level @media rules become media blocks,
// attached at once when they match a known viewport width. Empty text, a
// failed parse or attach leave the document as it was.
void attach_stylesheet(StyleSources& styles, const SheetTarget& target, std::string_view css,
                       std::string_view base);

// Collects the author stylesheets of the whole document and attaches them as
// one sheet. Their @font-face rules are recorded by the collection, per
// piece with its base, and not a second time over the joined text.
void attach_author_stylesheets(StyleSources& styles, const SheetTarget& target);

// Attaches a media block's text as a sheet of its own. Its @font-face rules
// were recorded with the sheet it came from, so they are not scanned again;
// @media rules nested inside it are neither collected nor attached.
void attach_media_block(StyleSources& styles, const SheetTarget& target, const MediaBlock& block);

} // namespace orvaneui::detail
