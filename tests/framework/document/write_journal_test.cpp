// The write road and the document's write journal on real documents: what
// each write notes, the roots a scope reads, the id map, and that the
// journal names no element that went.
#include "css/cascade/style_text.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "document/writes.hpp"
#include "document/write_journal.hpp"
#include "support/document_record_fixture.hpp"

#include <lexbor/dom/interfaces/document.h>
#include <lexbor/dom/interfaces/node.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui {
namespace {

using detail::JournalEntry;
using detail::WriteKind;

constexpr const char* kPage = "<div id=list><p id=a>one</p><p id=b>two</p></div><div id=other></div>";

struct Journaled : test::DocumentRecordFixture {
    void SetUp() override { load(kPage); }
    const std::vector<JournalEntry>& entries() const { return doc->journal.entries(); }
};

TEST_F(Journaled, EachWriteNotesElementKindAndName) {
    detail::JournalScope scope(doc->journal);
    lxb_dom_element_t* a = el("a");
    lxb_dom_element_t* list = el("list");
    lxb_dom_element_t* other = el("other");

    ASSERT_TRUE(detail::write_attribute(*doc, a, "title", "x"));
    ASSERT_TRUE(detail::remove_attribute(*doc, a, "title"));
    EXPECT_FALSE(detail::remove_attribute(*doc, a, "title")); // not there: nothing written
    ASSERT_TRUE(detail::write_text(*doc, lxb_dom_interface_node(a), "uno"));
    ASSERT_TRUE(detail::write_text(*doc, lxb_dom_interface_node(a)->first_child, "eins"));
    detail::move_node(*doc, lxb_dom_interface_node(el("b")), other);
    detail::remove_node(*doc, lxb_dom_interface_node(a), false);
    detail::insert_node(*doc, list, lxb_dom_interface_node(a));

    struct Expected {
        lxb_dom_element_t* element;
        WriteKind kind;
        const char* name;
    };
    const Expected expected[] = {
        {a, WriteKind::Attribute, "title"}, {a, WriteKind::AttributeRemoved, "title"},
        {a, WriteKind::Text, ""},           // the element's own text, and its text node's (one entry: a run)
        {list, WriteKind::ChildList, ""},   // b left
        {other, WriteKind::ChildList, ""},  // and came in
        {list, WriteKind::ChildList, ""},   // a left, and came back (one entry: a run)
    };
    ASSERT_EQ(entries().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries()[i].element, expected[i].element);
        EXPECT_EQ(entries()[i].kind, expected[i].kind);
        EXPECT_EQ(detail::journal_entry_name(entries()[i]), expected[i].name);
    }
    EXPECT_EQ(detail::node_text(lxb_dom_interface_node(a), detail::ComputedStyle::WhiteSpace::Normal), "eins");
}

TEST_F(Journaled, ScopeRootsAreWrittenParentsAndChangedChildLists) {
    lxb_dom_element_t* list = el("list");
    lxb_dom_element_t* other = el("other");
    {
        detail::JournalScope scope(doc->journal);
        detail::write_attribute(*doc, el("a"), "class", "on"); // its siblings may match by it: the parent
        detail::move_node(*doc, lxb_dom_interface_node(el("b")), other);
        // A detached element gives no root until it is inserted.
        lxb_dom_element_t* made = lxb_dom_document_create_element(
            lxb_dom_interface_document(doc->html_document), reinterpret_cast<const lxb_char_t*>("span"), 4, nullptr);
        detail::write_attribute(*doc, made, "class", "new");
        EXPECT_EQ(scope.roots(), (std::vector<lxb_dom_element_t*>{list, list, other}));
        detail::insert_node(*doc, other, lxb_dom_interface_node(made));
        EXPECT_EQ(scope.roots(), (std::vector<lxb_dom_element_t*>{list, list, other, other, other}));
        // A held journal outlives the eager settles on the way.
        doc->journal.settled();
        EXPECT_EQ(entries().size(), 5u);
    }
    EXPECT_TRUE(entries().empty());
}

TEST_F(Journaled, IdWritesKeepTheIdMap) {
    lxb_dom_element_t* a = el("a");
    ASSERT_TRUE(detail::write_attribute(*doc, a, "id", "renamed"));
    EXPECT_EQ(detail::find_dom_element_by_id(*doc, "renamed"), a);
    EXPECT_EQ(detail::find_dom_element_by_id(*doc, "a"), nullptr);
    ASSERT_TRUE(detail::remove_attribute(*doc, a, "id"));
    EXPECT_EQ(detail::find_dom_element_by_id(*doc, "renamed"), nullptr);
}

TEST_F(Journaled, DestroyedElementsLeaveTheJournal) {
    detail::JournalScope scope(doc->journal);
    lxb_dom_element_t* a = el("a");
    detail::write_attribute(*doc, a, "title", "going");
    detail::write_attribute(*doc, el("b"), "title", "staying");
    detail::remove_node(*doc, lxb_dom_interface_node(a), true);
    std::size_t naming_a = 0;
    for (const JournalEntry& e : entries()) naming_a += e.element == a ? 1 : 0;
    EXPECT_EQ(naming_a, 0u);
    // b's write and the child list a left from.
    EXPECT_EQ(scope.roots(), (std::vector<lxb_dom_element_t*>{el("list"), el("list")}));
}

TEST_F(Journaled, SettledWritesAndReloadsLeaveItEmpty) {
    EXPECT_TRUE(document.set_attribute_by_id("a", "title", "eager"));
    EXPECT_TRUE(entries().empty());
    EXPECT_TRUE(document.set_text_by_id("b", "changed"));
    EXPECT_TRUE(entries().empty());
    // Writes nobody settled yet name elements a reload frees.
    detail::write_attribute(*doc, el("a"), "title", "unsettled");
    EXPECT_FALSE(entries().empty());
    document.set_html(kPage);
    EXPECT_TRUE(entries().empty());
}

} // namespace
} // namespace orvaneui
