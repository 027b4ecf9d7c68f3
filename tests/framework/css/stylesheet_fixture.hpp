// A Document whose record gets HTML parsed straight into it, for the
// stylesheet passes; a resource loader that records every request and serves
// only the texts it was given.
#pragma once

#include "css/cascade/style_resolver.hpp"
#include "document/document_impl.hpp"
#include "framework/document/document_fixture.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/painter.hpp"
#include "support/call_log_painter.hpp"

#include <lexbor/style/dom/interfaces/element.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::test {

struct RecordingLoader {
    // The transparent std::less<> lets find() take a string_view without building a string.
    std::map<std::string, std::string, std::less<>> files;
    std::vector<std::string> requests;

    std::function<std::string(std::string_view)> loader() {
        // Captures this, so the RecordingLoader must stay alive and in place for as long as the
        // returned function is used.
        return [this](std::string_view url) {
            // Recorded before the lookup, so misses and repeated requests are counted as well.
            requests.emplace_back(url);
            auto it = files.find(url);
            // An unknown URL gives the same empty text as a file stored with no content; only
            // requests shows that it was asked for.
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
        // Copies the bytes, so a recorded face does not depend on the caller's buffer.
        const std::string data(bytes.begin(), bytes.end());
        // A refused face leaves no entry in faces; the false result is its only trace.
        if (data.empty() || data == refuse) return false;
        faces.push_back({std::string(family), weight, italic, data});
        return true;
    }
};

class SheetDocument {
public:
    explicit SheetDocument(std::string_view html = "<p id=\"p\">text</p>", int viewport_width = 0) {
        load(html);
        // Set after the load and kept in the document record. resolve() does not read it: it uses
        // a fixed 800 by 600 viewport.
        d().viewport_width = viewport_width;
    }

    void load(std::string_view html) { load_test_html(d(), html); }
    detail::DocumentImpl& d() { return *doc.impl; }

    lxb_dom_element_t* element(std::string_view id) {
        lxb_dom_node_t* root = lxb_dom_interface_node(d().html_document);
        // Walks in tree order from the document node, and the first element with the id ends the
        // search.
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
        // A missing element gives false here, on top of the failure that element() has already
        // recorded.
        return el != nullptr &&
               lxb_dom_element_style_by_name(el, reinterpret_cast<const lxb_char_t*>(property.data()),
                                             property.size()) != nullptr;
    }

    // The element resolved from <html> down through the lexbor cascade.
    detail::ResolvedStyle resolve(std::string_view id) {
        // A new resolver on each call means that no result held by an earlier one can hide a
        // change made to the sheets in between.
        auto resolver = detail::make_lexbor_resolver(d().html_document, 800, 600);
        std::vector<lxb_dom_element_t*> chain;
        for (lxb_dom_node_t* n = lxb_dom_interface_node(element(id)); n != nullptr; n = n->parent) {
            if (n->type == LXB_DOM_NODE_TYPE_ELEMENT) chain.push_back(lxb_dom_interface_element(n));
        }
        detail::ResolvedStyle current;
        // The chain was collected from the element upwards, so it is read backwards: each
        // ancestor's result is what its child inherits from. The outermost element starts from a
        // default ResolvedStyle.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) current = resolver->resolve(*it, current);
        return current;
    }

    Document doc;
};

} // namespace orvaneui::test
