/*
 * Checks the life of a Document and its record: how ids are handed out, what a new record and a
 * new block hold, how a move passes the record on, and what teardown frees and in which order.
 * Tests reach the record through the probe, which answers null for it once it has been moved away.
 * The order checks share g_destroyed: owned objects push a name there as they go, so a test points
 * it at its own vector first and clears it at the end. Two tests need a process without an earlier
 * Document and run their body in a death-test child.
 */
#include "app/view/imm_runtime.hpp"
#include "document/block.hpp"
#include "document/block_rects.hpp"
#include "input/input_state.hpp"
#include "dock/dock_state.hpp"
#include "document/document_id.hpp"
#include "document/document_impl.hpp"
#include "support/document_fixture.hpp"

#include "orvaneui/document.hpp"
#include "orvaneui/memory.hpp"
#include "support/document_probe.hpp"
#include "controls/controls_state.hpp"
#include "editing/editing_state.hpp"

#include <gtest/gtest.h>

#include <lexbor/html/html.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace orvaneui {
namespace {

// A copy would give one record two owners, so the document can only be moved. The moves are
// noexcept, which leaves no path where a hand-over fails halfway.
static_assert(!std::is_copy_constructible_v<Document>);
static_assert(!std::is_copy_assignable_v<Document>);
static_assert(std::is_nothrow_move_constructible_v<Document>);
static_assert(std::is_nothrow_move_assignable_v<Document>);

TEST(DocumentId, FirstDocumentOfTheProcessHasIdOne) {
    // The child re-runs this test alone in a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The id is judged inside the child, because the parent may have made documents already; only
    // the exit code comes back, 0 for id 1 and 1 for any other. std::exit does not destroy the
    // local doc, so its teardown plays no part.
    EXPECT_EXIT(
        {
            Document doc;
            std::exit(probe::document_id(doc) == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(DocumentId, DocumentsCreatedInTurnDifferByOne) {
    Document a;
    Document b;
    EXPECT_NE(probe::document_id(a), 0u);
    EXPECT_EQ(probe::document_id(b), probe::document_id(a) + 1);
}

TEST(DocumentId, CounterSkipsZeroWhenItWraps) {
    // The counter is passed in, so the wrap is reached without four billion calls. From 0xfffffffe
    // the calls give 0xfffffffe and 0xffffffff; the next value would be 0, which is passed over
    // for 1, and then comes 2.
    std::atomic<std::uint32_t> counter{0xfffffffeu};
    EXPECT_EQ(detail::take_document_id(counter), 0xfffffffeu);
    EXPECT_EQ(detail::take_document_id(counter), 0xffffffffu);
    EXPECT_EQ(detail::take_document_id(counter), 1u);
    EXPECT_EQ(detail::take_document_id(counter), 2u);

    std::atomic<std::uint32_t> wrapped{0};
    EXPECT_EQ(detail::take_document_id(wrapped), 1u);
    EXPECT_EQ(detail::take_document_id(wrapped), 2u);
}

TEST(DocumentId, UniqueAcrossThreads) {
    constexpr int kThreads = 8;
    constexpr int kDocuments = 50;
    constexpr int kIds = 2000;
    // Sized before the threads start and not resized while they run. Each thread appends to its
    // own inner vector only, so the test needs no lock.
    std::vector<std::vector<std::uint32_t>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&seen, t] {
            // Documents and bare next_document_id calls draw from the same counter, so both kinds
            // are mixed into one list. A thread adds 50 + 2000 = 2050 ids, and eight threads make
            // 16,400.
            for (int i = 0; i < kDocuments; ++i) {
                Document doc;
                seen[std::size_t(t)].push_back(probe::document_id(doc));
            }
            for (int i = 0; i < kIds; ++i) seen[std::size_t(t)].push_back(detail::next_document_id());
        });
    }
    for (std::thread& t : threads) t.join();
    std::vector<std::uint32_t> all;
    for (const auto& ids : seen) {
        // Each thread sees its own ids rising.
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
        all.insert(all.end(), ids.begin(), ids.end());
    }
    // Sorting puts equal ids next to each other, so adjacent_find sees a duplicate whichever
    // threads it came from.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_EQ(std::count(all.begin(), all.end(), 0u), 0);
    EXPECT_EQ(all.size(), std::size_t(kThreads * (kDocuments + kIds)));
}

TEST(Document, FreshRecordHasItsIdleValues) {
    // The two clock readings bracket the construction; the epochs checked below must lie between
    // them, which shows that they are taken when the record is made.
    const auto before = std::chrono::steady_clock::now();
    Document doc;
    const auto after = std::chrono::steady_clock::now();
    ASSERT_NE(probe::record_of(doc), nullptr);
    const detail::DocumentImpl& d = *probe::record_of(doc);

    EXPECT_TRUE(d.paint_dirty);
    EXPECT_EQ(detail::laid_out_size(d).width, 0);
    EXPECT_EQ(detail::laid_out_size(d).height, 0);
    EXPECT_TRUE(d.blocks.empty());
    EXPECT_EQ(d.html_document, nullptr);
    EXPECT_EQ(d.styles.resolver, nullptr);
    EXPECT_EQ(d.view_sink, nullptr);
    EXPECT_EQ(detail::existing_imm_runtime(d), nullptr);
    EXPECT_TRUE(d.styles.stylesheets.empty());
    EXPECT_TRUE(d.weak_slots.empty());
    EXPECT_EQ(editing_state(d).caret_blink_interval_ms, 500.0);
    EXPECT_TRUE(editing_state(d).caret_visible);
    // Block fields hold indexes into d.blocks, where 0 is a real block, so -1 stands for none.
    EXPECT_EQ(input_state(d).hovered_block, -1);
    EXPECT_EQ(input_state(d).active_block, -1);
    EXPECT_EQ(input_state(d).focused_block, -1);
    EXPECT_FALSE(d.ui_controls);
    EXPECT_FALSE(d.dock_structure_dirty);
    EXPECT_FALSE(d.view_batches_seen);
    EXPECT_FALSE(d.batch_active);
    EXPECT_EQ(d.viewport_width, 0);
    EXPECT_EQ(d.viewport_height, 0);
    EXPECT_EQ(d.styles.media_signature, 0u);
    EXPECT_EQ(d.active_animation_count, 0);
    EXPECT_EQ(d.saved_remove_hook, nullptr);
    EXPECT_EQ(d.saved_destroy_hook, nullptr);
    EXPECT_EQ(d.saved_insert_hook, nullptr);
    EXPECT_GE(editing_state(d).caret_blink_epoch, before);
    EXPECT_LE(editing_state(d).caret_blink_epoch, after);
    EXPECT_GE(d.animation_epoch, before);
    EXPECT_LE(d.animation_epoch, after);

    // Drag and press records start idle.
    EXPECT_EQ(input_state(d).scrollbar_drag.block, -1);
    EXPECT_EQ(controls_state(d).splitter_drag.block, -1);
    EXPECT_EQ(controls_state(d).splitter_drag.previous, nullptr);
    EXPECT_EQ(controls_state(d).splitter_drag.min_size, 24);
    EXPECT_EQ(dock_state(d).float_drag.element, nullptr);
    EXPECT_EQ(dock_state(d).float_drag.block, -1);
    EXPECT_EQ(dock_state(d).float_resize.element, nullptr);
    EXPECT_EQ(dock_state(d).float_resize.dir, 0);
    EXPECT_EQ(dock_state(d).tab_drag.tab, nullptr);
    EXPECT_EQ(dock_state(d).tab_drag.kind, "panels");
    EXPECT_EQ(dock_state(d).tab_ghost.element, nullptr);
    EXPECT_EQ(dock_state(d).tab_ghost.block, -1);
    EXPECT_TRUE(dock_state(d).pending_tab_press.panel_id.empty());
    EXPECT_EQ(controls_state(d).pressed_menu_item.item, nullptr);
    EXPECT_EQ(controls_state(d).pressed_element, nullptr);
    EXPECT_EQ(int(controls_state(d).color_drag.mode), 0);
    EXPECT_EQ(controls_state(d).tree_drag.row, nullptr);
    EXPECT_EQ(int(controls_state(d).live_control.kind), 0);
    EXPECT_EQ(controls_state(d).live_control.element, nullptr);
    EXPECT_EQ(controls_state(d).live_control.block, -1);
    EXPECT_EQ(controls_state(d).live_control.min, 0.0);
    // The idle range is 0 to 1 in steps of 0.01, so a reset cannot simply clear this record to
    // zeros.
    EXPECT_EQ(controls_state(d).live_control.max, 1.0);
    EXPECT_EQ(controls_state(d).live_control.value, 0.0);
    EXPECT_EQ(controls_state(d).live_control.step, 0.01);
    EXPECT_EQ(controls_state(d).live_control.focus_block, -1);
    EXPECT_EQ(editing_state(d).text_drag.block, -1);
    EXPECT_FALSE(editing_state(d).last_text_click.valid);
    EXPECT_EQ(editing_state(d).edit_history.element, nullptr);
    EXPECT_EQ(editing_state(d).composition.element, nullptr);
}

TEST(Document, MoveConstructionTakesTheRecord) {
    Document a;
    // Comparing addresses shows that the record itself changes hands and is not rebuilt, so
    // pointers to it stay good across the move.
    detail::DocumentImpl* record = probe::record_of(a);
    Document b(std::move(a));
    EXPECT_EQ(probe::record_of(b), record);
    EXPECT_EQ(probe::record_of(a), nullptr); // NOLINT(bugprone-use-after-move)
}

TEST(Document, DestroyingAMovedFromDocumentDoesNothing) {
    // Held by unique_ptr so that the moved-from object can be destroyed while b lives. If its
    // destructor freed the record, the last read through b would touch freed memory.
    auto a = std::make_unique<Document>();
    detail::DocumentImpl* record = probe::record_of(*a);
    Document b(std::move(*a));
    a.reset();
    ASSERT_EQ(probe::record_of(b), record);
    EXPECT_TRUE(probe::paint_dirty(b));
}

// Records the order in which owned objects go; the objects are never touched.
std::vector<std::string>* g_destroyed = nullptr;
int g_marker = 0;

// Notes its name when the last copy goes: handed to the immediate-mode view
// inside its view function, it notes when the document's runtime goes.
struct DestroyNote {
    const char* name;
    ~DestroyNote() { g_destroyed->push_back(name); }
};

// The view function owns the note through a shared_ptr, so copies of that function share one note
// and the name is pushed once. A DestroyNote captured by value would push it for every copy. The
// local pointer goes on return, which leaves the document as the owner.
void note_imm_runtime_teardown(Document& document) {
    std::shared_ptr<DestroyNote> note(new DestroyNote{"imm_runtime"});
    document.set_imm_view([note] {});
}

TEST(Document, MoveAssignmentTakesTheRecordThenDestroysTheOldOne) {
    std::vector<std::string> destroyed;
    g_destroyed = &destroyed;
    Document a;
    Document b;
    detail::DocumentImpl* record_a = probe::record_of(a);
    note_imm_runtime_teardown(b);
    // The old record of b must be gone by the end of this statement, not of the scope, because the
    // list is compared while b is still alive.
    b = std::move(a);
    EXPECT_EQ(probe::record_of(b), record_a);
    EXPECT_EQ(probe::record_of(a), nullptr); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(destroyed, std::vector<std::string>{"imm_runtime"});
    // Cleared while a and b still live: b now holds the record without a note, so nothing pushes
    // into the list after this.
    g_destroyed = nullptr;
}

TEST(Document, MovingOntoItselfKeepsTheRecord) {
    Document a;
    detail::DocumentImpl* record = probe::record_of(a);
    Document& alias = a;
    // The alias makes this a self-move that compilers do not warn about. An assignment that freed
    // the target's record before taking the source's would be left with nothing, as both are the
    // same object.
    a = std::move(alias);
    EXPECT_EQ(probe::record_of(a), record);
}

TEST(Document, AMovedFromDocumentCanBeAssignedAgain) {
    Document a;
    Document b(std::move(a));
    // The temporary brings a new record with an id of its own, so a stops answering as an empty
    // document and shares nothing with b.
    a = Document();
    ASSERT_NE(probe::record_of(a), nullptr);
    EXPECT_NE(probe::document_id(a), probe::document_id(b));
}

TEST(Document, TeardownDropsTheDomBeforeTheViewRecordsAndTheBlocksAfterThem) {
    std::vector<std::string> destroyed;
    g_destroyed = &destroyed;
    std::uint64_t live_at_view_sink = 0;
    std::uint64_t live_before = 0;
    {
        auto doc = std::make_unique<Document>();
        detail::DocumentImpl& d = *probe::record_of(*doc);
        std::string html = "<html><body>";
        // Each row gives three nodes (div, span, text), about 6000 in all, so that dropping the
        // DOM frees far more than the 100,000 bytes the last check asks for.
        for (int i = 0; i < 2000; ++i) html += "<div class=row><span>cell</span></div>";
        html += "</body></html>";
        test::load_test_html(d, html);
        test::build_test_blocks(d);
        ASSERT_FALSE(d.blocks.empty());
        // The first block gets the only reference to a map with its own deleter, so "blocks" is
        // noted at the moment the block's data is released.
        d.blocks[0].custom_props = std::shared_ptr<const detail::CustomPropertyMap>(
            new detail::CustomPropertyMap, [](const detail::CustomPropertyMap* p) {
                g_destroyed->push_back("blocks");
                delete p;
            });
        // The deleter below is a plain function pointer and can capture nothing; a static may be
        // used without a capture, and it is pointed at this run's local.
        static std::uint64_t* live_slot = nullptr;
        live_slot = &live_at_view_sink;
        d.view_sink = {reinterpret_cast<detail::DocumentViewSink*>(&g_marker),
                       {+[](detail::DocumentViewSink*) {
                           *live_slot = mem::stats().live_bytes;
                           g_destroyed->push_back("view_sink");
                       }}};
        note_imm_runtime_teardown(*doc);
        // Taken after the last setup step, so the drop measured in the deleter comes from teardown
        // alone.
        live_before = mem::stats().live_bytes;
        doc.reset();
    }
    // The layers' records (the immediate-mode runtime among them) are
    // declared after view_sink, the blocks before it.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"imm_runtime", "view_sink", "blocks"}));
    // The parsed DOM (thousands of nodes) was gone when the view sink went.
    EXPECT_LT(live_at_view_sink + 100000, live_before);
    g_destroyed = nullptr;
}

TEST(Document, TeardownReturnsEveryLexborAllocation) {
    { Document warm_up; } // routes lexbor through the memory front
    // The baseline comes after the warm-up, so whatever a first document sets up for the rest of
    // the process is not counted as a leak.
    const std::uint64_t live_before = mem::stats().live_blocks;
    {
        Document doc;
        test::load_test_html(*probe::record_of(doc), "<html><head><style>p{color:red} .a > p{margin:1px}</style></head>"
                                        "<body><div class=a><p id=p style='padding:2px'>t</p></div></body></html>");
        test::build_test_blocks(*probe::record_of(doc));
        EXPECT_TRUE(doc.weak_handle_valid(doc.weak_handle_for_id("p")));
        // Shows that the counter sees these allocations; without this, the final equality would
        // also hold if nothing had been counted.
        EXPECT_GT(mem::stats().live_blocks, live_before);
        // A reload drops the first DOM before the second is made.
        test::load_test_html(*probe::record_of(doc), "<html><body><p>again</p></body></html>");
    }
    EXPECT_EQ(mem::stats().live_blocks, live_before);
}

// lexbor objects made before the first Document are served by the memory
// front too (its hooks go in at load time): freeing them later is counted and
// reads no header that is not there. The child runs alone in a fresh process.
TEST(Document, LexborObjectsMadeBeforeTheFirstDocument) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // with_doc is read after the inner document has gone, so anything that one left behind is in
    // both with_doc and end and cancels out. If the early document made 40 blocks, destroying it
    // has to lower the count by exactly 40.
    EXPECT_EXIT(
        {
            const mem::Stats before = mem::stats();
            lxb_html_document_t* early = lxb_html_document_create();
            const std::string html = "<p>early</p>";
            lxb_html_document_parse(early, reinterpret_cast<const lxb_char_t*>(html.data()), html.size());
            const mem::Stats made = mem::stats();
            { Document doc; doc.set_html("<p id=p>later</p>"); }
            const mem::Stats with_doc = mem::stats();
            lxb_html_document_destroy(early);
            const mem::Stats end = mem::stats();
            const bool counted = made.live_blocks > before.live_blocks;
            const bool returned = with_doc.live_blocks - end.live_blocks == made.live_blocks - before.live_blocks;
            std::exit(counted && returned ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A moved-from Document answers as one without HTML and changes nothing.
TEST(Document, EveryCallOnAMovedFromDocumentIsANoOp) {
    // b takes the record with the loaded HTML, so a call on a that still reached that record would
    // find element x.
    Document a;
    a.set_html("<div id=x>t</div>");
    Document b(std::move(a));
    // NOLINTBEGIN(bugprone-use-after-move)
    a.set_html("<p id=y>x</p>");
    a.set_user_stylesheet("p{}");
    a.set_user_stylesheet("p{}", "base");
    a.reload_stylesheets();
    a.set_resource_loader([](std::string_view) { return std::string(); });
    a.set_clipboard({}, {});
    a.attach_script(DocumentScript::UiControls);
    a.detach_script(DocumentScript::UiControls);
    a.clear_scripts();
    EXPECT_EQ(a.weak_handle_for_id("x"), DomHandle{});
    EXPECT_FALSE(a.weak_handle_valid(b.weak_handle_for_id("x")));
    EXPECT_TRUE(a.take_activated_widgets().empty());
    EXPECT_TRUE(a.take_widget_changes().empty());
    EXPECT_TRUE(a.take_widget_scrolls().empty());
    EXPECT_TRUE(a.take_dirty_rects().empty());
    EXPECT_FALSE(a.take_paint_dirty());
    EXPECT_FALSE(a.set_widget_value("n", "v"));
    EXPECT_FALSE(a.set_attribute_by_id("x", "class", "c"));
    EXPECT_FALSE(a.remove_attribute_by_id("x", "id"));
    EXPECT_FALSE(a.set_text_by_id("x", "u"));
    EXPECT_FALSE(a.set_body_attribute("class", "c"));
    const ScrollGeometry geometry = a.virtual_scroll_geometry("n", false);
    EXPECT_FALSE(geometry.found);
    EXPECT_EQ(a.content_size().width, 0);
    EXPECT_EQ(a.content_size().height, 0);
    EXPECT_FALSE(a.text_editing_active());
    EXPECT_FALSE(a.has_active_animations());
    a.set_animation_time_for_testing(1.0);
    a.set_custom_paint("n", {});
    EXPECT_FALSE(a.request_custom_repaint("n"));
    a.set_imm_view([] {});
    EXPECT_FALSE(a.imm_dirty());
    a.invalidate_imm();
    a.tick_imm();
    EXPECT_FALSE(a.invoke_imm_click("x"));
    EXPECT_TRUE(a.capture_transient_state().layers.empty());
    a.restore_transient_state({});
    EXPECT_EQ(a.begin_view_mutations(), nullptr);
    a.end_view_mutations();
    EXPECT_TRUE(a.dock_pane_sizes().empty());
    EXPECT_FALSE(a.dock_override("p").present);
    EXPECT_TRUE(a.dock_overrides().empty());
    a.reset_dock_state();
    EXPECT_EQ(a.dock_active_tab("p"), "");
    // None of the calls above may create a record on demand; the document stays without one until
    // it is assigned.
    EXPECT_EQ(probe::record_of(a), nullptr);
    // NOLINTEND(bugprone-use-after-move)
    EXPECT_NE(b.weak_handle_for_id("x"), DomHandle{});
}

TEST(Block, FreshBlockDefaults) {
    const auto before = std::chrono::steady_clock::now();
    detail::DocumentImpl doc;
    Block& b = doc.blocks.emplace_back();
    EXPECT_EQ(b.element, 0u);
    EXPECT_EQ(b.parent, -1);
    EXPECT_TRUE(b.tag.empty());
    EXPECT_TRUE(b.attrs.empty());
    EXPECT_EQ(detail::block_rect(doc, 0).w, 0);
    EXPECT_EQ(detail::block_rectf(doc, 0).w, 0.0f);
    EXPECT_EQ(b.scroll_y, 0);
    EXPECT_EQ(b.content_h, 0);
    EXPECT_FALSE(b.anonymous_run);
    EXPECT_FALSE(b.text_entry);
    EXPECT_EQ(b.control().caret, 0u);
    EXPECT_EQ(b.control().sel_start, 0u);
    EXPECT_EQ(b.control().sel_end, 0u);
    EXPECT_EQ(b.custom_props, nullptr);
    EXPECT_EQ(b.box_shadows, nullptr);
    EXPECT_EQ(b.gradient_stops, nullptr);
    EXPECT_EQ(b.background_layers, nullptr);
    EXPECT_EQ(b.grid_track_count(), 0);
    for (const detail::GridTrackHint& t : b.grid_tracks()) {
        EXPECT_EQ(t.px, 0);
        EXPECT_EQ(t.fr_x100, 0);
    }
    EXPECT_EQ(b.animation_base(), nullptr);
    EXPECT_EQ(b.animation().iteration_count, 1.0f);
    EXPECT_EQ(b.animation().duration, 0.0f);
    EXPECT_FALSE(b.animation().runs());
    // The start time is set at construction, like the record's epochs, so it falls between the two
    // readings.
    EXPECT_GE(b.animation_start, before);
    EXPECT_LE(b.animation_start, std::chrono::steady_clock::now());
}

} // namespace
} // namespace orvaneui
