// Workspaces a View declares, loaded into a document: the arrangement the
// document reads back (dock_layout), rebuilds through the dock providers
// that reproduce it, and floating panels moved and resized by the user
// surviving a full reload from the View.
#include "support/dock_workspace.hpp"

#include "dock/pane_tabs.hpp"

#include "document/block_rects.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/view.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using Build = std::function<void(View&)>;
using Node = DockLayout::Node;

// "v(...)"/"h(...)" for splits, a pane's tabs joined by "|" with "*" after
// the active one, and ":" + flex when the flex is fixed.
std::string outline(const Node& node) {
    // For a left pane A of 300 px beside the document this gives "h(A*:300px,__document__*)". The
    // tests compare whole arrangements through this one string.
    std::string s;
    if (node.is_split) {
        s = node.vertical ? "v(" : "h(";
        for (std::size_t i = 0; i < node.children.size(); ++i) s += (i ? "," : "") + outline(node.children[i]);
        s += ")";
    } else {
        // No star appears when the active tab is empty or not among the tabs, which is how a pane
        // without an active tab shows up in the expectations.
        for (std::size_t i = 0; i < node.tabs.size(); ++i) {
            s += (i ? "|" : "") + node.tabs[i] + (node.tabs[i] == node.active_tab ? "*" : "");
        }
    }
    // "0 0 300px" loses its first four characters and leaves "300px"; a growing flex adds nothing.
    // Splits get the suffix too, as in "h(A*,D*):250px".
    if (node.flex.starts_with("0 0 ")) s += ":" + node.flex.substr(4);
    return s;
}

std::string outline(const DockLayout& layout) {
    // A layout without a root gives "-". Floating panels follow as " float(A* 40,50 200x100)",
    // that is tabs, position and size.
    std::string s = layout.has_root ? outline(layout.root) : "-";
    for (const DockLayout::FloatingPanel& f : layout.floating) {
        s += " float(" + outline(f.pane) + " " + std::to_string(f.x) + "," + std::to_string(f.y) + " " +
             std::to_string(f.w) + "x" + std::to_string(f.h) + ")";
    }
    return s;
}

// The order of the calls shapes the tree. A goes beside the document first, then B goes below
// both, which gives v(h(A,document),B). B names no size and comes out 160 px high.
void doc_left_bottom(View& v) {
    v.document({});
    v.dockpanel("A", DockLocation::docked(Dock::Left, 300), {}, {}, "A");
    v.dockpanel("B", DockLocation::docked(Dock::Bottom), {}, {}, "B");
}

// Holds the two ends of the round trip: the view that declares a workspace, and the inherited
// document that is loaded from its html and read back. The view outlives a rebuild, so providers
// and diagnostics carry over to the next one.
class DockViewTest : public test::DockPage {
protected:
    // A pass of the workspace, the whole document reloaded from it.
    std::string rebuild(const Build& declare) {
        // The pass is finished before the new html is loaded, so providers that ask the document
        // still see the arrangement from before the reload.
        view.begin(nullptr);
        view.document_view("ws", declare);
        view.end();
        const std::string html = view.to_html_fragment();
        // The surrounding box has a fixed size of 1000 x 700 and lays out as a column, which gives
        // the growing root split a definite room to fill.
        load_workspace("<style>" + std::string(test::kDockFixtureCss) +
                       "</style><div style=\"display:flex;flex-direction:column;width:1000px;height:700px\">" + html +
                       "</div>");
        return html;
    }
    // The three answers are read from the live document when the view asks, not copied now.
    // Installed after a first rebuild, they make the next one follow what is on screen.
    void install_providers() {
        view.set_dock_layout_provider([this] { return document.dock_layout(); });
        view.set_dock_placement_provider([this](std::string_view id) { return document.dock_override(id); });
        view.set_dock_active_tab_provider([this](std::string_view id) { return document.dock_active_tab(id); });
    }

    // The centre of the tab button of this panel.
    Point tab_centre(std::string_view panel) {
        // The block index is negative when the tab has no block. The expectation reports this but
        // does not stop, so the next line must not use the index in that case.
        const int b = detail::block_index_for_exact_element(doc(), detail::find_dockpane_tab_for_panel_id(doc(), panel));
        EXPECT_GE(b, 0) << panel;
        const Rect r = b < 0 ? Rect{} : detail::block_rect(doc(), std::size_t(b));
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    // Presses the panel's tab, drags it past the threshold to `to` and releases there.
    void drag_tab(std::string_view panel, Point to) {
        const Point p = tab_centre(panel);
        // The first move of 10 px each way turns the press into a drag. The second brings the
        // pointer to the drop point, and the release happens at that same point.
        down(p.x, p.y);
        move(p.x + 10, p.y + 10);
        move(to.x, to.y);
        up(to.x, to.y);
    }

    View view{ViewTheme::Tavrin};
};

// The first pass has no providers and shows the declared seed; the second is built from the
// document's own layout and has to come out the same.
TEST_F(DockViewTest, TheLoadedWorkspaceReadsBackAndALayoutProviderReproducesIt) {
    rebuild(doc_left_bottom);
    const DockLayout first = document.dock_layout();
    EXPECT_EQ(outline(first), "v(h(A*:300px,__document__*),B*:160px)");
    ASSERT_EQ(first.root.children.size(), 2u);
    // The root is the vertical split, so A and the centre are found one level down in its first
    // child, and B is its second child.
    const Node& a = first.root.children[0].children[0];
    const Node& centre = first.root.children[0].children[1];
    const Node& b = first.root.children[1];
    EXPECT_EQ(a.kind, "panels");
    EXPECT_EQ(a.dock_parent, "__document__");
    // Sides are numbered 0 for left and 3 for bottom; -1 marks the centre, which is not docked
    // against anything.
    EXPECT_EQ(a.side, 0);
    EXPECT_EQ(centre.kind, "documents");
    EXPECT_EQ(centre.side, -1);
    EXPECT_EQ(b.side, 3);
    // The sizes are also measured on the laid-out blocks, so a correct flex text that has no
    // effect would be noticed.
    EXPECT_EQ(named_rect("pane-A").w, 300);
    EXPECT_EQ(named_rect("pane-B").h, 160);

    install_providers();
    const std::string html = rebuild(doc_left_bottom);
    EXPECT_EQ(view.diagnostics(), std::vector<std::string>{});
    // The emitted markup is checked as text because it carries what the document reads back: the
    // parent and side attributes hold the same values as dock_parent and side above.
    EXPECT_NE(html.find(R"(<div data-orv-name="dock-h1-A" class="tvr-dock" style="display:flex;flex:1 1 0px;min-width:0;min-height:0">)"),
              std::string::npos);
    EXPECT_NE(html.find(R"(<section data-orv-name="pane-A" class="tvr-dockpane" style="flex:0 0 300px;min-width:0;min-height:0" data-orv-dock-parent="__document__" data-orv-dock-side="0">)"),
              std::string::npos);
    EXPECT_EQ(outline(document.dock_layout()), outline(first));
}

// A live layout is used only as far as it agrees with the declarations. An extra panel is reported
// and dropped, while a missing one makes the view fall back to the seed.
TEST_F(DockViewTest, ALiveLayoutWithAnUndeclaredPanelReportsItAndDropsTheTab) {
    rebuild(doc_left_bottom);
    // A copy of the real layout is altered, so that the foreign tab X is the one difference. The
    // provider refers to this local, which has to last through both rebuilds.
    DockLayout live = document.dock_layout();
    live.root.children[1].tabs.push_back("X");
    live.root.children[1].active_tab = "X";
    view.set_dock_layout_provider([&live] { return live; });
    rebuild(doc_left_bottom);
    EXPECT_EQ(view.diagnostics(),
              std::vector<std::string>{"dock layout contains panel 'X' that was never declared via dockpanel(); its "
                                       "placement cannot survive a rebuild. Declare it (e.g. "
                                       "DockLocation::floating()/tab().in(...)) instead of emitting raw dockpane "
                                       "markup."});
    // X was the active tab, so after its removal B has no star: it remains as a tab, but none is
    // active.
    EXPECT_EQ(outline(document.dock_layout()), "v(h(A*:300px,__document__*),B:160px)");

    // A layout missing a declared panel is ignored: the seed stands.
    view.clear_diagnostics();
    rebuild([](View& v) {
        doc_left_bottom(v);
        // The live layout does not know C. In the seed, C is declared last and therefore goes to
        // the right of the whole earlier tree, with 280 px for want of a size.
        v.dockpanel("C", DockLocation::docked(Dock::Right), {}, {}, "C");
    });
    EXPECT_EQ(outline(document.dock_layout()), "h(v(h(A*:300px,__document__*),B*:160px),C*:280px)");
}

// How declarations, placements, sizes and active-tab answers combine into one tree, with no live
// layout involved. Each row also expects that no diagnostics are given.
TEST_F(DockViewTest, Resolution) {
    using Placements = std::function<DockPlacement(std::string_view)>;
    struct Case {
        const char* name;
        Build declare;
        std::string outline;
        Placements placement = {};
        std::function<int(std::string_view)> size = {};
        std::function<std::string(std::string_view)> active = {};
    };
    // Makes a placement provider that answers for a single panel. For other ids the placement is
    // marked as not present, though its remaining fields are filled in the same way.
    const auto docked_at = [](std::string id, std::string parent, int side, int size) {
        return [=](std::string_view asked) {
            DockPlacement p;
            p.present = asked == id;
            p.parent = parent;
            p.side = side;
            p.size = size;
            return p;
        };
    };
    const std::vector<Case> cases = {
        {"two left panels: the first next to the document",
         [](View& v) {
             // Each docked panel wraps what is there already, so A ends up next to the document
             // and B outside both. The document pane appears though this row never declares it.
             v.dockpanel("A", DockLocation::docked(Dock::Left), {}, {}, "A");
             v.dockpanel("B", DockLocation::docked(Dock::Left), {}, {}, "B");
         },
         "h(B*:280px,h(A*:280px,__document__*))"},
        {"D right of A shares A's space",
         [](View& v) {
             // D is placed relative to A, so it splits A's place and not the window. The 250 px
             // move to the split around the two, and inside it both grow.
             DockHandle a = v.dockpanel("A", DockLocation::docked(Dock::Left, 250), {}, {}, "A");
             v.dockpanel("D", DockLocation::docked(Dock::Right).in(a), {}, {}, "D");
         },
         "h(h(A*,D*):250px,__document__*)"},
        {"a tab of A; a panel relative to the tab vanishes",
         [](View& v) {
             // T has no place of its own in the tree, so U, docked relative to it, is left out
             // without a diagnostic. W names no target and becomes a tab of the document pane.
             DockHandle a = v.dockpanel("A", DockLocation::docked(Dock::Left), {}, {}, "A");
             DockHandle t = v.dockpanel("T", DockLocation::tab().in(a), {}, {}, "T");
             v.dockpanel("U", DockLocation::docked(Dock::Top).in(t), {}, {}, "U");
             v.dockpanel("W", DockLocation::tab(), {}, {}, "W");
         },
         "h(A*|T:280px,__document__*|W)"},
        {"active tab answers: own id, empty, unknown, a tab",
         [](View& v) {
             // The answers below come per pane. C's answer names no tab it has, so its own panel
             // stays active, and the document pane gets an empty answer with the same effect.
             DockHandle a = v.dockpanel("A", DockLocation::docked(Dock::Left), {}, {}, "A");
             v.dockpanel("T", DockLocation::tab().in(a), {}, {}, "T");
             DockHandle b = v.dockpanel("B", DockLocation::docked(Dock::Right), {}, {}, "B");
             v.dockpanel("S", DockLocation::tab().in(b), {}, {}, "S");
             DockHandle c = v.dockpanel("C", DockLocation::docked(Dock::Top), {}, {}, "C");
             v.dockpanel("R", DockLocation::tab().in(c), {}, {}, "R");
         },
         "v(C*|R:160px,h(h(A*|T:280px,__document__*),B|S*:280px))",
         {},
         {},
         [](std::string_view pane) -> std::string {
             if (pane == "A") return "A";
             if (pane == "B") return "S";
             if (pane == "C") return "nobody";
             return "";
         }},
        {"a placement docks a floating panel and floats a docked one",
         [](View& v) {
             // The placement overrides the declared kind in both directions. Side 1 docks F on the
             // right at 280 px; A floats at 40,50 and, as the placement sets no size, takes its
             // declared tear-out size of 200 x 100.
             v.dockpanel("F", DockLocation::floating(), {}, {}, "F");
             v.dockpanel("A", DockLocation::docked(Dock::Left).tearout_size({200, 100}), {}, {}, "A");
         },
         "h(__document__*,F*:280px) float(A* 40,50 200x100)",
         [](std::string_view id) {
             DockPlacement p;
             p.present = true;
             p.floating = id == "A";
             p.side = 1;
             p.x = 40;
             p.y = 50;
             return p;
         }},
        {"a size provider answering 0 leaves the declared size; a placement size wins",
         [](View& v) {
             // A is answered with 0 and keeps 300. B has no declared size and takes the provider's
             // 90. C is offered 500 by the size provider and 77 by its placement, and the
             // placement wins.
             v.dockpanel("A", DockLocation::docked(Dock::Left, 300), {}, {}, "A");
             v.dockpanel("B", DockLocation::docked(Dock::Right), {}, {}, "B");
             v.dockpanel("C", DockLocation::docked(Dock::Bottom), {}, {}, "C");
         },
         "v(h(h(A*:300px,__document__*),B*:90px),C*:77px)",
         docked_at("C", "", 3, 77),
         [](std::string_view id) { return id == "B" ? 90 : id == "C" ? 500 : 0; }},
        {"docked(Right, 0) takes 280, sized(0) shares the space",
         [](View& v) {
             // A zero given to docked() counts as no size and becomes 280, while sized(0) asks for
             // no fixed size, so B grows beside the inner split.
             v.dockpanel("A", DockLocation::docked(Dock::Right, 0), {}, {}, "A");
             v.dockpanel("B", DockLocation::docked(Dock::Right).sized(0), {}, {}, "B");
         },
         "h(h(__document__*,A*:280px),B*)"},
    };
    for (const Case& c : cases) {
        View v(ViewTheme::Tavrin);
        // A new view for each row, so that no provider, diagnostic or panel of the previous row
        // has a say.
        view = std::move(v);
        // Rows that leave a provider out hold an empty function, which stands for no provider.
        view.set_dock_placement_provider(c.placement);
        view.set_dock_size_provider(c.size);
        view.set_dock_active_tab_provider(c.active);
        rebuild(c.declare);
        EXPECT_EQ(outline(document.dock_layout()), c.outline) << c.name;
        EXPECT_EQ(view.diagnostics(), std::vector<std::string>{}) << c.name;
    }
}

TEST_F(DockViewTest, AMovedAndResizedFloatingPanelSurvivesAFullReload) {
    const Build declare = [](View& v) {
        v.document({});
        v.dockpanel("Palette", DockLocation::floating(DockCorner::TopLeft, {100, 100}, {300, 200}), {}, {}, "pal");
    };
    // Installed before the first pass, when there is no workspace to read back yet, so the
    // declared rectangle is what appears.
    install_providers();
    rebuild(declare);
    EXPECT_EQ(named_rect("float-pal"), (Rect{100, 100, 300, 200}));
    down(350, 112); // the title bar, right of the title tab
    // The pointer goes 200 right and 100 down, so the panel moves from 100,100 to 300,200 and
    // keeps its size.
    move(550, 212);
    up(550, 212);
    const Rect moved = named_rect("float-pal");
    EXPECT_EQ(moved, (Rect{300, 200, 300, 200}));
    down(moved.x + moved.w - 2, moved.y + moved.h - 2); // the south-east grip
    // The press was 2 px inside the corner and the pointer ends 48 and 38 px outside it, which is
    // 50 and 40 px of travel: 300 x 200 becomes 350 x 240.
    move(moved.x + moved.w + 48, moved.y + moved.h + 38);
    up(moved.x + moved.w + 48, moved.y + moved.h + 38);
    const Rect resized = named_rect("float-pal");
    EXPECT_EQ(resized, (Rect{300, 200, 350, 240}));
    EXPECT_TRUE(document.dock_override("pal").present);
    const std::string before = outline(document.dock_layout());

    // The declaration still says 100,100 and 300 x 200, so the user's rectangle can only come back
    // through the providers.
    rebuild(declare);
    EXPECT_EQ(named_rect("float-pal"), resized);
    EXPECT_EQ(outline(document.dock_layout()), before);
    EXPECT_EQ(view.diagnostics(), std::vector<std::string>{});

    // Through the placement provider alone (no live layout) as well.
    view.set_dock_layout_provider({});
    rebuild(declare);
    EXPECT_EQ(named_rect("float-pal"), resized);
}

// What the user arranged with the tab gestures, read back by the providers,
// is what a full reload from the View builds again.
TEST_F(DockViewTest, TabGesturesSurviveAFullReload) {
    // C starts as the second tab of A's pane, so it can be activated or dragged out while A stays
    // behind.
    const Build declare = [](View& v) {
        v.document({});
        const DockHandle a = v.dockpanel("A", DockLocation::docked(Dock::Left, 300), {}, {}, "A");
        v.dockpanel("C", DockLocation::tab().in(a), {}, {}, "C");
        v.dockpanel("B", DockLocation::docked(Dock::Bottom), {}, {}, "B");
    };
    enum class Gesture { TabClick, WindowEdgeDrop, TearOff };
    struct Case {
        Gesture gesture;
        const char* outline; // after the gesture and after the reload
        bool structure_changed;
    };
    // A click changes only the active tab and is not a structural change. The edge drop gives C
    // 200 px, a fifth of the 1000 px workspace. The torn-off panel's left edge is 700 - 60 = 640.
    const Case cases[] = {
        {Gesture::TabClick, "v(h(A|C*:300px,__document__*),B*:160px)", false},
        {Gesture::WindowEdgeDrop, "h(C*:200px,v(h(A*:300px,__document__*),B*:160px))", true},
        {Gesture::TearOff, "v(h(A*:300px,__document__*),B*:160px) float(C* 640,168 300x360)", true},
    };
    for (const Case& c : cases) {
        // The document still holds the arrangement of the previous case, and with the providers in
        // place the view would build that again instead of the seed.
        view.set_dock_layout_provider({});
        view.set_dock_placement_provider({});
        view.set_dock_active_tab_provider({});
        rebuild(declare); // the declared seed
        install_providers();
        // Stops here if the seed is wrong, since the gestures rely on where the tabs lie.
        ASSERT_EQ(outline(document.dock_layout()), "v(h(A*|C:300px,__document__*),B*:160px)") << int(c.gesture);
        switch (c.gesture) {
        case Gesture::TabClick: {
            const Point p = tab_centre("C");
            down(p.x, p.y);
            up(p.x, p.y);
            break;
        }
        // A point 20 px from the left edge, close enough to count as a drop on the window edge
        // instead of on pane A.
        case Gesture::WindowEdgeDrop: drag_tab("C", {20, 300}); break;
        case Gesture::TearOff: drag_tab("C", {700, 250}); break; // over the document pane, another kind
        }
        // Asked before the reload, so the answer is about the gesture alone.
        EXPECT_EQ(document.take_dock_structure_changed(), c.structure_changed) << int(c.gesture);
        EXPECT_EQ(outline(document.dock_layout()), c.outline) << int(c.gesture);

        rebuild(declare);
        EXPECT_EQ(outline(document.dock_layout()), c.outline) << int(c.gesture);
        EXPECT_EQ(view.diagnostics(), std::vector<std::string>{}) << int(c.gesture);
    }
}

} // namespace
} // namespace orvaneui
