// Dock surgery called directly on hand-written workspaces: split sizes,
// removal from splits, moves into title-only panes, emptied floating panels,
// tear-off placement and new panes. Each case settles once afterwards, as a
// drop does.
#include "dock/dock_dom_queries.hpp"
#include "dock/dock_dom_writes.hpp"
#include "dock/dock_splits.hpp"
#include "dock/dock_structure_changed.hpp"
#include "dock/dock_tab_moves.hpp"
#include "dock/pane_tabs.hpp"

#include "support/dock_workspace.hpp"

#include "document/block_helpers.hpp"
#include "document/control_attributes.hpp"
#include "document/dom_queries.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui {
namespace {

using detail::DropZone;

// Goes between two panes in the markup the cases build. Removal takes a splitter away together
// with the pane, and a split adds one, so the cases count siblings with these elements in mind.
constexpr const char* kSplitter = R"(<div class="tvr-splitter" data-tvr-splitter="v"></div>)";

// The workspace html with the float host sized w x h instead of 1000 x 700.
std::string sized_host(std::string html, int w, int h) {
    // The key ends just inside the opening quote of the style attribute, so find() plus the key's
    // length is the first character of the style value. The fixture has to write name, marker and
    // style in exactly this order, because the search result is used directly.
    const std::string key = R"(data-orv-name="ws" data-tvr-float-host="" style=")";
    // A replace of length 0 is an insertion: for 300 x 700 the style begins with
    // "width:300px;height:700px;" and the fixture's own declarations follow it.
    html.replace(html.find(key) + key.size(), 0,
                 "width:" + std::to_string(w) + "px;height:" + std::to_string(h) + "px;");
    return html;
}

// The surgery functions edit the DOM and nothing more, so a case can look at raw styles and links
// right after a call. Reading dock_layout() comes after settle(), which brings the document up to
// date with the edited tree.
class DockSurgeryTest : public test::DockPage {
protected:
    // Stands in for load_workspace() where a case needs another viewport. The layout comes last
    // because the sizes expected from a split or tear-off depend on the measured host.
    void load_sized(const std::string& html, int w, int h) {
        document.set_html(html);
        document.attach_script(DocumentScript::UiControls);
        document.layout(w, h, nullptr);
    }
    // The structure pass has to see the edited tree before the new layout is made. The viewport is
    // fixed at 1000 x 700, so this suits cases loaded at the default size, not those loaded
    // through load_sized().
    void settle() {
        detail::dock_structure_changed(doc());
        document.layout(1000, 700, nullptr);
    }
    lxb_dom_element_t* by_id(std::string_view id) { return detail::find_dom_element_by_id(doc(), id); }
    lxb_dom_element_t* tab(std::string_view panel) { return detail::find_dockpane_tab_for_panel_id(doc(), panel); }
    std::string style(lxb_dom_element_t* e) { return detail::attr_string(e, "style"); }
    // Climbs the parent links; a detached subtree ends at a null parent without meeting the
    // document node. The element is dereferenced, so it must be unlinked but still allocated,
    // which is how the cases use it after a removal.
    bool in_document(lxb_dom_element_t* e) {
        for (lxb_dom_node_t* n = lxb_dom_interface_node(e); n != nullptr; n = n->parent) {
            if (n->type == LXB_DOM_NODE_TYPE_DOCUMENT) return true;
        }
        return false;
    }
};

// A drop on the side of a fixed pane halves that pane and leaves the rest of the split alone. Both
// halves are written as fixed sizes.
TEST_F(DockSurgeryTest, PaneSplitSizes) {
    struct Case {
        int width;
        std::string added, kept;
    };
    // For 600 px the target keeps 600 / 2 = 300 and the new pane gets 299, one pixel less. For 40
    // px the target keeps 20, and the new pane also gets 20 where one less would be 19.
    const Case cases[] = {{600, "flex:0 0 299px;min-width:0;min-height:0", "flex:0 0 300px;min-width:0;min-height:0"},
                          {40, "flex:0 0 20px;min-width:0;min-height:0", "flex:0 0 20px;min-width:0;min-height:0"}};
    for (const Case& c : cases) {
        // The target already sits in a horizontal split beside the document pane. A left drop
        // therefore runs the same way as the parent and can join it without a wrapper.
        load_workspace(test::dock_workspace(
            test::docked_pane("t", "flex:0 0 " + std::to_string(c.width) + "px", "") + kSplitter + test::document_pane(), ""));
        // The halves are taken from the laid-out width, so a pane that was shrunk or stretched by
        // the layout would make the expected numbers meaningless.
        ASSERT_EQ(named_rect("pane-t").w, c.width);
        lxb_dom_element_t* target = element("pane-t");
        // The new pane has no parent until dock_split() places it. The final false splits the
        // target where it stands; WindowEdgeSizes passes true to split at the edge of the whole
        // workspace.
        lxb_dom_element_t* fresh = detail::dock_create_pane(doc(), "n", "panels");
        detail::dock_split(doc(), target, DropZone::Left, fresh, false);
        EXPECT_EQ(style(fresh), c.added) << c.width;
        EXPECT_EQ(style(target), c.kept) << c.width;
        // Joined into the root split: new pane, splitter, target.
        EXPECT_EQ(detail::next_element_sibling(detail::next_element_sibling(fresh)), target);
        EXPECT_EQ(detail::attr_string(detail::next_element_sibling(fresh), "class"), "tvr-splitter");
    }
}

// A drop on the window edge puts the pane beside everything that is docked, by wrapping the root
// split in a new one.
TEST_F(DockSurgeryTest, WindowEdgeSizes) {
    struct Case {
        int w, h;
        DropZone zone;
        std::string added;
    };
    // The size fits a fifth of the host along the drop direction, kept within limits. 1000 gives
    // 200 and 800 gives 160; 3000 would give 600 but stops at 320, 300 would give 60 but is raised
    // to 96, and a height of 2000 would give 400 but stops at 220.
    const Case cases[] = {{1000, 700, DropZone::Left, "flex:0 0 200px"},  {3000, 700, DropZone::Right, "flex:0 0 320px"},
                          {300, 700, DropZone::Left, "flex:0 0 96px"},    {1000, 800, DropZone::Top, "flex:0 0 160px"},
                          {1000, 2000, DropZone::Bottom, "flex:0 0 220px"}};
    for (const Case& c : cases) {
        // Host and viewport get the same size, so the root is laid out at exactly the numbers of
        // the case.
        load_sized(sized_host(test::dock_workspace(test::document_pane(), ""), c.w, c.h), c.w, c.h);
        lxb_dom_element_t* root = element("dock-__workspace__");
        lxb_dom_element_t* fresh = detail::dock_create_pane(doc(), "n", "panels");
        detail::dock_split(doc(), root, c.zone, fresh, true);
        EXPECT_EQ(style(fresh), c.added + ";min-width:0;min-height:0") << c.w << "x" << c.h;
        // Wrapped: the root keeps growing, inside a new split that runs the zone's way.
        EXPECT_EQ(style(root), "flex:1 1 0;min-width:0;min-height:0");
        lxb_dom_element_t* wrap = detail::parent_element_of(root);
        // Top and bottom drops stack the two parts, left and right drops set them side by side.
        // The class, the flex direction and the splitter marker all follow from this.
        const bool vertical = c.zone == DropZone::Top || c.zone == DropZone::Bottom;
        EXPECT_EQ(detail::attr_string(wrap, "class"), vertical ? "tvr-dock tvr-dock--v" : "tvr-dock");
        // Styles are compared as exact text, so units and order count: the wrapper is written with
        // "0px" while the root keeps its plain "0".
        EXPECT_EQ(style(wrap), std::string("flex:1 1 0px;min-width:0;min-height:0;display:flex") +
                                   (vertical ? ";flex-direction:column" : ""));
        // Left and top put the new pane before the root, right and bottom after it. The splitter
        // is the second child either way.
        const bool first = c.zone == DropZone::Left || c.zone == DropZone::Top;
        EXPECT_EQ(detail::first_element_child_of(wrap), first ? fresh : root);
        lxb_dom_element_t* splitter = detail::next_element_sibling(detail::first_element_child_of(wrap));
        // "h" marks the splitter of a stacked split. attr_string() also gives an empty string for
        // an absent attribute, so the side-by-side rows accept a marker without a value as well as
        // none.
        EXPECT_EQ(detail::attr_string(splitter, "data-tvr-splitter"), vertical ? "h" : "");
    }
}

// Pane b stands between a and the document pane. When it goes, its room is offered to a, the
// neighbour before it.
TEST_F(DockSurgeryTest, RemovalGivesTheSpaceToAFixedNeighbourOnly) {
    struct Case {
        std::string neighbour_style, expected;
    };
    // The fixed neighbour grows to 200 + 300 + 4 = 504, the 4 being the splitter that goes with b.
    // A neighbour with flex 1 1 0 takes up free room by itself, so its style must stay as it was;
    // a fixed size here would stop it from growing.
    const Case cases[] = {
        {"flex:0 0 200px;min-width:0;min-height:0", "flex:0 0 504px;min-width:0;min-height:0"},
        {"flex:1 1 0;min-width:0;min-height:0", "flex:1 1 0;min-width:0;min-height:0"},
    };
    for (const Case& c : cases) {
        load_workspace(test::dock_workspace(test::docked_pane("a", c.neighbour_style, "") + kSplitter +
                                                test::docked_pane("b", "flex:0 0 300px", "") + kSplitter +
                                                test::document_pane(),
                                            ""));
        lxb_dom_element_t* a = element("pane-a");
        lxb_dom_element_t* b = element("pane-b");
        detail::remove_from_split(doc(), b);
        EXPECT_FALSE(in_document(b));
        // Checked before settle(), so the new size has to come from the removal itself and not
        // from the later structure pass.
        EXPECT_EQ(style(a), c.expected);
        settle();
        // Pane a and the document pane remain. Splitters are not counted as children of a layout
        // node.
        EXPECT_EQ(document.dock_layout().root.children.size(), 2u);
    }
}

// Removal climbs: a split left without content is removed too, and then its parent is looked at in
// the same way, up to the float host.
TEST_F(DockSurgeryTest, EmptiedSplitsGoUpwardsButNeverTheFloatHost) {
    // Pane x is the sole content of inner, and inner that of the root split. Removing x therefore
    // empties inner, and removing inner empties the root.
    load_workspace(test::dock_workspace(R"(<div class="tvr-dock tvr-dock--v" data-orv-name="inner">)" +
                                            test::docked_pane("x", "flex:1", "") + "</div>",
                                        ""));
    lxb_dom_element_t* inner = element("inner");
    lxb_dom_element_t* root = element("dock-__workspace__");
    lxb_dom_element_t* host = element("ws");
    detail::remove_from_split(doc(), element("pane-x"));
    EXPECT_FALSE(in_document(inner));
    EXPECT_FALSE(in_document(root));
    EXPECT_TRUE(in_document(host));

    // A float host that is itself the root split stays.
    std::string html = test::dock_workspace("", "");
    // 27 is the length of the searched attribute text, quotes included. The replacement adds the
    // class tvr-dock, so the host now looks like a split and the climb could take it for one.
    html.replace(html.find(R"(class="tvr-dock--floathost")"), 27, R"(class="tvr-dock tvr-dock--floathost")");
    // Inserted in front of the root split's tag, which makes y a direct child of the host, so its
    // removal starts at the host itself.
    html.replace(html.find("<div class=\"tvr-dock\" data-orv-name=\"dock-__workspace__\""), 0,
                 test::docked_pane("y", "flex:1", ""));
    load_workspace(html);
    lxb_dom_element_t* host2 = element("ws");
    detail::remove_from_split(doc(), element("pane-y"));
    EXPECT_TRUE(in_document(host2));
}

// A title-only pane shows its single tab as the title and hides the tab strip. A second tab has to
// turn that title back into an ordinary tab, or the strip would lack the first panel.
TEST_F(DockSurgeryTest, SecondTabIntoATitleOnlyPaneOpensItsStrip) {
    load_workspace(test::dock_workspace(test::docked_pane("files", "flex:0 0 240px", "", {"search"}) + kSplitter +
                                            test::document_pane(),
                                        test::floating_panel(test::panel_markup("insp", 400, 100, 300, 200))));
    lxb_dom_element_t* pane = element("pane-insp");
    // Confirms the starting state; without a title tab the checks below would hold without any
    // conversion.
    ASSERT_NE(detail::dock_title_tab(pane), nullptr);
    // The tab button and the panel body are passed separately and have to travel together, since
    // the pane switches bodies according to the chosen tab.
    ASSERT_TRUE(detail::dock_move_tab_to(doc(), tab("search"), by_id("search-body"), pane));
    EXPECT_EQ(detail::dock_title_tab(pane), nullptr);
    EXPECT_EQ(detail::first_child_with_class_of(pane, "tvr-dockpane__titlebar"), nullptr);
    const auto tabs = detail::dock_tabs(pane);
    // The former title comes first and the moved tab is added behind it.
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(detail::dockpane_tab_panel_id(tabs[0]), "insp");
    EXPECT_EQ(detail::dockpane_tab_panel_id(tabs[1]), "search");
    EXPECT_FALSE(detail::class_list_contains(tabs[0], "tvr-panel__title"));
    EXPECT_FALSE(detail::has_attr(tabs[0], "data-tvr-title-tab"));
    EXPECT_FALSE(detail::has_attr(detail::first_child_with_class_of(pane, "tvr-dockpane__tabbar"), "hidden"));
    EXPECT_TRUE(detail::class_list_contains(pane, "tvr-dockpane--multi-tab"));
    EXPECT_FALSE(detail::class_list_contains(pane, "tvr-dockpane--title-only"));
    EXPECT_FALSE(detail::class_list_contains(pane, "tvr-dockpane--single-tab"));
    // The moved tab becomes the active one. The earlier panel's body stays in the pane and is
    // merely hidden.
    EXPECT_EQ(detail::attr_string(tabs[1], "aria-selected"), "true");
    EXPECT_TRUE(detail::has_attr(by_id("insp-body"), "hidden"));
    // The source is down to one tab.
    detail::dock_cleanup_source(doc(), element("pane-files"));
    EXPECT_TRUE(detail::class_list_contains(element("pane-files"), "tvr-dockpane--single-tab"));
}

// The pane inside the floating panel is emptied by the move; the cleanup then has to take away the
// panel around it, not just the pane.
TEST_F(DockSurgeryTest, MovingAFloatingPanelsLastTabAwayRemovesThePanel) {
    load_workspace(test::dock_workspace(test::docked_pane("files", "flex:0 0 240px", "") + kSplitter + test::document_pane(),
                                        test::floating_panel(test::panel_markup("insp", 400, 100, 300, 200))));
    // Both elements are looked up before the move, because afterwards they could no longer be
    // found by name, and in_document() needs the pointer.
    lxb_dom_element_t* panel = element("float-insp");
    lxb_dom_element_t* source = element("pane-insp");
    ASSERT_TRUE(detail::dock_move_tab_to(doc(), tab("insp"), by_id("insp-body"), element("pane-files")));
    // Cleanup is given the source pane, and finds the enclosing panel from there. It runs after
    // the move, when the pane has no tabs left.
    detail::dock_cleanup_source(doc(), source);
    EXPECT_FALSE(in_document(panel));
    settle();
    EXPECT_TRUE(document.dock_layout().floating.empty());
}

TEST_F(DockSurgeryTest, TearOffPlacement) {
    struct Case {
        int host_w, host_h;
        Point pointer;
        std::string position;
    };
    // The panel sits 60 px left of and 12 px above the pointer: 500 - 60 = 440, 300 - 12 = 288. An
    // 8 px margin is kept: at 1190 the left edge stops at 1200 - 320 - 8 = 872. In a 200 px host
    // the width shrinks to 200 - 2 * 8 = 184 and the left edge is 8.
    const Case cases[] = {
        {1200, 800, {500, 300}, "left:440px;top:288px;width:320px;height:220px"},
        {1200, 800, {1190, 300}, "left:872px;top:288px;width:320px;height:220px"},
        {200, 800, {100, 300}, "left:8px;top:288px;width:184px;height:220px"},
    };
    for (const Case& c : cases) {
        load_sized(sized_host(test::dock_workspace(test::docked_pane("files", "flex:1", "", {"search"}), ""), c.host_w,
                              c.host_h),
                   c.host_w, c.host_h);
        // The tab and its body leave the docked pane for a new panel. With 0 for both numbers
        // after the pointer the size comes out as 320 x 220, unless the host is narrower.
        lxb_dom_element_t* panel = detail::dock_spawn_floating_panel(doc(), tab("search"), by_id("search-body"),
                                                                     c.pointer, 0, 0, "panels", "search");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(style(panel), "position:absolute;" + c.position +
                                    ";z-index:60;display:flex;flex-direction:column;pointer-events:auto");
        // The panel belongs to the float host and not to a split, since its position is absolute
        // within that host.
        EXPECT_EQ(detail::parent_element_of(panel), element("ws"));
        EXPECT_EQ(detail::attr_string(panel, "data-orv-name"), "float-search");
        EXPECT_EQ(detail::attr_string(panel, "data-tvr-dock-id"), "search");
        // The value is a class selector that matches the float host, so dragging is bounded by the
        // same element the panel was placed in.
        EXPECT_EQ(detail::attr_string(panel, "data-tvr-drag-bounds"), ".tvr-dock--floathost");
        lxb_dom_element_t* pane = detail::first_element_child_of(panel);
        EXPECT_EQ(style(pane), "flex:1;min-width:0;min-height:0");
        EXPECT_EQ(detail::dock_title_tab(pane), tab("search")) << "the single tab is the title";
        EXPECT_TRUE(detail::has_attr(detail::first_child_with_class_of(pane, "tvr-dockpane__tabbar"), "hidden"));
    }
}

// What a new pane carries depends on its id and kind; the inner parts are there in each case.
TEST_F(DockSurgeryTest, NewPanesByKind) {
    load_workspace(test::dock_workspace(test::document_pane(), ""));
    struct Case {
        std::string id, kind, name, kind_attr;
        bool has_kind;
    };
    // "panels" is the default kind and is not written to the element, while "documents" is. An
    // empty id leaves the pane without a name, where "a" gives "pane-a".
    const Case cases[] = {{"a", "panels", "pane-a", "", false},
                          {"b", "documents", "pane-b", "documents", true},
                          {"", "", "", "", false}};
    for (const Case& c : cases) {
        lxb_dom_element_t* pane = detail::dock_create_pane(doc(), c.id, c.kind);
        ASSERT_NE(pane, nullptr);
        // Presence is tested apart from the value, because attr_string() gives an empty string for
        // a missing attribute too.
        EXPECT_EQ(detail::has_attr(pane, "data-orv-name"), !c.name.empty());
        EXPECT_EQ(detail::attr_string(pane, "data-orv-name"), c.name);
        EXPECT_EQ(detail::has_attr(pane, "data-tvr-dock-kind"), c.has_kind);
        EXPECT_EQ(detail::attr_string(pane, "data-tvr-dock-kind"), c.kind_attr);
        EXPECT_NE(detail::dock_tab_strip(pane), nullptr);
        EXPECT_NE(detail::first_child_with_class_of(pane, "tvr-dockpane__body"), nullptr);
        EXPECT_TRUE(detail::has_attr(detail::first_child_with_class_of(pane, "tvr-dockpane__shelf"), "hidden"));
        // The pane is returned detached; it is up to the caller to place it, as dock_split() does
        // in the cases above.
        EXPECT_EQ(detail::parent_element_of(pane), nullptr);
    }
}

} // namespace
} // namespace orvaneui
