// The settle after the docking code wrote the DOM directly, on documents
// loaded through set_html.
#include "dock/dock_structure_changed.hpp"
#include "input/input_state.hpp"

#include "support/child_process.hpp"
#include "support/loaded_document.hpp"

#include "document/dirty_rects.hpp"
#include "support/document_probe.hpp"

#include <lexbor/dom/interfaces/document.h>
#include <lexbor/dom/interfaces/element.h>
#include <lexbor/dom/interfaces/node.h>

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>

namespace orvaneui {
namespace {

// lexbor works on unsigned bytes. The result need not end in a zero byte, so the length has to be
// passed along with it.
const lxb_char_t* lx(std::string_view s) { return reinterpret_cast<const lxb_char_t*>(s.data()); }

// Raw lexbor writes, as the dock surgery makes them: no restyle, no blocks.
void raw_set(lxb_dom_element_t* element, std::string_view name, std::string_view value) {
    ASSERT_NE(lxb_dom_element_set_attribute(element, lx(name), name.size(), lx(value), value.size()), nullptr);
}

// Returns null when creation fails and leaves the check to the caller, because gtest's fatal
// assertions cannot be used in a function that returns a value. The new element becomes the
// parent's last child.
lxb_dom_element_t* raw_append_div(Document& d, lxb_dom_element_t* parent, std::string_view id) {
    lxb_dom_element_t* e =
        lxb_dom_document_create_element(lxb_dom_interface_document(probe::html_document(d)), lx("div"), 3, nullptr);
    if (e == nullptr) return nullptr;
    raw_set(e, "id", id);
    lxb_dom_node_insert_child(lxb_dom_interface_node(parent), lxb_dom_interface_node(e));
    return e;
}

// Computed z-index serves as the probe for style matching: 7 shows that .late matched, 3 that a
// tab sits inside a pane, and 0 that no rule applied.
constexpr const char* kPage = "<style>.late{z-index:7} #moved{z-index:2} .pane .tab{z-index:3}</style>"
                              "<div id=left class=pane><div id=tab1 class=tab></div></div>"
                              "<div id=right class=pane></div><div id=other></div>";

class DockStructureChanged : public ::testing::Test {
protected:
    void SetUp() override { d.set_html(kPage); }
    detail::DocumentImpl& doc() { return *probe::record_of(d); }
    int z_of(std::string_view id) { return test::computed_of(d, id).z_index; }
    // Writes the boxes as a layout would.
    void lay_out_by_hand() {
        // Boxes 50 wide at steps of 60, so they start at 0, 60, 120 and so on without touching.
        // The integer and float rectangles are kept equal, as they describe the same box.
        int x = 0;
        for (Block& b : doc().blocks) {
            b.doc_rect = {x, 0, 50, 40};
            b.doc_rectf = {float(x), 0, 50, 40};
            x += 60;
        }
    }

    Document d;
};

TEST_F(DockStructureChanged, RebuildsTheBlocksFromTheLiveDom) {
    lxb_dom_element_t* right = test::by_id_in(d, "right");
    lxb_dom_element_t* tab = test::by_id_in(d, "tab1");
    ASSERT_NE(right, nullptr);
    // Move the tab to the other pane and add an element, as a drop does.
    lxb_dom_node_remove_wo_events(lxb_dom_interface_node(tab));
    // Inserting needs a detached node, so the tab is removed from its old parent first.
    lxb_dom_node_insert_child(lxb_dom_interface_node(right), lxb_dom_interface_node(tab));
    ASSERT_NE(raw_append_div(d, right, "fresh"), nullptr);
    raw_set(test::by_id_in(d, "other"), "class", "late");
    // The raw write has changed the DOM but not the block list, and this gap is what the settle
    // has to close.
    EXPECT_EQ(test::block_index(d, "fresh"), -1);

    detail::dock_structure_changed(doc());

    // Block indices are looked up after the settle, because the rebuilt list may place the
    // elements at other positions.
    const int fresh = test::block_index(d, "fresh");
    const int right_block = test::block_index(d, "right");
    const int tab_block = test::block_index(d, "tab1");
    ASSERT_GE(fresh, 0);
    EXPECT_EQ(doc().blocks[std::size_t(tab_block)].parent, right_block);
    EXPECT_EQ(doc().blocks[std::size_t(fresh)].parent, right_block);
    EXPECT_EQ(z_of("other"), 7);
    // The tab still matches ".pane .tab" through its new parent, so the descendant rule was
    // matched against the moved tree.
    EXPECT_EQ(z_of("tab1"), 3);
    EXPECT_EQ(doc().blocks[std::size_t(test::block_index(d, "other"))].classes,
              std::vector<std::string>{"late"});
}

TEST_F(DockStructureChanged, ReparsesStyleAttributesWrittenDirectly) {
    lxb_dom_element_t* other = test::by_id_in(d, "other");
    // Written as plain attribute text, so the 9 can reach the computed style just when the settle
    // parses the attribute again.
    raw_set(other, "style", "z-index:9");
    detail::dock_structure_changed(doc());
    EXPECT_EQ(z_of("other"), 9);
}

TEST_F(DockStructureChanged, ForgetsHoverAndActive) {
    // These values are indices into the block list. After a rebuild the same number may stand for
    // another element, so the hover and active entries must go back to -1 and the chains must be
    // emptied.
    input_state(doc()).hovered_block = 2;
    input_state(doc()).active_block = 1;
    input_state(doc()).hover_chain = {2, 0};
    input_state(doc()).active_chain = {1, 0};
    input_state(doc()).focused_block = 1;
    detail::dock_structure_changed(doc());
    EXPECT_EQ(input_state(doc()).hovered_block, -1);
    EXPECT_EQ(input_state(doc()).active_block, -1);
    EXPECT_TRUE(input_state(doc()).hover_chain.empty());
    EXPECT_TRUE(input_state(doc()).active_chain.empty());
}

TEST_F(DockStructureChanged, MarksTheOldAreaDirtyAndAsksForRelayoutAndPaint) {
    lay_out_by_hand();
    // Taken before the settle, which replaces the blocks and their boxes. The area to repaint has
    // to come from the old ones, or what was painted there would stay on screen.
    const Rect old = detail::document_visual_rect(doc());
    ASSERT_GT(old.w, 0);
    // Starts from a state with a real size, no dirty rectangles and paint marked as done, so that
    // whatever is found afterwards was put there by the settle.
    doc().content_size = {800, 600};
    doc().layout_dirty = false;
    doc().paint_dirty = false;
    doc().dirty_rects.clear();
    doc().relayout_roots.clear();
    detail::dock_structure_changed(doc());
    ASSERT_EQ(doc().dirty_rects.size(), 1u);
    EXPECT_EQ(doc().dirty_rects[0].x, old.x);
    EXPECT_EQ(doc().dirty_rects[0].y, old.y);
    EXPECT_EQ(doc().dirty_rects[0].w, old.w);
    EXPECT_EQ(doc().dirty_rects[0].h, old.h);
    // The recorded layout size drops from 800x600 to zero.
    EXPECT_EQ(detail::laid_out_size(doc()).width, 0);
    EXPECT_EQ(detail::laid_out_size(doc()).height, 0);
    EXPECT_TRUE(doc().relayout_roots.empty());
    EXPECT_TRUE(doc().paint_dirty);
}

TEST_F(DockStructureChanged, SkipsTheRematchOnlyWhenBothFlagsAreSet) {
    struct Case {
        bool dirty, batches;
        int z; // the stylesheet's answer only when rematched
    };
    // Of the four combinations just true with true skips the rematch. The class and the style
    // written below then stay without effect, and both elements keep z-index 0.
    const Case cases[] = {{false, false, 7}, {true, false, 7}, {false, true, 7}, {true, true, 0}};
    for (const Case& c : cases) {
        d.set_html(kPage);
        // Set after set_html so that the flags hold the case's values whatever loading does to
        // them.
        doc().dock_structure_dirty = c.dirty;
        doc().view_batches_seen = c.batches;
        lxb_dom_element_t* other = test::by_id_in(d, "other");
        raw_set(other, "class", "late");
        raw_set(test::by_id_in(d, "right"), "style", "z-index:9");
        detail::dock_structure_changed(doc());
        EXPECT_EQ(z_of("other"), c.z) << c.dirty << c.batches;
        EXPECT_EQ(z_of("right"), c.z == 0 ? 0 : 9) << c.dirty << c.batches;
        // The blocks are rebuilt either way.
        EXPECT_EQ(doc().blocks[std::size_t(test::block_index(d, "other"))].classes,
                  std::vector<std::string>{"late"});
        // The settle reads both flags and leaves them as it found them.
        EXPECT_TRUE(doc().dock_structure_dirty == c.dirty && doc().view_batches_seen == c.batches);
    }
}

TEST_F(DockStructureChanged, WithoutHtmlItOnlyMarks) {
    Document empty;
    // No HTML was loaded, so there is nothing to rebuild. The 10x10 size and the cleared paint
    // flag are set up so that their change can be seen.
    probe::set_laid_out(empty, {10, 10});
    probe::paint_dirty(empty) = false;
    detail::dock_structure_changed(*probe::record_of(empty));
    EXPECT_TRUE(probe::blocks(empty).empty());
    EXPECT_TRUE(probe::paint_dirty(empty));
    EXPECT_EQ(probe::content_size(empty).width, 0);
}

// Two settles (a full one, then one that skips the rematch) with stderr
// written to files in $ORVANEUI_TEST_DIR. Run only in a fresh process by the
// tests below: the trace switches are read once per process, and any earlier
// layout in this program has read them already.
TEST(DISABLED_DockStructureChangedScenario, SettleTwice) {
    const char* dir = std::getenv("ORVANEUI_TEST_DIR");
    ASSERT_NE(dir, nullptr);
    // LOCPATH is present just when the parent test passed a locale directory. Failing here is
    // better than going on in a locale with a decimal point, where the number format would prove
    // nothing.
    if (std::getenv("LOCPATH") != nullptr) {
        ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    }
    Document d;
    d.set_html(kPage);
    {
        // Each settle has its own capture scope, so the two outputs end up in separate files.
        test::StderrCapture capture;
        detail::dock_structure_changed(*probe::record_of(d));
        std::ofstream(std::string(dir) + "/full") << capture.text();
    }
    // With both flags set the second settle takes the path that skips the rematch.
    probe::dock_structure_dirty(d) = true;
    probe::view_batches_seen(d) = true;
    {
        test::StderrCapture capture;
        detail::dock_structure_changed(*probe::record_of(d));
        std::ofstream(std::string(dir) + "/skipped") << capture.text();
    }
    // The parent process needs this count for the pattern of the sweep line.
    std::ofstream(std::string(dir) + "/blocks") << probe::blocks(d).size();
}

// Runs the scenario in a new process with the switches on or off; its directory.
std::string settle_twice_in_fresh_process(bool switches_on, const std::string& locpath) {
    const std::string dir = test::make_temp_dir();
    const int rc = test::run_in_child([&] {
        if (switches_on) {
            // Set to empty strings: being present is enough to turn the switches on.
            setenv("ORVANEUI_MENU_TRACE", "", 1);
            setenv("ORVANEUI_ATTR_CHECK", "", 1);
        } else {
            // Removed explicitly, since the child would otherwise inherit them from an environment
            // that has them set.
            unsetenv("ORVANEUI_MENU_TRACE");
            unsetenv("ORVANEUI_ATTR_CHECK");
        }
        if (!locpath.empty()) setenv("LOCPATH", locpath.c_str(), 1);
        setenv("ORVANEUI_TEST_DIR", dir.c_str(), 1);
        dup2(open("/dev/null", O_WRONLY), 1);
        // A successful execl runs the scenario in place of this code, so the 127 below it is
        // returned just on failure.
        execl("/proc/self/exe", "dock_test", "--gtest_filter=DISABLED_DockStructureChangedScenario.SettleTwice",
              "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
        return 127;
    });
    EXPECT_EQ(rc, 0);
    return dir;
}

// What the settle prints under ORVANEUI_MENU_TRACE and ORVANEUI_ATTR_CHECK,
// under a decimal-comma locale.
TEST(DockStructureChangedTrace, PrintsTheSettleLineThenTheAttributeSweep) {
    const std::string dir = settle_twice_in_fresh_process(true, test::comma_locale_dir());
    const std::string blocks = test::read_file(dir + "/blocks");
    const std::string settle = R"(\[settle\]   rematch\(all\)=\d+\.\d ms  recollect=\d+\.\d ms)";
    // The block count from the child is built into the pattern, so the sweep must report having
    // visited the entire list.
    const std::string sweep = R"(\[attrcheck:dock-structure-changed\] swept )" + blocks + " blocks, 0 corrupt\n";
    const std::string full = test::read_file(dir + "/full");
    // regex_match has to cover the entire text, so any other output on stderr fails the test. The
    // timings must show a decimal point even though the child runs with a decimal comma.
    EXPECT_TRUE(std::regex_match(full, std::regex(settle + "\n" + sweep))) << full;
    // The skipped settle prints the same timing line with a remark added at its end, and the
    // attribute sweep still follows.
    const std::string skipped = test::read_file(dir + "/skipped");
    EXPECT_TRUE(std::regex_match(skipped, std::regex(settle + R"(  \(rematch skipped: bootstrap\)\n)" + sweep)))
        << skipped;
}

TEST(DockStructureChangedTrace, QuietWithoutTheSwitches) {
    const std::string dir = settle_twice_in_fresh_process(false, "");
    // The scenario writes this file last, so its content shows that both settles ran. Without it,
    // empty output could also come from a child that never got that far.
    EXPECT_FALSE(test::read_file(dir + "/blocks").empty());
    EXPECT_EQ(test::read_file(dir + "/full"), "");
    EXPECT_EQ(test::read_file(dir + "/skipped"), "");
}

} // namespace
} // namespace orvaneui
