// The Python callables that widgets, typed components and list providers
// keep, run the way the application shell runs them: through the View's
// exported bindings. And the non-owning View objects that callbacks receive
// for a View made natively, used after that View is gone.
#include "embedded_python.hpp"
#include "view_reference.hpp"

#include "orvaneui/view.hpp"

#include <gtest/gtest.h>
#include <pybind11/embed.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace py = pybind11;
using namespace orvaneui;
using namespace orvaneui::python::test;

namespace {

using WidgetCallbacks = UnraisableTest;

// Returns a copy of the first handler bound under the name. A name without a binding gives a
// default-constructed handler, and the tests call the result unchecked, so the name must be the
// key of a widget that has one.
View::ClickHandler click_binding(const View& view, std::string_view name) {
    for (const auto& [n, handler] : view.click_bindings())
        if (n == name) return handler;
    return {};
}

// Same lookup for change handlers. Because the handler comes back by value, a test can hold it in
// a local and still call it after the provider behind it has been dropped.
View::ValueHandler change_binding(const View& view, std::string_view name) {
    for (const auto& [n, handler] : view.change_bindings())
        if (n == name) return handler;
    return {};
}

// One string comparison of the repr checks the order, values and Python types of a whole list,
// such as a plain 'second' beside the one-element tuple of a change call.
std::string repr(const py::handle& object) { return py::repr(object).cast<std::string>(); }

TEST_F(WidgetCallbacks, WidgetRefClickAndChangeRunTheLatestCallable) {
    View view(ViewTheme::Plain);
    view.begin(nullptr);
    view.button("Go", false, "go");
    view.input("Name", "", "text", "name");
    view.end();
    py::dict scope = run(R"(
calls = []
def first(): calls.append('first')
def second(): calls.append('second')
def changed(*args): calls.append(args)
def install(go, name):
    go.on_click(first).on_click(second)
    name.on_change(changed)
)");
    // The callables are attached after end(), through references found by key. The chained
    // on_click calls leave one callable in force: a single click yields 'second' and no 'first'.
    callable(scope, "install")(py::cast(view.find_widget("go")), py::cast(view.find_widget("name")));
    click_binding(view, "go")();
    change_binding(view, "name")("größe");
    EXPECT_EQ(repr(scope["calls"]), "['second', ('größe',)]");
    EXPECT_TRUE(reports().empty());

    // A value that is no UTF-8 fails before the callable, reported likewise.
    change_binding(view, "name")("\xff");
    // The list is as before, so `changed` was never entered: the byte 0xff cannot occur in UTF-8,
    // and converting the argument failed first.
    EXPECT_EQ(repr(scope["calls"]), "['second', ('größe',)]");
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(std::get<0>(reports()[0]), "UnicodeDecodeError");
    // The third field of a report is the label string passed as the unraisable object, not the
    // callable.
    EXPECT_EQ(std::get<2>(reports()[0]), "orvaneui.on_change");
}

TEST_F(WidgetCallbacks, FailuresAreReportedUnderTheirLabelsAndDispatchGoesOn) {
    View view(ViewTheme::Tavrin);
    view.begin(nullptr);
    view.button("Go", false, "go");
    view.checkbox("Check", false, "cb");
    view.input("Name", "", "text", "name");
    view.dropdown("Pick", {"a", "b"}, "a", "pick");
    view.slider("Volume", 0.5, 0, 1, "vol");
    view.color_field("Colour", "#ffffff", {}, "colour");
    view.paragraph("p", {}, "para");
    view.end();
    py::dict scope = run(R"(
seen = []
def fail(*args):
    seen.append(args)
    raise ValueError('broken')
def install(view_handles):
    ref, go, cb, name, pick, vol, colour = view_handles
    ref.on_click(fail)
    ref.on_change(fail)
    go.on_click(fail)
    for handle in (cb, name, pick, vol, colour):
        handle.on_change(fail)
)");
    // The order must match the tuple unpacking in `install`, where position alone ties a handle to
    // its name.
    py::list handles;
    // find_widget gives the general reference, whose labels start with "orvaneui.", while the
    // typed lookups below give handles that report under their own class name, such as
    // "Button.on_click".
    handles.append(py::cast(view.find_widget("para")));
    handles.append(py::cast(view.button_at("go")));
    handles.append(py::cast(view.checkbox_at("cb")));
    handles.append(py::cast(view.text_field_at("name")));
    handles.append(py::cast(view.dropdown_at("pick")));
    handles.append(py::cast(view.slider_at("vol")));
    handles.append(py::cast(view.color_field_at("colour")));
    callable(scope, "install")(py::tuple(handles));
    ASSERT_TRUE(view.diagnostics().empty());

    click_binding(view, "para")();
    change_binding(view, "para")("x");
    click_binding(view, "go")();
    // Each of these calls raises inside Python yet has to return normally here, or the loop would
    // stop before the next widget. The order of the calls also fixes the order of the labels
    // expected below.
    for (const char* name : {"cb", "name", "pick", "vol", "colour"}) change_binding(view, name)("v");
    std::vector<std::string> labels;
    for (const Report& r : reports()) {
        EXPECT_EQ(std::get<0>(r), "ValueError");
        EXPECT_EQ(std::get<3>(r), "str");
        labels.push_back(std::get<2>(r));
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"orvaneui.on_click", "orvaneui.on_change", "Button.on_click",
                                                "Checkbox.on_change", "TextField.on_change", "Dropdown.on_change",
                                                "Slider.on_change", "ColorField.on_change"}));
    // `fail` records its arguments before raising, so this proves that all eight callables really
    // ran: clicks with no argument, changes with exactly one string.
    EXPECT_EQ(repr(scope["seen"]), "[(), ('x',), (), ('v',), ('v',), ('v',), ('v',), ('v',)]");
}

TEST_F(WidgetCallbacks, RowActionsReachTheProvidersWhileTheyLive) {
    py::dict scope = run(R"(
import _orvaneui as o
calls = []
def activate(i, mod):
    if not calls:
        calls.append('raised')
        raise KeyError(i)
    calls.append(('activate', i, mod))
lst = (o.VirtualListProvider().on_item_count(lambda: 10).on_activate(activate)
       .on_set_checked(lambda i, on: calls.append(('check', i, on))))
tree = (o.VirtualTreeProvider().on_item_count(lambda: 10)
        .on_toggle(lambda i: calls.append(('toggle', i))).on_activate(activate))
)");
    View view(ViewTheme::Plain);
    view.begin(nullptr);
    // The View is given a reference to the provider that the Python object in `scope` holds, so
    // the namespace entry decides how long the provider lives.
    view.virtual_list("list", scope["lst"].cast<VirtualListProvider&>());
    view.virtual_tree("tree", scope["tree"].cast<VirtualTreeProvider&>());
    view.end();
    const View::ValueHandler list = change_binding(view, "list");
    const View::ValueHandler tree = change_binding(view, "tree");
    // `calls` is still empty, so `activate` appends 'raised' and throws KeyError(3). The next
    // activation finds the list filled and takes the recording branch.
    list("activate:3:toggle");
    list("activate:4:range");
    // The action text is split into typed arguments: "check:2:1" arrives as the index 2 and the
    // bool True, just as "activate:4:range" arrived as 4 and SelectMod.Range.
    list("check:2:1");
    tree("toggle:5");
    tree("activate:6:replace");
    EXPECT_EQ(repr(scope["calls"]), "['raised', ('activate', 4, <SelectMod.Range: 2>), ('check', 2, True), "
                                    "('toggle', 5), ('activate', 6, <SelectMod.Replace: 0>)]");
    using Report = UnraisableTest::Report;
    EXPECT_EQ(reports(), (std::vector<Report>{{"KeyError", "3", "on_activate", "str"}}));

    // Once the providers are gone the rows' actions do nothing.
    scope["lst"] = py::none();
    // Both namespace entries are now overwritten, but the local handlers `list` and `tree` remain
    // and are called without their providers.
    scope["tree"] = py::none();
    list("activate:1:replace");
    tree("toggle:1");
    // Still the five entries from before: 'raised', two checks or toggles, and two activations.
    EXPECT_EQ(py::len(scope["calls"]), 5u);
}

TEST_F(WidgetCallbacks, ARowBuilderThatRaisesIsReportedAndTheListGoesOn) {
    py::dict scope = run(R"(
import _orvaneui as o
def build(view, i):
    if i == 1:
        raise ValueError('row')
    view.text('row %d' % i)
p = o.VirtualListProvider().on_item_count(lambda: 3).on_build_item(build)
)");
    View view(ViewTheme::Plain);
    view.begin(nullptr);
    view.virtual_list("list", scope["p"].cast<VirtualListProvider&>());
    view.end();
    const std::string html = view.to_html_fragment();
    // Rows 0 and 2 lie on either side of the failing row 1, so finding both shows that building
    // continued past the exception.
    EXPECT_NE(html.find("row 0"), std::string::npos);
    EXPECT_NE(html.find("row 2"), std::string::npos);
    using Report = UnraisableTest::Report;
    EXPECT_EQ(reports(), (std::vector<Report>{{"ValueError", "row", "on_build_item", "str"}}));
}

// A View made natively reaches Python as a non-owning object, which a
// callback may keep: once the View is gone every use raises RuntimeError,
// and a new View at the same address gets an object of its own.
TEST_F(WidgetCallbacks, AKeptNonOwningViewRaisesOnceItsViewIsGone) {
    py::dict scope = run(R"(
import _orvaneui as o
kept = []
def build(view, i):
    kept.append(view)
    view.text('row %d' % i)
p = o.VirtualListProvider().on_item_count(lambda: 2).on_build_item(build)
def use(view):
    try:
        return repr(view.diagnostics())
    except RuntimeError as e:
        return 'RuntimeError: ' + str(e)
def append_to(ref):
    ref.append(lambda view: (kept.append(view), view.text('appended')))
)");
    // The optional provides fixed storage, so a View emplaced after a reset lands at the same
    // address as the one before it.
    std::optional<View> slot;
    // Every run calls the row builder for two items and so adds two entries to the Python list
    // `kept`.
    const auto build = [&] {
        slot.emplace(ViewTheme::Plain);
        slot->begin(nullptr);
        slot->virtual_list("list", scope["p"].cast<VirtualListProvider&>());
        slot->paragraph("p", {}, "para");
        slot->end();
    };
    build();
    // This refers to the same Python list rather than a copy, so later appends show up in it.
    py::list kept = scope["kept"];
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_TRUE(kept[0].is(kept[1])); // one object for the View while it is kept
    const py::function use = callable(scope, "use");
    EXPECT_EQ(use(kept[0]).cast<std::string>(), "[]");
    callable(scope, "append_to")(py::cast(slot->find_widget("para")));
    // The append builder ran before append() returned, and it received the object already in use
    // for this View.
    EXPECT_TRUE(kept[2].is(kept[0]));
    EXPECT_NE(slot->to_html_fragment().find("appended"), std::string::npos);

    // Kept only for comparison after the slot is filled again; it is not dereferenced.
    const View* address = &*slot;
    slot.reset();
    const std::string gone = std::string("RuntimeError: ") + python::kViewGone;
    EXPECT_EQ(use(kept[0]).cast<std::string>(), gone);
    try {
        kept[0].attr("text")("x");
        FAIL() << "no exception";
    } catch (py::error_already_set& e) {
        EXPECT_TRUE(e.matches(PyExc_RuntimeError));
    }

    build();
    // Without the same address the checks below would say nothing about telling a new View from an
    // old one.
    ASSERT_EQ(&*slot, address);
    // Two rows, one append and two rows again make five, so kept[3] is the first object of the
    // second View.
    ASSERT_EQ(kept.size(), 5u);
    EXPECT_FALSE(kept[3].is(kept[0]));
    EXPECT_EQ(use(kept[3]).cast<std::string>(), "[]");
    EXPECT_EQ(use(kept[0]).cast<std::string>(), gone);

    // Moving from a View ends its objects too.
    View moved(std::move(*slot));
    // The object does not follow the contents into `moved`, although the slot still holds the
    // moved-from View.
    EXPECT_EQ(use(kept[3]).cast<std::string>(), gone);
    EXPECT_TRUE(reports().empty());
}

TEST_F(WidgetCallbacks, AnAppendBuilderLetsItsPythonErrorThrough) {
    py::dict scope = run(R"(
error = ValueError('no children')
def append_to(ref):
    def build(view):
        view.text('half')
        raise error
    try:
        ref.append(build)
    except ValueError as e:
        return e is error
    return False
)");
    View view(ViewTheme::Plain);
    view.begin(nullptr);
    view.paragraph("p", {}, "para");
    view.end();
    // The result is true only if the very same exception object comes back through the native
    // append, unlike widget callbacks, whose errors end as reports.
    EXPECT_TRUE(callable(scope, "append_to")(py::cast(view.find_widget("para"))).cast<bool>());
    // The builder raised after adding 'half', so this checks that the interrupted append did not
    // leave the View in its generating state.
    EXPECT_FALSE(view.generating());
    // A further full pass with the same key must then run without a diagnostic.
    view.begin(nullptr);
    view.paragraph("p", {}, "para");
    view.end();
    EXPECT_TRUE(view.diagnostics().empty());
}

} // namespace
