// The one settle on real documents: the strategy it picks from what the
// write journal holds, that it leaves the journal empty and the DOM as the
// writers left it, and that the blocks then show the writes.
#include "document/attribute_pass.hpp"
#include "document/block_helpers.hpp"
#include "document/document_impl.hpp"
#include "document/live_mutation.hpp"
#include "document/settle.hpp"
#include "document/writes.hpp"
#include "support/document_markup.hpp"
#include "support/document_record_fixture.hpp"

#include <gtest/gtest.h>
#include <lexbor/dom/interfaces/document.h>

#include <functional>
#include <string>

namespace orvaneui {
namespace {

using detail::SettleStrategy;

// The rules make the writes visible in computed styles: the class wide gives a width of 120, and a
// p gets a height of 17 only as a direct child of other. That element starts empty, so a moved or
// inserted p is its only child.
constexpr const char* kPage =
    "<style>.wide{width:120px} #other>p{height:17px}</style>"
    "<div id=list><p id=a>one</p><p id=b>two</p></div><div id=other></div>";

struct Settled : test::DocumentRecordFixture {
    void SetUp() override { load(kPage); }
    // A negative index means that the element has no block, and becomes null here. The pointer
    // goes into doc->blocks, so fetch it again after a settle, which may rebuild the blocks.
    const Block* block(const char* id) {
        const int i = doc->block_index.find(*doc, el(id));
        return i >= 0 ? &doc->blocks[std::size_t(i)] : nullptr;
    }
    // The text its first text block shows ("" without one).
    std::string shown_text(const char* id) {
        const int i = doc->block_index.find(*doc, el(id));
        if (i < 0) return {};
        // Blocks stand in document order and parent is an index, so the descendants of block i
        // follow it with a parent of at least i. The first block whose parent lies before i ends
        // the subtree, which keeps the text of a later sibling out.
        for (std::size_t k = std::size_t(i) + 1; k < doc->blocks.size() && doc->blocks[k].parent >= i; ++k) {
            if (doc->blocks[k].tag == "#text") return doc->blocks[k].text;
        }
        return {};
    }
    // The style of the element's block (which it must have).
    const detail::ComputedStyle& style(const char* id) {
        const Block* b = block(id);
        EXPECT_NE(b, nullptr) << id;
        return doc->styles.style_store.computed(b->element);
    }
};

TEST_F(Settled, PicksTheStrategyFromTheJournalAndLeavesTheDomAsWritten) {
    struct Case {
        const char* name;
        std::function<void(Settled&)> write; // writes and says what it owes
        SettleStrategy expected;
        std::function<void(Settled&)> check; // the blocks show the writes
    };
    const Case cases[] = {
        {"nothing written", [](Settled&) {}, SettleStrategy::Nothing, [](Settled& t) {
             EXPECT_NE(t.block("a"), nullptr);
         }},
        {"raw moves below their roots",
         [](Settled& t) {
             // The journal's size before the move marks where the entries of this write begin, so
             // the request below covers the move and nothing recorded earlier.
             const std::size_t mark = t.doc->journal.size();
             detail::move_node(*t.doc, lxb_dom_interface_node(t.el("b")), t.el("other"));
             t.doc->journal.ask_below_entries(mark);
         },
         SettleStrategy::BelowRoots,
         [](Settled& t) {
             ASSERT_NE(t.block("b"), nullptr);
             ASSERT_NE(t.block("other"), nullptr);
             EXPECT_EQ(t.block("b")->parent, t.doc->block_index.find(*t.doc, t.el("other")));
             // The rule #other>p fits b only in its new place, so a height of 17 shows that it was
             // matched again and not merely given a new parent.
             EXPECT_EQ(t.style("b").height, 17);
         }},
        {"structure anywhere: the whole document",
         [](Settled& t) {
             detail::remove_node(*t.doc, lxb_dom_interface_node(t.el("a")), false);
             t.doc->journal.ask_whole_document();
         },
         SettleStrategy::WholeDocument, [](Settled& t) { EXPECT_EQ(t.block("a"), nullptr); }},
        {"a batch's attribute write: exact restyle",
         [](Settled& t) {
             // The flag is raised by hand around the write alone and lowered before the settle is
             // asked for.
             t.doc->batch_active = true;
             ASSERT_TRUE(detail::set_attribute_on_element(*t.doc, t.el("a"), "class", "wide"));
             t.doc->batch_active = false;
         },
         SettleStrategy::ExactRestyle, [](Settled& t) {
             EXPECT_EQ(t.style("a").width, 120);
         }},
        {"a text write waits: its blocks take the text",
         [](Settled& t) {
             ASSERT_TRUE(detail::set_text_on_element(*t.doc, t.el("a"), "uno"));
             EXPECT_EQ(t.shown_text("a"), "one") << "the blocks wait for the settle";
         },
         SettleStrategy::ExactRestyle, [](Settled& t) { EXPECT_EQ(t.shown_text("a"), "uno"); }},
        {"a batch's text writes, by both roads",
         [](Settled& t) {
             t.doc->batch_active = true;
             // The two calls are different write functions. One settle must deliver both texts,
             // uno to a and dos to b.
             ASSERT_TRUE(detail::set_text_on_element(*t.doc, t.el("a"), "uno"));
             ASSERT_TRUE(detail::set_text_by_id_on_element(*t.doc, t.el("b"), "dos"));
             t.doc->batch_active = false;
         },
         SettleStrategy::ExactRestyle, [](Settled& t) {
             EXPECT_EQ(t.shown_text("a"), "uno");
             EXPECT_EQ(t.shown_text("b"), "dos");
         }},
        {"new nodes that need no rematch: the blocks rebuilt",
         [](Settled& t) {
             lxb_dom_element_t* made = lxb_dom_document_create_element(
                 lxb_dom_interface_node(t.el("a"))->owner_document, reinterpret_cast<const lxb_char_t*>("p"), 1,
                 nullptr);
             // The id is written while the element is still outside the tree; the check below
             // finds the new block through it.
             detail::write_attribute(*t.doc, made, "id", "made");
             detail::insert_node(*t.doc, t.el("other"), lxb_dom_interface_node(made));
             // A request to rebuild the blocks is served by the same strategy as the raw moves
             // above, without a strategy of its own.
             t.doc->journal.ask_rebuild_blocks();
         },
         SettleStrategy::BelowRoots, [](Settled& t) {
             ASSERT_NE(t.block("made"), nullptr);
             EXPECT_EQ(t.block("made")->parent, t.doc->block_index.find(*t.doc, t.el("other")));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called again by hand so that each case starts from a newly loaded page; otherwise the
        // DOM writes of the case before would still be there.
        SetUp();
        c.write(*this);
        EXPECT_EQ(detail::settle_strategy(*doc), c.expected);
        EXPECT_EQ(doc->journal.owes(), c.expected != SettleStrategy::Nothing) << "the journal's summary";
        // Taken after the write and before the settle, so the comparison below shows that settling
        // changes the blocks and the journal but not the DOM.
        const std::string written = test::serialized_markup(document);
        EXPECT_TRUE(detail::settle(*doc));
        EXPECT_EQ(test::serialized_markup(document), written);
        EXPECT_EQ(detail::settle_strategy(*doc), SettleStrategy::Nothing);
        EXPECT_FALSE(doc->journal.owes());
        EXPECT_EQ(doc->journal.size(), 0u);
        c.check(*this);
    }
}

// An eager write marks and waits for the next read; a pass, and a write
// while a scope holds the journal, are settled before they return.
TEST_F(Settled, EagerWritesWaitForTheNextReadAndPassesAreSettledBeforeTheyReturn) {
    ASSERT_TRUE(detail::set_attribute_on_element(*doc, el("a"), "class", "wide"));
    EXPECT_EQ(detail::settle_strategy(*doc), SettleStrategy::ExactRestyle);
    EXPECT_EQ(block("a")->classes, std::vector<std::string>{"wide"}) << "the block takes the value at once";
    // The count keeps growing over the document's life, so only the difference from this point
    // says anything.
    const std::uint64_t settles = detail::settle_count(*doc);
    ASSERT_TRUE(detail::set_attribute_on_element(*doc, el("b"), "class", "wide"));
    (void)document.content_size(); // a read
    EXPECT_EQ(detail::settle_count(*doc) - settles, 1u) << "both writes take one settle";
    EXPECT_EQ(detail::settle_strategy(*doc), SettleStrategy::Nothing);
    EXPECT_EQ(style("a").width, 120);
    EXPECT_EQ(style("b").width, 120);
    // The read settled the styles but did not clear this flag: the new widths still leave a layout
    // to be done.
    EXPECT_TRUE(doc->layout_dirty);
    {
        const detail::JournalScope held(doc->journal);
        ASSERT_TRUE(detail::set_attribute_on_element(*doc, el("a"), "class", ""));
        EXPECT_EQ(detail::settle_strategy(*doc), SettleStrategy::Nothing);
        // A width of -1 is what the element has when no rule sets one, so the 120 from wide is
        // gone. No read stands between the write and this check.
        EXPECT_EQ(style("a").width, -1) << "settled before it returned";
    }
    // Takes wide off b again and lets a read settle it. Without this, the width of 120 checked
    // after the pass could be left over from before.
    ASSERT_TRUE(detail::set_attribute_on_element(*doc, el("b"), "class", ""));
    (void)document.content_size();

    {
        // The pass is opened on list, the parent of both elements it writes. The checks after it
        // make no read first, so finish must already have settled the writes.
        detail::AttributePass pass(*doc, el("list"));
        EXPECT_TRUE(pass.set_class(el("b"), "wide", true));
        EXPECT_TRUE(pass.set(el("a"), "title", "x"));
        EXPECT_TRUE(pass.finish());
    }
    EXPECT_EQ(detail::settle_strategy(*doc), SettleStrategy::Nothing);
    EXPECT_EQ(doc->journal.size(), 0u);
    EXPECT_EQ(style("b").width, 120);
    const Block* a = block("a");
    ASSERT_NE(a, nullptr);
    // No rule tests title, so there is no style that could show this write; the block's own
    // attribute list has to carry it. The list is kept in a variable so that begin and end come
    // from the same object.
    const detail::AttributeList attrs = a->attrs.list();
    EXPECT_NE(std::find(attrs.begin(), attrs.end(), std::pair<std::string, std::string>("title", "x")), attrs.end());
}

} // namespace
} // namespace orvaneui
