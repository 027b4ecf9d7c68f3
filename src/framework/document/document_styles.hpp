// The document's side of its style sources: the sheet target it offers and
// the stylesheet and font-face calls made for a whole document.
#pragma once

#include "css/cascade/media_block.hpp"
#include "css/cascade/style_sources.hpp"

#include <lexbor/dom/interfaces/node.h>

#include <string>
#include <string_view>

namespace orvaneui {

class Painter;

namespace detail {

struct DocumentImpl;

// The document's lexbor document, resource loader and viewport width.
SheetTarget sheet_target(const DocumentImpl& doc);

// The css calls of the same names on the document's style sources and target.
void collect_author_stylesheets(lxb_dom_node_t* node, DocumentImpl& doc, std::string& out);
void attach_stylesheet(DocumentImpl& doc, std::string_view css, std::string_view base);
void attach_author_stylesheets(DocumentImpl& doc);
void attach_media_block(DocumentImpl& doc, const MediaBlock& block);
void ensure_font_faces_registered(DocumentImpl& doc, Painter& painter);

} // namespace detail
} // namespace orvaneui
