// Document and the docking types against native state that Python cannot
// read: the stylesheet base URL, dock overrides made by a real float-panel
// move, the fields of the DockLocations Python builds, DockHandles of a
// native View (toolbars inside and outside document_view) and a Document
// that refers into an App.
#include "orvaneui/app.hpp"
#include "orvaneui/dock_declaration.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/view.hpp"
#include "support/dock_markup.hpp"
#include "support/document_probe.hpp"

#include <gtest/gtest.h>
#include <pybind11/embed.h>

#include <optional>
#include <string>

namespace py = pybind11;
using namespace orvaneui;

namespace {

// Runs the source in a fresh namespace that has the module as `o` and the
// given names; returns the namespace.
py::dict run(const char* source, py::dict scope = py::dict()) {
    scope["__builtins__"] = py::module_::import("builtins");
    scope["o"] = py::module_::import("_orvaneui");
    py::exec(source, scope);
    return scope;
}

TEST(PythonDocument, BaseUrlIsConvertedOrForgotten) {
    py::dict s = run("d = o.Document()\nd.set_user_stylesheet('p{}', 'frameworks/css/')\n");
    Document& d = s["d"].cast<Document&>();
    EXPECT_EQ(test::probe::user_css(d), "p{}");
    EXPECT_EQ(test::probe::user_css_base_url(d), "frameworks/css/");
    run("d.set_user_stylesheet('a{}', bytearray(b'raw/\\xff'))", s);
    EXPECT_EQ(test::probe::user_css_base_url(d), "raw/\xff"); // bytes pass unchanged
    run("d.set_user_stylesheet(css='b{}')", s);
    EXPECT_EQ(test::probe::user_css(d), "b{}");
    EXPECT_EQ(test::probe::user_css_base_url(d), ""); // None forgets the earlier base
    run("d.set_user_stylesheet('c{}', 'x/')\n"
        "try:\n    d.set_user_stylesheet('e{}', 5)\nexcept RuntimeError:\n    pass\n",
        s);
    EXPECT_EQ(test::probe::user_css(d), "c{}");
    EXPECT_EQ(test::probe::user_css_base_url(d), "x/");
}

// Moving a floating panel by its title bar records an override, which
// Python reads as (panel id, DockPlacement) pairs.
TEST(PythonDocument, DockStateOfAFloatMove) {
    py::dict s;
    s["page"] = test::dock_workspace(test::document_pane(), test::floating_panel(test::panel_markup("insp", 100, 100, 300, 200)));
    run(R"(
d = o.Document()
d.set_html(page)
d.attach_script(o.DocumentScript.UiControls)
d.layout(1000, 700)
before = d.dock_overrides()
layout = d.dock_layout()
for kind, x, y in ((o.EventType.MouseDown, 350, 112), (o.EventType.MouseMove, 950, 12), (o.EventType.MouseUp, 950, 12)):
    e = o.Event()
    e.type, e.pos.x, e.pos.y = kind, x, y
    d.dispatch(e)
after = [(panel, (p.present, p.floating, p.parent, p.side, p.size, p.x, p.y, p.w, p.h))
         for panel, p in d.dock_overrides()]
kinds = [(type(panel).__name__, type(p).__name__) for panel, p in d.dock_overrides()]
d.reset_dock_state()
cleared = d.dock_overrides()
)",
        s);
    test::probe::dock_structure_dirty(s["d"].cast<Document&>()) = true; // as a tab drop leaves it
    run("changed = (d.take_dock_structure_changed(), d.take_dock_structure_changed())", s);
    EXPECT_EQ(py::repr(s["before"]).cast<std::string>(), "[]");
    EXPECT_TRUE(s["layout"].attr("present").cast<bool>());
    EXPECT_EQ(py::repr(s["after"]).cast<std::string>(), "[('insp', (True, True, '', 0, 0, 700, 28, 300, 200))]");
    EXPECT_EQ(py::repr(s["kinds"]).cast<std::string>(), "[('str', 'DockPlacement')]");
    EXPECT_EQ(py::repr(s["cleared"]).cast<std::string>(), "[]");
    EXPECT_EQ(py::repr(s["changed"]).cast<std::string>(), "(True, False)");
}

// A DockLocation made in Python, as the native View will receive it.
DockLocation location(const char* expression) {
    py::dict s = run((std::string("loc = ") + expression).c_str());
    return s["loc"].cast<DockLocation>();
}

TEST(PythonDockLocation, FieldsOfEachBuilder) {
    const DockLocation blank = location("o.DockLocation()");
    EXPECT_FALSE(blank.side || blank.parent || blank.px || blank.anchor || blank.pos || blank.size || blank.extra);
    EXPECT_EQ(blank.kind, DockLocation::Kind::Docked);

    for (const char* docked : {"o.DockLocation.docked(o.Dock.Left)", "o.DockLocation.docked(o.Dock.Left, 0)",
                               "o.DockLocation.docked(px=0, side=o.Dock.Left)"}) {
        const DockLocation l = location(docked);
        EXPECT_EQ(l.side, Dock::Left) << docked;
        EXPECT_FALSE(l.px.has_value()) << docked;
    }
    EXPECT_EQ(location("o.DockLocation.docked(o.Dock.Left).sized(0)").px, std::optional<std::int32_t>(0));
    EXPECT_EQ(location("o.DockLocation.docked(o.Dock.Bottom, 240)").px, std::optional<std::int32_t>(240));
    EXPECT_EQ(location("o.DockLocation.tab()").side, Dock::Tab);

    const DockLocation f = location("o.DockLocation.floating(o.DockCorner.TopRight, [10, 20], (300, 200))");
    EXPECT_EQ(f.kind, DockLocation::Kind::Floating);
    EXPECT_EQ(f.anchor, DockCorner::TopRight);
    EXPECT_TRUE(f.pos && f.pos->x == 10 && f.pos->y == 20);
    EXPECT_TRUE(f.size && f.size->width == 300 && f.size->height == 200);
    EXPECT_FALSE(f.side.has_value());
    const DockLocation t = location("o.DockLocation.tearoff(anchor=o.DockCorner.BottomLeft, pos=(1, 2), size=[3, 4])");
    EXPECT_EQ(t.kind, DockLocation::Kind::Tearoff);
    EXPECT_EQ(t.anchor, DockCorner::BottomLeft);
    EXPECT_TRUE(t.pos && t.pos->x == 1 && t.size && t.size->height == 4);

    const DockLocation torn = location("o.DockLocation.docked(o.Dock.Right).tearout_size((640, 480))");
    EXPECT_TRUE(torn.size && torn.size->width == 640 && torn.size->height == 480);
}

class PythonDockHandle : public ::testing::Test {
protected:
    void SetUp() override {
        scope = run("v = o.View()\nseen = []\n");
        view = &scope["v"].cast<View&>();
    }
    // A handle of the View made from Python, for a panel id.
    py::object handle(const char* id) { return py::cast(DockHandle{id, detail::WeakViewRef(view)}); }

    py::dict scope;
    View* view = nullptr;
};

TEST_F(PythonDockHandle, InChangesTheLocationAndGivesACopy) {
    scope["h"] = handle("inspector");
    run("loc = o.DockLocation.tab()\ncopy = loc.in_(h)\nsame = copy is loc\n", scope);
    EXPECT_FALSE(scope["same"].cast<bool>());
    EXPECT_EQ(scope["loc"].cast<DockLocation>().parent, std::optional<std::string>("inspector"));
    EXPECT_EQ(scope["copy"].cast<DockLocation>().parent, std::optional<std::string>("inspector"));
    EXPECT_EQ(scope["copy"].cast<DockLocation>().side, Dock::Tab);
}

TEST_F(PythonDockHandle, ToolbarOutsideDocumentViewIsADiagnostic) {
    scope["h"] = handle("inspector");
    run(R"(
t = h.toolbar(lambda view: seen.append(view))
again = t.toolbar(build=print)
try:
    h.toolbar(None)
    refused = False
except TypeError:
    refused = True
)",
        scope);
    EXPECT_FALSE(scope["t"].is(scope["h"]));
    EXPECT_EQ(scope["t"].attr("id").cast<std::string>(), "inspector");
    EXPECT_TRUE(scope["t"].cast<bool>());
    EXPECT_TRUE(scope["refused"].cast<bool>());
    EXPECT_EQ(view->diagnostics(), (std::vector<std::string>{"DockHandle::toolbar() called outside document_view",
                                                             "DockHandle::toolbar() called outside document_view"}));
    EXPECT_EQ(py::len(scope["seen"]), 0u);

    run("del v\nimport gc\ngc.collect()\ndead = (bool(h), h.id, bool(t), h.toolbar(print).id)\n", scope);
    EXPECT_EQ(py::repr(scope["dead"]).cast<std::string>(), "(False, 'inspector', False, 'inspector')");
}

// Inside document_view the View keeps the Python builder and runs it when it
// emits the dock tree, handing it the View's own Python object.
TEST_F(PythonDockHandle, ToolbarBuilderRunsWithTheSameView) {
    run("def build(view):\n    seen.append(view)\n    view.text('tools', key='__tb')\n", scope);
    view->document_view("ws", [&](View& v) {
        scope["h"] = py::cast(v.dockpanel("Inspector", DockLocation::docked(Dock::Left), {}, {}, "inspector"));
        run("t = h.toolbar(build)\n", scope);
    });
    view->end();
    EXPECT_TRUE(view->diagnostics().empty());
    run("ok = len(seen) == 1 and seen[0] is v\n", scope);
    EXPECT_TRUE(scope["ok"].cast<bool>());
    EXPECT_NE(view->to_html_fragment().find("tools"), std::string::npos);
}

TEST_F(PythonDockHandle, ToolbarBuilderFailurePassesOn) {
    run("def build(view):\n    raise KeyError('no tools')\n", scope);
    try {
        view->document_view("ws", [&](View& v) {
            scope["h"] = py::cast(v.dockpanel("Inspector", DockLocation::docked(Dock::Left), {}, {}, "inspector"));
            run("h.toolbar(build)\n", scope);
        });
        FAIL() << "no exception";
    } catch (py::error_already_set& e) {
        EXPECT_TRUE(e.matches(PyExc_KeyError));
    }
    view->set_pass_depth(1);
    view->end();
}

// App.document() hands out the App's document by reference, tied to the App
// object: the document outlives the caller's last reference to the App.
TEST(PythonDocument, ReferenceIntoAnAppKeepsTheApp) {
    py::object app = py::module_::import("app_scaffold").attr("plain_app")();
    App& native = app.cast<App&>();
    py::dict s;
    s["d"] = py::cast(&native.document(), py::return_value_policy::reference_internal, app);
    s["app_ref"] = py::module_::import("weakref").attr("ref")(app);
    app = py::object();
    run(R"(
import gc
gc.collect()
alive = app_ref() is not None
d.set_html('<div id="a"></div>')
valid = d.weak_handle_valid(d.weak_handle_for_id("a"))
del d
gc.collect()
gone = app_ref() is None
)",
        s);
    EXPECT_TRUE(s["alive"].cast<bool>());
    EXPECT_TRUE(s["valid"].cast<bool>());
    EXPECT_TRUE(s["gone"].cast<bool>());
}

} // namespace
