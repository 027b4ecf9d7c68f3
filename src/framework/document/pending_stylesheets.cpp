// Temporary stand-ins for stylesheet collection and attachment, only so that
// loading links and runs; removed when the real pieces arrive.
#include "document/dom_walk.hpp"
#include "document/pending_pieces.hpp"

#include <lexbor/css/css.h>
#include <lexbor/dom/interfaces/element.h>
#include <lexbor/style/dom/interfaces/document.h>
#include <lexbor/style/html/interfaces/document.h>

namespace orvaneui {

namespace theme {
// The view refers to a string literal, so it stays valid for the whole run. Sizes in em follow the
// font: with the body at 16px, an h1 directly in it gets 32px.
std::string_view ua_default() {
    return "html,body{margin:0;padding:0}body{font-family:sans-serif;font-size:16px;color:#1f2328;background:#ffffff}"
           "h1{font-size:2em;font-weight:bold;margin:.67em 0}h2{font-size:1.5em;font-weight:bold;margin:.75em 0}"
           "h3{font-size:1.17em;font-weight:bold;margin:.83em 0}h4{font-weight:bold;margin:1.12em 0}"
           "h5{font-size:.83em;font-weight:bold;margin:1.5em 0}h6{font-size:.67em;font-weight:bold;margin:1.67em 0}"
           "p{margin:1em 0}a{color:#0366d6;text-decoration:underline}strong,b{font-weight:bold}"
           "em,i{font-style:italic}ul{padding-left:40px;margin:1em 0;list-style-type:disc}"
           "ol{padding-left:40px;margin:1em 0;list-style-type:decimal}li{display:list-item}"
           "img{display:inline-block}button,input,select,textarea{font:inherit;display:inline-block}"
           "textarea{resize:both}a,span,strong,b,em,i,code,kbd,samp{display:inline}"
           "code,pre,kbd,samp{font-family:monospace}table{display:table}thead{display:table-row-group}"
           "tbody{display:table-row-group}tfoot{display:table-row-group}tr{display:table-row}"
           "td{display:table-cell}th{display:table-cell;font-weight:bold;text-align:center}";
}
} // namespace theme

namespace detail {

namespace {
std::string attr(lxb_dom_element_t* element, const char* name, size_t length) {
    size_t n = 0;
    const lxb_char_t* v = lxb_dom_element_get_attribute(element, reinterpret_cast<const lxb_char_t*>(name), length, &n);
    return v != nullptr ? std::string(reinterpret_cast<const char*>(v), n) : std::string();
}
} // namespace

// Gathers the CSS of style elements and linked sheets below node in document order, so that later
// rules still come later in out. The node itself is not examined and must not be null.
void collect_author_stylesheets(lxb_dom_node_t* node, DocumentImpl& doc, std::string& out) {
    lxb_dom_node_t* n = node->first_child;
    while (n != nullptr) {
        bool descend = true;
        if (is_element_node(n)) {
            lxb_dom_element_t* element = lxb_dom_interface_element(n);
            size_t length = 0;
            const lxb_char_t* name = lxb_dom_element_qualified_name(element, &length);
            // A null name gives an empty view, which matches neither tag.
            std::string_view tag(reinterpret_cast<const char*>(name), name != nullptr ? length : 0);
            if (tag == "style") {
                // The text content already covers the children, so the walk need not enter them.
                descend = false;
                size_t text_length = 0;
                lxb_char_t* text = lxb_dom_node_text_content(n, &text_length);
                if (text != nullptr) {
                    // The newline keeps the last token of one sheet apart from the first of the
                    // next.
                    out.append(reinterpret_cast<const char*>(text), text_length).push_back('\n');
                    // The text was allocated by the document and goes back to it once out holds a
                    // copy.
                    lxb_dom_document_destroy_text(n->owner_document, text);
                }
            } else if (tag == "link" && doc.resource_loader) {
                const std::string href = attr(element, "href", 4);
                // Since rel can list several words, the search accepts "stylesheet" anywhere in
                // it. The loader is called only when href is not empty either.
                if (!href.empty() && attr(element, "rel", 3).find("stylesheet") != std::string::npos) {
                    const std::string css = doc.resource_loader(href);
                    if (!css.empty()) out.append(css).push_back('\n');
                }
            }
        }
        if (descend && n->first_child != nullptr) {
            n = n->first_child;
            continue;
        }
        while (n != node && n->next == nullptr) n = n->parent;
        // Climbing as far as node means the subtree is done; its own siblings are not visited.
        n = n == node ? nullptr : n->next;
    }
}

// The document's CSS part must be set up before this call, as its memory and parser are used here.
// Empty CSS adds no sheet, and the last argument is ignored.
void attach_stylesheet(DocumentImpl& doc, std::string_view css, std::string_view) {
    if (css.empty() || doc.html_document == nullptr) return;
    lxb_dom_document_css_t* dom_css = lxb_dom_interface_document(doc.html_document)->css;
    lxb_css_stylesheet_t* sheet = lxb_css_stylesheet_create(dom_css->memory);
    if (sheet == nullptr) return;
    if (lxb_css_stylesheet_parse(sheet, dom_css->parser, reinterpret_cast<const lxb_char_t*>(css.data()),
                                 css.size()) != LXB_STATUS_OK) {
        // Passing false destroys the sheet but keeps the memory pool, which belongs to the
        // document's CSS part and is still needed there.
        lxb_css_stylesheet_destroy(sheet, false);
        return;
    }
    if (lxb_html_document_stylesheet_attach(doc.html_document, sheet) != LXB_STATUS_OK) {
        lxb_css_stylesheet_destroy(sheet, false);
        return;
    }
    // Only sheets that were both parsed and attached are recorded, in the order of the calls.
    doc.stylesheets.push_back(sheet);
}

// Both arguments are ignored, so two signatures always compare equal, whatever the document or the
// number passed. The unsigned product wraps around, which is well defined.
std::uint64_t media_match_signature(const DocumentImpl&, int) {
    return (0ull ^ 0x14650fb0739d0383ull) * 0x100000001b3ull;
}

} // namespace detail
} // namespace orvaneui
