// A page loaded and laid out, with the document's record at hand: for tests
// that write through the record (the write road, the journal, settle) and
// read the blocks it leaves.
#pragma once

#include "document/document_impl.hpp"
#include "orvaneui/document.hpp"
#include "support/document_probe.hpp"
#include "support/loaded_document.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <gtest/gtest.h>

namespace orvaneui::test {

struct DocumentRecordFixture : ::testing::Test {
    Document document;
    detail::DocumentImpl* doc = nullptr;

    // Loads the page into the document (again, when called again) and lays
    // it out at 400 x 300.
    void load(const char* page) {
        document.set_html(page);
        document.layout(400, 300, nullptr);
        doc = probe::record_of(document);
    }
    lxb_dom_element_t* el(const char* id) { return by_id_in(document, id); }
};

} // namespace orvaneui::test
