/*
 * Checks how a key is matched to the element whose data-tvr-target attribute holds it. The tests
 * build a page from markup, or a bare Document, and pass its internal record to the lookups.
 * document_dom_root gives the node where the search starts, normally the body, and
 * find_trigger_for_target walks from there in document order to the first match, or returns null.
 * Where a key is duplicated, results are compared as element pointers, so another element with the
 * same key cannot pass.
 */
#include "support/interaction_page.hpp"

#include "document/block_helpers.hpp"
#include "controls/document_root.hpp"
#include "controls/transient_triggers.hpp"
#include "support/document_probe.hpp"

#include <lexbor/dom/interfaces/document.h>
#include <lexbor/dom/interfaces/node.h>

#include <gtest/gtest.h>

#include <string>

namespace orvaneui {
namespace {

using test::attr_of;
using test::InteractionPage;

TEST(DocumentDomRoot, IsTheBody) {
    InteractionPage page("<p>x</p>");
    lxb_dom_element_t* root = detail::document_dom_root(page.doc());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(detail::tag_view(root), "body");
}

TEST(DocumentDomRoot, NullWithoutADocument) {
    // A default-constructed Document has a record but no lexbor tree behind it, so both lookups
    // must return null before they touch a node.
    Document document;
    EXPECT_EQ(detail::document_dom_root(*probe::record_of(document)), nullptr);
    EXPECT_EQ(detail::find_trigger_for_target(*probe::record_of(document), "menu"), nullptr);
}

// A document that never parsed anything has no body; the walks start at the
// document node and read only element nodes.
TEST(DocumentDomRoot, TheDocumentNodeWithoutABody) {
    Document document;
    detail::DocumentImpl& doc = *probe::record_of(document);
    doc.html_document = lxb_html_document_create();
    ASSERT_NE(doc.html_document, nullptr);
    lxb_dom_document_t* dom = lxb_dom_interface_document(doc.html_document);
    // The root is typed as an element but is really the document node here, so both sides are
    // compared as plain nodes.
    EXPECT_EQ(lxb_dom_interface_node(detail::document_dom_root(doc)), lxb_dom_interface_node(dom));

    lxb_dom_element_t* trigger = lxb_dom_document_create_element(dom, detail::as_lxb("a"), 1, nullptr);
    ASSERT_NE(trigger, nullptr);
    lxb_dom_node_insert_child(lxb_dom_interface_node(dom), lxb_dom_interface_node(trigger));
    // lexbor takes explicit byte lengths: 15 is the length of data-tvr-target and must change with
    // the name.
    ASSERT_NE(lxb_dom_element_set_attribute(trigger, detail::as_lxb("data-tvr-target"), 15, detail::as_lxb("m"), 1),
              nullptr);
    EXPECT_EQ(detail::find_trigger_for_target(doc, "m"), trigger);
    EXPECT_EQ(detail::find_trigger_for_target(doc, "n"), nullptr);
}

TEST(FindTriggerForTarget, FirstInPreOrderNotTheShallowest) {
    // deep sits two divs down while shallow is a direct child of the body, so a level-by-level
    // search would wrongly return shallow.
    InteractionPage page(
        "<div><div><a id=deep data-tvr-target=menu-1></a></div></div>"
        "<a id=shallow data-tvr-target=menu-1></a>"
        "<a id=second data-tvr-target=menu-1></a>");
    EXPECT_EQ(detail::find_trigger_for_target(page.doc(), "menu-1"), page.el("deep"));
}

TEST(FindTriggerForTarget, AParentComesBeforeItsChildren) {
    InteractionPage page("<div id=parent data-tvr-target=p><a id=child data-tvr-target=p></a></div>");
    EXPECT_EQ(detail::find_trigger_for_target(page.doc(), "p"), page.el("parent"));
}

TEST(FindTriggerForTarget, KeyMatchesByteForByte) {
    // None of these equals menu: one differs in case, two carry an extra leading character, one is
    // empty, and the href is not consulted.
    InteractionPage page(
        "<a id=upper data-tvr-target=Menu></a><a id=hash data-tvr-target='#menu'></a>"
        "<a id=spaced data-tvr-target=' menu'></a><a id=empty data-tvr-target=''></a>"
        "<a id=href href='#menu'></a>");
    detail::DocumentImpl& doc = page.doc();
    EXPECT_EQ(detail::find_trigger_for_target(doc, "menu"), nullptr);
    EXPECT_EQ(detail::find_trigger_for_target(doc, "Menu"), page.el("upper"));
    EXPECT_EQ(detail::find_trigger_for_target(doc, "#menu"), page.el("hash"));
    EXPECT_EQ(detail::find_trigger_for_target(doc, " menu"), page.el("spaced"));
    // An empty key finds nothing, not even an empty attribute.
    EXPECT_EQ(detail::find_trigger_for_target(doc, ""), nullptr);
}

TEST(FindTriggerForTarget, TheBodyItselfAndNothingOutsideIt) {
    // The key b is on the starting node itself, which must be tested too; h is in the head, a
    // sibling of the body that the walk never enters.
    InteractionPage page("<head><meta id=meta data-tvr-target=h></head><body data-tvr-target=b><p>x</p></body>");
    lxb_dom_element_t* body = detail::find_trigger_for_target(page.doc(), "b");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(detail::tag_view(body), "body");
    EXPECT_EQ(detail::find_trigger_for_target(page.doc(), "h"), nullptr);
}

// Hostile input: the walk must not recurse. Spans are left open because
// lexbor's parser scans the open-element stack for closing tags.
TEST(FindTriggerForTarget, HundredThousandDeepNesting) {
    constexpr int kDepth = 100000;
    std::string html;
    // Only the last span gets the id and key, so a hit needs the full descent and the absent key
    // also needs the full climb back.
    for (int i = 0; i < kDepth; ++i) html += i == kDepth - 1 ? "<span id=deep data-tvr-target=d>" : "<span>";
    InteractionPage page(html);
    EXPECT_EQ(detail::find_trigger_for_target(page.doc(), "d"), page.el("deep"));
    EXPECT_EQ(detail::find_trigger_for_target(page.doc(), "absent"), nullptr);
}

TEST(FindTriggerForTarget, AfterADeepSubtreeTheWalkClimbsBack) {
    constexpr int kDepth = 100000;
    std::string html = "<div>";
    // The match is a sibling of the outer div, so from the innermost b the walk has to climb
    // 100,000 parents that have no next sibling.
    for (int i = 0; i < kDepth; ++i) html += "<b>";
    for (int i = 0; i < kDepth; ++i) html += "</b>";
    html += "</div><a id=after data-tvr-target=t></a>";
    InteractionPage page(html);
    EXPECT_EQ(attr_of(detail::find_trigger_for_target(page.doc(), "t"), "id"), "after");
}

} // namespace
} // namespace orvaneui
