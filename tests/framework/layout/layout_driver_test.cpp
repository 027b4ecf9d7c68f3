// The layout driver as a whole: the dump lines, the bounded re-run after
// vector-field compression, deep documents, dirty rectangles and the
// element-rectangle lookup.
#include "support/layout_fixture.hpp"

#include "document/block_rects.hpp"
#include "document/dirty_rects.hpp"
#include "document/document_impl.hpp"
#include "document/extension.hpp"
#include "layout/layout_work.hpp"
#include "support/changed_blocks_diff.hpp"
#include "support/call_log_painter.hpp"
#include "support/child_process.hpp"
#include "support/document_probe.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <fcntl.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using LayoutDriver = test::LaidOutDocument;

// The dump switch is read once per process, so each dump scenario runs in a
// fresh copy of this program with the switch set; what it writes to stderr
// is the result.
std::string dump_of(const char* scenario) {
    const std::string path = test::make_temp_dir() + "/dump";
    const std::string filter = std::string("DISABLED_DumpScenario.") + scenario;
    EXPECT_EQ(test::run_filtered_in_fresh_process("ORVANEUI_LAYOUT_DUMP", "", filter, path), 0);
    return test::read_file(path);
}

// Scenarios run only through dump_of.
TEST(DISABLED_DumpScenario, FlexAndFixed) {
    Document d;
    d.set_html("<div id=a class='x y' style='display:flex;height:30px;min-height:5px'>"
               "<span id=s style='position:fixed'>hi</span></div><div style='display:none'></div>");
    d.layout(200, 100, nullptr);
}

int compression_calls = 0;
bool always_compress(detail::DocumentImpl&, const detail::ChildLists&) {
    ++compression_calls;
    return true;
}

const detail::DocumentExtension kAlwaysCompress{.layout_step = always_compress};

TEST(DISABLED_DumpScenario, CompressionAlwaysAsksAgain) {
    Document d;
    probe::record_of(d)->extensions.install(kAlwaysCompress);
    d.set_html("<div id=a style='height:10px'></div><div id=b></div>");
    d.layout(100, 100, nullptr);
    std::fprintf(stderr, "calls=%d content=%d\n", compression_calls, d.content_size().height);
}

TEST_F(LayoutDriver, DumpLinesAreGolden) {
    const std::string text = dump_of("FlexAndFixed");
    EXPECT_EQ(text,
              "[blk  0 p=-1] <div> cls='x y ' bounds=0,0 200x30 h=30 minh=5 disp=3 pos=0 flexdir=0\n"
              "[blk  1 p= 0] <span> cls='' bounds=0,0 17x21 h=-1 minh=0 disp=1 pos=3 flexdir=0\n"
              "[blk  2 p= 1] <> cls='' bounds=0,0 17x21 h=-1 minh=0 disp=3 pos=0 flexdir=0\n"
              "[blk  3 p= 2] <#text> cls='' bounds=0,0 17x21 h=-1 minh=0 disp=1 pos=0 flexdir=0\n"
              "[blk  4 p=-1] <div> cls='' bounds=0,0 0x0 h=-1 minh=0 disp=7 pos=0 flexdir=0\n");
}

TEST_F(LayoutDriver, CompressionReRunsLayoutOnceAndOnlyTheInnerRunDumps) {
    // A step that always asks again would recurse without end.
    const std::string text = dump_of("CompressionAlwaysAsksAgain");
    EXPECT_EQ(text,
              "[blk  0 p=-1] <div> cls='' bounds=0,0 100x10 h=10 minh=0 disp=0 pos=0 flexdir=0\n"
              "[blk  1 p=-1] <div> cls='' bounds=0,10 100x0 h=-1 minh=0 disp=0 pos=0 flexdir=0\n"
              "calls=2 content=100\n");
}

// Run only in a fresh process by EveryPassEndsWithTheDockStateTrace.
TEST(DISABLED_DockStateScenario, OnePaneLaidOutTwice) {
    Document d;
    d.set_html("<section class='tvr-dockpane' data-orv-name='pane-files' data-orv-dock-side='0' "
               "style='height:20px'></section>");
    d.layout(300, 100, nullptr);
    d.layout(300, 100, nullptr);
}

// This program calls no docking code, yet its layout passes end with the
// docking layer's state trace: the layer above installs it for every program.
TEST(LayoutDriverDockTrace, EveryPassEndsWithTheDockStateTrace) {
    const std::string path = test::make_temp_dir() + "/dock.trace";
    const int status = test::run_in_child([&] {
        unsetenv("ORVANEUI_DOCK_TRACE");
        setenv("ORVANEUI_DOCK_TRACE_FILE", path.c_str(), 1);
        dup2(open("/dev/null", O_WRONLY), 1);
        execl("/proc/self/exe", "layout_test", "--gtest_filter=DISABLED_DockStateScenario.OnePaneLaidOutTwice",
              "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
        return 127;
    });
    EXPECT_EQ(status, 0);
    // The second pass changed nothing and wrote nothing.
    EXPECT_EQ(test::read_file(path), "[orvaneui:dock #1] state reason=layout overrides={} active={} "
                                     "graph={files->__document__:left} warnings={none} "
                                     "rendered={files@(0,0,300x20):__document__:left:tabs=[]}\n");
}

TEST_F(LayoutDriver, TenThousandLevelsLayOutWithoutOverflow) {
    constexpr int kDepth = 10000;
    std::string html;
    for (int i = 0; i < kDepth; ++i) html += "<div style='padding-left:0'>";
    html += "<div id=leaf style='height:7px'></div>";
    for (int i = 0; i < kDepth; ++i) html += "</div>";
    load(html, 640, 480);
    EXPECT_EQ(doc().blocks.size(), std::size_t(kDepth + 1));
    EXPECT_EQ(rect("leaf"), (Rect{0, 0, 640, 7}));
    EXPECT_EQ(detail::block_rect(doc(), 0), (Rect{0, 0, 640, 7}));
    EXPECT_EQ(doc().blocks[0].content_h, 7);
}

TEST_F(LayoutDriver, RelayoutRootsBecomeDirtyRectangles) {
    load("<div id=a style='height:10px'></div><div id=b style='height:20px'></div>");
    document.take_dirty_rects();
    doc().relayout_roots = {1, 99};
    document.layout(800, 600, nullptr);
    const std::vector<Rect> dirty = document.take_dirty_rects();
    ASSERT_EQ(dirty.size(), 1u);
    EXPECT_EQ(dirty[0], detail::subtree_visual_rect(doc(), 1));
    EXPECT_TRUE(doc().relayout_roots.empty());
}

// A pass runs its steps only when something it reads changed since the
// last one: the blocks (through any road that writes the document), the
// viewport or the painter. Otherwise it runs none and leaves every result.
TEST_F(LayoutDriver, APassRunsOnlyWhenSomethingItReadsChanged) {
    test::CallLogPainter painter;
    struct Case {
        const char* name;
        std::function<void(Document&)> change;
        int width = 320;
        int height = 200;
        Painter* painter = nullptr;
        bool runs = true;
    };
    const Case cases[] = {
        {"nothing", [](Document&) {}, 320, 200, nullptr, false},
        {"another width", [](Document&) {}, 300},
        {"another height", [](Document&) {}, 320, 180},
        {"a painter", [](Document&) {}, 320, 200, &painter},
        {"a class", [](Document& d) { d.set_attribute_by_id("a", "class", "wide"); }},
        {"a colour only", [](Document& d) { d.set_attribute_by_id("a", "style", "color:red"); }, 320, 200, nullptr,
         false},
        {"a text", [](Document& d) { d.set_text_by_id("a", "other words"); }},
        {"a text in an absolute box", [](Document& d) { d.set_text_by_id("abs", "two words"); }},
        {"an absolute box with text resized",
         [](Document& d) { d.set_attribute_by_id("abs", "style", "width:31px"); }},
        {"the body's class", [](Document& d) { d.set_attribute_by_id("bd", "class", "flex"); }},
        {"a relayout root queued", [](Document& d) { probe::relayout_roots(d) = {0}; }},
    };
    for (const Case& c : cases) {
        load("<style>.wide{padding:4px}.flex{display:flex}</style><body id=bd><p id=a>some words</p>"
             "<div style='position:relative'><div id=abs style='position:absolute;width:60px'>x</div></div></body>",
             320, 200);
        const detail::LayoutWork before = detail::layout_work(doc());
        std::vector<Rect> rects;
        for (std::size_t i = 0; i < doc().blocks.size(); ++i) rects.push_back(detail::block_rect(doc(), i));
        c.change(document);
        document.layout(c.width, c.height, c.painter);
        const detail::LayoutWork after = detail::layout_work(doc());
        EXPECT_EQ(after.passes_run - before.passes_run, c.runs ? 1u : 0u) << c.name;
        EXPECT_EQ(after.passes_skipped - before.passes_skipped, c.runs ? 0u : 1u) << c.name;
        if (c.runs) {
            EXPECT_GT(after.steps_run, before.steps_run) << c.name;
            continue;
        }
        EXPECT_EQ(after.steps_run, before.steps_run) << c.name;
        ASSERT_EQ(doc().blocks.size(), rects.size()) << c.name;
        for (std::size_t i = 0; i < rects.size(); ++i) EXPECT_EQ(detail::block_rect(doc(), i), rects[i]) << c.name;
    }
}

// The same painter and viewport again after a pass that ran: the next pass
// runs nothing, and the document shows the laid-out content size.
TEST_F(LayoutDriver, ARepeatedPassAfterAChangeRunsNothing) {
    test::CallLogPainter painter;
    load("<p id=a>some words</p>", 320, 200, &painter);
    document.set_text_by_id("a", "other words");
    document.layout(320, 200, &painter);
    const detail::LayoutWork before = detail::layout_work(doc());
    const Size size = document.content_size();
    document.layout(320, 200, &painter);
    const detail::LayoutWork after = detail::layout_work(doc());
    EXPECT_EQ(after.passes_run, before.passes_run);
    EXPECT_EQ(after.steps_run, before.steps_run);
    EXPECT_EQ(document.content_size().height, size.height);
    EXPECT_FALSE(doc().layout_dirty);
}

// A pass that stands leaves what was noted for the next pass that runs: a
// colour change (no layout) before it is still in what that pass takes.
TEST_F(LayoutDriver, APassThatStandsKeepsTheNotedChangesForTheNext) {
    load("<style>.wide{padding:4px}</style><p id=a>one</p><p id=b>two</p>", 320, 200);
    const int a = index("a");
    const int b = index("b");
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    document.set_attribute_by_id("a", "style", "color:red");
    const detail::LayoutWork before = detail::layout_work(doc());
    document.layout(320, 200, nullptr);
    EXPECT_EQ(detail::layout_work(doc()).passes_skipped, before.passes_skipped + 1);
    document.set_attribute_by_id("b", "class", "wide");
    document.layout(320, 200, nullptr);
    EXPECT_EQ(detail::layout_work(doc()).passes_run, before.passes_run + 1);
    const detail::ChangedBlocks& taken = detail::laid_out_changes(doc());
    EXPECT_EQ(test::kinds_text(taken.kinds_of(a)), "paint");
    EXPECT_EQ(test::kinds_text(taken.kinds_of(b)), "layout");
    EXPECT_TRUE(doc().changed_blocks().empty());
}

TEST_F(LayoutDriver, FindElementRectForms) {
    document.set_html("<div style='height:5px'></div><div id=save data-orv-name=save-btn style='height:10px'></div>"
                      "<div data-role=menu style='height:11px'></div><div data-role=menu id=second></div>"
                      "<div data-orv-name='[x=' style='height:3px'></div><span id=inl>text</span>");
    // Never laid out, but the viewport is known: the lookup lays out once.
    doc().viewport_width = 300;
    doc().viewport_height = 200;
    EXPECT_EQ(document.find_element_rect("#save"), (Rect{0, 5, 300, 10}));
    EXPECT_EQ(document.content_size().width, 300);
    EXPECT_EQ(document.find_element_rect("[data-role=menu]"), (Rect{0, 15, 300, 11}));
    EXPECT_EQ(document.find_element_rect("save-btn"), (Rect{0, 5, 300, 10}));
    EXPECT_EQ(document.find_element_rect("[x="), (Rect{0, 26, 300, 3}));
    EXPECT_EQ(document.find_element_rect("[data-role]"), Rect{});
    EXPECT_EQ(document.find_element_rect("#nothing"), Rect{});
    EXPECT_EQ(document.find_element_rect(""), Rect{});
    // A second call does not lay out again: a moved block stays where it was put.
    doc().blocks[std::size_t(index("save"))].doc_rect.x = 77;
    EXPECT_EQ(document.find_element_rect("#save").x, 77);
}

TEST_F(LayoutDriver, FindElementRectWithoutDocumentIsZero) {
    EXPECT_EQ(document.find_element_rect("#a"), Rect{});
}

} // namespace
} // namespace orvaneui
