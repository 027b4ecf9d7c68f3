// A document record loaded from real HTML, with the text of its <style>
// elements attached as lexbor sheets, style attributes parsed, a lexbor
// resolver, and the block list built from the body as the loader builds it.
#pragma once

#include "css/cascade/style_resolver.hpp"
#include "document/block_list_builder.hpp"
#include "support/document_fixture.hpp"

#include <lexbor/css/css.h>
#include <lexbor/css/declaration.h>
#include <lexbor/style/dom/interfaces/element.h>
#include <lexbor/style/html/interfaces/document.h>

#include <string>
#include <string_view>

namespace orvaneui::test {

class BuiltDocument {
public:
    explicit BuiltDocument(std::string_view html, std::string_view extra_css = {}) { load(html, extra_css); }

    ~BuiltDocument() {
        doc.styles.generated_content_rules.clear();
        doc.styles.resolver.reset();
        if (doc.html_document != nullptr) lxb_html_document_stylesheet_destroy_all(doc.html_document, true);
    }

    BuiltDocument(const BuiltDocument&) = delete;
    BuiltDocument& operator=(const BuiltDocument&) = delete;

    void load(std::string_view html, std::string_view extra_css = {}) {
        doc.styles.resolver.reset();
        doc.styles.generated_content_rules.clear();
        if (doc.html_document != nullptr) lxb_html_document_stylesheet_destroy_all(doc.html_document, true);
        load_test_html(doc, html);
        std::string css;
        lxb_dom_node_t* root = lxb_dom_interface_node(doc.html_document);
        for (lxb_dom_node_t* n = root; n != nullptr; n = detail::next_in_subtree(n, root)) {
            if (n->type != LXB_DOM_NODE_TYPE_ELEMENT) continue;
            lxb_dom_element_t* el = lxb_dom_interface_element(n);
            size_t len = 0;
            const lxb_char_t* name = lxb_dom_element_qualified_name(el, &len);
            if (std::string_view(reinterpret_cast<const char*>(name), len) == "style") {
                lxb_char_t* text = lxb_dom_node_text_content(n, &len);
                if (text != nullptr) {
                    css.append(reinterpret_cast<const char*>(text), len).push_back('\n');
                    lxb_dom_document_destroy_text(n->owner_document, text);
                }
            }
            const std::string style = attr_of(el, "style");
            if (!style.empty()) {
                lxb_dom_element_style_parse(el, reinterpret_cast<const lxb_char_t*>(style.data()), style.size());
            }
        }
        // A small stand-in for the UA sheet: which elements flow inline.
        std::string all = "b,i,em,strong,span,a,label,custom-el,img,input,select,textarea,button{display:inline}"
                          "b,strong{font-weight:bold}\n";
        all += css;
        all.append(extra_css);
        css = std::move(all);
        {
            lxb_css_stylesheet_t* sheet = lxb_css_stylesheet_create(nullptr);
            ASSERT_NE(sheet, nullptr);
            ASSERT_EQ(lxb_css_stylesheet_parse(sheet, parser(), reinterpret_cast<const lxb_char_t*>(css.data()),
                                               css.size()),
                      LXB_STATUS_OK);
            ASSERT_EQ(lxb_html_document_stylesheet_attach(doc.html_document, sheet), LXB_STATUS_OK);
        }
        doc.styles.resolver = detail::make_lexbor_resolver(doc.html_document, 800, 600);
        doc.styles.root_style = detail::ResolvedStyle{};
        doc.styles.root_style.animated.color = 0xdcdce6ffu;
    }

    // The loader's call: an empty list, the body, the root style, -1.
    void build() {
        orvaneui::detail::clear_blocks(doc);
        doc.styles.style_store.reset();
        if (doc.styles.resolver) doc.styles.resolver->clear_cache();
        lxb_html_body_element_t* body = lxb_html_document_body_element(doc.html_document);
        lxb_dom_node_t* start = body != nullptr ? lxb_dom_interface_node(body) : lxb_dom_interface_node(doc.html_document);
        detail::collect_blocks(doc, start, doc.styles.root_style, -1);
    }

    lxb_css_parser_t* parser() { return lxb_dom_interface_document(doc.html_document)->css->parser; }

    // A declaration list parsed by lexbor, for generated-content rules.
    lxb_css_rule_declaration_list_t* declarations(std::string_view body) {
        return lxb_css_declaration_list_parse(parser(), reinterpret_cast<const lxb_char_t*>(body.data()), body.size());
    }

    detail::DocumentImpl doc;
};

// "tag:text" for each block, with "run" for anonymous runs; compact shape
// strings for golden comparisons ("parent>" prefix gives the parent index).
inline std::string shape(const detail::DocumentImpl& doc) {
    std::string out;
    for (std::size_t i = 0; i < doc.blocks.size(); ++i) {
        const Block& b = doc.blocks[i];
        if (!out.empty()) out += ' ';
        out += std::to_string(b.parent) + '>';
        out += b.anonymous_run ? std::string("run") : b.tag;
        if (!b.text.empty()) out += "'" + b.text + "'";
    }
    return out;
}

} // namespace orvaneui::test
