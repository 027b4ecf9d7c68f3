// Docking workspaces declared in a View: the declarations and their
// handles, the markup document_view emits for splits, panes and floating
// panels, and misuse (declaring outside document_view, cycles, a throwing
// build callback).
#include "orvaneui/view.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using Build = std::function<void(View&)>;

// One pass of `build` under the root; the fragment written out.
std::string pass(View& view, const Build& build) {
    // No sink is needed, as these tests read the finished tree as HTML and not the calls sent
    // while building it.
    view.begin(nullptr);
    build(view);
    view.end();
    return view.to_html_fragment();
}

std::string workspace(View& view, const Build& declare) {
    // The workspace sits directly under the root, which is what makes shell() true; inside a
    // container it is false. An empty `declare` is passed on as it is.
    return pass(view, [&](View& v) { v.document_view("ws", declare); });
}

// The part of `html` from the element named `name` on, up to its end tag
// (by counting nested tags of the same name).
std::string element(const std::string& html, const std::string& name) {
    const std::size_t at = html.find("data-orv-name=\"" + name + "\"");
    // An empty result means no such element, which some tests use to assert that a pane is absent.
    if (at == std::string::npos) return {};
    // The name is an attribute, so the search goes back to the '<' that opens its tag. When names
    // repeat, the first element in the document is taken.
    const std::size_t start = html.rfind('<', at);
    const std::size_t tag_end = html.find_first_of(" >", start);
    const std::string tag = html.substr(start + 1, tag_end - start - 1);
    int depth = 0;
    for (std::size_t i = start; i < html.size();) {
        // The character after the tag name must end it, so that looking for p would not count a
        // pre. For <div><div></div></div> the depth runs 1, 2, 1, 0 and the loop returns at the
        // last end tag.
        if (html.compare(i, tag.size() + 1, "<" + tag) == 0 &&
            (html[i + tag.size() + 1] == ' ' || html[i + tag.size() + 1] == '>')) {
            ++depth;
            i += tag.size() + 1;
        } else if (html.compare(i, tag.size() + 3, "</" + tag + ">") == 0) {
            i += tag.size() + 3;
            if (--depth == 0) return html.substr(start, i - start);
        } else {
            ++i;
        }
    }
    // Reached when the end tag is not found; the rest of the document is returned.
    return html.substr(start);
}

int count(const std::string& html, const std::string& what) {
    int n = 0;
    // Moving on by one character also counts overlapping matches: "aa" occurs twice in "aaa".
    for (std::size_t at = html.find(what); at != std::string::npos; at = html.find(what, at + 1)) ++n;
    return n;
}

// A has a size and B has none, so the markup shows both an explicit width of 300px and the 160px
// default.
void doc_left_bottom(View& v) {
    v.document([](View& d) { d.text("centre"); });
    v.dockpanel("A", DockLocation::docked(Dock::Left, 300), {}, {}, "A");
    v.dockpanel("B", DockLocation::docked(Dock::Bottom), {}, {}, "B");
}

TEST(DockWorkspace, DocumentWithALeftAndABottomPanel) {
    View view(ViewTheme::Tavrin);
    const std::string html = workspace(view, doc_left_bottom);
    EXPECT_EQ(view.diagnostics(), std::vector<std::string>{});
    EXPECT_TRUE(view.shell());
    // A's tab strip, kept apart to shorten the expected text below. The shelf is present but
    // hidden, since A has no toolbar.
    const std::string tab_a = R"(<div class="tvr-dockpane__tabbar"><div class="tvr-dockpane__tabs"><button class="tvr-dockpane__tab" type="button" aria-selected="true" data-tvr-target="#A-body"><span class="tvr-dockpane__tab-label">A</span></button></div></div><div class="tvr-dockpane__shelf" hidden></div>)";
    // B, declared last, is docked around what was there before: the workspace stacks the A and
    // document row above B. The side is written as a number, 0 for left and 3 for bottom. Adjacent
    // literals are joined before the + operators apply, so tab_a lands right after the opening tag
    // of pane-A.
    EXPECT_EQ(html,
              R"(<div data-orv-name="ws" class="tvr-dock--floathost" style="display:flex;flex:1 1 0px;height:0;min-width:0;min-height:0;position:relative;overflow:hidden" data-tvr-float-host>)"
              R"(<div data-orv-name="dock-__workspace__" class="tvr-dock tvr-dock--v" style="display:flex;flex-direction:column;flex:1 1 0px;min-width:0;min-height:0">)"
              R"(<div data-orv-name="dock-__document____split0" class="tvr-dock" style="display:flex;flex:1 1 0px;min-width:0;min-height:0">)"
              R"(<section data-orv-name="pane-A" class="tvr-dockpane" style="flex:0 0 300px;min-width:0;min-height:0" data-orv-dock-parent="__document__" data-orv-dock-side="0">)" +
                  tab_a +
                  R"(<div class="tvr-dockpane__body"><div data-orv-name="A-body" id="A-body" data-tvr-tabpanel></div></div></section>)"
                  R"(<div data-orv-name="split-__document____split0-1" class="tvr-splitter" data-tvr-splitter="v" style="cursor:col-resize"></div>)"
                  R"(<section data-orv-name="pane-__document__" class="tvr-dockpane tvr-dockpane--center" style="flex:1 1 0px;min-width:0;min-height:0">)"
                  R"(<div class="tvr-dockpane__tabbar"><div class="tvr-dockpane__tabs"><button class="tvr-dockpane__tab" type="button" aria-selected="true" data-tvr-target="#__document__-body"><span class="tvr-dockpane__tab-label">Document</span></button></div></div>)"
                  R"(<div class="tvr-dockpane__shelf" hidden></div><div class="tvr-dockpane__body" data-tvr-float-host id="__document__-host" style="position:relative;overflow:hidden;min-width:0;min-height:0">)"
                  R"(<div id="__document__-body" data-tvr-tabpanel style="position:absolute;inset:0;overflow:hidden;pointer-events:none">centre</div></div></section></div>)"
                  R"(<div data-orv-name="split-root-1" class="tvr-splitter tvr-splitter--h" data-tvr-splitter="h" style="cursor:row-resize"></div>)"
                  R"(<section data-orv-name="pane-B" class="tvr-dockpane" style="flex:0 0 160px;min-width:0;min-height:0" data-orv-dock-parent="__document__" data-orv-dock-side="3">)"
                  R"(<div class="tvr-dockpane__tabbar"><div class="tvr-dockpane__tabs"><button class="tvr-dockpane__tab" type="button" aria-selected="true" data-tvr-target="#B-body"><span class="tvr-dockpane__tab-label">B</span></button></div></div><div class="tvr-dockpane__shelf" hidden></div>)"
                  R"(<div class="tvr-dockpane__body"><div data-orv-name="B-body" id="B-body" data-tvr-tabpanel></div></div></section></div>)"
                  R"(<div data-orv-name="dock-float-layer" class="tvr-dock__float-layer" style="position:absolute;left:0px;top:0px;right:0px;bottom:0px;overflow:visible;z-index:60;pointer-events:none"></div>)"
                  R"(<div data-orv-name="dock-dropind" class="tvr-drop tvr-drop--valid" id="__dropind" hidden style="position:absolute;pointer-events:none;z-index:200;display:none;left:0px;top:0px;width:0px;height:0px"></div></div>)");
}

TEST(DockWorkspace, NestedInAContainerIsNoShellAndPlainKeepsTheDockClasses) {
    View view(ViewTheme::Plain);
    const std::string html = pass(view, [](View& v) {
        // The scope lasts until the end of the lambda, so the workspace is built inside the
        // container.
        View::Scope c = v.container();
        v.document_view("ws", doc_left_bottom);
    });
    EXPECT_FALSE(view.shell());
    EXPECT_NE(html.find(R"(class="tvr-dock tvr-dock--v")"), std::string::npos);
    EXPECT_NE(html.find(R"(class="tvr-dockpane tvr-dockpane--center")"), std::string::npos);
    // Under Plain the splitter loses its class but keeps data-tvr-splitter and the cursor style,
    // while the dock and pane classes stay.
    EXPECT_NE(html.find(R"(<div data-orv-name="split-root-1" data-tvr-splitter="h" style="cursor:row-resize">)"),
              std::string::npos);
    // The missing closing quote is deliberate: it also matches a class list that goes on after
    // tvr-splitter.
    EXPECT_EQ(count(html, "class=\"tvr-splitter"), 0);
}

TEST(DockWorkspace, OnlyTheDocument) {
    View view(ViewTheme::Tavrin);
    // With nothing declared there is still a document pane with the default label "Document", and
    // the workspace holds it directly without a split or the vertical class.
    const std::string html = workspace(view, {});
    EXPECT_NE(html.find(R"(<div data-orv-name="dock-__workspace__" class="tvr-dock" style="display:flex;flex:1 1 0px;min-width:0;min-height:0"><section data-orv-name="pane-__document__" class="tvr-dockpane tvr-dockpane--center" style="flex:1 1 0px;min-width:0;min-height:0">)"),
              std::string::npos);
    EXPECT_NE(html.find(R"(<span class="tvr-dockpane__tab-label">Document</span>)"), std::string::npos);
    EXPECT_NE(html.find(R"(id="__document__-host")"), std::string::npos);
}

TEST(DockWorkspace, DeclarationsOutsideDocumentViewAreRefused) {
    View view(ViewTheme::Tavrin);
    // Both handles live outside the pass so that they can be tested and used after document_view
    // has returned.
    DockHandle kept;
    DockHandle outside;
    pass(view, [&](View& v) {
        outside = v.dockpanel("Late", DockLocation::tab());
        v.document({});
        v.document_view("ws", [&](View& d) {
            kept = d.dockpanel("Tool Box", DockLocation::docked(Dock::Right));
            // Accepting a panel does not run its content at once. The callback runs when the panes
            // are built, and by then the inner dockpanel() call is refused like one made outside.
            d.dockpanel("?!", DockLocation::floating(), [](View& c) {
                c.dockpanel("inner", DockLocation::tab()); // content runs after recording
            });
        });
    });
    EXPECT_FALSE(outside);
    EXPECT_EQ(outside.id, "");
    EXPECT_TRUE(kept);
    // Without an explicit key the id is made from the title, lower-cased and with the space turned
    // into a hyphen.
    EXPECT_EQ(kept.id, "tool-box");
    // The handle is still valid because its View is alive, but the workspace is no longer being
    // declared, so the call is reported and not applied.
    kept.toolbar([](View&) {});
    // Reports are in the order the calls ran: the two before document_view, the one from the panel
    // content, then the toolbar call after the pass.
    EXPECT_EQ(view.diagnostics(), (std::vector<std::string>{
                                      "View::dockpanel() called outside document_view",
                                      "View::document() called outside document_view",
                                      "View::dockpanel() called outside document_view",
                                      "DockHandle::toolbar() called outside document_view",
                                  }));
    const std::string html = view.to_html_fragment();
    EXPECT_NE(html.find(R"(data-orv-name="pane-tool-box")"), std::string::npos);
    // "?!" has no letter or digit to make an id from, and the panel comes out under the id
    // "color".
    EXPECT_NE(html.find(R"(data-orv-name="float-color")"), std::string::npos);
    View gone(ViewTheme::Tavrin);
    DockHandle dead;
    // The handle is issued through `gone`, whose contents then move into `taken` and are destroyed
    // at the end of that block. From then on it tests false, and using it has no effect.
    pass(gone, [&](View& v) { v.document_view("ws", [&](View& d) { dead = d.dockpanel("X", {}); }); });
    { View taken(std::move(gone)); }
    EXPECT_FALSE(dead);
    dead.toolbar([](View&) {}); // a dead handle is ignored
}

TEST(DockWorkspace, ToolbarsGoToTheFirstDeclarationAndTheDocument) {
    View view(ViewTheme::Tavrin);
    const std::string html = workspace(view, [](View& v) {
        v.document({}, "Doc").toolbar([](View& t) { t.text("doc-tools"); });
        DockHandle a = v.dockpanel("A", DockLocation::docked(Dock::Left), {}, {}, "A");
        v.dockpanel("A again", DockLocation::docked(Dock::Right), {}, {}, "A");
        // No panel has this id, so the toolbar is dropped and its text never reaches the markup.
        v.attach_dock_toolbar("nobody", [](View& t) { t.text("lost"); });
        // Setting a toolbar again replaces the earlier one; both calls go to the same panel
        // because toolbar() returns a handle for chaining.
        a.toolbar([](View& t) { t.text("first"); }).toolbar([](View& t) { t.text("second"); });
    });
    EXPECT_NE(element(html, "pane-__document__").find(R"(<div class="tvr-dockpane__toolbars"><div class="tvr-dockpane__toolbar" data-tvr-tabtoolbar="#__document__-body">doc-tools</div></div>)"),
              std::string::npos);
    EXPECT_EQ(count(html, "first"), 0);
    EXPECT_EQ(count(html, "lost"), 0);
    // The second "A" is a duplicate pane (a duplicate name) showing the
    // first declaration, toolbar included.
    EXPECT_EQ(count(html, R"(data-orv-name="pane-A")"), 2);
    EXPECT_EQ(count(html, "second"), 2);
    // front() on an empty vector is undefined, so the conditional turns a missing report into a
    // count of 0 and a normal test failure.
    EXPECT_EQ(count(view.diagnostics().empty() ? std::string() : view.diagnostics().front(), "Duplicate widget id: pane-A"), 1);
}

TEST(DockWorkspace, TabsActiveTabAndHiddenBuilders) {
    View view(ViewTheme::Tavrin);
    std::vector<std::string> built;
    // Each builder records its name when it runs, which shows whose content was really built.
    auto content = [&](const char* name) { return [&built, name](View&) { built.push_back(name); }; };
    // The provider picks a tab for pane A alone; without it the first tab would be the active one,
    // as the floating panel test shows for Q.
    view.set_dock_active_tab_provider([](std::string_view pane) { return pane == "A" ? "T2" : ""; });
    const std::string html = workspace(view, [&](View& v) {
        DockHandle a = v.dockpanel("A", DockLocation::docked(Dock::Left), content("A"), "folder", "A");
        // A tab placed in a handle joins that panel's pane, so A, T1 and T2 share one strip in the
        // order they were declared.
        v.dockpanel("T1", DockLocation::tab().in(a), content("T1"), {}, "T1");
        v.dockpanel("T2", DockLocation::tab().in(a).tearout_size({0, 50}), content("T2"), {}, "T2");
    });
    // Content is built for the active tab and no other, so the builders of A and T1 do not run.
    EXPECT_EQ(built, (std::vector<std::string>{"T2"}));
    const std::string pane = element(html, "pane-A");
    EXPECT_NE(pane.find(R"(<button class="tvr-dockpane__tab" type="button" aria-selected="false" data-tvr-target="#A-body"><i class="ti ti-folder"></i><span class="tvr-dockpane__tab-label">A</span></button>)"
                        R"(<button class="tvr-dockpane__tab" type="button" aria-selected="false" data-tvr-target="#T1-body"><span class="tvr-dockpane__tab-label">T1</span></button>)"
                        R"(<button class="tvr-dockpane__tab" type="button" aria-selected="true" data-tvr-target="#T2-body"><span class="tvr-dockpane__tab-label">T2</span></button>)"),
              std::string::npos);
    // An inactive tab still gets its body element, empty and hidden, so the target its button
    // names exists.
    EXPECT_NE(pane.find(R"(<div data-orv-name="T1-body" id="T1-body" data-tvr-tabpanel hidden></div><div data-orv-name="T2-body" id="T2-body" data-tvr-tabpanel></div>)"),
              std::string::npos);
}

TEST(DockWorkspace, FloatingPanelMarkup) {
    View view(ViewTheme::Tavrin);
    std::vector<std::string> built;
    const std::string html = workspace(view, [&](View& v) {
        // The corner decides which edges the offset is measured from: BottomRight with {16, 24}
        // becomes right:16px and bottom:24px.
        v.dockpanel("P", DockLocation::floating(DockCorner::BottomRight, {16, 24}, {300, 200}), {}, {}, "P");
        DockHandle q = v.dockpanel("Q", DockLocation::floating(), {}, {}, "Q");
        v.dockpanel("R", DockLocation::tab().in(q), [&](View&) { built.push_back("R"); }, {}, "R")
            .toolbar([&](View& t) {
                built.push_back("R-tools");
                t.text("r-tools");
            });
    });
    // Q is the active tab, so R's content is not built. Its toolbar is built all the same and
    // waits hidden in the shelf.
    EXPECT_EQ(built, (std::vector<std::string>{"R-tools"}));
    const std::string p = element(html, "float-P");
    // Compares the opening tag alone, cut at the first '>', which works because none of its
    // attribute values contains that character.
    EXPECT_EQ(p.substr(0, p.find('>') + 1),
              R"(<section data-orv-name="float-P" class="tvr-panel tvr-panel--floating" style="position:absolute;right:16px;bottom:24px;width:300px;height:200px;z-index:60;display:flex;flex-direction:column;pointer-events:auto" data-tvr-drag data-tvr-drag-bounds=".tvr-dock--floathost" data-tvr-dock-id="P">)");
    // Placed from the bottom right corner, the pane carries its width and height but no x or y; Q
    // below, placed from the default corner, has all four.
    EXPECT_NE(p.find(R"(<section data-orv-name="pane-P" class="tvr-dockpane tvr-dockpane--single-tab tvr-dockpane--title-only" style="flex:1;min-width:0;min-height:0" data-orv-dock-floating="true" data-orv-dock-w="300" data-orv-dock-h="200">)"
                     R"(<header class="tvr-panel__header tvr-dockpane__titlebar" data-tvr-drag-handle>)"),
              std::string::npos);
    // A lone tab without a toolbar has a title bar and no shelf at all, unlike a docked pane,
    // which keeps a hidden one.
    EXPECT_EQ(count(p, "tvr-dockpane__shelf"), 0);
    EXPECT_EQ(count(p, "data-dir="), 8);
    EXPECT_NE(p.find(R"(<div class="tvr-panel__resize-zone tvr-panel__resize-zone--se" data-dir="se"></div></div><div class="tvr-panel__resize"></div></section>)"),
              std::string::npos);
    const std::string q = element(html, "float-Q");
    EXPECT_NE(q.find("left:0px;top:0px;width:320px;height:240px;"), std::string::npos);
    // Q has two tabs and a toolbar, which give it the multi-tab and shelved classes in place of
    // single-tab and title-only.
    EXPECT_NE(q.find(R"(class="tvr-dockpane tvr-dockpane--multi-tab tvr-dockpane--shelved")"), std::string::npos);
    EXPECT_NE(q.find(R"(data-orv-dock-x="0" data-orv-dock-y="0" data-orv-dock-w="320" data-orv-dock-h="240")"),
              std::string::npos);
    EXPECT_NE(q.find(R"(<div class="tvr-dockpane__shelf"><div class="tvr-dockpane__toolbar" data-tvr-tabtoolbar="#R-body" hidden>r-tools</div></div>)"),
              std::string::npos);
    EXPECT_NE(q.find(R"(<button class="tvr-dockpane__tab" type="button" aria-selected="true" data-tvr-target="#Q-body">)"),
              std::string::npos);
    EXPECT_EQ(element(html, "pane-R"), ""); // a tab of a floating panel has no docked pane
}

TEST(DockWorkspace, CyclesEndWithADiagnostic) {
    struct Case {
        const char* name;
        Build declare;
        std::vector<std::string> diagnostics;
    };
    const std::vector<Case> cases = {
        {"panel keyed as the document",
         [](View& v) { v.dockpanel("Doc", DockLocation::docked(Dock::Left), {}, {}, "__document__"); },
         {"dock layout cycle at panel '__document__'"}},
        {"second declaration docked in the first",
         [](View& v) {
             DockHandle a = v.dockpanel("A", DockLocation::docked(Dock::Left), {}, {}, "A");
             // Both declarations share the key A, so docking the second in the first makes A its
             // own parent. B hangs from the same panel and adds no second report.
             v.dockpanel("A", DockLocation::docked(Dock::Right).in(a), {}, {}, "A");
             v.dockpanel("B", DockLocation::docked(Dock::Top).in(a), {}, {}, "B");
         },
         {"dock layout cycle at panel 'A'"}},
    };
    for (const Case& c : cases) {
        // Reports pile up in a View, so each case gets a new one.
        View view(ViewTheme::Tavrin);
        const std::string html = workspace(view, c.declare);
        EXPECT_EQ(view.diagnostics(), c.diagnostics) << c.name;
        // The cycle is cut and does not stop the build: the document pane is still written.
        EXPECT_NE(html.find("pane-__document__"), std::string::npos) << c.name;
    }
    // A placement naming a panel as its own parent only makes it vanish.
    View view(ViewTheme::Tavrin);
    view.set_dock_placement_provider([](std::string_view id) {
        DockPlacement p;
        // The placement applies to A alone and takes precedence over the left docking in the
        // declaration.
        p.present = id == "A";
        p.parent = "A";
        return p;
    });
    const std::string html = workspace(view, [](View& v) { v.dockpanel("A", DockLocation::docked(Dock::Left), {}, {}, "A"); });
    EXPECT_EQ(view.diagnostics(), std::vector<std::string>{});
    EXPECT_EQ(element(html, "pane-A"), "");
}

TEST(DockWorkspace, AThrowingBuildCallbackRestoresTheRecorder) {
    View view(ViewTheme::Tavrin);
    // The pass is started by hand because the exception would leave the pass() helper before its
    // end().
    view.begin(nullptr);
    EXPECT_THROW(view.document_view("ws", [](View& v) {
        v.dockpanel("A", {});
        throw std::runtime_error("builder failed");
    }),
                 std::runtime_error);
    // Puts the depth back to 1 so that the following end() finishes the aborted pass.
    view.set_pass_depth(1);
    view.end();
    view.begin(nullptr);
    // The refusal proves the point: had the recorder of the aborted call stayed in place, this
    // panel would have been accepted.
    EXPECT_FALSE(view.dockpanel("B", {}));
    view.end();
    // The exception leaves no report of its own, and neither does the panel A declared before it.
    EXPECT_EQ(view.diagnostics(), std::vector<std::string>{"View::dockpanel() called outside document_view"});
}

TEST(DockWorkspace, NestedDocumentViewRestoresTheOuterRecorder) {
    View view(ViewTheme::Tavrin);
    const std::string html = workspace(view, [](View& v) {
        v.dockpanel("Inner host", DockLocation::docked(Dock::Left), {}, {}, "host");
        View::Scope c = v.container();
        // The inner workspace is built in full while the outer one is still being declared, so it
        // has to put the outer recorder back before it returns.
        v.document_view("inner", [](View& i) { i.dockpanel("I", DockLocation::docked(Dock::Right), {}, {}, "I"); });
        // Declared after the inner call returned, so it must land in "ws". The last check makes
        // sure it did not go to "inner", which the first alone would miss because "inner" lies
        // within "ws".
        v.dockpanel("Outer", DockLocation::docked(Dock::Right), {}, {}, "outer");
    });
    EXPECT_NE(element(html, "ws").find("pane-outer"), std::string::npos);
    EXPECT_NE(element(html, "inner").find("pane-I"), std::string::npos);
    EXPECT_EQ(element(html, "inner").find("pane-outer"), std::string::npos);
}

TEST(DockWorkspace, DockPanelStandsAlone) {
    View view(ViewTheme::Tavrin);
    const std::string html = pass(view, [](View& v) {
        // This works without document_view and leaves the panel body open, so the text that
        // follows goes into it. The tab's target and the body's id both come from "log-body".
        View::Scope s = v.dock_panel("Log", "log-body", "wide", "log");
        v.text("lines");
    });
    EXPECT_NE(html.find(R"(data-tvr-target="#log-body")"), std::string::npos);
    EXPECT_NE(html.find(R"(id="log-body")"), std::string::npos);
    EXPECT_NE(html.find("lines</"), std::string::npos);
}

} // namespace
} // namespace orvaneui
