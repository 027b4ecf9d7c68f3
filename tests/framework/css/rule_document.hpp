// A Document whose record holds HTML parsed by lexbor and a block list with
// tag, id, classes and attributes filled from the DOM, for the own rule
// passes. The inline children of a <p> (elements and text) sit inside one
// anonymous inline-run block, as the block builder puts them.
#pragma once

#include "css/cascade/compound_selector.hpp"
#include "framework/document/document_fixture.hpp"

#include "orvaneui/document.hpp"

#include <lexbor/css/css.h>
#include <lexbor/style/dom/interfaces/document.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::test {

inline std::string qualified_name(lxb_dom_element_t* e) {
    size_t len = 0;
    const lxb_char_t* tag = lxb_dom_element_qualified_name(e, &len);
    return std::string(reinterpret_cast<const char*>(tag), len);
}

// Stream extraction splits at runs of whitespace, so " a  b " gives "a" and "b", and an empty
// value gives no tokens. Order and duplicates are kept.
inline std::vector<std::string> class_tokens(const std::string& value) {
    std::vector<std::string> out;
    std::istringstream in(value);
    for (std::string token; in >> token;) out.push_back(token);
    return out;
}

// Decides which element children of a <p> join its anonymous run; an element with another tag
// becomes a direct child block of the <p>.
inline bool is_inline_tag(const std::string& tag) {
    return tag == "span" || tag == "a" || tag == "b" || tag == "em" || tag == "code";
}

// Blocks refer to each other by index into one vector. Indices and references obtained from this
// class hold only until the next load(), which rebuilds that vector.
class RuleDocument {
public:
    explicit RuleDocument(std::string_view html) { load(html); }

    void load(std::string_view html) {
        load_test_html(d(), html);
        build();
    }

    detail::DocumentImpl& d() { return *doc.impl; }

    // A linear search in which the first block with the id wins. A miss records a test failure and
    // gives -1.
    int block(std::string_view id) const {
        for (std::size_t i = 0; i < doc.impl->blocks.size(); ++i) {
            if (doc.impl->blocks[i].id == id) return int(i);
        }
        ADD_FAILURE() << "no block with id " << id;
        return -1;
    }
    const Block& at(std::string_view id) const { return doc.impl->blocks[std::size_t(block(id))]; }

    // Replaces the element's whole state value, so bits set earlier are lost unless passed again,
    // and 0 clears them.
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
        // EXPECT rather than ASSERT, because a function that returns a value cannot use gtest's
        // fatal assertions; after a failed parse the attach is still tried.
        EXPECT_EQ(lxb_css_stylesheet_parse(sheet, parser(), reinterpret_cast<const lxb_char_t*>(css.data()),
                                           css.size()),
                  LXB_STATUS_OK);
        EXPECT_EQ(lxb_html_document_stylesheet_attach(d().html_document, sheet), LXB_STATUS_OK);
        return sheet;
    }

    Document doc;

private:
    // Walks the body's subtree in document order without recursion. For <p>a<b>c</b></p> the
    // blocks are 0 the p (parent -1), 1 the run (parent 0), 2 the text "a" (parent 1), 3 the b
    // (parent 1) and 4 the text "c" (parent 3). A parent is therefore pushed before its children.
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
            // The body gets no block of its own, so its direct children have parent -1.
            int parent = open.empty() ? -1 : open.back().block;
            bool descend = false;
            const bool element = n->type == LXB_DOM_NODE_TYPE_ELEMENT;
            // Blank text gets no block, so line breaks between tags do not open a run.
            const bool text = n->type == LXB_DOM_NODE_TYPE_TEXT && !is_blank_text(n);
            std::string tag = element ? qualified_name(lxb_dom_interface_element(n)) : "#text";
            // Looks at the innermost open element only: in <p><b>c</b></p> that is the b when "c"
            // is reached, so "c" hangs from the b and not from the run.
            if ((element || text) && !open.empty() && blocks[std::size_t(open.back().block)].tag == "p" &&
                (text || is_inline_tag(tag))) {
                // A <p> gets at most one run, opened by its first inline child. Inline content
                // after a non-inline child goes back into the same run.
                if (open.back().run < 0) {
                    Block run;
                    run.element = d().styles.style_store.acquire_synthetic();
                    run.anonymous_run = true;
                    run.parent = parent;
                    blocks.push_back(std::move(run));
                    // An index is kept instead of a pointer because later push_back calls may move
                    // the blocks.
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
                    // An attribute without a value keeps its name and gets an empty string. The
                    // loop covers id and class too, so they appear both here and in their own
                    // fields.
                    b.attrs.emplace_back(std::string(reinterpret_cast<const char*>(name), nl),
                                         value != nullptr ? std::string(reinterpret_cast<const char*>(value), vl)
                                                          : std::string());
                }
                b.parent = parent;
                blocks.push_back(std::move(b));
                // Childless elements are pushed too; the pop at the top of the loop drops them,
                // since the next node has another parent.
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
            // The climb stops at the body, which ends the walk before it can reach anything beside
            // the body.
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
        // has_value keeps [name] apart from [name=], which compares with an empty value.
        case K::Attribute: out += "[" + p.name + (p.has_value ? "=" + p.value : "") + "]"; break;
        }
    }
    return out.empty() ? "(empty)" : out;
}

// The chain from the outermost compound in, in selector order: "ul.menu > li a".
inline std::string describe(const std::vector<CompoundSelector>& chain, const CompoundSelector& subject) {
    std::string out;
    // The chain is stored innermost first, hence the backward loop. For "ul.menu > li a" the
    // subject is a, chain[0] is li and chain[1] is ul.menu; child is set on ul.menu, because each
    // entry's flag describes the combinator to its right.
    for (std::size_t k = chain.size(); k-- > 0;) {
        out += describe(chain[k]);
        out += chain[k].child ? " > " : " ";
    }
    return out + describe(subject);
}

} // namespace orvaneui::test
