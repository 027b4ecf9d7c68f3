// Floating panels moved and resized through Document::dispatch in hand-written
// workspaces, and the geometry those gestures follow.
#include "dock/dock_state.hpp"
#include "dock/float_host_bounds.hpp"
#include "dock/float_panels.hpp"
#include "dock/pane_tabs.hpp"

#include "support/dock_trace_env.hpp"
#include "support/dock_workspace.hpp"

#include "document/block_rects.hpp"
#include "document/hit_test.hpp"
#include "document/live_mutation.hpp"
#include "orvaneui/document.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using detail::DockState;
using P = Document::DockPlacement;

// Compares the placement field by field, so an override matches only if its dock fields (parent,
// side, size) are right as well as its rectangle. For a floating panel the tests expect those to
// be "", 0 and 0.
bool same(const P& a, const P& b) {
    return a.present == b.present && a.floating == b.floating && a.parent == b.parent && a.side == b.side &&
           a.size == b.size && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Prints the fields in the order same() compares them. It is streamed after a failed same(), which
// by itself would report only false.
std::string text(const P& p) {
    return "{" + std::to_string(p.present) + "," + std::to_string(p.floating) + ",'" + p.parent + "'," +
           std::to_string(p.side) + "," + std::to_string(p.size) + "," + std::to_string(p.x) + "," +
           std::to_string(p.y) + "," + std::to_string(p.w) + "," + std::to_string(p.h) + "}";
}

// A document-only workspace with the floating inspector, 300 x 200 at
// (100, 100), in the float layer.
class FloatPanelTest : public test::DockPage {
protected:
    // Both handlers are set outside the fixture object, and the capture holds a pointer to this
    // fixture, so TearDown has to replace it before the fixture is destroyed. Trace lines are
    // stored without their prefix because the number in it would make exact comparisons depend on
    // the count.
    void SetUp() override {
        set_log_handler([](const LogRecord&) {});
        detail::set_dock_trace_capture([this](const std::string& line) { lines.push_back(strip(line)); });
    }
    void TearDown() override {
        detail::set_dock_trace_capture({});
        set_log_handler({});
    }
    // The message after the "[orvaneui:dock #n] " prefix.
    static std::string strip(const std::string& line) { return line.substr(line.find("] ") + 2); }

    // Clears the captured lines after loading, so that what the load itself traced is gone and
    // tests can index lines from 0 for the first thing a gesture writes.
    void load_panels(const std::vector<test::FloatingPanelMarkup>& panels) {
        std::string floats;
        for (const auto& p : panels) floats += test::floating_panel(p);
        load_workspace(test::dock_workspace(test::document_pane(), floats));
        lines.clear();
    }
    void load_inspector(test::FloatingPanelMarkup p = test::panel_markup("insp", 100, 100, 300, 200)) { load_panels({p}); }

    DockState& dock() { return detail::dock_state(doc()); }
    // Lines that start with the prefix, in order.
    std::vector<std::string> lines_starting(std::string_view prefix) const {
        // A trailing space in the prefix matters: "float-resize " selects the commit lines and
        // leaves out "float-resize-arm".
        std::vector<std::string> out;
        for (const std::string& l : lines) {
            if (l.starts_with(prefix)) out.push_back(l);
        }
        return out;
    }
    int host_top() { return rect("__document__-host").y; }

    // Stripped trace lines gathered since the last load_panels() or explicit clear. Tests that
    // call load_workspace() directly do not reset them.
    std::vector<std::string> lines;
};

// Pins the numbers the other tests calculate with. The document host starts at y = 28 and ends at
// 28 + 672 = 700, so a panel held inside it can't go above 28, while the root host covers the full
// 1000 x 700.
TEST_F(FloatPanelTest, FixtureLaysThePanelOutWhereItsStyleSays) {
    load_inspector();
    EXPECT_EQ(named_rect("float-insp"), (Rect{100, 100, 300, 200}));
    EXPECT_EQ(rect("__document__-host"), (Rect{0, 28, 1000, 672}));
    EXPECT_EQ(detail::document_float_host_bounds(doc()), (Rect{0, 28, 1000, 672}));
    EXPECT_EQ(detail::root_float_host_bounds(doc()), (Rect{0, 0, 1000, 700}));
    // With the containing block at (0,0), left and top in the panel's style equal document
    // coordinates. CommitsAreRelativeToTheContainingBlock covers the case where they differ.
    const Point origin = detail::float_containing_block_origin(doc(), named("float-insp"));
    EXPECT_TRUE(origin.x == 0 && origin.y == 0);
}

// Must match the fixture's inline style character for character, since it is compared with the
// attribute and with the arm trace. Left and top stand in the middle here, which makes a rewrite
// visible: it removes them and appends new ones at the end.
constexpr std::string_view kInspectorStyle =
    "position:absolute;left:100px;top:100px;width:300px;height:200px;z-index:60;display:flex;flex-direction:column;"
    "pointer-events:auto";

// --- what a press finds ------------------------------------------------------------

TEST_F(FloatPanelTest, PressesOnTheRimArmAResizeByDirection) {
    struct Case {
        Point at;
        int dir; // 0: no resize
    };
    // Directions are bit sums: 1 is n, 2 is s, 4 is w, 8 is e, so nw is 1 + 4 = 5 and se is 2 + 8
    // = 10. The panel covers x 100 to 399 and y 100 to 299, which is why x = 400 already counts as
    // outside.
    const Case cases[] = {
        {{105, 105}, 5}, {{395, 150}, 8}, {{250, 296}, 2}, {{250, 150}, 0},
        {{112, 103}, 1}, // 12 px right of the left edge: the n band, not the nw corner
        {{398, 298}, 10}, {{398, 102}, 9}, {{102, 298}, 6}, {{101, 200}, 4},
        {{99, 150}, 0},  {{400, 150}, 0}, // just outside
    };
    // With the view builder's grips and with the bare rim.
    for (const bool zones : {true, false}) {
        test::FloatingPanelMarkup p = test::panel_markup("insp", 100, 100, 300, 200);
        p.zones = zones;
        load_inspector(p);
        for (const Case& c : cases) {
            const DispatchResult r = down(c.at.x, c.at.y);
            // A 0 case that follows a resize case also shows that the previous release reset the
            // direction, since the same state object is read each time.
            EXPECT_EQ(dock().float_resize.dir, c.dir) << c.at.x << "," << c.at.y << " zones " << zones;
            if (c.dir != 0) {
                EXPECT_EQ(dock().float_resize.start_rect, (Rect{100, 100, 300, 200}));
                EXPECT_EQ(dock().float_resize.dock_id, "insp");
                EXPECT_EQ(dock().float_resize.bounds, (Rect{0, 28, 1000, 672}));
                EXPECT_EQ(test::flags(r), "R....");
            }
            if (c.at.x == 250 && c.at.y == 150) {
                EXPECT_EQ(dock().float_drag.element, nullptr) << "no handle there";
            }
            // Releasing where the press was leaves the rectangle unchanged, so the next case can
            // again expect a start_rect of (100,100,300,200).
            up(c.at.x, c.at.y);
            EXPECT_EQ(dock().float_resize.element, nullptr);
            EXPECT_EQ(dock().float_drag.element, nullptr);
        }
    }
}

// Calls the lookup directly with the grip's block, without a press. The cases fix the precedence:
// data-dir "ne" beats the class "--se" and gives 9. Each letter of data-dir adds its bit, so "nsw"
// is 1 + 2 + 4 = 7.
TEST_F(FloatPanelTest, ResizeGripsTakeTheirDirectionFromDataDirElseTheirClass) {
    struct Case {
        const char* classes;
        const char* data_dir; // null: none
        int dir;
    };
    const Case cases[] = {
        {"tvr-panel__resize-zone tvr-panel__resize-zone--se", nullptr, 10},
        {"tvr-panel__resize-zone tvr-panel__resize-zone--se", "ne", 9},
        {"tvr-panel__resize-zone tvr-panel__resize-zone--n", nullptr, 1},
        {"tvr-panel__resize-zone tvr-panel__resize-zone--nw", nullptr, 5}, // "--nw" is tried before "--n"
        {"tvr-panel__resize-zone x--w", nullptr, 4},
        {"tvr-panel__resize-zone", "nsw", 7},
        {"tvr-panel__resize-zone", "xyz", 0}, // no direction: the rim decides, and the grip is off it
    };
    for (const Case& c : cases) {
        test::FloatingPanelMarkup p = test::panel_markup("insp", 100, 100, 300, 200);
        p.tools = std::string("<div data-orv-name=grip class='") + c.classes + "'" +
                  (c.data_dir ? std::string(" data-dir=") + c.data_dir : std::string()) +
                  " style='width:20px;height:20px'></div>";
        load_inspector(p);
        const Rect g = named_rect("grip");
        DockState::FloatResize out;
        // -1 is no valid direction, so it tells an untouched output apart from one that was
        // written with 0.
        out.dir = -1;
        // The grip is 20 x 20, so adding 10 to each coordinate aims at its centre.
        const bool found = detail::find_float_resize_at(doc(), named("grip"), {g.x + 10, g.y + 10}, out);
        EXPECT_EQ(found, c.dir != 0) << c.classes;
        EXPECT_EQ(out.dir, c.dir != 0 ? c.dir : -1) << c.classes << " (untouched when nothing is found)";
    }
}

// The pressed points include places where a bare panel would react: (520,304) lies 4 px below the
// top edge of the second panel, inside the n band. Whatever is under the pointer must therefore be
// checked before the rim and before the move handle.
TEST_F(FloatPanelTest, TabsAndControlsStartNeitherAResizeNorAMove) {
    test::FloatingPanelMarkup insp = test::panel_markup("insp", 100, 100, 300, 200);
    insp.tools = "<button data-orv-name=b>b</button><input data-orv-name=i style='width:40px'>"
                 "<div class=tvr-knob data-orv-name=k style='width:20px;height:20px'></div>"
                 "<span class=tvr-dockpane__tab-close data-orv-name=x style='width:10px;height:4px'></span>"
                 "<a data-orv-name=a style='width:10px;height:10px'>a</a>";
    test::FloatingPanelMarkup tabs = test::panel_markup("outline", 500, 300, 300, 200);
    // The extra tab gives the second panel a tab strip, while the first has only its title tab, so
    // both kinds of tab are pressed.
    tabs.tabs = {"search"};
    load_panels({insp, tabs});
    struct Case {
        const char* what;
        Point at;
    };
    std::vector<Case> cases = {
        {"title tab on the n band", {named_rect("float-insp").x + 30, 104}},
        {"strip tab on the n band", {520, 304}},
    };
    // The controls' positions come from layout, so their centres are computed from the laid-out
    // rectangles instead of being written down.
    for (const char* name : {"b", "i", "k", "x", "a"}) {
        const Rect r = named_rect(name);
        cases.push_back({name, {r.x + r.w / 2, r.y + r.h / 2}});
    }
    for (const Case& c : cases) {
        down(c.at.x, c.at.y);
        EXPECT_EQ(dock().float_resize.element, nullptr) << c.what;
        EXPECT_EQ(dock().float_drag.element, nullptr) << c.what;
        up(c.at.x, c.at.y);
    }
    // The empty part of a tab bar and the title bar's tools move the panel.
    for (const Point at : {Point{780, 315}, Point{350, 112}}) {
        // Both points are clear of the rim: (780,315) is 20 px from the right edge and 15 px below
        // the top, and (350,112) is 12 px below the top. They show that the refusals above come
        // from the tabs and controls, not from the whole bar.
        down(at.x, at.y);
        EXPECT_NE(dock().float_drag.element, nullptr) << at.x << "," << at.y;
        up(at.x, at.y);
        EXPECT_EQ(dock().float_drag.element, nullptr);
    }
}

// The search for something to move goes up from the pressed block and ends at the first element
// with data-tvr-drag. Here that is the inner one, which has no handle, so nothing starts even
// though the title bar around it would move the panel.
TEST_F(FloatPanelTest, ADraggableWithoutAHandleStopsTheWalk) {
    test::FloatingPanelMarkup p = test::panel_markup("insp", 100, 100, 300, 200);
    p.tools = "<div data-tvr-drag data-orv-name=inner style='width:60px;height:16px'></div>";
    load_inspector(p);
    const Rect inner = named_rect("inner");
    down(inner.x + 30, inner.y + 8);
    EXPECT_EQ(dock().float_drag.element, nullptr) << "the outer panel is not considered";
    up(inner.x + 30, inner.y + 8);
}

// The two points are known to work with the left button: (350,112) starts a move and (398,298) an
// se resize. Each is tried with another button, then with the left button after the UiControls
// script is detached.
TEST_F(FloatPanelTest, OnlyTheLeftButtonOfABuiltInControlsDocumentStartsAGesture) {
    load_inspector();
    down(350, 112, MouseButton::Right);
    down(398, 298, MouseButton::Middle);
    EXPECT_EQ(dock().float_drag.element, nullptr);
    EXPECT_EQ(dock().float_resize.element, nullptr);
    document.detach_script(DocumentScript::UiControls);
    down(350, 112);
    down(398, 298);
    EXPECT_EQ(dock().float_drag.element, nullptr);
    EXPECT_EQ(dock().float_resize.element, nullptr);
}

// The defaults are opposite: a toolbar resizes only with data-tvr-resize=true, and a panel resizes
// unless it says false. A missing attribute and "false" therefore give a toolbar the same result.
TEST_F(FloatPanelTest, ToolbarsResizeOnlyWhenTheySaySoAndPanelsCanOptOut) {
    const std::string toolbar =
        "<div class=tvr-toolbar--floating data-tvr-drag data-orv-name=tb %R "
        "style='left:600px;top:400px;width:200px;height:40px'><span data-tvr-drag-handle data-orv-name=grip "
        "style='width:10px;height:30px'></span></div>";
    for (const std::string resize : {"", "data-tvr-resize=false", "data-tvr-resize=true"}) {
        std::string tb = toolbar;
        // %R stands inside the opening tag, so an empty replacement yields a toolbar with no
        // resize attribute at all.
        tb.replace(tb.find("%R"), 2, resize);
        load_workspace(test::dock_workspace(test::document_pane(), tb));
        down(601, 420); // the toolbar's w rim
        EXPECT_EQ(dock().float_resize.dir, resize == "data-tvr-resize=true" ? 4 : 0) << resize;
        EXPECT_EQ(dock().float_drag.element, nullptr) << "pressed outside the grip";
        up(601, 420);
        const Rect grip = named_rect("grip");
        down(grip.x + 5, grip.y + 15);
        EXPECT_EQ(dock().float_drag.element, element("tb")) << "the grip moves it";
        up(grip.x + 5, grip.y + 15);
    }
    test::FloatingPanelMarkup p = test::panel_markup("insp", 100, 100, 300, 200);
    p.attrs = "data-tvr-resize=false";
    load_inspector(p);
    // (395,150) arms an e resize on an ordinary panel, so finding nothing here is the effect of
    // the attribute.
    down(395, 150);
    EXPECT_EQ(dock().float_resize.element, nullptr);
    up(395, 150);
}

// Cursor codes pair opposite directions: 8 for nw and se, 9 for ne and sw, 6 for w and e, 7 for n
// and s, and 0 where no resize would start.
TEST_F(FloatPanelTest, HoverOverARimShowsItsResizeCursor) {
    load_inspector();
    const struct {
        Point at;
        int cursor;
    } cases[] = {{{102, 102}, 8}, {{398, 150}, 6}, {{250, 298}, 7}, {{398, 102}, 9}, {{250, 150}, 0}};
    for (const auto& c : cases) {
        move(c.at.x, c.at.y);
        EXPECT_EQ(document.hovered_cursor(), c.cursor) << c.at.x << "," << c.at.y;
    }
    // As specified, the probe writes its arm line while tracing is on.
    lines.clear();
    move(102, 102);
    document.hovered_cursor();
    // Exactly one line may come from the move and the cursor query together. The bounds it prints
    // are the panel's own rectangle, not the host rectangle that an armed resize keeps in
    // float_resize.bounds.
    EXPECT_EQ(lines_starting("float-resize-arm"),
              std::vector<std::string>{"float-resize-arm panel=insp dir=5 at=(102,102) bounds=(100,100,300x200)"});
}

TEST(FloatResizeCursor, DirectionBits) {
    struct Case {
        int dir;
        int cursor;
    };
    // Bits are tested for inclusion: n with s counts as ns, w with e as ew.
    const Case cases[] = {{1 | 4, 8}, {2 | 8, 8}, {1 | 8, 9}, {2 | 4, 9}, {4, 6},       {8, 6},
                          {1, 7},     {2, 7},     {0, 0},     {1 | 2, 7}, {4 | 8, 6},   {1 | 2 | 4, 8},
                          {15, 8},    {16, 0}};
    // Corners are tested before single edges, and the nw/se pair before ne/sw. So 1|2|4 = 7
    // contains n and w and gives 8, and 15, which contains every corner, gives 8 too. 16 has none
    // of the four bits and gives 0.
    for (const Case& c : cases) EXPECT_EQ(detail::cursor_for_float_resize_dir(c.dir), c.cursor) << c.dir;
}

// --- moves ---------------------------------------------------------------------------------

TEST_F(FloatPanelTest, AMoveIsDrawnAtItsOffsetAndCommittedOnRelease) {
    load_inspector();
    EXPECT_EQ(test::flags(down(350, 112)), "R....");
    // Discards the dirt left by loading and pressing, so the checks below see only what the move
    // causes.
    document.take_paint_dirty();
    probe::dirty_rects(document).clear();
    // The pointer travels (600,-100), which would put the panel at (700,0). The host allows x up
    // to 1000 - 300 = 700 and y from 28, so the result is (700,28).
    const DispatchResult moved = move(950, 12);
    EXPECT_EQ(test::flags(moved), "R....");

    // Drawn at the offset: no style write, no restyle, no relayout.
    EXPECT_EQ(named_rect("float-insp"), (Rect{100, 100, 300, 200}));
    EXPECT_EQ(style_of("float-insp"), kInspectorStyle);
    EXPECT_TRUE(document.take_paint_dirty());
    EXPECT_FALSE(doc().layout_dirty);
    EXPECT_TRUE(probe::dirty_rects(document).empty());
    EXPECT_TRUE(probe::relayout_roots(document).empty());
    // (900,100) lies outside the laid-out rectangle, which ends at x = 400, but inside the drawn
    // one at 700 to 999. Hit testing has to apply the drag offset as well, or the pointer would
    // miss the panel it sees.
    const int hit = detail::hit_test_blocks(doc(), 900, 100);
    EXPECT_EQ(detail::nearest_ancestor_with_class(detail::element_for_block_or_ancestor(doc(), hit),
                                                  "tvr-panel--floating"),
              element("float-insp"));
    EXPECT_EQ(test::flags(move(950, 12)), ".....") << "the same position draws nothing new";

    const int y = host_top();
    ASSERT_EQ(y, 28);
    const DispatchResult released = up(950, 12);
    // The release is where the style and the override are written. In these tests the L flag
    // appears with a recorded override: the same gesture on a panel without a dock id returns
    // "R....".
    EXPECT_EQ(test::flags(released), "R..L.");
    EXPECT_EQ(style_of("float-insp"),
              "position:absolute;width:300px;height:200px;z-index:60;display:flex;flex-direction:column;"
              "pointer-events:auto;left:700px;top:28px");
    const P want{true, true, "", 0, 0, 700, y, 300, 200};
    EXPECT_TRUE(same(document.dock_override("insp"), want)) << text(document.dock_override("insp"));
    EXPECT_EQ(dock().float_drag.element, nullptr);
    // -1 is the idle value of the block index. It is reset along with the element pointer so that
    // neither half of the drag state outlives the gesture.
    EXPECT_EQ(dock().float_drag.block, -1);

    const std::vector<std::string> want_lines = {
        "float-drag-arm elem_doc=(100,100) cb=(0,0) bounds=(0,28 1000x672) start=(350,112) style='" +
            std::string(kInspectorStyle) + "'",
        "float-drag-move ev=(950,12) -> doc=(700,28)",
        "float-drag-commit doc=(700,28) write left/top=(700,28)",
        "float-move panel=insp rect=(700,28,300x200)",
    };
    // Asserted, not expected, because the code below reads lines[4] and takes an iterator four
    // past the start. The state line is compared by its beginning only, since more text may follow
    // the overrides.
    ASSERT_GE(lines.size(), want_lines.size() + 1);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4), want_lines);
    EXPECT_TRUE(lines[4].starts_with("state reason=after-float-move overrides={insp=float rect=(700,28,300x200)}"))
        << lines[4];
}

// The title text of a title-only floating panel is its only tab: dragged to
// where a tab would tear off, it moves its panel by the pointer's travel, as
// the title bar around it does, instead of making the same panel anew.
TEST_F(FloatPanelTest, DraggingTheTitleTabOutMovesThePanel) {
    load_inspector();
    lxb_dom_element_t* title = detail::find_dockpane_tab_for_panel_id(doc(), "insp");
    const Rect tab = detail::block_rect(doc(), std::size_t(detail::block_index_for_exact_element(doc(), title)));
    const Point at{tab.x + tab.w / 2, tab.y + tab.h / 2};
    down(at.x, at.y);
    // A small step followed by a large one, as a real drag arrives. Only the total travel of
    // (150,200) counts, so the panel ends at (100 + 150, 100 + 200) = (250,300), well inside the
    // host.
    move(at.x + 10, at.y + 10);
    move(at.x + 150, at.y + 200);
    EXPECT_EQ(test::flags(up(at.x + 150, at.y + 200)), "R..L.");
    EXPECT_FALSE(document.take_dock_structure_changed()) << "no tear-out, no reload";
    // The same element pointer as before the drag: the panel's markup was kept, not rebuilt.
    EXPECT_EQ(detail::find_dockpane_tab_for_panel_id(doc(), "insp"), title);
    EXPECT_EQ(style_of("float-insp"),
              "position:absolute;width:300px;height:200px;z-index:60;display:flex;flex-direction:column;"
              "pointer-events:auto;left:250px;top:300px");
    EXPECT_TRUE(same(document.dock_override("insp"), P{true, true, "", 0, 0, 250, 300, 300, 200}))
        << text(document.dock_override("insp"));
    EXPECT_TRUE(lines_starting("tearoff").empty());
    EXPECT_EQ(lines_starting("float-move").at(0), "float-move panel=insp rect=(250,300,300x200)");
}

// A press and release without a move still runs the whole commit: left and top go to the end of
// the style with their old values, and an override is recorded at the unchanged position.
TEST_F(FloatPanelTest, AReleaseAtThePressPointStillRewritesTheStyle) {
    load_inspector();
    down(350, 112);
    EXPECT_EQ(test::flags(up(350, 112)), "R..L.");
    EXPECT_EQ(style_of("float-insp"),
              "position:absolute;width:300px;height:200px;z-index:60;display:flex;flex-direction:column;"
              "pointer-events:auto;left:100px;top:100px");
    EXPECT_TRUE(same(document.dock_override("insp"), P{true, true, "", 0, 0, 100, 100, 300, 200}));
}

// The dock id is the key for the override and its trace lines. Without it the gestures still
// rewrite the style, but nothing is recorded and the L flag stays off.
TEST_F(FloatPanelTest, APanelWithoutADockIdMovesAndResizesButLeavesNoOverride) {
    test::FloatingPanelMarkup p = test::panel_markup("insp", 100, 100, 300, 200);
    p.dock_id = false;
    load_inspector(p);
    down(350, 112);
    move(450, 162);
    EXPECT_EQ(test::flags(up(450, 162)), "R....");
    EXPECT_TRUE(style_of("float-insp").ends_with("left:200px;top:150px")) << style_of("float-insp");
    // After moving by (100,50) the panel covers x 200 to 499 and y 150 to 349, so this press hits
    // its se corner only if the committed position has been laid out. The drag then adds (100,50)
    // to the size, giving 400 x 250.
    down(498, 348); // se grip of the moved panel
    move(598, 398);
    EXPECT_EQ(test::flags(up(598, 398)), "R....");
    EXPECT_TRUE(style_of("float-insp").ends_with("left:200px;top:150px;width:400px;height:250px;right:auto;"
                                                 "bottom:auto;transform:none"))
        << style_of("float-insp");
    EXPECT_TRUE(document.dock_overrides().empty());
    EXPECT_TRUE(lines_starting("float-move").empty());
    EXPECT_TRUE(lines_starting("float-resize ").empty());
    EXPECT_TRUE(lines_starting("state reason=after").empty()) << "layout passes still trace";
}

// A bounds selector without a match leaves an empty rectangle, and that means no limit instead of
// a fallback to the host. The travel of (1000,-200) therefore lands at (1100,-100), outside the
// 1000 x 700 workspace.
TEST_F(FloatPanelTest, BoundsThatNameNothingLeaveTheMoveFree) {
    test::FloatingPanelMarkup p = test::panel_markup("insp", 100, 100, 300, 200);
    p.dock_id = false;
    p.bounds = "#nothing";
    load_inspector(p);
    down(350, 112);
    EXPECT_EQ(dock().float_drag.bounds, Rect{});
    move(1350, -88);
    up(1350, -88);
    EXPECT_TRUE(style_of("float-insp").ends_with("left:1100px;top:-100px")) << style_of("float-insp");
}

// The gesture state holds a raw element pointer, so destroying the node has to clear it at once,
// before another event is dispatched. The later move and release must then find nothing to commit.
// Both gestures are tried because each keeps its own state.
TEST_F(FloatPanelTest, ThePanelLeavingMidGestureEndsIt) {
    for (const bool resize : {false, true}) {
        load_inspector();
        resize ? down(398, 298) : down(350, 112);
        ASSERT_TRUE(dock().float_drag.element != nullptr || dock().float_resize.element != nullptr);
        lxb_dom_node_t* node = lxb_dom_interface_node(element("float-insp"));
        lxb_dom_node_remove(node);
        lxb_dom_node_destroy_deep(node);
        EXPECT_EQ(dock().float_drag.element, nullptr);
        EXPECT_EQ(dock().float_resize.element, nullptr);
        EXPECT_EQ(dock().float_drag.block, -1);
        move(500, 500);
        EXPECT_EQ(test::flags(up(500, 500)).find('L'), std::string::npos);
        EXPECT_TRUE(document.dock_overrides().empty());
    }
}

// --- resizes ---------------------------------------------------------------------------------

TEST_F(FloatPanelTest, AResizeRewritesTheStyleAtEveryStepAndRecordsTheOverride) {
    load_inspector();
    EXPECT_EQ(test::flags(down(398, 298)), "R....");
    EXPECT_EQ(dock().float_resize.dir, 10);
    // Travel of (-398,-298) would make the size -98 x -98, so it stops at the minimum of 160 x 80.
    // Unlike a move, each resize step writes the style, and the top-left corner stays at (100,100)
    // because only the s and e edges follow the pointer.
    EXPECT_EQ(test::flags(move(0, 0)), "R....");
    const std::string resized =
        "position:absolute;z-index:60;display:flex;flex-direction:column;pointer-events:auto;left:100px;top:100px;"
        "width:160px;height:80px;right:auto;bottom:auto;transform:none";
    EXPECT_EQ(style_of("float-insp"), resized);
    EXPECT_EQ(document.content_size().width, 0) << "laid out again before the next frame";

    lines.clear();
    // The release repeats the last step's pointer, so the style text stays the same; what it adds
    // is the override and the two trace lines.
    EXPECT_EQ(test::flags(up(0, 0)), "R..L.");
    EXPECT_EQ(style_of("float-insp"), resized);
    EXPECT_TRUE(same(document.dock_override("insp"), P{true, true, "", 0, 0, 100, 100, 160, 80}));
    EXPECT_EQ(lines_starting("float-resize "),
              std::vector<std::string>{"float-resize panel=insp rect=(100,100,160x80)"});
    const std::vector<std::string> state = lines_starting("state reason=after-float-resize ");
    ASSERT_EQ(state.size(), 1u);
    EXPECT_TRUE(state[0].starts_with("state reason=after-float-resize overrides={insp=float rect=(100,100,160x80)}"));
    EXPECT_EQ(dock().float_resize.element, nullptr);
    // Lays out explicitly, because the style change had only marked the layout as out of date. The
    // result confirms that the written style really produces the recorded rectangle.
    document.layout(1000, 700, nullptr);
    EXPECT_EQ(named_rect("float-insp"), (Rect{100, 100, 160, 80}));
}

// The edge opposite the moving one stays put. Dragging w to the right stops at 400 - 160 = 240,
// and n downwards at 300 - 80 = 220. Past the host, nw stops at (0,28), giving 400 x (300 - 28) =
// 400 x 272, and se gives 1000 - 100 = 900 by 700 - 100 = 600.
TEST_F(FloatPanelTest, MovingEdgesKeepTheMinimumSize) {
    struct Case {
        Point press, to;
        const char* ends_with;
    };
    const Case cases[] = {
        {{101, 200}, {500, 200}, "left:240px;top:100px;width:160px;height:200px;right:auto;bottom:auto;transform:none"},
        {{250, 101}, {250, 400}, "left:100px;top:220px;width:300px;height:80px;right:auto;bottom:auto;transform:none"},
        // Far past the host: the moving edges stay inside it.
        {{102, 102}, {-500, -500}, "left:0px;top:28px;width:400px;height:272px;right:auto;bottom:auto;transform:none"},
        {{398, 298}, {5000, 5000}, "left:100px;top:100px;width:900px;height:600px;right:auto;bottom:auto;transform:none"},
    };
    for (const Case& c : cases) {
        test::FloatingPanelMarkup p = test::panel_markup("insp", 100, 100, 300, 200);
        // The starting style carries a transform so the test can show that the old one is removed,
        // not merely followed by transform:none.
        p.position = "left:100px;top:100px;transform:translateX(0px)";
        load_inspector(p);
        down(c.press.x, c.press.y);
        move(c.to.x, c.to.y);
        up(c.to.x, c.to.y);
        EXPECT_TRUE(style_of("float-insp").ends_with(c.ends_with)) << style_of("float-insp");
        EXPECT_EQ(style_of("float-insp").find("translateX"), std::string::npos);
    }
}

// --- geometry ---------------------------------------------------------------------------------

TEST(FloatGeometry, MovePositionsStayInsideTheBounds) {
    struct Case {
        const char* label;
        Rect bounds;
        Point to;
        Point want;
        Point want_release;
    };
    // The drag starts with panel and pointer both at (100,100), so the unclamped result equals the
    // pointer. In 800 wide bounds x stops at 800 - 300 = 500. In 200 wide bounds starting at 40
    // the upper limit would be 40 + 200 - 300 = -60, so the lower limit of 40 wins. With zero
    // height a move is free, while release still limits x.
    const Case cases[] = {
        {"free", {}, {700, -50}, {700, -50}, {700, -50}},
        {"clamped", {0, 0, 800, 600}, {700, -50}, {500, 0}, {500, 0}},
        {"narrower than the panel", {40, 0, 200, 600}, {700, 300}, {40, 300}, {40, 300}},
        {"no height: free, but x kept at release", {0, 0, 800, 0}, {700, -50}, {700, -50}, {500, -50}},
        {"pointer at INT_MAX", {}, {INT_MAX, INT_MAX}, {INT_MAX, INT_MAX}, {INT_MAX, INT_MAX}},
        {"pointer at INT_MIN", {}, {INT_MIN, INT_MIN}, {INT_MIN, INT_MIN}, {INT_MIN, INT_MIN}},
        {"bounds at the top of the range", {INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX}, {INT_MIN, INT_MAX},
         {INT_MAX - 10, INT_MAX}, {INT_MAX - 10, INT_MAX}},
    };
    for (const Case& c : cases) {
        DockState::FloatDrag drag;
        drag.start_pointer = {100, 100};
        drag.start = {100, 100};
        drag.size = {300, 200};
        drag.bounds = c.bounds;
        const Point p = detail::float_drag_position(drag, c.to);
        const Point r = detail::float_drag_release_position(drag, c.to);
        EXPECT_TRUE(p.x == c.want.x && p.y == c.want.y) << c.label << ": " << p.x << "," << p.y;
        EXPECT_TRUE(r.x == c.want_release.x && r.y == c.want_release.y) << c.label << ": " << r.x << "," << r.y;
    }
    // The difference saturates: INT_MIN - 1 stays INT_MIN and INT_MAX + 1 stays INT_MAX, where
    // plain int arithmetic would overflow.
    const Point o = detail::float_offset({INT_MIN, INT_MAX}, {1, -1});
    EXPECT_TRUE(o.x == INT_MIN && o.y == INT_MAX);
}

// The pointer starts at (100,100), so the travel is the target minus 100: (150,120) adds 50 x 20
// to 300 x 200. With bounds ending at x = 550, the e edge gives 550 - 100 = 450. At the int limits
// sizes saturate: left at INT_MIN and right at 400 are further apart than an int can hold, so the
// width is INT_MAX.
TEST(FloatGeometry, ResizeRectangles) {
    struct Case {
        const char* label;
        int dir;
        Point to;
        Rect bounds;
        Rect want;
    };
    const Case cases[] = {
        {"se grown", 10, {150, 120}, {}, {100, 100, 350, 220}},
        {"se shrunk", 10, {0, 0}, {}, {100, 100, 200, 100}},
        {"se below the minimum keeps the top-left", 10, {-300, -300}, {}, {100, 100, 160, 80}},
        {"w past right - 160", 4, {900, 0}, {}, {240, 100, 160, 200}},
        {"n past bottom - 80", 1, {0, 900}, {}, {100, 220, 300, 80}},
        {"nw inside the bounds", 5, {-900, -900}, {50, 60, 500, 500}, {50, 60, 350, 240}},
        {"e inside the bounds", 8, {900, 0}, {50, 60, 500, 500}, {100, 100, 450, 200}},
        {"pointer at INT_MAX", 10, {INT_MAX, INT_MAX}, {}, {100, 100, INT_MAX, INT_MAX}},
        {"pointer at INT_MIN", 5, {INT_MIN, INT_MIN}, {}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
    };
    for (const Case& c : cases) {
        DockState::FloatResize r;
        r.dir = c.dir;
        r.start_pointer = {100, 100};
        r.start_rect = {100, 100, 300, 200};
        r.bounds = c.bounds;
        // Only the position is filled in, since the rectangle depends on nothing else in the
        // event.
        Event e;
        e.pos = c.to;
        EXPECT_EQ(detail::float_resize_rect(r, e), c.want) << c.label;
    }
}

// Listed properties are removed whatever their value, and the new text goes last. Spaces around
// names and empty declarations disappear, so ";;" yields the addition with no leading semicolon.
// Names match by exact case, so "Left" stays, and so does text without a colon.
TEST(FloatGeometry, StyleRewrites) {
    struct Case {
        const char* style;
        const char* want;
    };
    const Case cases[] = {
        {"position:absolute; left: 10px;top:4px; z-index:60", "position:absolute;z-index:60;left:30px;top:40px"},
        {"left:10px;width:300px;;top : 5px", "width:300px;left:30px;top:40px"},
        {"left:abc", "left:30px;top:40px"},
        {";;", "left:30px;top:40px"},
        {"", "left:30px;top:40px"},
        {"right:4px;bottom:2px;Left:1px;nocolon;  ", "Left:1px;nocolon;left:30px;top:40px"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detail::float_style_rewrite(c.style, {"top", "left", "right", "bottom"}, "left:30px;top:40px"),
                  c.want)
            << c.style;
    }
}

// An absolutely positioned box is placed from the padding edge of its containing block, so the 8
// px border moves the origin to (8,8) and the box to (8 + 10, 8 + 5) = (18,13).
TEST_F(FloatPanelTest, CommitsAreRelativeToTheContainingBlock) {
    load_workspace(test::dock_workspace(
        test::document_pane(),
        "<div data-orv-name=cb style='position:absolute;left:0px;top:0px;width:600px;height:600px;border:8px solid "
        "red'><div data-orv-name=box data-tvr-drag style='position:absolute;left:10px;width:300px;top:5px;height:50px'>"
        "</div></div>"));
    EXPECT_EQ(named_rect("box"), (Rect{18, 13, 300, 50}));
    const Point origin = detail::float_containing_block_origin(doc(), named("box"));
    EXPECT_TRUE(origin.x == 8 && origin.y == 8) << origin.x << "," << origin.y;

    detail::set_attribute_on_element(doc(), element("box"), "style", "left:10px;width:300px;;top : 5px");
    // The drag state is filled by hand instead of by a press, to choose the start freely. The
    // event sits at start_pointer, so there is no travel and the document position stays (40,60);
    // minus the origin, that is written as (32,52).
    DockState::FloatDrag& drag = dock().float_drag;
    drag.element = element("box");
    drag.block = named("box");
    drag.start = {40, 60};
    drag.current = drag.start;
    drag.cb_origin = origin;
    drag.size = {300, 50};
    Event e;
    e.pos = drag.start_pointer;
    EXPECT_TRUE(detail::commit_float_drag(doc(), e));
    EXPECT_EQ(style_of("box"), "width:300px;left:32px;top:52px");
    // The return value reports whether the style text changed, so a repeated commit gives false.
    EXPECT_FALSE(detail::commit_float_drag(doc(), e)) << "the same text again";
}

TEST_F(FloatPanelTest, FloatHostBoundsPreferTheSmallestStandIn) {
    // Two nested stand-ins of the same area: the earlier one wins.
    load_workspace(test::dock_workspace(
        "<div data-tvr-float-host style='width:200px;height:100px;display:flex'>"
        "<div data-tvr-float-host style='width:100px;height:200px'></div></div>",
        ""));
    EXPECT_EQ(detail::document_float_host_bounds(doc()), (Rect{0, 0, 200, 100}));
    load_workspace("<p>no host</p>");
    // Without a workspace there is no host of either kind, and both functions return an empty
    // rectangle, which the drag code treats as unbounded.
    EXPECT_EQ(detail::document_float_host_bounds(doc()), Rect{});
    EXPECT_EQ(detail::root_float_host_bounds(doc()), Rect{});
    load_workspace(test::dock_workspace(
        "<div data-tvr-float-host style='width:0px;height:100px'></div>", ""));
    EXPECT_EQ(detail::document_float_host_bounds(doc()), (Rect{0, 0, 1000, 700})) << "empty stand-ins do not count";
}

} // namespace
} // namespace orvaneui
