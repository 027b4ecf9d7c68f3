// The dock state text of real documents with dock markup, laid out for real,
// and the state lines that layout passes and gestures write.
#include "dock/dock_dom_queries.hpp"
#include "dock/dock_state.hpp"
#include "dock/dock_state_text.hpp"

#include "support/child_process.hpp"
#include "support/dock_trace_env.hpp"

#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "orvaneui/document.hpp"
#include "support/document_probe.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace orvaneui {
namespace {

using P = Document::DockPlacement;
using test::DockTraceTest;

// A float host with a row of three docked panes (files with two tabs, the
// document pane, outline docked right of files), a floating inspector and a
// pane made by dock surgery without placement attributes.
constexpr std::string_view kWorkspace = R"(
<div class="tvr-dock--floathost" style="position:relative;width:800px;height:400px">
 <div class="tvr-dock" style="display:flex;height:300px">
  <section class="tvr-dockpane" data-orv-name="pane-files" data-orv-dock-side="0" style="width:200px;height:300px">
   <div class="tvr-dockpane__tabbar" data-tvr-drag-handle><div class="tvr-dockpane__tabs">
    <div class="tvr-dockpane__tab" data-tvr-target="#files-body" aria-selected="true">Files</div>
    <div class="tvr-dockpane__tab" data-tvr-target="#search-body" aria-selected="false">Search</div>
   </div></div>
   <div class="tvr-dockpane__body"><div id="files-body" data-tvr-tabpanel>tree</div></div>
  </section>
  <div class="tvr-splitter" data-tvr-splitter="v" style="width:4px"></div>
  <section class="tvr-dockpane tvr-dockpane--center" data-orv-name="pane-__document__" style="width:400px;height:300px">
   <div class="tvr-dockpane__tabs"><div class="tvr-dockpane__tab" data-tvr-target="#readme-body" aria-selected="true">Readme</div></div>
  </section>
  <section class="tvr-dockpane" data-orv-name="pane-outline" data-orv-dock-side="1" data-orv-dock-parent="files" style="width:196px;height:300px">
   <div class="tvr-dockpane__tabs"><div class="tvr-dockpane__tab" data-tvr-target="#outline-body">Outline</div></div>
  </section>
 </div>
 <section class="tvr-panel tvr-panel--floating" data-orv-name="float-inspector" data-tvr-dock-id="inspector"
          style="position:absolute;left:300px;top:50px;width:240px;height:160px">
  <section class="tvr-dockpane" data-orv-dock-floating="true" style="height:160px">
   <header class="tvr-dockpane__titlebar"><div class="tvr-dockpane__tab" data-tvr-title-tab data-tvr-target="#inspector-body">Inspector</div></header>
  </section>
 </section>
 <section class="tvr-dockpane" style="height:100px">
  <div class="tvr-dockpane__tabs"><div class="tvr-dockpane__tab" data-tvr-target="#console-body" aria-selected="true">Console</div></div>
 </section>
</div>)";

// Edges run from panel to parent and are sorted by panel. A pane without a parent attribute docks
// on __document__ (files), outline names files as its parent, and search becomes a tab of files
// because it is the second tab there. The console pane has no placement attributes, so it gets no
// edge, and neither does the document pane itself.
constexpr std::string_view kWorkspaceGraph =
    "files->__document__:left;inspector->float;outline->files:right;search->files:tab";
// The x positions add up along the row: files takes 0 to 200, the 4px splitter puts the document
// at 204, and 204 + 400 puts outline at 604, ending at 800. Console starts at y 300, below the
// 300px row, since the inspector is absolutely positioned and takes no space. Console has no name
// attribute, so it is listed under its tab's id.
constexpr std::string_view kWorkspaceRendered =
    "__document__@(204,0,400x300):document:tabs=[readme];"
    "console@(0,300,800x100):unplaced:tabs=[console];"
    "files@(0,0,200x300):__document__:left:tabs=[files|search];"
    "inspector@(300,50,240x160):float:tabs=[inspector];"
    "outline@(604,0,196x300):files:right:tabs=[outline]";

// Computed from the record at the moment of the call, so a test that changes the records sees the
// change without another layout.
std::string state_of(Document& d) { return detail::dock_state_text(*probe::record_of(d)); }

// The text between "<name>={" and the next "}".
std::string segment(const std::string& text, std::string_view name) {
    // A missing segment returns "(missing)" instead of an empty string, so it cannot be mistaken
    // for a segment that is present but empty.
    const std::string open = std::string(name) + "={";
    const std::size_t at = text.find(open);
    if (at == std::string::npos) return "(missing)";
    const std::size_t from = at + open.size();
    return text.substr(from, text.find('}', from) - from);
}

// Runtime dock records as the gestures leave them.
void override_placement(Document& d, const std::string& panel, const P& placement) {
    // Replaces any earlier record of the panel. It does not lay out again, so the change shows in
    // the state text at once but reaches the trace with the next layout pass.
    dock_state(*probe::record_of(d)).dock_overrides[panel] = placement;
}
void remember_active_tab(Document& d, const std::string& pane, const std::string& panel) {
    dock_state(*probe::record_of(d)).dock_active_tabs[pane] = panel;
}

// The 800px width equals the workspace's own width, and it is also what a pane without a width
// fills, as in the 800x10 boxes expected further down.
Document laid_out(std::string_view html) {
    Document d;
    d.set_html(html);
    d.layout(800, 600, nullptr);
    return d;
}

TEST(DockStateText, DocumentWithoutDocking) {
    Document d = laid_out("<p>plain page</p>");
    // An empty warnings list is written as "none", while the other four segments are left empty
    // between their braces.
    EXPECT_EQ(state_of(d), "overrides={} active={} graph={} warnings={none} rendered={}");
}

TEST(DockStateText, WorkspaceIsGolden) {
    Document d = laid_out(kWorkspace);
    // Compares the entire text, which also pins the order of the segments and the spaces between
    // them. The later tests look at single segments.
    EXPECT_EQ(state_of(d), "overrides={} active={} graph={" + std::string(kWorkspaceGraph) +
                               "} warnings={none} rendered={" + std::string(kWorkspaceRendered) + "}");
}

TEST(DockStateText, OverridesReplacePaneEdges) {
    // The placement values are present, floating, parent, side, size, x, y, w, h. The text drops a
    // size of 0, prints an empty parent as __document__ and shows a rectangle just for floats. A
    // side without a name is printed as its number, as with 7 in the last row.
    const struct {
        const char* name;
        const char* panel;
        P placement;
        const char* overrides;
        const char* graph;
        const char* warnings;
    } rows[] = {
        {"docked against its own tab", "files", P{true, false, "search", 1, 0, 0, 0, 0, 0},
         "files=dock parent=search side=right", "files->search:right;inspector->float;outline->files:right;search->files:tab",
         "cycle:files->search->files;cycle:outline->files->search->files;cycle:search->files->search"},
        {"floating beats the pane's side", "outline", P{true, true, "", 0, 0, 12, 40, 320, 240},
         "outline=float rect=(12,40,320x240)", "files->__document__:left;inspector->float;outline->float;search->files:tab",
         "none"},
        {"absent override is listed, not graphed", "ghost", P{}, "ghost=none", kWorkspaceGraph.data(), "none"},
        {"new panel docked at the bottom", "terminal", P{true, false, "", 3, 180, 0, 0, 0, 0},
         "terminal=dock parent=__document__ side=bottom size=180",
         "files->__document__:left;inspector->float;outline->files:right;search->files:tab;terminal->__document__:bottom",
         "none"},
        {"docked panel against itself", "inspector", P{true, false, "inspector", 7, 0, 0, 0, 0, 0},
         "inspector=dock parent=inspector side=7",
         "files->__document__:left;inspector->inspector:7;outline->files:right;search->files:tab", "cycle:inspector->inspector"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Loaded anew for each row, since overrides would otherwise pile up from one row to the
        // next.
        Document d = laid_out(kWorkspace);
        override_placement(d, row.panel, row.placement);
        const std::string text = state_of(d);
        EXPECT_EQ(segment(text, "overrides"), row.overrides);
        EXPECT_EQ(segment(text, "graph"), row.graph);
        // A cycle is reported once for every panel whose parent chain runs into it. In the first
        // row files points at search, and search is a tab of files, so both report the loop.
        // Outline is not part of it but hangs below files, so it reports
        // outline->files->search->files as well.
        EXPECT_EQ(segment(text, "warnings"), row.warnings);
        // Overrides never change what is laid out.
        EXPECT_EQ(segment(text, "rendered"), kWorkspaceRendered);
    }
}

TEST(DockStateText, ActiveTabsAndSeveralOverridesAreSorted) {
    Document d = laid_out(kWorkspace);
    remember_active_tab(d, "files", "search");
    remember_active_tab(d, "__document__", "readme");
    // Neither a nor b exists in the markup: overrides alone are enough to form edges and a cycle.
    // They are inserted with b first, so the expected a-before-b order shows the sorting.
    override_placement(d, "b", P{true, false, "a", 0, 0, 0, 0, 0, 0});
    override_placement(d, "a", P{true, false, "b", 2, 50, 0, 0, 0, 0});
    const std::string text = state_of(d);
    EXPECT_EQ(segment(text, "active"), "__document__->readme;files->search");
    EXPECT_EQ(segment(text, "overrides"), "a=dock parent=b side=top size=50;b=dock parent=a side=left");
    EXPECT_EQ(segment(text, "warnings"), "cycle:a->b->a;cycle:b->a->b");
}

// A pane's side attribute read as an integer: sign and spaces allowed, trailing
// text ignored, 0 without digits, clamped to the int range.
TEST(DockStateText, SideAttributeNumbers) {
    // The side codes 0 to 4 are named left, right, top, bottom and tab, and other values are
    // printed as numbers. So " 3px" reads as 3 and gives bottom, "2.9" stops at the point and
    // gives top, and "--2" has no digits after its first sign, reads as 0 and gives left.
    const struct {
        const char* side;
        const char* name;
    } rows[] = {{"1", "right"},   {" 3px", "bottom"}, {"+4", "tab"},   {"abc", "left"},
                {"-1", "-1"},     {"2.9", "top"},     {"--2", "left"}, {"99999999999", "2147483647"},
                {"-99999999999", "-2147483648"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.side);
        Document d = laid_out(std::string("<section class='tvr-dockpane' data-orv-name='pane-p' data-orv-dock-side='") +
                              row.side + "' style='height:10px'></section>");
        const std::string text = state_of(d);
        EXPECT_EQ(segment(text, "graph"), std::string("p->__document__:") + row.name);
        // The pane has no tabs, so its list is printed as empty brackets and not left out.
        EXPECT_EQ(segment(text, "rendered"), std::string("p@(0,0,800x10):__document__:") + row.name + ":tabs=[]");
    }
}

TEST(DockStateText, PaneAndTabIds) {
    Document d = laid_out(R"(
      <section id=named class="tvr-dockpane" data-orv-name="pane-">
        <div id=t1 class="tvr-dockpane__tab" data-tvr-target="#-body">a</div></section>
      <section id=unnamed class="tvr-dockpane" data-orv-name="tools">
        <div id=t2 class="tvr-dockpane__tab" data-tvr-target="#log-body">b</div>
        <div id=t3 class="tvr-dockpane__tab" data-tvr-target="plain" aria-selected="true">c</div>
        <div id=t4 class="tvr-dockpane__tab" data-tvr-target="#log-body">again</div>
        <div id=t5 class="tvr-dockpane__tab">no target</div></section>
      <div class="tvr-panel--floating" data-tvr-dock-id="float-id">
        <section id=inner class="tvr-dockpane"><div class="tvr-dockpane__tab" data-tvr-target="#x-body">x</div></section>
      </div>)");
    // Element lookups go through this record, so the pointers are used while d is still loaded
    // with the same markup.
    detail::DocumentImpl& impl = *probe::record_of(d);
    const auto el = [&](std::string_view id) { return detail::find_dom_element_by_id(impl, id); };
    // The id is the target without its leading "#" and its "-body" ending. The ending stays when
    // nothing would be left before it, which is why "#-body" gives "-body" and "#log-body" gives
    // "log". A target with neither part is taken as it is.
    EXPECT_EQ(detail::dockpane_tab_panel_id(el("t1")), "-body");
    EXPECT_EQ(detail::dockpane_tab_panel_id(el("t2")), "log");
    EXPECT_EQ(detail::dockpane_tab_panel_id(el("t3")), "plain");
    EXPECT_EQ(detail::dockpane_tab_panel_id(el("t5")), "");
    // A name with the "pane-" prefix decides even when nothing follows it: the result is empty,
    // with no fallback to the pane's tab.
    EXPECT_EQ(detail::pane_panel_id(el("named")), "");
    // "tools" lacks the prefix, so the selected tab names the pane: plain, although log comes
    // first.
    EXPECT_EQ(detail::pane_panel_id(el("unnamed")), "plain");
    // Inside a floating panel the dock id of that panel wins over the pane's own tab, x.
    EXPECT_EQ(detail::pane_panel_id(el("inner")), "float-id");
    EXPECT_EQ(detail::pane_panel_id(nullptr), "");
    // Tabs keep their document order. The second log is dropped as a duplicate, and the tab
    // without a target adds nothing.
    EXPECT_EQ(detail::dock_pane_tab_ids(impl, el("unnamed")), (std::vector<std::string>{"log", "plain"}));
    EXPECT_EQ(detail::dock_pane_tab_ids(impl, nullptr), std::vector<std::string>{});

    // The pane without an id is not rendered; the others' tabs dock on them.
    const std::string text = state_of(d);
    EXPECT_EQ(segment(text, "graph"), "log->plain:tab;x->float-id:tab");
    // An entry with an empty id would sort to the front, so starting with float-id shows that the
    // unnamed pane was left out.
    EXPECT_TRUE(segment(text, "rendered").starts_with("float-id@")) << text;
}

// --- state lines -----------------------------------------------------------------------

std::string layout_line_text(Document& d) { return "state reason=layout " + state_of(d); }

TEST_F(DockTraceTest, LayoutWritesTheStateOnlyWhenItChanged) {
    // Capturing starts before the first layout, because that pass writes the first line expected
    // below.
    capture_lines();
    Document d = laid_out(kWorkspace);
    ASSERT_EQ(captured.size(), 1u);
    EXPECT_TRUE(captured[0].ends_with("] " + layout_line_text(d))) << captured[0];

    d.layout(800, 600, nullptr);
    d.layout(1024, 768, nullptr); // the workspace has a fixed size
    EXPECT_EQ(captured.size(), 1u);

    // A taller console pane moves nothing else but changes the rendered list.
    std::string taller(kWorkspace);
    // The text occurs once in the workspace, in the console pane, and 12 is its length.
    taller.replace(taller.find("height:100px"), 12, "height:120px");
    // The last written state outlives the reload, so the next layout compares the new page with
    // the old page's text and writes since the console's height differs.
    d.set_html(taller);
    d.layout(800, 600, nullptr);
    ASSERT_EQ(captured.size(), 2u);
    EXPECT_NE(captured[1].find("console@(0,300,800x120)"), std::string::npos) << captured[1];
    EXPECT_TRUE(captured[1].ends_with("] " + layout_line_text(d)));
}

TEST_F(DockTraceTest, GestureStateLineIsNotRepeatedByTheNextLayout) {
    capture_lines();
    Document d = laid_out(kWorkspace);
    // Writes a line under its own reason and also remembers the state. The layout after it finds
    // the same state and stays quiet, although the reason would have been different.
    detail::dock_trace_state(*probe::record_of(d), "after-active-tab");
    d.layout(800, 600, nullptr);
    ASSERT_EQ(captured.size(), 2u);
    EXPECT_TRUE(captured[1].ends_with("] state reason=after-active-tab " + state_of(d)));

    // A gesture always writes its line, even when nothing changed.
    detail::dock_trace_state(*probe::record_of(d), "after-float-move");
    EXPECT_EQ(captured.size(), 3u);

    // Changing a record writes nothing by itself. The following layout notices the difference and
    // writes the fourth line.
    remember_active_tab(d, "files", "search");
    d.layout(800, 600, nullptr);
    ASSERT_EQ(captured.size(), 4u);
    EXPECT_NE(captured[3].find("state reason=layout overrides={} active={files->search}"), std::string::npos);
}

TEST_F(DockTraceTest, NothingWhileTracingIsOff) {
    Document d = laid_out(kWorkspace);
    // With tracing off even an explicit gesture call writes nothing, though it would write
    // unconditionally with tracing on.
    detail::dock_trace_state(*probe::record_of(d), "after-dock-surgery");
    d.layout(800, 600, nullptr);
    EXPECT_TRUE(logged.empty());

    // Nothing was remembered while off: the first pass with tracing on writes.
    capture_lines();
    d.layout(800, 600, nullptr);
    ASSERT_EQ(captured.size(), 1u);
    EXPECT_TRUE(captured[0].ends_with("] " + layout_line_text(d)));
}

// Run only in a fresh process by LayoutStateLinesReachTheTraceFile.
TEST(DISABLED_DockStateFreshProcess, LayoutTwiceThenChange) {
    // Three passes give two lines: the first writes, the second finds the state unchanged, and the
    // third sees the outline override. The parent test expects exactly these two.
    Document d = laid_out(kWorkspace);
    d.layout(800, 600, nullptr);
    override_placement(d, "outline", P{true, true, "", 0, 0, 1, 2, 3, 4});
    d.layout(800, 600, nullptr);
}

TEST(DockStateProcess, LayoutStateLinesReachTheTraceFile) {
    const std::string path = test::make_temp_dir() + "/dock.trace";
    const int status = test::run_in_child([&] {
        // Removed in the child so that a value inherited from the caller's environment cannot
        // affect the run. The file variable is then the one trace setting this test supplies.
        unsetenv("ORVANEUI_DOCK_TRACE");
        setenv("ORVANEUI_DOCK_TRACE_FILE", path.c_str(), 1);
        // Drops the child's test report, which would otherwise mix with the output of this
        // program.
        dup2(open("/dev/null", O_WRONLY), 1);
        // Starting the program again gives it fresh static state, so the line numbers begin at #1.
        // The cast on the last argument matters because a variadic call needs a terminator of
        // pointer type.
        execl("/proc/self/exe", "dock_test", "--gtest_filter=DISABLED_DockStateFreshProcess.LayoutTwiceThenChange",
              "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
        // Reached just when execl fails, since on success it does not return. The value then fails
        // the status check below.
        return 127;
    });
    EXPECT_EQ(status, 0);
    // Shared by both lines: the outline override changes the graph segment but not what is laid
    // out.
    const std::string rendered = "rendered={" + std::string(kWorkspaceRendered) + "}\n";
    // An exact comparison of the file, so an extra line from the second, unchanged pass would fail
    // it too.
    EXPECT_EQ(test::read_file(path),
              "[orvaneui:dock #1] state reason=layout overrides={} active={} graph={" + std::string(kWorkspaceGraph) +
                  "} warnings={none} " + rendered +
                  "[orvaneui:dock #2] state reason=layout overrides={outline=float rect=(1,2,3x4)} active={} "
                  "graph={files->__document__:left;inspector->float;outline->float;search->files:tab} warnings={none} " +
                  rendered);
}

} // namespace
} // namespace orvaneui
