// A document loaded through Document::set_html, with the lookups the control
// tests need: elements, attributes and blocks by id, and the change queue.
#pragma once

#include "support/document_fixture.hpp"
#include "support/loaded_document.hpp"

#include "document/block.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "orvaneui/document.hpp"
#include "support/document_probe.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui {

// Declared in the namespace that encloses Document so that argument-dependent lookup finds it when
// gtest compares whole vectors of changes.
inline bool operator==(const Document::WidgetChange& a, const Document::WidgetChange& b) {
    return a.name == b.name && a.value == b.value && a.live == b.live;
}

// gtest finds this by the same lookup and prints a failed comparison as, for example, {volume, 40,
// live} instead of raw bytes.
inline void PrintTo(const Document::WidgetChange& c, std::ostream* os) {
    *os << "{" << c.name << ", " << c.value << ", " << (c.live ? "live" : "settled") << "}";
}

} // namespace orvaneui

namespace orvaneui::test {

// The constructor only sets the markup and does not call layout; a test that needs box positions
// must lay out the public document itself.
class InteractionPage {
public:
    explicit InteractionPage(std::string_view html) { document.set_html(html); }

    detail::DocumentImpl& doc() { return *probe::record_of(document); }

    // An unknown id is a non-fatal failure: the test runs on with null, so check the result before
    // dereferencing it.
    lxb_dom_element_t* el(std::string_view id) {
        lxb_dom_element_t* element = by_id_in(document, id);
        if (element == nullptr) ADD_FAILURE() << "no element " << id;
        return element;
    }

    // The first element below the body with the class; fails when none.
    lxb_dom_element_t* by_class(std::string_view token) {
        lxb_dom_element_t* body = lxb_dom_interface_element(lxb_html_document_body_element(doc().html_document));
        lxb_dom_element_t* element = detail::first_descendant_with_class(body, token);
        if (element == nullptr) ADD_FAILURE() << "no element with class " << token;
        return element;
    }

    std::string attr(std::string_view id, std::string_view name) { return attr_of(el(id), name); }

    bool has(std::string_view id, std::string_view name) {
        // The length is passed along, so the name needs no terminating zero.
        return lxb_dom_element_has_attribute(el(id), reinterpret_cast<const lxb_char_t*>(name.data()), name.size());
    }

    int block_of(std::string_view id) { return block_index(document, id); }

    Block& block(std::string_view id) {
        const int index = block_of(id);
        if (index < 0) {
            ADD_FAILURE() << "no block " << id;
            // A reference must bind to something, so a missing id yields this one static block. It
            // is shared by later misses, and anything written to it stays.
            static Block none;
            return none;
        }
        return doc().blocks[std::size_t(index)];
    }

    // The record's own queue, not a copy: clearing it here between steps leaves only the changes
    // that follow.
    std::vector<Document::WidgetChange>& changes() { return doc().widget_changes; }

    Document document;
};

} // namespace orvaneui::test
