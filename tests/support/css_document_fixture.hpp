// Documents for the cascade tests, all over real lexbor HTML:
//   - rule document: a Document with a block list, for the own rule passes;
//   - styled document: a lexbor document with its author CSS, resolved through
//     the lexbor resolver;
//   - stylesheet fixture: a Document whose record gets HTML parsed straight
//     into it, with a recording resource loader, for the stylesheet passes.
#pragma once

#include "css/cascade/compound_selector.hpp"
#include "css/cascade/style_resolver.hpp"
#include "document/document_impl.hpp"
#include "support/document_fixture.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/painter.hpp"
#include "support/call_log_painter.hpp"
#include "support/document_probe.hpp"

#include <lexbor/css/css.h>
#include <lexbor/html/html.h>
#include <lexbor/style/dom/interfaces/document.h>
#include <lexbor/style/dom/interfaces/element.h>
#include <lexbor/style/html/interfaces/document.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::test {

// === rule document =========================================================
// A Document whose record holds HTML parsed by lexbor and a block list with
// tag, id, classes and attributes filled from the DOM, for the own rule
// passes. The inline children of a <p> (elements and text) sit inside one
// anonymous inline-run block, as the block builder puts them.

inline std::string qualified_name(lxb_dom_element_t* e) {
    size_t len = 0;
    const lxb_char_t* tag = lxb_dom_element_qualified_name(e, &len);
    return std::string(reinterpret_cast<const char*>(tag), len);
}

inline std::vector<std::string> class_tokens(const std::string& value) {
    std::vector<std::string> out;
    std::istringstream in(value);
    for (std::string token; in >> token;) out.push_back(token);
    return out;
}

inline bool is_inline_tag(const std::string& tag) {
    return tag == "span" || tag == "a" || tag == "b" || tag == "em" || tag == "code";
}

class RuleDocument {
public:
    explicit RuleDocument(std::string_view html) { load(html); }

    void load(std::string_view html) {
        load_test_html(d(), html);
        build();
    }

    detail::DocumentImpl& d() { return *probe::record_of(doc); }

    int block(std::string_view id) const {
        for (std::size_t i = 0; i < probe::blocks(doc).size(); ++i) {
            if (probe::blocks(doc)[i].id == id) return int(i);
        }
        ADD_FAILURE() << "no block with id " << id;
        return -1;
    }
    const Block& at(std::string_view id) const { return probe::blocks(doc)[std::size_t(block(id))]; }

    void set_state(std::string_view id, std::uint8_t bits) {
        d().styles.style_store.state_bits(at(id).element) = bits;
    }

    // lexbor's CSS parser and memory of the document.
    lxb_css_parser_t* parser() { return lxb_dom_interface_document(d().html_document)->css->parser; }
    lxb_css_memory_t* memory() { return lxb_dom_interface_document(d().html_document)->css->memory; }

    // A sheet parsed by the document's parser and attached to the document,
    // as the loader attaches one.
    lxb_css_stylesheet_t* attach(std::string_view css) {
        lxb_css_stylesheet_t* sheet = lxb_css_stylesheet_create(memory());
        EXPECT_NE(sheet, nullptr);
        EXPECT_EQ(lxb_css_stylesheet_parse(sheet, parser(), reinterpret_cast<const lxb_char_t*>(css.data()),
                                           css.size()),
                  LXB_STATUS_OK);
        EXPECT_EQ(lxb_html_document_stylesheet_attach(d().html_document, sheet), LXB_STATUS_OK);
        return sheet;
    }

    Document doc;

private:
    void build() {
        auto& blocks = d().blocks;
        orvaneui::detail::clear_blocks(d());
        lxb_dom_node_t* body = lxb_dom_interface_node(lxb_html_document_body_element(d().html_document));
        // (node, its block, the anonymous run opened inside it or -1), innermost last.
        struct Open {
            lxb_dom_node_t* node;
            int block;
            int run;
        };
        std::vector<Open> open;
        lxb_dom_node_t* n = body->first_child;
        while (n != nullptr) {
            while (!open.empty() && n->parent != open.back().node) open.pop_back();
            int parent = open.empty() ? -1 : open.back().block;
            bool descend = false;
            const bool element = n->type == LXB_DOM_NODE_TYPE_ELEMENT;
            const bool text = n->type == LXB_DOM_NODE_TYPE_TEXT && !is_blank_text(n);
            std::string tag = element ? qualified_name(lxb_dom_interface_element(n)) : "#text";
            if ((element || text) && !open.empty() && blocks[std::size_t(open.back().block)].tag == "p" &&
                (text || is_inline_tag(tag))) {
                if (open.back().run < 0) {
                    Block run;
                    run.element = d().styles.style_store.acquire_synthetic();
                    run.anonymous_run = true;
                    run.parent = parent;
                    blocks.push_back(std::move(run));
                    open.back().run = int(blocks.size()) - 1;
                }
                parent = open.back().run;
            }
            if (element) {
                lxb_dom_element_t* e = lxb_dom_interface_element(n);
                Block b;
                b.element = d().styles.style_store.acquire(e);
                b.tag = tag;
                b.id = attr_of(e, "id");
                b.classes = class_tokens(attr_of(e, "class"));
                for (lxb_dom_attr_t* a = lxb_dom_element_first_attribute(e); a != nullptr;
                     a = lxb_dom_element_next_attribute(a)) {
                    size_t nl = 0;
                    size_t vl = 0;
                    const lxb_char_t* name = lxb_dom_attr_qualified_name(a, &nl);
                    const lxb_char_t* value = lxb_dom_attr_value(a, &vl);
                    b.attrs.emplace_back(std::string(reinterpret_cast<const char*>(name), nl),
                                         value != nullptr ? std::string(reinterpret_cast<const char*>(value), vl)
                                                          : std::string());
                }
                b.parent = parent;
                blocks.push_back(std::move(b));
                open.push_back({n, int(blocks.size()) - 1, -1});
                descend = true;
            } else if (text) {
                Block b;
                b.element = d().styles.style_store.acquire_synthetic();
                b.tag = "#text";
                b.parent = parent;
                blocks.push_back(std::move(b));
            }
            if (descend && n->first_child != nullptr) {
                n = n->first_child;
                continue;
            }
            while (n != body && n->next == nullptr) n = n->parent;
            n = n == body ? nullptr : n->next;
        }
    }
};

// A compact, exact rendering of a compound: tag, then .class, #id, [name]
// and [name=value] parts in order; "(empty)" for no parts.
inline std::string describe(const CompoundSelector& c) {
    std::string out;
    for (const auto& p : c.parts) {
        using K = CompoundSelector::Part::Kind;
        switch (p.kind) {
        case K::Tag: out += p.name; break;
        case K::Class: out += "." + p.name; break;
        case K::Id: out += "#" + p.name; break;
        case K::Attribute: out += "[" + p.name + (p.has_value ? "=" + p.value : "") + "]"; break;
        }
    }
    return out.empty() ? "(empty)" : out;
}

// The chain from the outermost compound in, in selector order: "ul.menu > li a".
inline std::string describe(const std::vector<CompoundSelector>& chain, const CompoundSelector& subject) {
    std::string out;
    for (std::size_t k = chain.size(); k-- > 0;) {
        out += describe(chain[k]);
        out += chain[k].child ? " > " : " ";
    }
    return out + describe(subject);
}

// === styled document =======================================================
// A real lexbor HTML document with its author CSS attached, resolved through
// the lexbor resolver, for tests that go through the whole cascade.
//
//   StyledDocument doc(R"(<style>.a{width:10px}</style><div id="x" class="a"></div>)");
//   ResolvedStyle s = doc.style("x");   // ancestors resolved first
//   doc.resolver().clear_cache();
//
// As the document loader does: the text of every <style> element becomes one
// sheet, and style attributes go to lexbor's inline style parser.

class StyledDocument {
public:
    explicit StyledDocument(std::string_view html, int viewport_width = 800,
                            int viewport_height = 600, std::string_view extra_css = {}) {
        doc_ = lxb_html_document_create();
        if (doc_ == nullptr || lxb_html_document_css_init(doc_, true) != LXB_STATUS_OK) {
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
                    css.append(reinterpret_cast<const char*>(text), len).push_back('\n');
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
            if (style != nullptr && len > 0) lxb_dom_element_style_parse(el, style, len);
        });
        resolver_ = detail::make_lexbor_resolver(doc_, viewport_width, viewport_height);
    }

    ~StyledDocument() {
        resolver_.reset();
        if (doc_ != nullptr) {
            lxb_html_document_stylesheet_destroy_all(doc_, true);
            lxb_html_document_css_destroy(doc_);
            lxb_html_document_destroy(doc_);
        }
    }

    StyledDocument(const StyledDocument&) = delete;
    StyledDocument& operator=(const StyledDocument&) = delete;

    // Parses and attaches one more sheet, as a later stylesheet would be.
    void attach(std::string_view css) {
        if (css.empty()) return;
        lxb_css_stylesheet_t* sheet = lxb_css_stylesheet_create(nullptr);
        auto* dom_css = lxb_dom_interface_document(doc_)->css;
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
        std::vector<lxb_dom_element_t*> chain;
        for (lxb_dom_node_t* n = lxb_dom_interface_node(el); n != nullptr; n = n->parent) {
            if (n->type == LXB_DOM_NODE_TYPE_ELEMENT) chain.push_back(lxb_dom_interface_element(n));
        }
        detail::ResolvedStyle current = root;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            current = resolver_->resolve(*it, current);
        }
        return current;
    }
    detail::ResolvedStyle style(std::string_view id, const detail::ResolvedStyle& root = root_style()) {
        return style(element(id), root);
    }

    // Every element in document order.
    std::vector<lxb_dom_element_t*> elements() {
        std::vector<lxb_dom_element_t*> out;
        visit(lxb_dom_interface_node(doc_), [&](lxb_dom_element_t* el) { out.push_back(el); });
        return out;
    }

private:
    static std::string_view name_of(lxb_dom_element_t* el) {
        size_t len = 0;
        const lxb_char_t* name = lxb_dom_element_qualified_name(el, &len);
        return name != nullptr ? std::string_view(reinterpret_cast<const char*>(name), len)
                               : std::string_view();
    }

    template <typename F>
    static void visit(lxb_dom_node_t* node, F&& f) {
        for (lxb_dom_node_t* n = node; n != nullptr;) {
            if (n->type == LXB_DOM_NODE_TYPE_ELEMENT) f(lxb_dom_interface_element(n));
            if (n->first_child != nullptr) {
                n = n->first_child;
                continue;
            }
            while (n != nullptr && n != node && n->next == nullptr) n = n->parent;
            if (n == nullptr || n == node) break;
            n = n->next;
        }
    }

    lxb_html_document_t* doc_ = nullptr;
    std::unique_ptr<detail::StyleResolver> resolver_;
};

// === stylesheet fixture ====================================================
// A Document whose record gets HTML parsed straight into it, for the
// stylesheet passes; a resource loader that records every request and serves
// only the texts it was given.

struct RecordingLoader {
    std::map<std::string, std::string, std::less<>> files;
    std::vector<std::string> requests;

    std::function<std::string(std::string_view)> loader() {
        return [this](std::string_view url) {
            requests.emplace_back(url);
            auto it = files.find(url);
            return it != files.end() ? it->second : std::string();
        };
    }
};

struct RecordingPainter final : CallLogPainter {
    struct Face {
        std::string family;
        int weight = 0;
        bool italic = false;
        std::string data;
    };
    std::vector<Face> faces;
    // Data the painter refuses, as it would a file that is no font.
    std::string refuse = "not a font";

    bool register_font_face(std::string_view family, int weight, bool italic,
                            std::span<const std::uint8_t> bytes) override {
        const std::string data(bytes.begin(), bytes.end());
        if (data.empty() || data == refuse) return false;
        faces.push_back({std::string(family), weight, italic, data});
        return true;
    }
};

class SheetDocument {
public:
    explicit SheetDocument(std::string_view html = "<p id=\"p\">text</p>", int viewport_width = 0) {
        load(html);
        d().viewport_width = viewport_width;
    }

    void load(std::string_view html) { load_test_html(d(), html); }
    detail::DocumentImpl& d() { return *probe::record_of(doc); }

    lxb_dom_element_t* element(std::string_view id) {
        lxb_dom_node_t* root = lxb_dom_interface_node(d().html_document);
        for (lxb_dom_node_t* n = root; n != nullptr; n = detail::next_in_subtree(n, root)) {
            if (n->type == LXB_DOM_NODE_TYPE_ELEMENT && attr_of(lxb_dom_interface_element(n), "id") == id) {
                return lxb_dom_interface_element(n);
            }
        }
        ADD_FAILURE() << "no element with id " << id;
        return nullptr;
    }

    // Whether lexbor's cascade gives the element a declaration of `property`.
    bool has_cascaded(std::string_view id, std::string_view property) {
        lxb_dom_element_t* el = element(id);
        return el != nullptr &&
               lxb_dom_element_style_by_name(el, reinterpret_cast<const lxb_char_t*>(property.data()),
                                             property.size()) != nullptr;
    }

    // The element resolved from <html> down through the lexbor cascade.
    detail::ResolvedStyle resolve(std::string_view id) {
        auto resolver = detail::make_lexbor_resolver(d().html_document, 800, 600);
        std::vector<lxb_dom_element_t*> chain;
        for (lxb_dom_node_t* n = lxb_dom_interface_node(element(id)); n != nullptr; n = n->parent) {
            if (n->type == LXB_DOM_NODE_TYPE_ELEMENT) chain.push_back(lxb_dom_interface_element(n));
        }
        detail::ResolvedStyle current;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) current = resolver->resolve(*it, current);
        return current;
    }

    Document doc;
};

} // namespace orvaneui::test
