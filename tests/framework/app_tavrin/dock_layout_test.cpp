// A dock workspace laid out with the Tavrin bundle: the markup the view
// builder emits carries its split directions in inline styles, but the dock
// surgery replaces a split's whole style with flex and minimum sizes alone
// (a window-edge drop wraps the root split so). The bundle's dock rules
// must keep the layout then.
#include "support/tavrin_page.hpp"

#include <orvaneui/document.hpp>
#include <orvaneui/tavrin.hpp>

#include <gtest/gtest.h>

#include <string>

namespace orvaneui {
namespace {

// The root layout of the served document's base stylesheet, with a fixed
// height: under a root that only has a minimum height, the layout engine
// gives a fixed-size pane of a column split nested in the float host its
// content height instead of its flex basis, whatever the bundle says.
constexpr std::string_view kBaseCss =
    "<style>body{margin:0}.orv-root{height:100vh;padding:24px;box-sizing:border-box;display:flex;"
    "flex-direction:column;align-items:stretch}.orv-root.orv-root--shell{padding:0}</style>";

std::string pane(std::string_view id, std::string_view title, std::string_view style, std::string_view extra = "") {
    std::string s = R"(<section class="tvr-dockpane" data-orv-name="pane-)" + std::string(id) + R"(" style=")" +
                    std::string(style) + "\" " + std::string(extra) + ">";
    s += R"(<div class="tvr-dockpane__tabbar"><div class="tvr-dockpane__tabs">)";
    s += R"(<button class="tvr-dockpane__tab" type="button" aria-selected="true" data-tvr-target="#)" +
         std::string(id) + R"(-body"><span class="tvr-dockpane__tab-label">)" + std::string(title) +
         "</span></button></div></div>";
    s += R"(<div class="tvr-dockpane__shelf" hidden></div><div class="tvr-dockpane__body">)";
    s += R"(<div id=")" + std::string(id) + R"(-body" data-tvr-tabpanel="">)" + std::string(title) + "</div></div>";
    s += "</section>";
    return s;
}

constexpr std::string_view kDocumentPane =
    R"(<section class="tvr-dockpane tvr-dockpane--center" data-orv-name="pane-__document__" )"
    R"(style="flex:1 1 0px;min-width:0;min-height:0"><div class="tvr-dockpane__tabbar"><div class="tvr-dockpane__tabs">)"
    R"(<button class="tvr-dockpane__tab" type="button" aria-selected="true" data-tvr-target="#__document__-body">)"
    R"(<span class="tvr-dockpane__tab-label">Document</span></button></div></div>)"
    R"(<div class="tvr-dockpane__shelf" hidden></div><div class="tvr-dockpane__body" data-tvr-float-host="" )"
    R"(id="__document__-host" style="position:relative;overflow:hidden;min-width:0;min-height:0">)"
    R"(<div id="__document__-body" data-tvr-tabpanel="" )"
    R"(style="position:absolute;inset:0;overflow:hidden;pointer-events:none"></div></div></section>)";

// The workspace: a vertical root split holding a horizontal split (the
// outliner, 250 px, beside the document) above the console (180 px), with
// `root_style` on the root split.
std::string workspace(std::string_view root_style) {
    std::string s = R"(<div class="tvr-dock tvr-dock--v" data-orv-name="dock-__workspace__" style=")" +
                    std::string(root_style) + "\">";
    s += R"(<div class="tvr-dock" data-orv-name="dock-top" style="display:flex;flex:1 1 0px;min-width:0;min-height:0">)";
    s += pane("outliner", "Outliner", "flex:0 0 250px;min-width:0;min-height:0",
              R"(data-orv-dock-parent="__document__" data-orv-dock-side="0")");
    s += R"(<div class="tvr-splitter" data-orv-name="split-top-1" data-tvr-splitter="v" style="cursor:col-resize"></div>)";
    s += std::string(kDocumentPane) + "</div>";
    s += R"(<div class="tvr-splitter tvr-splitter--h" data-orv-name="split-root-1" data-tvr-splitter="h" )"
         R"(style="cursor:row-resize"></div>)";
    s += pane("console", "Console", "flex:0 0 180px;min-width:0;min-height:0",
              R"(data-orv-dock-parent="__document__" data-orv-dock-side="3")");
    s += "</div>";
    return s;
}

// The float host around the splits, with the float layer holding `floats`
// and the hidden drop indicator.
std::string float_host(std::string_view inner, std::string_view floats) {
    std::string s = R"(<div class="tvr-dock--floathost" data-orv-name="dock" )"
                    R"(style="display:flex;flex:1 1 0px;height:0;min-width:0;min-height:0;position:relative;)"
                    R"(overflow:hidden" data-tvr-float-host="">)";
    s += inner;
    s += R"(<div class="tvr-dock__float-layer" data-orv-name="dock-float-layer" style="position:absolute;left:0px;)"
         R"(top:0px;right:0px;bottom:0px;overflow:visible;z-index:60;pointer-events:none">)";
    s += floats;
    s += R"(</div><div class="tvr-drop tvr-drop--valid" data-orv-name="dock-dropind" id="__dropind" hidden )"
         R"(style="position:absolute;pointer-events:none;z-index:200;display:none;left:0px;top:0px;width:0px;)"
         R"(height:0px"></div></div>)";
    return s;
}

// The served shell document around a float host directly under the root.
std::string served(const std::string& host) {
    std::string page = test::tavrin_page(host, "comfortable");
    const std::string_view main = "class=\"orv-root\"";
    page.replace(page.find(main), main.size(), "class=\"orv-root orv-root--shell\"");
    page.insert(page.find("</head>"), kBaseCss);
    return page;
}

// Before: as the view builder emits it, the inspector floating.
std::string before_drop() {
    const std::string inspector =
        R"(<section class="tvr-panel tvr-panel--floating" data-orv-name="float-inspector" style="position:absolute;)"
        R"(left:40px;top:30px;width:220px;height:140px;z-index:60;display:flex;flex-direction:column;)"
        R"(pointer-events:auto" data-tvr-drag="" data-tvr-drag-bounds=".tvr-dock--floathost" )"
        R"(data-tvr-dock-id="inspector">)" +
        pane("inspector", "Inspector", "flex:1;min-width:0;min-height:0",
             R"(data-orv-dock-floating="true" data-orv-dock-x="40" data-orv-dock-y="30" data-orv-dock-w="220" )"
             R"(data-orv-dock-h="140")") +
        "</section>";
    return served(float_host(workspace("display:flex;flex-direction:column;flex:1 1 0px;min-width:0;min-height:0"),
                             inspector));
}

// After the inspector's tab was dropped on the right window edge: the root
// split is wrapped in a new horizontal split and keeps only its flex and
// minimum sizes; the new pane, 180 px (a fifth of 900), follows a splitter.
std::string after_right_edge_drop() {
    std::string wrapper = R"(<div class="tvr-dock" style="flex:1 1 0px;min-width:0;min-height:0;display:flex">)";
    wrapper += workspace("flex:1 1 0;min-width:0;min-height:0");
    wrapper += R"(<div class="tvr-splitter" data-tvr-splitter=""></div>)";
    wrapper += R"(<section class="tvr-dockpane" data-orv-name="pane-inspector" style="flex:0 0 180px;min-width:0;)"
               R"(min-height:0"><div class="tvr-dockpane__tabbar" data-tvr-drag-handle=""><div class="tvr-dockpane__tabs">)"
               R"(<button class="tvr-dockpane__tab" type="button" aria-selected="true" data-tvr-target="#inspector-body">)"
               R"(<span class="tvr-dockpane__tab-label">Inspector</span></button></div>)"
               R"(<div class="tvr-dockpane__toolbars"></div></div><div class="tvr-dockpane__shelf" hidden></div>)"
               R"(<div class="tvr-dockpane__body"><div id="inspector-body" data-tvr-tabpanel="">Inspector</div></div>)"
               R"(</section></div>)";
    return served(float_host(wrapper, ""));
}

class DockLayout : public ::testing::Test {
protected:
    void load(const std::string& html, bool bundle) {
        if (bundle) tavrin::apply(document);
        document.set_html(html);
        document.layout(900, 640, nullptr);
    }
    Rect rect(std::string_view name) { return document.find_element_rect(name); }

    Document document;
};

TEST_F(DockLayout, WorkspaceAsEmittedSplitsAsDeclared) {
    load(before_drop(), true);
    const Rect host = rect("dock");
    EXPECT_EQ(host.w, 900);
    EXPECT_EQ(host.h, 640);
    const Rect outliner = rect("pane-outliner"), document_pane = rect("pane-__document__"),
               console = rect("pane-console");
    EXPECT_EQ(outliner.w, 250);
    EXPECT_EQ(document_pane.x, 250 + 4);
    EXPECT_EQ(document_pane.w, 900 - 250 - 4);
    EXPECT_EQ(console.h, 180);
    EXPECT_EQ(console.y, 640 - 180);
    EXPECT_EQ(console.w, 900);
    EXPECT_EQ(document_pane.h, 640 - 180 - 4);
    // The floating panel sits where its style puts it, in the float layer.
    const Rect floating = rect("float-inspector");
    EXPECT_EQ(floating.x, 40);
    EXPECT_EQ(floating.y, 30);
    EXPECT_EQ(floating.w, 220);
    EXPECT_EQ(floating.h, 140);
}

TEST_F(DockLayout, SplitKeepsItsLayoutAfterAWindowEdgeDrop) {
    load(after_right_edge_drop(), true);
    const Rect workspace = rect("dock-__workspace__"), inspector = rect("pane-inspector");
    EXPECT_EQ(inspector.w, 180);
    EXPECT_EQ(inspector.x, 900 - 180);
    EXPECT_EQ(inspector.h, 640);
    EXPECT_EQ(workspace.x, 0);
    EXPECT_EQ(workspace.w, 900 - 180 - 4);
    EXPECT_EQ(workspace.h, 640);
    // The root split still stacks its children top to bottom, with the same
    // fixed console height; the outliner keeps its width.
    const Rect outliner = rect("pane-outliner"), document_pane = rect("pane-__document__"),
               console = rect("pane-console");
    EXPECT_EQ(outliner.w, 250);
    EXPECT_EQ(document_pane.x, 250 + 4);
    EXPECT_EQ(document_pane.w, workspace.w - 250 - 4);
    EXPECT_EQ(console.h, 180);
    EXPECT_EQ(console.y, 640 - 180);
    EXPECT_EQ(console.w, workspace.w);
    EXPECT_EQ(document_pane.h, 640 - 180 - 4);
}

TEST_F(DockLayout, WithoutTheBundleTheRewrittenSplitLosesItsLayout) {
    load(after_right_edge_drop(), false);
    EXPECT_NE(rect("pane-console").h, 180);
}

} // namespace
} // namespace orvaneui
