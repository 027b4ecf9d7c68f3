// The document's side of its style sources.
#include "document/document_styles.hpp"

#include "css/cascade/font_faces.hpp"
#include "css/cascade/stylesheet_collection.hpp"
#include "document/document_impl.hpp"

namespace orvaneui::detail {

SheetTarget sheet_target(const DocumentImpl& doc) {
    // The loader's address is never null, even when no loader is set; the std::function behind it
    // may then be empty.
    return {doc.html_document, &doc.resource_loader, doc.viewport_width};
}

void collect_author_stylesheets(lxb_dom_node_t* node, DocumentImpl& doc, std::string& out) {
    // The argument types pick the css overload on StyleSources, so this does not call itself.
    collect_author_stylesheets(node, doc.styles, &doc.resource_loader, out);
}

void attach_stylesheet(DocumentImpl& doc, std::string_view css, std::string_view base) {
    attach_stylesheet(doc.styles, sheet_target(doc), css, base);
}

void attach_author_stylesheets(DocumentImpl& doc) {
    // The target is built anew per call, so a replaced lexbor document or changed viewport width
    // counts from the next call.
    attach_author_stylesheets(doc.styles, sheet_target(doc));
}

void attach_media_block(DocumentImpl& doc, const MediaBlock& block) {
    attach_media_block(doc.styles, sheet_target(doc), block);
}

void ensure_font_faces_registered(DocumentImpl& doc, Painter& painter) {
    // Takes no sheet target: neither the lexbor document nor the viewport width is passed.
    ensure_font_faces_registered(doc.styles.font_faces, doc.resource_loader, painter);
}

} // namespace orvaneui::detail
