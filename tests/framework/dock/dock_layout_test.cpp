// The dock arrangement read back from hand-written workspaces
// (Document::dock_layout) and the queries of the dock vocabulary it uses.
#include "dock/dock_dom_queries.hpp"

#include "support/dock_workspace.hpp"

#include "orvaneui/document.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui {
namespace {

using Layout = Document::DockLayout;

// One line per node: "split v flex=<f> [child; child]" or
// "pane <kind> flex=<f> tabs=a|b active=<a> parent=<p> side=<n>".
std::string text(const Layout::Node& n) {
    // Calls itself for the children, so a whole tree becomes one string that a test can compare at
    // once. A split returns early: only its direction, flex and children are shown, never the pane
    // fields.
    if (n.is_split) {
        std::string s = std::string("split") + (n.vertical ? " v" : "") + " flex=" + n.flex + " [";
        for (std::size_t i = 0; i < n.children.size(); ++i) s += (i ? "; " : "") + text(n.children[i]);
        return s + "]";
    }
    std::string tabs;
    // Joins the tab ids in layout order, so a changed order fails a comparison just as a missing
    // tab does.
    for (const std::string& t : n.tabs) tabs += (tabs.empty() ? "" : "|") + t;
    return "pane " + n.kind + " flex=" + n.flex + " tabs=" + tabs + " active=" + n.active_tab +
           " parent=" + n.dock_parent + " side=" + std::to_string(n.side);
}

// Prints position and size, then a word for each flag that is set, then the pane through the
// overload above. A flag that is absent from the text is therefore false.
std::string text(const Layout::FloatingPanel& f) {
    return "(" + std::to_string(f.x) + "," + std::to_string(f.y) + "," + std::to_string(f.w) + "x" +
           std::to_string(f.h) + ")" + (f.from_right ? " right" : "") + (f.from_bottom ? " bottom" : "") +
           (f.title_only ? " title" : "") + " " + text(f.pane);
}

// Keeps the order of the layout, so the expected lists also fix the order in which floating panels
// are reported.
std::vector<std::string> floats(const Layout& l) {
    std::vector<std::string> out;
    for (const auto& f : l.floating) out.push_back(text(f));
    return out;
}

class DockLayoutTest : public test::DockPage {
protected:
    // Loads into the fixture's one document, so a test that calls this in a loop also checks that
    // nothing of the previous workspace remains.
    Layout load_layout(const std::string& html) {
        load_workspace(html);
        return document.dock_layout();
    }
};

TEST_F(DockLayoutTest, ReadsSplitsPanesAndFloatingPanels) {
    // Mixes real panes with things that must leave no node: two splitters and a paragraph. The
    // sides differ on purpose: "0" is read as 0, while "x3" is no number and ends up as -1, the
    // same as a pane without the attribute.
    const std::string docked =
        test::docked_pane("files", "flex:0 0 240px;min-width:0", R"(data-orv-dock-parent="" data-orv-dock-side="0")",
                          {"search"}) +
        R"(<div class="tvr-splitter" data-tvr-splitter="v"></div>)" +
        R"(<div class="tvr-dock tvr-dock--v" style="display:flex;flex-direction:column;flex:1 1 0px">)" +
        test::document_pane() + R"(<div class="tvr-splitter tvr-splitter--h" data-tvr-splitter="h"></div>)" +
        test::docked_pane("console", "flex:0 0 180px", R"(data-orv-dock-parent="files" data-orv-dock-side="x3")") +
        "<p>text is skipped</p></div>";
    test::FloatingPanelMarkup insp = test::panel_markup("insp", 600, 120, 300, 200);
    test::FloatingPanelMarkup outline = test::panel_markup("outline", 0, 0, 260, 180);
    outline.tabs = {"symbols"};
    // Anchored to the right and bottom edges, so the expected x and y are the distances 24 and 16
    // from those edges, marked by the words right and bottom.
    outline.position = "right:24px;bottom:16px";
    const Layout l = load_layout(test::dock_workspace(docked, test::floating_panel(insp) + test::floating_panel(outline)));

    ASSERT_TRUE(l.has_root);
    // The column nested in the root becomes a split inside a split, and only that one carries the
    // v. The pane's extra tab "search" follows its own id, and console names files as its parent.
    EXPECT_EQ(text(l.root), "split flex=1 1 0px [pane panels flex=0 0 240px tabs=files|search active=files parent= side=0; "
                            "split v flex=1 1 0px [pane documents flex=1 1 0px tabs=__document__ active=__document__ "
                            "parent= side=-1; pane panels flex=0 0 180px tabs=console active=console parent=files "
                            "side=-1]]");
    // Only insp is marked title. The additional tab given to outline is what removes that mark.
    EXPECT_EQ(floats(l), (std::vector<std::string>{
                             "(600,120,300x200) title pane panels flex=1 tabs=insp active=insp parent= side=-1",
                             "(24,16,260x180) right bottom pane panels flex=1 tabs=outline|symbols active=outline "
                             "parent= side=-1",
                         }));
}

// Each case is a workspace that lacks something or has odd values, with the result that reading it
// must still give.
TEST_F(DockLayoutTest, EdgeCases) {
    struct Case {
        const char* label;
        std::string html;
        bool has_root;
        std::vector<std::string> floats;
    };
    const std::string panel = test::floating_panel(test::panel_markup("insp", 10, 20, 300, 200));
    // Has full geometry but no pane inside. It must be left out without stopping the panel after
    // it from being read.
    const std::string no_pane =
        R"(<section class="tvr-panel tvr-panel--floating" style="left:1px;top:2px;width:3px;height:4px"></section>)";
    // Makes a 300x200 panel whose position text may also bring its own size: "width:50%" gives 50
    // in place of 300, while the height stays 200.
    const auto declared = [](const std::string& position) {
        test::FloatingPanelMarkup p = test::panel_markup("p", 0, 0, 300, 200);
        p.position = position;
        return test::floating_panel(p);
    };
    // Declared numbers are cut to their leading integer: 12.7px gives 12, 50% gives 50, abc gives
    // 0, and values too large for an int stop at 2147483647 or -2147483648. Where nothing is
    // declared, the laid out blocks supply the numbers: margins of 30 and 40 with a 500x60 pane
    // read as (30,40,500x60). Without a block the result is all zeros, but the panel is still
    // listed.
    const Case cases[] = {
        {"no float host", "<div>" + panel + "</div>", false, {}},
        {"a float host without a split", R"(<div class="tvr-dock--floathost">)" + panel + "</div>", false, {}},
        {"a panel without a pane", test::dock_workspace(test::document_pane(), no_pane + panel), true,
         {"(10,20,300x200) title pane panels flex=1 tabs=insp active=insp parent= side=-1"}},
        {"no geometry and no block",
         test::dock_workspace(test::document_pane(),
                              R"(<section class="tvr-panel--floating" style="display:none"><section class="tvr-dockpane"></section></section>)"),
         true, {"(0,0,0x0) pane panels flex= tabs= active= parent= side=-1"}},
        {"geometry from the blocks",
         test::dock_workspace(test::document_pane(),
                              R"(<section class="tvr-panel--floating" style="position:absolute;margin-left:30px;margin-top:40px">)"
                              R"(<section class="tvr-dockpane" style="width:500px;height:60px"></section></section>)"),
         true, {"(30,40,500x60) pane panels flex= tabs= active= parent= side=-1"}},
        {"declared numbers: units, fractions, percentages, no digits, saturation",
         test::dock_workspace(test::document_pane(), declared("left:12.7px;top:abc;width:50%") +
                                                         declared("left:99999999999999999999px;top:-99999999999999999999px")),
         true,
         {"(12,0,50x200) title pane panels flex=1 tabs=p active=p parent= side=-1",
          "(2147483647,-2147483648,300x200) title pane panels flex=1 tabs=p active=p parent= side=-1"}},
    };
    for (const Case& c : cases) {
        const Layout l = load_layout(c.html);
        // The label goes into each failure message, because all cases share these two lines.
        EXPECT_EQ(l.has_root, c.has_root) << c.label;
        EXPECT_EQ(floats(l), c.floats) << c.label;
    }
}

TEST_F(DockLayoutTest, PaneTabsAndKinds) {
    // Tab ids come from the targets by dropping the "#" and the "-body" ending: "#title-body"
    // gives title and "x" stays x. "#-body" has nothing in front of the ending, so -body is kept
    // whole. Of the two tabs in the title bar, only the one marked as title tab counts, and it
    // comes first.
    const std::string pane =
        R"(<section class="tvr-dockpane" data-tvr-dock-kind="tools" style="flex:2">)"
        R"(<header class="tvr-dockpane__titlebar"><b class="tvr-dockpane__tab" data-tvr-target="#notitle"></b>)"
        R"(<b class="tvr-dockpane__tab" data-tvr-title-tab data-tvr-target="#title-body" aria-selected="true"></b></header>)"
        R"(<div class="tvr-dockpane__tabs"><b class="tvr-dockpane__tab" data-tvr-target="#unused"></b></div>)"
        R"(<div class="tvr-dockpane__tabbar"><div class="tvr-dockpane__tabs">)"
        R"(<b class="tvr-dockpane__tab" data-tvr-target="#-body" aria-selected="true"></b>)"
        R"(<b class="tvr-dockpane__tab"></b>)"
        R"(<b class="tvr-dockpane__tab" data-tvr-target="x" aria-selected="false"></b></div></div></section>)";
    const Layout l = load_layout(test::dock_workspace(pane, ""));
    // An assertion that stops the test, since the next check reads children[0].
    ASSERT_EQ(l.root.children.size(), 1u);
    // The strip of the tab bar wins over the pane's own; the tab without a
    // target is left out; the last selected tab is the active one.
    EXPECT_EQ(text(l.root.children[0]), "pane tools flex=2 tabs=title|-body|x active=-body parent= side=-1");
}

TEST_F(DockLayoutTest, SplitsNestedBeyondAnyWorkspaceAreCut) {
    std::string deep;
    // Far beyond the limit expected below, so the reader has to cut the tree rather than follow
    // the markup to its end. The elements are spans, which shows that the class makes a split and
    // not the tag.
    constexpr int kDepth = 20000;
    for (int i = 0; i < kDepth; ++i) deep += R"(<span class="tvr-dock">)";
    for (int i = 0; i < kDepth; ++i) deep += "</span>";
    const Layout l = load_layout(test::dock_workspace(deep, ""));
    int depth = 0;
    // Follows the first child from the root down and counts the steps. The root is not counted, so
    // a depth of 256 means 257 nodes in the chain.
    for (const Layout::Node* n = &l.root; !n->children.empty(); n = &n->children[0]) ++depth;
    EXPECT_EQ(depth, 256);
}

TEST_F(DockLayoutTest, TheStructureFlagIsTakenOnce) {
    load_workspace(test::dock_workspace(test::document_pane(), ""));
    // Loading a workspace must not leave the flag raised.
    EXPECT_FALSE(document.take_dock_structure_changed());
    // Raises the flag directly through the test probe, without a real change to the dock. The
    // first take then returns true and clears it, so the second gives false.
    probe::dock_structure_dirty(document) = true;
    EXPECT_TRUE(document.take_dock_structure_changed());
    EXPECT_FALSE(document.take_dock_structure_changed());
    Document moved_from;
    Document other(std::move(moved_from));
    // A document that was moved from must still answer these calls, with no change and no root,
    // instead of failing.
    EXPECT_FALSE(moved_from.take_dock_structure_changed());
    EXPECT_FALSE(moved_from.dock_layout().has_root);
    EXPECT_FALSE(other.dock_layout().has_root) << "no HTML";
}

TEST_F(DockLayoutTest, Queries) {
    // Four panes that differ in one respect each: a has a name with nothing after its prefix, b
    // and c are center panes, and d has a name without the prefix but a strip of two tabs.
    load_workspace(test::dock_workspace(
        R"(<section class="tvr-dockpane" data-orv-name="pane-" id=a></section>)"
        R"(<section class="tvr-dockpane tvr-dockpane--center" id=b data-tvr-dock-kind=""></section>)"
        R"(<section class="tvr-dockpane tvr-dockpane--center" id=c data-tvr-dock-kind="tools"></section>)"
        R"(<section class="tvr-dockpane" id=d data-orv-name="files"><div class="tvr-dockpane__tabs">)"
        R"(<b class="tvr-dockpane__tab" data-tvr-target="#x-body"></b>)"
        R"(<b class="tvr-dockpane__tab" data-tvr-target="#y-body" aria-selected="true"></b></div></section>)",
        ""));
    const auto el = [&](const char* id) { return detail::find_dom_element_by_id(doc(), id); };
    // Nothing follows the "pane-" prefix and there is no tab to fall back on, so the id is empty.
    EXPECT_EQ(detail::pane_panel_id(el("a")), "");
    EXPECT_EQ(detail::pane_panel_id(el("d")), "y") << "no pane- prefix: the selected tab";
    // A pane with neither a kind nor the center class counts as panels.
    EXPECT_EQ(detail::dock_kind_of(el("a")), "panels");
    EXPECT_EQ(detail::dock_kind_of(el("b")), "documents");
    // This pane has the center class too, but the kind it names wins over it.
    EXPECT_EQ(detail::dock_kind_of(el("c")), "tools");
    // A null element is allowed and gets the default kind, so callers can pass on a failed lookup.
    EXPECT_EQ(detail::dock_kind_of(nullptr), "panels");
    // Pane a has no strip at all, which is reported as null.
    EXPECT_EQ(detail::dock_tab_strip(el("a")), nullptr);
    // Counts both tabs, not just the selected one.
    EXPECT_EQ(detail::dock_tabs(el("d")).size(), 2u);
    EXPECT_TRUE(detail::dock_tabs(nullptr).empty());
}

} // namespace
} // namespace orvaneui
