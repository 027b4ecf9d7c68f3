// Loading HTML into a document: the root style the body's children inherit
// from, the late attachment of @media blocks, and inline style attributes.
#pragma once

#include "document/document_impl.hpp"

#include <cstdint>

namespace orvaneui::detail {

// Text colour of the root style before the body's own style is known.
inline constexpr std::uint32_t kRootTextColor = 0xdcdce6ffu;

// The default record with the root text colour, font size 16 and weight 400.
ResolvedStyle root_style_start();

// Drops the HTML parser lexbor keeps with the document after a parse: its
// tokenizer and tree builder memory (about 300 bytes per element of a large
// page), which the DOM does not refer to. A later fragment parse makes a new
// one.
void release_html_parser(lxb_html_document_t* document);

// Where the block list starts: the body, or the document node without one.
lxb_dom_node_t* block_list_start(DocumentImpl& doc);
// Blocks whose CSS animation runs (a set, non-zero name).
int count_animated_blocks(const DocumentImpl& doc);

// Recomputes `root_style` from the html and body elements, and with it the
// body background painting reads (`root_background`).
void refresh_root_style(DocumentImpl& doc);

// At the first layout of a loaded document: attaches the @media blocks that
// match the viewport width, then remakes the resolver and the blocks.
void attach_matching_media_blocks_for_viewport(DocumentImpl& doc);

// Hands an HTML element's style attribute to lexbor's inline style parser.
void parse_inline_style_attr(lxb_dom_element_t* element);
// The same for the node and every element below it, in document order.
void parse_inline_styles_deep(lxb_dom_node_t* node);

} // namespace orvaneui::detail
