// A real lexbor HTML document with its author CSS attached, resolved through
// the lexbor resolver, for tests that go through the whole cascade.
//
//   StyledDocument doc(R"(<style>.a{width:10px}</style><div id="x" class="a"></div>)");
//   ResolvedStyle s = doc.style("x");   // ancestors resolved first
//   doc.resolver().clear_cache();
//
// As the document loader does: the text of every <style> element becomes one
// sheet, and style attributes go to lexbor's inline style parser.
#pragma once

#include <gtest/gtest.h>

#include <lexbor/css/css.h>
#include <lexbor/html/html.h>
#include <lexbor/style/dom/interfaces/element.h>
#include <lexbor/style/html/interfaces/document.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "css/cascade/style_resolver.hpp"

namespace orvaneui::test {

// Owns the lexbor document and the resolver built on it. Element pointers handed out belong to
// that document and end with this object.
class StyledDocument {
public:
    // extra_css lands in the same sheet as the <style> texts, after them, so it comes later in
    // source order. The viewport size goes to the resolver only.
    explicit StyledDocument(std::string_view html, int viewport_width = 800,
                            int viewport_height = 600, std::string_view extra_css = {}) {
        doc_ = lxb_html_document_create();
        if (doc_ == nullptr || lxb_html_document_css_init(doc_, true) != LXB_STATUS_OK) {
            // A constructor cannot use gtest's fatal assertions, so a failure is recorded and
            // set-up stops here. The destructor copes with the half-built state: it checks doc_,
            // and resolver_ is still null.
            ADD_FAILURE() << "lexbor document set-up failed";
            return;
        }
        if (lxb_html_document_parse(doc_, reinterpret_cast<const lxb_char_t*>(html.data()),
                                    html.size()) != LXB_STATUS_OK) {
            ADD_FAILURE() << "HTML parse failed";
            return;
        }
        std::string css;
        lxb_dom_node_t* root = lxb_dom_interface_node(doc_);
        visit(root, [&](lxb_dom_element_t* el) {
            if (name_of(el) == "style") {
                size_t len = 0;
                lxb_char_t* text = lxb_dom_node_text_content(lxb_dom_interface_node(el), &len);
                if (text != nullptr) {
                    // The newline keeps the end of one <style> text from running into the start of
                    // the next.
                    css.append(reinterpret_cast<const char*>(text), len).push_back('\n');
                    // The text was allocated by the document for this call and has to be given
                    // back to it.
                    lxb_dom_document_destroy_text(lxb_dom_interface_document(doc_), text);
                }
            }
        });
        css.append(extra_css);
        attach(css);
        visit(root, [&](lxb_dom_element_t* el) {
            size_t len = 0;
            const lxb_char_t* style =
                lxb_dom_element_get_attribute(el, reinterpret_cast<const lxb_char_t*>("style"), 5, &len);
            // An attribute that is present but empty has nothing to parse and is skipped.
            if (style != nullptr && len > 0) lxb_dom_element_style_parse(el, style, len);
        });
        resolver_ = detail::make_lexbor_resolver(doc_, viewport_width, viewport_height);
    }

    // The order matters: the resolver goes first because it was made from doc_, then the sheets
    // while the document's CSS state still exists, then that state, and the document last.
    ~StyledDocument() {
        resolver_.reset();
        if (doc_ != nullptr) {
            // The true also frees each sheet's memory, which attach() let every sheet create for
            // itself.
            lxb_html_document_stylesheet_destroy_all(doc_, true);
            lxb_html_document_css_destroy(doc_);
            lxb_html_document_destroy(doc_);
        }
    }

    // A copy would destroy the same document a second time.
    StyledDocument(const StyledDocument&) = delete;
    StyledDocument& operator=(const StyledDocument&) = delete;

    // Parses and attaches one more sheet, as a later stylesheet would be.
    void attach(std::string_view css) {
        // Empty text attaches nothing, so a document without any CSS has no sheet at all.
        if (css.empty()) return;
        // With a null memory argument lexbor gives the sheet a memory pool of its own.
        lxb_css_stylesheet_t* sheet = lxb_css_stylesheet_create(nullptr);
        auto* dom_css = lxb_dom_interface_document(doc_)->css;
        // The conditions run left to right and stop at the first failure, so a sheet that did not
        // parse is never attached.
        if (sheet == nullptr ||
            lxb_css_stylesheet_parse(sheet, dom_css->parser,
                                     reinterpret_cast<const lxb_char_t*>(css.data()),
                                     css.size()) != LXB_STATUS_OK ||
            lxb_html_document_stylesheet_attach(doc_, sheet) != LXB_STATUS_OK) {
            ADD_FAILURE() << "stylesheet attach failed";
        }
    }

    lxb_html_document_t* html() { return doc_; }
    detail::StyleResolver& resolver() { return *resolver_; }

    // The root style the body's children inherit from: defaults with the
    // loader's text colour.
    static detail::ResolvedStyle root_style() {
        detail::ResolvedStyle root;
        root.animated.color = 0xdcdce6ffu;
        return root;
    }

    lxb_dom_element_t* element(std::string_view id) {
        lxb_dom_element_t* found = nullptr;
        visit(lxb_dom_interface_node(doc_), [&](lxb_dom_element_t* el) {
            size_t len = 0;
            const lxb_char_t* value = lxb_dom_element_id_noi(el, &len);
            // visit() has no early exit, so the null check is what makes the first of several
            // equal ids win. The id is compared byte for byte.
            if (found == nullptr && value != nullptr &&
                std::string_view(reinterpret_cast<const char*>(value), len) == id) {
                found = el;
            }
        });
        if (found == nullptr) ADD_FAILURE() << "no element with id " << id;
        return found;
    }

    // Resolves the element's ancestors from <html> down, then the element.
    detail::ResolvedStyle style(lxb_dom_element_t* el, const detail::ResolvedStyle& root = root_style()) {
        // Filled from the element upwards, so the outermost ancestor is last. For a div in the
        // body it holds div, body, html.
        std::vector<lxb_dom_element_t*> chain;
        for (lxb_dom_node_t* n = lxb_dom_interface_node(el); n != nullptr; n = n->parent) {
            if (n->type == LXB_DOM_NODE_TYPE_ELEMENT) chain.push_back(lxb_dom_interface_element(n));
        }
        detail::ResolvedStyle current = root;
        // Going backwards resolves html against root, body against html's result, then the div
        // against body's. Each result is the parent style of the next step, so the order cannot
        // change. With an empty chain, root comes back unchanged.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            current = resolver_->resolve(*it, current);
        }
        return current;
    }
    detail::ResolvedStyle style(std::string_view id, const detail::ResolvedStyle& root = root_style()) {
        // For an unknown id, element() records the failure and returns null, which gives an empty
        // chain and so root itself.
        return style(element(id), root);
    }

    // Every element in document order.
    std::vector<lxb_dom_element_t*> elements() {
        std::vector<lxb_dom_element_t*> out;
        visit(lxb_dom_interface_node(doc_), [&](lxb_dom_element_t* el) { out.push_back(el); });
        return out;
    }

private:
    // The view points into lexbor's own storage; nothing is copied.
    static std::string_view name_of(lxb_dom_element_t* el) {
        size_t len = 0;
        const lxb_char_t* name = lxb_dom_element_qualified_name(el, &len);
        return name != nullptr ? std::string_view(reinterpret_cast<const char*>(name), len)
                               : std::string_view();
    }

    // Calls f for each element under node, and for node itself if it is one, parents before
    // children. It follows the tree links instead of recursing, so f must not unlink the element
    // it is given.
    template <typename F>
    static void visit(lxb_dom_node_t* node, F&& f) {
        for (lxb_dom_node_t* n = node; n != nullptr;) {
            if (n->type == LXB_DOM_NODE_TYPE_ELEMENT) f(lxb_dom_interface_element(n));
            if (n->first_child != nullptr) {
                n = n->first_child;
                continue;
            }
            while (n != nullptr && n != node && n->next == nullptr) n = n->parent;
            // Being back at node means its subtree is finished; stopping here keeps node's own
            // siblings out of the walk.
            if (n == nullptr || n == node) break;
            n = n->next;
        }
    }

    lxb_html_document_t* doc_ = nullptr;
    std::unique_ptr<detail::StyleResolver> resolver_;
};

} // namespace orvaneui::test
