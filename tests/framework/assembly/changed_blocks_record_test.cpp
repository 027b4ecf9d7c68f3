// The record of changed blocks that a settle leaves for the layout, for a
// table of writes, against the blocks diffed before the write and after a
// whole-document settle of the same DOM: equal block for block and kind for
// kind, a rebuilt range being Structure throughout.
#include "document/changed_blocks.hpp"
#include "document/document_impl.hpp"
#include "document/settle.hpp"
#include "document/write_journal.hpp"
#include "document/writes.hpp"
#include "layout/keyframe_sampling.hpp"
#include "orvaneui/document.hpp"
#include "support/changed_blocks_diff.hpp"
#include "support/document_probe.hpp"
#include "support/loaded_document.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using detail::BlockChange;

constexpr const char* kPage =
    "<style>body{margin:0} .wide{width:120px} .red{color:#c00} .tall{height:40px} [hidden]{display:none}"
    " .shade{background:#eee}</style>"
    "<div id=page><div id=list><p id=a>one</p><p id=b>two <b id=bb>bold</b> tail</p><div id=c>three</div></div>"
    "<div id=other><span id=s>inline</span></div></div><div id=orv-root></div>";

struct Case {
    const char* name;
    std::function<void(Document&)> write;
    // Block tags that must be in the record with these kinds (by element id,
    // "#text of x" for the text block of x); checks the table reaches what
    // it means to.
    std::vector<std::pair<std::string, BlockChange>> expected;
    bool nothing = false; // the record stays empty
};

int block_of(const Document& d, const std::string& id) {
    const auto& blocks = probe::blocks(d);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].id == id) return int(i);
    }
    return -1;
}

// The first #text block below block `at`.
int text_below(const Document& d, int at) {
    const auto& blocks = probe::blocks(d);
    for (std::size_t i = std::size_t(at) + 1; i < blocks.size() && blocks[i].parent >= at; ++i) {
        if (blocks[i].tag == "#text") return int(i);
    }
    return -1;
}

lxb_dom_element_t* make_element(Document& d, const char* tag, const char* id) {
    detail::DocumentImpl& doc = *probe::record_of(d);
    lxb_dom_element_t* e = lxb_dom_document_create_element(lxb_dom_interface_document(doc.html_document),
                                                          reinterpret_cast<const lxb_char_t*>(tag),
                                                          std::char_traits<char>::length(tag), nullptr);
    detail::write_attribute(doc, e, "id", id);
    return e;
}

TEST(ChangedBlocksRecord, EqualsTheDiffOfAWholeDocumentSettleForEachKindOfWrite) {
    const Case cases[] = {
        {"class that changes geometry",
         [](Document& d) { d.set_attribute_by_id("a", "class", "wide"); },
         {{"a", BlockChange::LayoutStyle}}},
        {"class that changes colour only",
         [](Document& d) { d.set_attribute_by_id("c", "class", "red"); },
         {{"c", BlockChange::PaintStyle}, {"#text of c", BlockChange::PaintStyle}}},
        {"background only", [](Document& d) { d.set_attribute_by_id("a", "class", "shade"); },
         {{"a", BlockChange::PaintStyle}}},
        {"text", [](Document& d) { d.set_text_by_id("c", "three and more"); },
         {{"#text of c", BlockChange::Text}}},
        {"attribute no rule tests", [](Document& d) { d.set_attribute_by_id("b", "data-x", "1"); }, {}, true},
        {"hidden", [](Document& d) { d.set_attribute_by_id("a", "hidden", ""); }, {{"a", BlockChange::LayoutStyle}}},
        {"inline style", [](Document& d) { d.set_attribute_by_id("s", "style", "color:#00f"); }, {}},
        {"insert through the write road",
         [](Document& d) {
             detail::DocumentImpl& doc = *probe::record_of(d);
             lxb_dom_element_t* made = make_element(d, "div", "made");
             detail::JournalScope scope(doc.journal);
             detail::insert_node(doc, test::by_id_in(d, "other"), lxb_dom_interface_node(made));
             detail::settle_below_entries(doc, scope.mark());
         },
         {{"made", BlockChange::Structure}, {"other", BlockChange::Structure}}},
        {"remove through the write road",
         [](Document& d) {
             detail::DocumentImpl& doc = *probe::record_of(d);
             detail::JournalScope scope(doc.journal);
             detail::remove_node(doc, lxb_dom_interface_node(test::by_id_in(d, "a")), true);
             detail::settle_below_entries(doc, scope.mark());
         },
         {{"list", BlockChange::Structure}}},
        {"a view pass",
         [](Document& d) {
             d.begin_view_mutations();
             d.set_attribute_by_id("a", "class", "tall");
             d.set_attribute_by_id("c", "class", "red");
             d.end_view_mutations();
         },
         {{"a", BlockChange::LayoutStyle}, {"c", BlockChange::PaintStyle}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document document;
        // No control script: its sheet holds :has(), which widens a structure settle to the whole document.
        document.set_html(kPage);
        document.layout(400, 300, nullptr);
        detail::DocumentImpl& doc = *probe::record_of(document);
        // The layout took the load's record.
        EXPECT_TRUE(doc.changed_blocks().empty());
        const auto before = test::snapshot_blocks(document);
        const std::uint64_t settles = detail::settle_count(doc);
        c.write(document);
        detail::settle(doc);
        const detail::ChangedBlocks record = doc.changed_blocks();
        const bool one_settle = detail::settle_count(doc) == settles + 1;
        const auto settled = test::snapshot_blocks(document);
        ASSERT_FALSE(record.whole());

        detail::settle_whole_document(doc);
        const auto whole = test::snapshot_blocks(document);
        // One answer: the settle's blocks are the whole document's.
        ASSERT_EQ(settled.size(), whole.size());
        for (std::size_t i = 0; i < whole.size(); ++i) {
            EXPECT_EQ(test::kinds_text(test::block_kinds(settled[i], whole[i])), "none") << "block " << i;
        }
        const auto reference = test::reference_kinds(before, whole);
        EXPECT_EQ(test::record_difference(record, whole, reference, one_settle), "");

        for (const auto& [what, kinds] : c.expected) {
            const bool text = what.rfind("#text of ", 0) == 0;
            int at = block_of(document, text ? what.substr(9) : what);
            if (text && at >= 0) at = text_below(document, at);
            ASSERT_GE(at, 0) << what;
            EXPECT_TRUE(detail::has(record.kinds_of(at), kinds)) << what << ": " << test::kinds_text(record.kinds_of(at));
        }
        if (c.nothing) {
            EXPECT_TRUE(record.empty());
        }
    }
}

// An animation frame that moves the style is a paint change of its block;
// one that leaves it where it was is none. (A whole-document settle restarts
// the animation, so the reference here is the diff of the frames.)
TEST(ChangedBlocksRecord, AnimationFramesAreNotedAsPaintChanges) {
    Document document;
    document.set_html("<style>@keyframes pulse{from{opacity:0}to{opacity:1}} #p{animation:pulse 1s linear infinite}"
                      "</style><div id=p>pulse</div><div id=q>still</div>");
    document.layout(400, 300, nullptr);
    detail::DocumentImpl& doc = *probe::record_of(document);
    const int p = block_of(document, "p");
    ASSERT_GE(p, 0);
    const auto start = doc.blocks[std::size_t(p)].animation_start;
    detail::sample_running_animations(doc, start + std::chrono::milliseconds(100));
    doc.changed_blocks().clear();

    const auto before = test::snapshot_blocks(document);
    detail::sample_running_animations(doc, start + std::chrono::milliseconds(600));
    const auto after = test::snapshot_blocks(document);
    EXPECT_EQ(test::record_difference(doc.changed_blocks(), after, test::reference_kinds(before, after), true), "");
    EXPECT_EQ(test::kinds_text(doc.changed_blocks().kinds_of(p)), "paint");

    doc.changed_blocks().clear();
    detail::sample_running_animations(doc, start + std::chrono::milliseconds(600));
    EXPECT_TRUE(doc.changed_blocks().empty());
}

// A rebuilt range moves the entries after it with the blocks, drops those
// inside and marks the block it hangs from; a whole rebuild says all.
TEST(ChangedBlocksRecord, RebuiltRangesMoveTheEntriesAfterThem) {
    detail::ChangedBlocks r;
    r.note(2, BlockChange::PaintStyle);
    r.note(5, BlockChange::Text);
    r.note(9, BlockChange::LayoutStyle);
    r.note(9, BlockChange::PaintStyle); // beside layout, paint is not kept
    r.rebuilt(4, 7, 9, 3);              // [4, 7) became [4, 9) below block 3
    const std::vector<detail::ChangedBlocks::Entry> entries = r.entries();
    std::string got;
    for (const auto& e : entries) got += std::to_string(e.block) + ":" + test::kinds_text(e.kinds) + " ";
    EXPECT_EQ(got, "2:paint 3:structure 4:structure 5:structure 6:structure 7:structure 8:structure 11:layout ");
    r.rebuilt(0, 12, 12, -1);
    ASSERT_EQ(r.rebuilt_ranges().size(), 1u);
    EXPECT_EQ(r.rebuilt_ranges()[0].end, 12u);
    r.rebuilt_whole();
    EXPECT_TRUE(r.whole());
    EXPECT_TRUE(r.entries().empty());
}

// Notes of the same blocks again and again, with no layout to take them,
// merge into one entry per block (and the record compacts itself as it goes).
TEST(ChangedBlocksRecord, RepeatedNotesMergeIntoOneEntryPerBlock) {
    detail::ChangedBlocks r;
    for (int round = 0; round < 200; ++round) {
        for (int b = 0; b < 300; ++b) r.note(b, round % 2 != 0 ? BlockChange::PaintStyle : BlockChange::Text);
    }
    const auto entries = r.entries();
    ASSERT_EQ(entries.size(), 300u);
    EXPECT_EQ(test::kinds_text(entries[17].kinds), "paint text");
    EXPECT_EQ(test::kinds_text(r.kinds_of(299)), "paint text");
}

// A load gives an anonymous inline run its parent's text colours, as a
// restyle of the run does: restyling it then changes nothing.
TEST(ChangedBlocksRecord, ALoadedRunTakesItsParentsColours) {
    Document document;
    document.set_html("<style>#p{color:#123456;text-decoration-color:#654321}</style>"
                      "<p id=p>text <b>bold</b> more</p>");
    const detail::DocumentImpl& doc = *probe::record_of(document);
    const int p = block_of(document, "p");
    ASSERT_GE(p, 0);
    int run = -1;
    for (std::size_t i = std::size_t(p) + 1; i < doc.blocks.size(); ++i) {
        if (doc.blocks[i].anonymous_run) {
            run = int(i);
            break;
        }
    }
    ASSERT_GE(run, 0);
    const auto& store = doc.styles.style_store;
    EXPECT_EQ(store.animated(doc.blocks[std::size_t(run)].element).color,
              store.animated(doc.blocks[std::size_t(p)].element).color);
    EXPECT_EQ(store.animated(doc.blocks[std::size_t(run)].element).text_decoration_color,
              store.animated(doc.blocks[std::size_t(p)].element).text_decoration_color);
}

} // namespace
} // namespace orvaneui
