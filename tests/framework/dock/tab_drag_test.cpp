// Dock tabs clicked and dragged through Document::dispatch in hand-written
// workspaces: switching, the drag threshold, drop targets with the indicator
// and the ghost, and the drops with their single re-settle.
#include "dock/dock_dom_queries.hpp"
#include "dock/dock_dom_writes.hpp"
#include "dock/dock_structure_changed.hpp"
#include "dock/dock_tab_moves.hpp"
#include "dock/tab_drag_ghost.hpp"
#include "dock/dock_state.hpp"
#include "dock/drop_targets.hpp"
#include "dock/pane_tabs.hpp"

#include "support/child_process.hpp"
#include "support/dock_trace_env.hpp"
#include "support/dock_workspace.hpp"

#include "view_builder/base_stylesheet.hpp"
#include "css/cascade/style_text.hpp"
#include "document/block_helpers.hpp"
#include "document/block_rects.hpp"
#include "document/control_attributes.hpp"
#include "document/dom_queries.hpp"
#include "orvaneui/document.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

// Places a pane on the left of the document pane. The drag-start trace reads these attributes back
// as "parent=__document__ side=left".
const std::string kFilesLeft = R"(data-orv-dock-side="0" data-orv-dock-parent="__document__")";
constexpr const char* kSplitter = R"(<div class="tvr-splitter" data-tvr-splitter="v"></div>)";
// The exact style text the drop indicator is left with once a drag ends. It is compared as a whole
// string, so the order of the declarations matters.
constexpr const char* kHiddenIndicatorStyle =
    "position:absolute;pointer-events:none;z-index:200;display:none;left:0px;top:0px;width:0px;height:0px";

// The document pane with "files" docked left at 240 px (tabs files and
// search), 1000 x 700.
std::string files_and_document(const std::vector<std::string>& files_tabs = {"search"}) {
    // The pane's own panel supplies the first tab and files_tabs the ones after it, so the default
    // gives the strip files|search with files active. The tests below rely on "search" being the
    // inactive tab of a two-tab pane.
    return test::dock_workspace(test::docked_pane("files", "flex:0 0 240px;min-width:0;min-height:0", kFilesLeft, files_tabs) +
                                    kSplitter + test::document_pane(),
                                "");
}

// Flattens a layout tree depth first into one line, so that a whole dock structure can be compared
// as a string. Tabs are joined with "|" and children with "; ", as in "hsplit flex=1 1 0px
// (pane[search] flex=0 0 200px side=-1; ...)".
std::string layout_text(const Document::DockLayout::Node& n) {
    if (!n.is_split) {
        std::string tabs;
        for (const std::string& t : n.tabs) tabs += (tabs.empty() ? "" : "|") + t;
        // A side of -1 is what panes without a docked side show in the expected strings below,
        // such as the document pane. The files pane shows 0.
        return "pane[" + tabs + "] flex=" + n.flex + " side=" + std::to_string(n.side);
    }
    std::string s = std::string(n.vertical ? "vsplit" : "hsplit") + " flex=" + n.flex + " (";
    for (std::size_t i = 0; i < n.children.size(); ++i) s += (i ? "; " : "") + layout_text(n.children[i]);
    return s + ")";
}

// Shared set-up for the drag tests: loads a page, drives the pointer and collects the dock trace
// lines. The tests check behaviour through both the DOM and these lines, because the trace tells
// which path a release took when two paths would leave a similar DOM.
class TabDragTest : public test::DockPage {
protected:
    void SetUp() override {
        set_log_handler([](const LogRecord&) {});
        // Keeps what follows the first "] " of a trace line, so that the tests can match on how
        // the message itself begins.
        detail::set_dock_trace_capture([this](const std::string& line) { lines.push_back(line.substr(line.find("] ") + 2)); });
    }
    void TearDown() override {
        // The capture callback holds a pointer to this fixture, so it has to be taken out before
        // the fixture is destroyed. A trace from a later test would otherwise write to a dead
        // object.
        detail::set_dock_trace_capture({});
        set_log_handler({});
    }
    // Traces written while the page loads are dropped, so counts and indexes into lines refer only
    // to what the test does afterwards.
    void load_page(const std::string& html) {
        load_workspace(html);
        lines.clear();
    }
    // Searches the document again on each call. After a drop or a rebuild it returns the element
    // that now stands for the panel, which can differ from a pointer taken earlier.
    lxb_dom_element_t* tab(std::string_view panel) { return detail::find_dockpane_tab_for_panel_id(doc(), panel); }
    // Reads the tab's laid-out rectangle, so the page has to be laid out when this is called. The
    // halves are integer divisions, which keeps the point on whole pixels.
    Point tab_centre(std::string_view panel) {
        const int b = detail::block_index_for_exact_element(doc(), tab(panel));
        EXPECT_GE(b, 0) << panel;
        // A missing block is reported above without ending the test. The index must still not be
        // converted while negative, because it would become a huge unsigned value, so an empty
        // rectangle is used and the centre becomes 0,0.
        const Rect r = b < 0 ? Rect{} : detail::block_rect(doc(), std::size_t(b));
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    std::string attr(lxb_dom_element_t* e, std::string_view name) { return detail::attr_string(e, name); }
    lxb_dom_element_t* by_id(std::string_view id) { return detail::find_dom_element_by_id(doc(), id); }
    // Returns the matching lines in the order they were traced. Callers take element 0 with at(),
    // which throws when nothing matched instead of reading past the end.
    std::vector<std::string> lines_starting(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const std::string& l : lines) {
            if (l.starts_with(prefix)) out.push_back(l);
        }
        return out;
    }
    // Presses the tab and moves to `to` (two steps, so the drag has started).
    void drag(std::string_view panel, Point to) {
        const Point p = tab_centre(panel);
        down(p.x, p.y);
        // Ten pixels on both axes is about 14 px from the press, past the threshold, so the drag
        // begins on this step and the next move only sets the target. The button stays down: the
        // caller ends the drag with up().
        move(p.x + 10, p.y + 10);
        move(to.x, to.y);
    }
    detail::DockState& dock() { return detail::dock_state(doc()); }

    std::vector<std::string> lines;
};

// --- clicks ---------------------------------------------------------------------

TEST_F(TabDragTest, ClickOnSearchSwitchesTheTabAndTracesIt) {
    load_page(files_and_document());
    const Point p = tab_centre("search");
    // The switch happens on the press, not on the release. The release further down reports
    // nothing.
    EXPECT_EQ(test::flags(down(p.x, p.y)), "RV.L.");
    EXPECT_EQ(document.dock_active_tab("files"), "search");
    EXPECT_EQ(attr(tab("search"), "aria-selected"), "true");
    EXPECT_EQ(attr(tab("files"), "aria-selected"), "false");
    EXPECT_FALSE(detail::has_attr(by_id("search-body"), "hidden"));
    EXPECT_TRUE(detail::has_attr(by_id("files-body"), "hidden"));
    // The order is part of the check: the switch is traced first, then the resulting state, and
    // the press itself last, when it is known whether it switched anything.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "active-tab pane=files active=search");
    EXPECT_TRUE(lines[1].starts_with(
        "state reason=after-active-tab overrides={} active={files->search} "
        "graph={files->__document__:left;search->files:tab} warnings={none} rendered={__document__@("))
        << lines[1];
    // The state line is checked in three pieces. The pane rectangles that follow each "@(" are
    // skipped, so the test does not depend on their values.
    EXPECT_NE(lines[1].find("):document:tabs=[__document__];files@("), std::string::npos) << lines[1];
    EXPECT_TRUE(lines[1].ends_with("):__document__:left:tabs=[files|search]}")) << lines[1];
    EXPECT_EQ(lines[2], "tab-press panel=search pane=files switched=1 at=(" + std::to_string(p.x) + "," +
                            std::to_string(p.y) + ")");
    EXPECT_EQ(test::flags(up(p.x, p.y)), ".....");
    // The pane's own tab again: forgotten in the memory of active tabs.
    const auto changes = document.take_widget_changes();
    // One press queues exactly one change, although it rewrites both tabs and both panels. Taking
    // the changes also empties the queue, which the later check for no changes depends on.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].value, "tab");
    EXPECT_FALSE(changes[0].live);

    lines.clear();
    // Pressing the tab that is already active still traces the press, now with switched=0, but it
    // sets no flags and queues no change.
    EXPECT_EQ(test::flags(down(p.x, p.y)), ".....");
    up(p.x, p.y);
    EXPECT_EQ(lines_starting("tab-press").at(0), "tab-press panel=search pane=files switched=0 at=(" +
                                                      std::to_string(p.x) + "," + std::to_string(p.y) + ")");
    EXPECT_TRUE(document.take_widget_changes().empty());

    // The pane and its first tab share the id "files". Going back to that tab leaves no remembered
    // entry, so dock_active_tab answers with an empty string and not with "files".
    const Point own = tab_centre("files");
    down(own.x, own.y);
    up(own.x, own.y);
    EXPECT_EQ(document.dock_active_tab("files"), "");
}

TEST_F(TabDragTest, ClickRepairsAHiddenBodyPanelAndQueuesOnlyForNamedTabs) {
    // The active tab's panel hidden: the click repairs it; the tab is named by
    // its pane's data-orv-name.
    std::string html = files_and_document();
    // 36 is the length of the text searched for, so the whole match is replaced by itself plus
    // "hidden". If the helper's markup changes, find returns npos and replace throws, which stops
    // the test instead of letting it run on an unchanged page.
    html.replace(html.find(R"(id="files-body" data-tvr-tabpanel="")"), 36, R"(id="files-body" data-tvr-tabpanel="" hidden)");
    load_page(html);
    ASSERT_TRUE(detail::has_attr(by_id("files-body"), "hidden"));
    const Point p = tab_centre("files");
    // The files tab was selected from the start, yet the press gives the same flags as a real
    // switch, because the panel's visibility had to be mended. It also queues one change.
    EXPECT_EQ(test::flags(down(p.x, p.y)), "RV.L.");
    EXPECT_FALSE(detail::has_attr(by_id("files-body"), "hidden"));
    ASSERT_EQ(document.take_widget_changes().size(), 1u);
    up(p.x, p.y);

    // A pane without any name on the way up: the tab switches, nothing is queued.
    std::string unnamed = files_and_document();
    // The three replacements cut out complete attributes of 26, 18 and 34 characters, from the
    // pane and from two enclosing elements. One name left in place would be enough to name the tab
    // and queue a change.
    unnamed.replace(unnamed.find(R"(data-orv-name="pane-files")"), 26, "");
    unnamed.replace(unnamed.find(R"(data-orv-name="ws")"), 18, "");
    unnamed.replace(unnamed.find(R"(data-orv-name="dock-__workspace__")"), 34, "");
    load_page(unnamed);
    const Point q = tab_centre("search");
    EXPECT_EQ(test::flags(down(q.x, q.y)), "RV.L.");
    EXPECT_EQ(attr(tab("search"), "aria-selected"), "true");
    EXPECT_TRUE(document.take_widget_changes().empty());
}

// Checks the two lookups the drag code starts from: from a panel id to its tab, and from the block
// under the pointer to the tab around it. An empty id and a negative block index both find
// nothing.
TEST_F(TabDragTest, FindsTabsByPointAndDisplayedPanelId) {
    load_page(files_and_document());
    EXPECT_EQ(detail::find_dockpane_tab_for_panel_id(doc(), ""), nullptr);
    lxb_dom_element_t* found = nullptr;
    EXPECT_FALSE(detail::find_dockpane_tab_at(doc(), -1, found));
    // The label's block comes directly after its button's block, hence the + 1. A pointer normally
    // lands on the label, so the lookup has to climb from there to the tab.
    const int label = detail::block_index_for_exact_element(doc(), tab("search")) + 1; // its label span
    ASSERT_TRUE(detail::find_dockpane_tab_at(doc(), label, found));
    EXPECT_EQ(found, tab("search"));
}

// --- the threshold --------------------------------------------------------------

TEST_F(TabDragTest, DragStartsOnlyPastSixPixels) {
    load_page(files_and_document());
    const Point p = tab_centre("search");
    down(p.x, p.y);
    // Exactly six pixels does not start a drag; the distance has to be greater.
    move(p.x + 6, p.y);
    EXPECT_FALSE(dock().tab_drag.started);
    EXPECT_TRUE(lines_starting("tab-drag-start").empty());
    // Neither 5 nor 4 passes six alone, but together they are about 6.4 px from the press. The
    // distance counts from the press point: from the previous move this step is only about 4.1 px.
    move(p.x + 5, p.y + 4);
    EXPECT_TRUE(dock().tab_drag.started);
    const auto start = lines_starting("tab-drag-start");
    ASSERT_EQ(start.size(), 1u);
    // The line records where the tab came from before anything has moved: the pane's place, its
    // size of 240 px, its tabs and its bounds. Only the start of the line is compared, so the
    // pointer position after "at=(" stays open.
    EXPECT_TRUE(start[0].starts_with("tab-drag-start panel=search from=files source-placement=dock "
                                     "parent=__document__ side=left size=240 source-tabs=[files|search] "
                                     "source-bounds=(0,0,240x700) at=("))
        << start[0];
    up(p.x + 5, p.y + 4);
    // A release clears both the drag record and the pending press. A press left behind could arm a
    // new drag on a later move, as the test with the replaced tab shows.
    EXPECT_EQ(dock().tab_drag.tab, nullptr);
    EXPECT_TRUE(dock().pending_tab_press.panel_id.empty());
}

TEST_F(TabDragTest, DocumentsTabsSwitchButNeverDrag) {
    // The helper is called twice because the position has to be found in a string equal to the one
    // being changed. A replace of length 0 inserts the "notes" button there and removes nothing.
    load_page(test::dock_workspace(test::document_pane().replace(
                                  test::document_pane().find("</div></div>"), 0, test::dock_tab_button("notes", false)),
                              ""));
    const Point p = tab_centre("notes");
    EXPECT_EQ(test::flags(down(p.x, p.y)), "R....") << "no body panel: nothing to switch";
    // The drag record is already empty after the press, so tabs of the document pane are turned
    // away when a drag would be armed and not only at the threshold. The long move below confirms
    // that it is not armed later either.
    EXPECT_EQ(dock().tab_drag.tab, nullptr);
    move(p.x + 200, p.y + 200);
    EXPECT_EQ(dock().tab_drag.tab, nullptr);
    EXPECT_TRUE(lines_starting("tab-drag-start").empty());
    EXPECT_EQ(test::flags(up(p.x + 200, p.y + 200)), "R....");
}

// --- the window edge ------------------------------------------------------------

TEST_F(TabDragTest, WindowEdgeDropSplitsTheRootOnce) {
    load_page(files_and_document());
    drag("search", {20, 400});
    lxb_dom_element_t* indicator = by_id("__dropind");
    EXPECT_FALSE(detail::has_attr(indicator, "hidden"));
    // The preview is 300 px wide while the pane made by the drop gets 200 px. The highlight shows
    // the side of the drop and not the final size.
    EXPECT_EQ(attr(indicator, "style"),
              "position:absolute;pointer-events:none;z-index:200;border:2px solid rgb(0,184,212);"
              "background:rgba(0,184,212,0.18);box-sizing:border-box;left:0px;top:0px;width:300px;height:700px");
    EXPECT_EQ(dock().tab_drag.last_target.zone, detail::DropZone::Left);
    // This point is 20 px from the left edge and only 10 px from the bottom one, so the nearer
    // edge does not win: left is taken before bottom.
    move(20, 690);
    EXPECT_EQ(dock().tab_drag.last_target.zone, detail::DropZone::Left) << "a corner is left, not bottom";

    // The release is at a different point from the last move. The target is worked out for the
    // release point itself.
    EXPECT_EQ(test::flags(up(20, 400)), "R..L.");
    // Taking the notice also clears it, so the second call returns false. One drop gives one
    // notice.
    EXPECT_TRUE(document.take_dock_structure_changed());
    EXPECT_FALSE(document.take_dock_structure_changed());
    EXPECT_TRUE(detail::has_attr(indicator, "hidden"));
    EXPECT_EQ(attr(indicator, "style"), kHiddenIndicatorStyle);
    const Document::DockLayout l = document.dock_layout();
    ASSERT_TRUE(l.has_root);
    // The old root is kept whole as the second child of a new horizontal split, and the dropped
    // pane becomes its first child. The files pane keeps its 240 px and its side.
    EXPECT_EQ(layout_text(l.root),
              "hsplit flex=1 1 0px (pane[search] flex=0 0 200px side=-1; hsplit flex=1 1 0 (pane[files] flex=0 0 240px "
              "side=0; pane[__document__] flex=1 1 0px side=-1))");
    EXPECT_EQ(lines_starting("edge-dock").at(0),
              "edge-dock panel=search edge=left window-edge target=parent=__document__ zone=left preview=(0,0,300x700)");
    // A drop moves elements in several steps, but the state is traced once, after the last of
    // them.
    EXPECT_EQ(lines_starting("state reason=after-dock-surgery").size(), 1u);
    // The settle laid the new pane out at its size.
    document.layout(1000, 700, nullptr);
    EXPECT_EQ(named_rect("pane-search").w, 200);
}

// The same drop as above, with the workspace helper's own stylesheet swapped for the library's.
// The second style element adds only the sizes the page needs: the host at 1000 x 700, tab strips
// of 28 px and splitters of 4 px.
TEST_F(TabDragTest, WindowEdgeDropLaysOutWithTheBaseStylesheetAlone) {
    std::string html = files_and_document();
    std::string base;
    for (std::string_view piece : detail::base_css_pieces()) base += piece;
    const std::size_t from = html.find("<style>");
    // The 8 is the length of the closing tag, so the range covers the helper's complete style
    // element.
    const std::size_t to = html.find("</style>") + 8;
    html.replace(from, to - from,
                 "<style>" + base + "</style><style>body{margin:0}.tvr-dock--floathost{width:1000px;height:700px}"
                 ".tvr-dockpane__tabbar{height:28px}.tvr-splitter{flex:0 0 4px}</style>");
    load_page(html);
    drag("search", {20, 400});
    up(20, 400);
    document.layout(1000, 700, nullptr);
    // The new pane covers 0 to 200 and a splitter follows to 204. The files pane ends at 444 and
    // its splitter at 448, which leaves 552 px for the document pane.
    EXPECT_EQ(named_rect("pane-search"), (Rect{0, 0, 200, 700}));
    EXPECT_EQ(named_rect("pane-files"), (Rect{204, 0, 240, 700}));
    EXPECT_EQ(named_rect("pane-__document__").w, 1000 - 204 - 244);
}

// --- drop targets ---------------------------------------------------------------

// A pane "a" whose body is `width` x 100, away from the window edges, between
// two fillers in a vertical split, right of the document pane.
std::string zones_workspace(int width, const std::vector<std::string>& a_tabs = {}, const std::string& floats = "") {
    const std::string place = R"(data-orv-dock-side="1")";
    // The 128 px of pane "a" are a 28 px tab strip and a 100 px body. The flexible fillers above
    // and below and the fixed pane on the right keep it clear of the window-edge bands, which
    // would otherwise win over its own zones.
    const std::string column = R"(<div class="tvr-dock tvr-dock--v" style="display:flex;flex-direction:column;flex:0 0 )" +
                               std::to_string(width) + R"(px">)" + test::docked_pane("top", "flex:1 1 0px", place) +
                               test::docked_pane("a", "flex:0 0 128px", place, a_tabs) +
                               test::docked_pane("bottom", "flex:1 1 0px", place) + "</div>";
    return test::dock_workspace(test::document_pane() + column + test::docked_pane("right", "flex:0 0 100px", place),
                                floats);
}

// Maps points of a 100 x 100 body to drop zones, so the offsets in the cases can also be read as
// percentages.
TEST_F(TabDragTest, EdgeBandsOfAPaneBody) {
    load_page(zones_workspace(100));
    const int b = named("pane-a");
    lxb_dom_element_t* pane = element("pane-a");
    const Rect box = detail::block_rect(doc(), std::size_t(b));
    const Rect body = detail::pane_body_rect(doc(), detail::first_element_child_of(pane), box);
    ASSERT_EQ(body.w, 100);
    ASSERT_EQ(body.h, 100);
    struct Case {
        int dx, dy;
        detail::DropZone zone;
    };
    // The corners show which axis wins: 10,10 is equally near to left and top and gives left, and
    // 95,95 gives right over bottom. Only the middle, 50,50, drops as a tab.
    const Case cases[] = {{10, 50, detail::DropZone::Left},
                          {50, 10, detail::DropZone::Top},
                          {10, 10, detail::DropZone::Left},
                          {50, 50, detail::DropZone::Tab},
                          {95, 95, detail::DropZone::Right},
                          {50, 95, detail::DropZone::Bottom}};
    for (const Case& c : cases) {
        // The null last argument says that no source pane is involved, so self_noop has to stay
        // false here.
        const detail::DropTarget t =
            detail::compute_drop_target(doc(), {body.x + c.dx, body.y + c.dy}, "panels", nullptr);
        EXPECT_TRUE(t.valid) << c.dx << "," << c.dy;
        EXPECT_EQ(t.zone, c.zone) << c.dx << "," << c.dy;
        EXPECT_EQ(t.parent, "a");
        EXPECT_FALSE(t.self_noop);
        EXPECT_FALSE(t.window_edge);
    }
    // On the tab strip: tab, whatever the edge.
    EXPECT_EQ(detail::compute_drop_target(doc(), {box.x + 2, box.y + 5}, "panels", nullptr).zone, detail::DropZone::Tab);
    // Another kind: invalid.
    EXPECT_FALSE(detail::compute_drop_target(doc(), {body.x + 50, body.y + 50}, "tools", nullptr).valid);
}

TEST_F(TabDragTest, HalfPreviewsUseIntegerHalves) {
    // An odd width shows the rounding: 301 / 2 is 150.
    load_page(zones_workspace(301));
    const Rect box = named_rect("pane-a");
    ASSERT_EQ(box.w, 301);
    // 78 px down is the 28 px strip plus half of the 100 px body, far from top and bottom, so only
    // the horizontal distance of 5 px decides the zone.
    const detail::DropTarget left = detail::compute_drop_target(doc(), {box.x + 5, box.y + 78}, "panels", nullptr);
    const detail::DropTarget right = detail::compute_drop_target(doc(), {box.x + 296, box.y + 78}, "panels", nullptr);
    // Both previews are 150 px wide. The right one starts at 301 - 150 = 151, so it ends flush
    // with the pane and the middle column belongs to neither. They are 128 px high, which includes
    // the tab strip.
    EXPECT_EQ(left.preview, (Rect{box.x, box.y, 150, 128}));
    EXPECT_EQ(right.preview, (Rect{box.x + 151, box.y, 150, 128}));
}

TEST_F(TabDragTest, OwnPaneAndFloatingPanes) {
    // Pane "a" gets a second tab while "top" keeps only its own. That difference decides whether a
    // drop on the own pane can split it.
    load_page(zones_workspace(100, {"b2"}, test::floating_panel(test::panel_markup("insp", 300, 200, 300, 200))));
    lxb_dom_element_t* a = element("pane-a");
    lxb_dom_element_t* top = element("pane-top");
    const Rect box = named_rect("pane-a");
    const Rect t = named_rect("pane-top");
    // A pane's only tab over its own body: a tab drop that changes nothing.
    const detail::DropTarget self = detail::compute_drop_target(doc(), {t.x + t.w / 2, t.y + t.h / 2}, "panels", top);
    // The target is valid as well as a no-op, and the difference matters on release: a self drop
    // ends the drag quietly, whereas an invalid target leads on to a tear-off.
    EXPECT_TRUE(self.valid && self.self_noop);
    EXPECT_EQ(self.zone, detail::DropZone::Tab);
    // One of two tabs near its own pane's right edge splits it; over its strip, nothing.
    const detail::DropTarget split = detail::compute_drop_target(doc(), {box.x + 95, box.y + 78}, "panels", a);
    EXPECT_EQ(split.zone, detail::DropZone::Right);
    EXPECT_FALSE(split.self_noop);
    EXPECT_TRUE(detail::compute_drop_target(doc(), {box.x + 5, box.y + 10}, "panels", a).self_noop);
    // A floating panel's pane always takes a tab, even at its edges.
    const Rect insp = named_rect("pane-insp");
    // The point lies 8 px from the left and bottom edges, so a zone chosen by distance to an edge
    // would not be a tab.
    const detail::DropTarget floating =
        detail::compute_drop_target(doc(), {insp.x + 8, insp.y + insp.h - 8}, "panels", a);
    EXPECT_EQ(floating.zone, detail::DropZone::Tab);
    EXPECT_EQ(floating.parent, "insp");
}

TEST_F(TabDragTest, SelfDropOnlyHidesTheGhostAndIndicator) {
    load_page(test::dock_workspace(test::docked_pane("one", "flex:0 0 300px", R"(data-orv-dock-side="0")") + kSplitter +
                                  test::document_pane(),
                              ""));
    const Rect o = named_rect("pane-one");
    drag("one", {o.x + 150, o.y + 300});
    EXPECT_FALSE(detail::has_attr(by_id("__dockghost"), "hidden"));
    // The fourth flag is missing here. It is set by the releases in these tests that change the
    // dock structure, and a self drop changes nothing.
    EXPECT_EQ(test::flags(up(o.x + 150, o.y + 300)), "R....");
    EXPECT_TRUE(detail::has_attr(by_id("__dockghost"), "hidden"));
    EXPECT_EQ(lines_starting("dock-noop-self").at(0), "dock-noop-self panel=one");
    EXPECT_FALSE(document.take_dock_structure_changed());
}

// The workspace fills the window from its top, so the tab strips lie in the
// top window-edge band (and the files pane's also in the left one): a
// release on a strip is a drop on that strip all the same.
TEST_F(TabDragTest, ATabStripInAWindowEdgeBandTakesTheTab) {
    load_page(files_and_document());
    const Rect strip = named_rect("pane-files");
    // The rest of the test relies on this: with the strip at the top of the window, a point 10 px
    // down lies on the strip and in the top band at once.
    ASSERT_EQ(strip.y, 0);
    drag("search", {150, 10});
    EXPECT_EQ(dock().tab_drag.last_target.zone, detail::DropZone::Tab);
    EXPECT_EQ(dock().tab_drag.last_target.parent, "files");
    EXPECT_EQ(test::flags(up(150, 10)), "R....");
    EXPECT_EQ(lines_starting("dock-noop-self").at(0), "dock-noop-self panel=search");
    EXPECT_FALSE(document.take_dock_structure_changed());
    // The strip's left end, inside both bands.
    drag("search", {10, 10});
    EXPECT_EQ(dock().tab_drag.last_target.zone, detail::DropZone::Tab);
    // Below the strip the bands dock at the window's edge as before.
    move(10, 60);
    EXPECT_EQ(dock().tab_drag.last_target.zone, detail::DropZone::Left);
    // The last move had the left window edge as its target, but the release is back on the strip.
    // Nothing is docked, because the release point decides and not the remembered target.
    up(150, 10);
    EXPECT_FALSE(document.take_dock_structure_changed());
}

// --- drops ----------------------------------------------------------------------

TEST_F(TabDragTest, TabDropMovesIntoAnotherPane) {
    load_page(test::dock_workspace(test::docked_pane("files", "flex:0 0 240px", kFilesLeft, {"search"}) + kSplitter +
                                  test::docked_pane("one", "flex:0 0 300px", R"(data-orv-dock-side="0")") + kSplitter +
                                  test::document_pane(),
                              ""));
    const Rect o = named_rect("pane-one");
    drag("search", {o.x + 150, o.y + 300});
    EXPECT_EQ(test::flags(up(o.x + 150, o.y + 300)), "R..L.");
    EXPECT_TRUE(document.take_dock_structure_changed());
    lxb_dom_element_t* one = element("pane-one");
    ASSERT_EQ(detail::dock_tabs(one).size(), 2u);
    // The dropped tab is appended after the tabs already there, and it becomes the selected one.
    EXPECT_EQ(detail::dock_tabs(one)[1], tab("search"));
    EXPECT_EQ(attr(tab("search"), "aria-selected"), "true");
    EXPECT_EQ(attr(tab("one"), "aria-selected"), "false");
    // The classes for single and multiple tabs follow the number of tabs on both sides of the
    // move: "one" gains the multi-tab class here and "files" goes back to single-tab below.
    EXPECT_TRUE(detail::class_list_contains(one, "tvr-dockpane--multi-tab"));
    // The source keeps one tab, selected again.
    EXPECT_EQ(attr(tab("files"), "aria-selected"), "true");
    EXPECT_FALSE(detail::has_attr(by_id("files-body"), "hidden"));
    EXPECT_TRUE(detail::class_list_contains(element("pane-files"), "tvr-dockpane--single-tab"));
    // A tab drop previews the whole target pane, strip included, where an edge drop previews only
    // a part.
    EXPECT_EQ(lines_starting("dock panel=").at(0),
              "dock panel=search target=parent=one zone=tab preview=(" + std::to_string(o.x) + ",0," +
                  std::to_string(o.w) + "x" + std::to_string(o.h) + ")");
}

// A release over a pane whose data-tvr-dock-kind differs finds no valid target, so the tab becomes
// a floating panel. The test also covers where the size of that panel comes from.
TEST_F(TabDragTest, ReleaseOverAnotherKindTearsOff) {
    std::string html = test::dock_workspace(test::docked_pane("files", "flex:0 0 600px;min-width:0", kFilesLeft, {"search"}) +
                                                kSplitter +
                                                test::docked_pane("tools", "flex:1 1 0px", R"(data-tvr-dock-kind="tools")"),
                                            "");
    load_page(html);
    // The files pane ends at 600 px, so x = 800 is inside the "tools" pane and well away from the
    // window edges.
    drag("search", {800, 300});
    EXPECT_TRUE(detail::has_attr(by_id("__dropind"), "hidden")) << "no indicator over another kind";
    EXPECT_EQ(test::flags(up(800, 300)), "R..L.");
    EXPECT_EQ(lines_starting("tearoff").at(0), "tearoff panel=search");
    lxb_dom_element_t* panel = element("float-search");
    ASSERT_NE(panel, nullptr);
    // 420 x 360 is the size used when the tab names none of its own.
    EXPECT_NE(attr(panel, "style").find("width:420px;height:360px"), std::string::npos) << attr(panel, "style");
    EXPECT_TRUE(detail::class_list_contains(element("pane-search"), "tvr-dockpane--title-only"));

    // The tab's tear-out size wins.
    html.replace(html.find(R"(data-tvr-target="#search-body")"), 0,
                 R"(data-tvr-tearout-width="500" data-tvr-tearout-height="0300" )");
    load_page(html);
    drag("search", {800, 300});
    up(800, 300);
    EXPECT_NE(attr(element("float-search"), "style").find("width:500px;height:300px"), std::string::npos);
}

TEST_F(TabDragTest, WithoutAFloatHostTheTearOffIsCancelled) {
    std::string html = files_and_document();
    // Both loops search from the start each time. They end because the replacement text does not
    // contain the text searched for. The lengths 19 and 22 cover the class name and the whole
    // attribute.
    for (std::size_t at; (at = html.find("tvr-dock--floathost")) != std::string::npos;) html.replace(at, 19, "tvr-dock--nohost");
    for (std::size_t at; (at = html.find(R"(data-tvr-float-host="")")) != std::string::npos;) html.erase(at, 22);
    load_page(html);
    // The point is over the body of the document pane, which offers no target there. The release
    // therefore goes on to a tear-off and is cancelled for want of a host.
    drag("search", {500, 300});
    EXPECT_TRUE(detail::has_attr(by_id("__dropind"), "hidden"));
    // Drops the lines of the drag's start, so the comparison below proves that the release traces
    // the cancellation and nothing else.
    lines.clear();
    EXPECT_EQ(test::flags(up(500, 300)), "R....");
    EXPECT_EQ(lines, std::vector<std::string>{"tab-drag-cancel (no float host) panel=search"});
    EXPECT_FALSE(document.take_dock_structure_changed());
}

TEST_F(TabDragTest, ATabReplacedMidDragIsFoundAgainByPanelId) {
    load_page(files_and_document());
    drag("search", {500, 300});
    // A rebuild replaces the tab's element: the drag record goes with it, and
    // the pending press arms the drag again by panel id.
    lxb_dom_element_t* old = tab("search");
    // The replacement carries only what the lookup and the selection need: the class, the selected
    // state and the target that leads to the panel id.
    lxb_dom_element_t* fresh = detail::create_dock_element(doc(), "button", "tvr-dockpane__tab");
    detail::write_attr(fresh, "aria-selected", "true");
    detail::write_attr(fresh, "data-tvr-target", "#search-body");
    // The new tab goes in before the old one is removed, because the old one marks the place.
    detail::move_after(old, fresh);
    detail::remove_for_good(old);
    // Removing the element resets the record that pointed at it, so the next move cannot follow a
    // pointer to a freed tab.
    EXPECT_EQ(dock().tab_drag.tab, nullptr);
    // The change was made by hand, so the blocks have to be rebuilt and laid out before the next
    // move can hit anything.
    detail::dock_structure_changed(doc());
    document.layout(1000, 700, nullptr);
    move(20, 400);
    EXPECT_EQ(dock().tab_drag.tab, fresh);
    // The new record counts as started on this same move, because the distance is still taken from
    // the original press and is far past the threshold.
    EXPECT_TRUE(dock().tab_drag.started);
    EXPECT_EQ(test::flags(up(20, 400)), "R..L.");
    // Compares the first 42 characters, which end just before the size. They show that the split
    // has the search pane in front.
    EXPECT_EQ(layout_text(document.dock_layout().root).substr(0, 42), "hsplit flex=1 1 0px (pane[search] flex=0 0");
}

// Dragging the only tab out of "one" leaves the pane empty, and the drop then has to remove the
// pane, its splitter and whatever refers to them.
TEST_F(TabDragTest, APaneEmptiedByADropGoesWithItsHandles) {
    std::string html = test::dock_workspace(test::docked_pane("files", "flex:0 0 240px", kFilesLeft, {"search"}) + kSplitter +
                                                test::docked_pane("one", "flex:0 0 300px", R"(data-orv-dock-side="0")") +
                                                kSplitter + test::document_pane(),
                                            "");
    // The pane gets an id only so that a weak handle can be taken for it.
    html.replace(html.find(R"(data-orv-name="pane-one")"), 0, R"(id="one-pane" )");
    load_page(html);
    const DomHandle handle = document.weak_handle_for_id("one-pane");
    ASSERT_TRUE(document.weak_handle_valid(handle));
    const Rect f = named_rect("pane-files");
    drag("one", {f.x + 120, f.y + 350});
    EXPECT_EQ(test::flags(up(f.x + 120, f.y + 350)), "R..L.");
    // The handle is not cleared by the test. It turns invalid because its element was removed for
    // good and not merely detached.
    EXPECT_FALSE(document.weak_handle_valid(handle));
    EXPECT_EQ(by_id("one-pane"), nullptr);
    EXPECT_EQ(detail::dock_tabs(element("pane-files")).size(), 3u);
    // Its splitter went with it.
    EXPECT_EQ(layout_text(document.dock_layout().root),
              "hsplit flex=1 1 0px (pane[files|search|one] flex=0 0 544px side=0; pane[__document__] flex=1 1 0px side=-1)")
        << "the fixed neighbour took the freed 300 px and the splitter's 4";
}

TEST_F(TabDragTest, APaneInsideTheDraggedTabsOwnPanelIsNoTarget) {
    // search's panel holds a workspace of its own with the pane "inner".
    std::string html = files_and_document();
    const std::string inner = test::docked_pane("inner", "height:300px", "");
    html.replace(html.find(R"(id="search-body" data-tvr-tabpanel="" hidden>)") + 44, 0, inner);
    load_page(html);
    const Point p = tab_centre("search");
    down(p.x, p.y);
    up(p.x, p.y);
    const Rect in = named_rect("pane-inner");
    // Guards the checks below: a pane without a height would make the point meaningless.
    ASSERT_GT(in.h, 0);
    const Point over{in.x + in.w / 2, in.y + 200};
    drag("search", over);
    // Asks for the target directly, passing the source pane and the dragged panel as the last two
    // arguments. A release that changes nothing would not tell which pane had been chosen.
    const detail::DropTarget t = detail::compute_drop_target(doc(), over, "panels", element("pane-files"),
                                                             by_id("search-body"));
    EXPECT_EQ(t.parent, "files") << "the pane around the panel is taken instead";
    EXPECT_TRUE(t.self_noop);
    up(over.x, over.y);
    EXPECT_FALSE(document.take_dock_structure_changed());
    // The surgery refuses to move a tab into its own panel.
    EXPECT_FALSE(detail::dock_move_tab_to(doc(), tab("search"), by_id("search-body"), element("pane-inner")));
    // A refused move leaves the source pane as it was, with both of its tabs.
    EXPECT_EQ(detail::dock_tabs(element("pane-files")).size(), 2u);
}

// --- the settle after a drop ------------------------------------------------------

// Rules whose matches follow the dock structure: sibling and descendant
// combinators, structural pseudo-classes and the classes the surgery writes.
constexpr const char* kStructuralRules =
    ".tvr-dockpane__tab + .tvr-dockpane__tab{padding-left:3px}"
    ".tvr-dockpane--single-tab .tvr-dockpane__tabbar{padding-left:5px}"
    ".tvr-dock > :first-child{z-index:4}"
    ".tvr-dockpane__body > :last-child{z-index:6}"
    "[aria-selected=\"false\"] ~ [aria-selected=\"true\"]{padding-right:2px}"
    ".tvr-dock--v .tvr-dockpane__body{padding-top:1px}"
    ".tvr-dock > .tvr-splitter + .tvr-dockpane{margin-left:1px}";
// Matches that depend on elements outside the subtrees a drop writes to.
constexpr const char* kRelationalRule = "body:has(.tvr-dock--v) > #outside{padding-bottom:4px}";

// What a rebuild makes of a block: its element, fields and style records.
struct BlockMade {
    // Compared by address, so both lists have to come from the same DOM. That holds because only a
    // settle, and no DOM edit, happens between the two snapshots.
    const lxb_dom_element_t* element = nullptr;
    std::string text;
    detail::ComputedStyle computed;
    detail::AnimatedStyle animated;
    // The defaulted comparison covers all four fields, so a difference in a style record fails the
    // test even when the readable text is equal.
    bool operator==(const BlockMade&) const = default;
};

// The hidden ghost's text run is left out of the animated record: the ghost
// hid through a live restyle, which gives the run the colour the ghost has,
// where collecting a hidden element afresh leaves the default.
std::vector<BlockMade> blocks_made(const detail::DocumentImpl& doc) {
    // Turns the current blocks into comparable records, in block order. Parents are given as
    // indexes, so a block in the wrong place shows up as well as one with wrong contents.
    std::vector<BlockMade> out;
    for (const Block& b : doc.blocks) {
        const Rect& box = detail::block_rect(doc, b);
        lxb_dom_element_t* up = b.parent >= 0 ? detail::element_for_block(doc, b.parent) : nullptr;
        // Looks only at the direct parent. The root block has no parent, so that case is tested
        // before the id is read.
        const bool in_ghost = up != nullptr && detail::attr_view(up, "id") == "__dockghost";
        // The fields are joined into one string so that a failing comparison can print what
        // differs. Of the rectangle only the size is included and not the position.
        std::string text = b.tag + "#" + b.id + " parent=" + std::to_string(b.parent) + " text=" + b.text + " classes=";
        for (const std::string& c : b.classes) text += c + ".";
        text += " attrs=";
        for (const auto& [n, v] : b.attrs) text += std::string(n) + "=" + std::string(v) + ";";
        text += " flags=" + std::to_string(b.anonymous_run) + std::to_string(b.explicit_color) +
                std::to_string(b.text_entry) + std::to_string(b.placeholder_shown) + std::to_string(b.checked) +
                std::to_string(b.disabled) + std::to_string(b.inline_svg) + " custom=" +
                std::to_string(b.custom_props != nullptr ? b.custom_props->size() : 0) +
                " rect=" + std::to_string(box.w) + "x" + std::to_string(box.h) +
                " scroll=" + std::to_string(b.scroll_y) + " tracks=" + std::to_string(b.grid_track_count());
        out.push_back({doc.styles.style_store.element_of(b.element), std::move(text),
                       doc.styles.style_store.computed(b.element),
                       in_ghost ? detail::AnimatedStyle{} : doc.styles.style_store.animated(b.element)});
    }
    return out;
}

// A drop matches stylesheets again and rebuilds blocks only below what the
// surgery wrote to; every block must be what a settle of the whole document
// makes of it.
TEST_F(TabDragTest, DropBlocksEqualThoseOfAWholeDocumentSettle) {
    // Each row is a drop of another kind, and trace is the start of the line that only the
    // intended path writes.
    struct Case {
        const char* name;
        const char* panel;
        const char* over; // pane the drop goes to ("" for the window)
        int dx, dy;       // from its top left; negative: from its right or bottom edge
        const char* trace;
    };
    const Case cases[] = {
        {"tab", "search", "pane-one", 150, 300, "dock panel=search"},
        {"left edge", "search", "pane-one", 10, 300, "edge-dock panel=search edge=left target"},
        {"bottom edge", "search", "pane-one", 150, -60, "edge-dock panel=search edge=bottom target"},
        {"pane emptied", "one", "pane-files", 120, 350, "dock panel=one"},
        {"window edge", "search", "", 20, 400, "edge-dock panel=search edge=left window-edge"},
        {"tear-off", "search", "", 800, 300, "tearoff panel=search"},
    };
    // The structural rules are loaded in both rounds and the :has() rule is added in the second.
    // Its match depends on the workspace but applies to an element outside it, so restyling only
    // the changed subtrees would miss it.
    for (const char* extra : {kStructuralRules, kRelationalRule}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (extra == kRelationalRule ? " with :has()" : ""));
            load_page("<style>" + std::string(kStructuralRules) + (extra == kRelationalRule ? kRelationalRule : "") +
                      "</style>" +
                      test::dock_workspace(test::docked_pane("files", "flex:0 0 240px", kFilesLeft, {"search"}) +
                                               kSplitter +
                                               test::docked_pane("one", "flex:0 0 300px", R"(data-orv-dock-side="0")") +
                                               kSplitter + test::document_pane(),
                                           test::floating_panel(test::panel_markup("insp", 700, 450, 200, 150))) +
                      R"(<div id="outside"></div>)");
            Point at{c.dx, c.dy};
            if (*c.over != '\0') {
                const Rect r = named_rect(c.over);
                // Negative offsets count back from the far edge: with dy = -60 the point is at r.y
                // + r.h - 60. With no pane named, dx and dy are window coordinates as they stand.
                at = {c.dx >= 0 ? r.x + c.dx : r.x + r.w + c.dx, c.dy >= 0 ? r.y + c.dy : r.y + r.h + c.dy};
            }
            drag(c.panel, at);
            up(at.x, at.y);
            ASSERT_TRUE(document.take_dock_structure_changed());
            // Proves that the row took its intended path. Without this, a drop that landed
            // elsewhere could still pass the block comparison.
            EXPECT_EQ(lines_starting(c.trace).size(), 1u);
            // The snapshot has to be taken before the next call, which settles the whole document
            // and replaces the blocks it is compared with.
            const std::vector<BlockMade> after_drop = blocks_made(doc());
            detail::dock_structure_changed(doc());
            const std::vector<BlockMade> whole = blocks_made(doc());
            // Stops here when the counts differ, because the loop indexes both lists with the same
            // number.
            ASSERT_EQ(after_drop.size(), whole.size());
            for (std::size_t i = 0; i < whole.size(); ++i) {
                EXPECT_TRUE(after_drop[i] == whole[i]) << "block " << i << ": " << after_drop[i].text << " | "
                                                       << whole[i].text;
            }
        }
    }
}

// --- the ghost ------------------------------------------------------------------

TEST_F(TabDragTest, GhostIsStyledOncePerDragAndFollowsByTranslation) {
    load_page(files_and_document());
    const Point p = tab_centre("search");
    down(p.x, p.y);
    // A press alone makes no ghost, so plain clicks do not add an element to the document.
    EXPECT_EQ(by_id("__dockghost"), nullptr);
    move(p.x + 20, p.y + 20);
    lxb_dom_element_t* ghost = by_id("__dockghost");
    ASSERT_NE(ghost, nullptr);
    // The ghost is placed 10 px right of and 8 px below the pointer: the pointer moved by 20, so
    // the offsets from the press are 30 and 28.
    const std::string style = "position:fixed;z-index:1000;pointer-events:none;left:" + std::to_string(p.x + 30) +
                              "px;top:" + std::to_string(p.y + 28) + "px";
    EXPECT_EQ(attr(ghost, "style"), style);
    EXPECT_TRUE(detail::class_list_contains(ghost, "tvr-dockpane__tab-ghost"));
    EXPECT_EQ(detail::node_text(lxb_dom_interface_node(ghost), detail::ComputedStyle::WhiteSpace::Normal), "search");
    EXPECT_GE(dock().tab_ghost.block, 0);

    move(p.x + 120, p.y + 60);
    EXPECT_EQ(attr(ghost, "style"), style) << "not rewritten while it shows";
    // Only current moves on, while origin stays at the point where the ghost was made. The ghost
    // is drawn shifted by the difference, here 100 px across and 40 px down, without a style write
    // for each move.
    EXPECT_EQ(dock().tab_ghost.origin.x, p.x + 20);
    EXPECT_EQ(dock().tab_ghost.origin.y, p.y + 20);
    EXPECT_EQ(dock().tab_ghost.current.x, p.x + 120);
    EXPECT_EQ(dock().tab_ghost.current.y, p.y + 60);
    // The result tells whether anything changed, so a repeated point asks for no new work.
    EXPECT_FALSE(detail::update_tab_drag_ghost(doc(), "search", {p.x + 120, p.y + 60})) << "same point";

    up(p.x + 120, p.y + 60);
    EXPECT_TRUE(detail::has_attr(ghost, "hidden"));
    EXPECT_EQ(attr(ghost, "style"), "position:fixed;z-index:1000;pointer-events:none;display:none;left:0px;top:0px");
    // The block index is given up when the ghost hides, although the element stays in the document
    // for the next drag.
    EXPECT_EQ(dock().tab_ghost.block, -1);
    // The next drag shows the same element again; a blank title reads "Pane".
    EXPECT_TRUE(detail::update_tab_drag_ghost(doc(), " \n ", {40, 50}));
    EXPECT_EQ(by_id("__dockghost"), ghost);
    EXPECT_FALSE(detail::has_attr(ghost, "hidden"));
    EXPECT_EQ(detail::node_text(lxb_dom_interface_node(ghost), detail::ComputedStyle::WhiteSpace::Normal), "Pane");
}

// Making the ghost rebuilds the blocks; the hover hit test after it must see
// laid-out boxes, or the hover leaves the tab (and the whole document is
// restyled) until the pointer moves again.
TEST_F(TabDragTest, MakingTheGhostKeepsTheHoverOnTheTab) {
    load_page(files_and_document());
    const Point p = tab_centre("search");
    down(p.x, p.y);
    // One pixel sets the hover on the tab without starting a drag, which gives a state to compare
    // with.
    move(p.x + 1, p.y);
    const Document::HoverInfo before = document.hovered_info();
    const std::size_t chain = document.hovered_info_chain().size();
    ASSERT_TRUE(before.valid);
    ASSERT_EQ(by_id("__dockghost"), nullptr);
    // Eight pixels pass the threshold, so this single move makes the ghost and also runs the hover
    // test that has to see the new boxes.
    move(p.x + 8, p.y);
    ASSERT_NE(by_id("__dockghost"), nullptr);
    const Document::HoverInfo after = document.hovered_info();
    EXPECT_TRUE(after.valid);
    EXPECT_EQ(after.tag, before.tag);
    EXPECT_EQ(after.classes, before.classes);
    EXPECT_EQ(after.attrs, before.attrs);
    // The chain holds the hovered element's surroundings as well, so a hover that fell back to
    // some ancestor would show here too.
    EXPECT_EQ(document.hovered_info_chain().size(), chain);
}

// --- the settle line --------------------------------------------------------------

// A drop in a document that a View drives (a view-mutation batch was seen),
// with stderr written to $ORVANEUI_TEST_DIR/stderr. Run only in a fresh
// process by the test below: ORVANEUI_MENU_TRACE is read once per process.
class DISABLED_TabDropSettleScenario : public TabDragTest {};

TEST_F(DISABLED_TabDropSettleScenario, DropInAViewDrivenDocument) {
    const char* dir = std::getenv("ORVANEUI_TEST_DIR");
    ASSERT_NE(dir, nullptr);
    load_page(files_and_document());
    // An empty batch is enough to mark the document as driven by a View. No change has to be made
    // inside it.
    document.begin_view_mutations();
    document.end_view_mutations();
    drag("search", {20, 400});
    // Capturing begins after the drag, so the file holds only what the release writes.
    test::StderrCapture capture;
    up(20, 400);
    // The stream is a temporary and is flushed and closed at the end of the statement, so the
    // parent process finds the complete text once this one has ended.
    std::ofstream(std::string(dir) + "/stderr") << capture.text();
}

TEST(TabDropSettleTrace, OneSettleLineThatSkipsTheRematch) {
    const std::string dir = test::make_temp_dir();
    const int rc = test::run_in_child([&] {
        // The variables are set in the child before it executes the test binary again, so the new
        // process sees them from its start and the parent's environment stays unchanged.
        setenv("ORVANEUI_MENU_TRACE", "", 1);
        setenv("ORVANEUI_TEST_DIR", dir.c_str(), 1);
        // Sends the child's own test report to /dev/null, so that it does not mix with the
        // parent's output.
        dup2(open("/dev/null", O_WRONLY), 1);
        // Runs this same binary again with a single test selected. Both flags are needed: the
        // filter picks the scenario, and without the second one a test marked DISABLED_ would be
        // skipped.
        execl("/proc/self/exe", "dock_test",
              "--gtest_filter=DISABLED_TabDropSettleScenario.DropInAViewDrivenDocument",
              "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
        // Reached only when execl fails, since a successful call does not return. The value then
        // fails the check on rc below.
        return 127;
    });
    ASSERT_EQ(rc, 0);
    const std::string err = test::read_file(dir + "/stderr");
    std::vector<std::string> settle;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("[settle]")) settle.push_back(line);
    }
    // A second settle line would mean that the drop settled twice. The captured text is printed on
    // failure, because the child's own output is gone.
    ASSERT_EQ(settle.size(), 1u) << err;
    EXPECT_TRUE(settle[0].ends_with("  (rematch skipped: bootstrap)")) << settle[0];
}

} // namespace
} // namespace orvaneui
