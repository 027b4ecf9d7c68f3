// Documents as the assembly makes them: every layer's extension installed in
// the fixed order, records made only when asked, and each document with its
// own hooks and records, however many live in one process.
#include "app/view/imm_runtime.hpp"
#include "controls/controls_state.hpp"
#include "dock/dock_state.hpp"
#include "document/document_impl.hpp"
#include "document/extension.hpp"
#include "document/hit_test.hpp"
#include "editing/editing_state.hpp"
#include "input/input_state.hpp"
#include "orvaneui/document.hpp"
#include "paint/drawing_state.hpp"
#include "support/document_probe.hpp"

#include <gtest/gtest.h>

#include <map>

namespace orvaneui::detail {
namespace {

// Checks the table at three points: in a new document, after a load and a layout, and after one
// layer's state has been asked for.
TEST(DocumentAssembly, EveryLayerHasItsSlotAndNoRecordIsMadeUntilAsked) {
    Document document;
    const Extensions& table = probe::record_of(document)->extensions;
    EXPECT_EQ(table.size(), 6u);
    for (const ExtensionSlot slot :
         {kInputSlot, kEditingSlot, kControlsSlot, kDockSlot, kDrawingSlot, kImmViewSlot}) {
        EXPECT_LT(slot.index, table.size());
        // existing() only looks a record up, so asking here does not itself make the one the later
        // checks expect to be missing.
        EXPECT_EQ(table.existing(slot), nullptr);
    }
    document.set_html("<p id=p>text</p>");
    document.layout(200, 100, nullptr);
    EXPECT_FALSE(table.any_record()) << "loading and laying out make no layer's record";
    // This call makes the input record; the editing slot stays null, which shows that records come
    // one layer at a time.
    EXPECT_NE(&input_state(*probe::record_of(document)), nullptr);
    EXPECT_NE(table.existing(kInputSlot), nullptr);
    EXPECT_EQ(table.existing(kEditingSlot), nullptr);
}

// The hooks are plain functions without captures, so the running test hands its map to count_pass
// through this pointer, which must be set before a layout runs the hook.
std::map<const DocumentImpl*, int>* g_passes = nullptr;

// A document's first pass inserts a zero and raises it to 1; one never counted has no entry.
void count_pass(DocumentImpl& doc) { ++(*g_passes)[&doc]; }
bool skip_all(const Block&) { return true; }

const DocumentExtension kCountingPasses{.after_layout_pass = count_pass};
const DocumentExtension kHidingEverything{.hit_test_skips = skip_all};

// Both documents get the same markup and size, and only a gets the hooks, so any difference comes
// from them.
TEST(DocumentAssembly, TwoDocumentsKeepTheirOwnHooksAndRecords) {
    std::map<const DocumentImpl*, int> passes;
    g_passes = &passes;
    Document a;
    Document b;
    probe::record_of(a)->extensions.install(kCountingPasses);
    probe::record_of(a)->extensions.install(kHidingEverything);
    for (Document* d : {&a, &b}) {
        d->set_html("<div id=box style='width:50px;height:50px'></div>");
        d->layout(100, 100, nullptr);
    }
    EXPECT_EQ(passes[probe::record_of(a)], 1);
    EXPECT_EQ(passes.count(probe::record_of(b)), 0u);
    // The same point gives block 0 in b, but in a the hook skips every block, leaving -1.
    EXPECT_EQ(hit_test_blocks(*probe::record_of(a), 10, 10), -1);
    EXPECT_EQ(hit_test_blocks(*probe::record_of(b), 10, 10), 0);

    // Each document's records are its own.
    dock_state(*probe::record_of(a)).dock_active_tabs["pane"] = "one";
    EXPECT_TRUE(dock_state(*probe::record_of(b)).dock_active_tabs.empty());
    EXPECT_EQ(a.dock_active_tab("pane"), "one");
    EXPECT_EQ(b.dock_active_tab("pane"), "");
    // The map is local to this test, so the global must not outlast it.
    g_passes = nullptr;
}

} // namespace
} // namespace orvaneui::detail
