// The typed widget handles' members and the guarded Callback they take.
#include "support/child_process.hpp"
#include "support/recording_view_sink.hpp"

#include "orvaneui/view.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orvaneui {
namespace {

using Attrs = std::vector<std::pair<const char*, const char*>>;

// A leaf node of the kind, keyed (and so named) `key`, with the attributes.
void node(View& v, WidgetKind kind, std::string_view key, const Attrs& attrs = {}) {
    // Nodes are opened directly rather than through the widget calls, so that a test decides
    // exactly which attributes exist and which are absent.
    WidgetNode& n = v.open_node(kind, "div", "", key, {}, false);
    for (const auto& [name, value] : attrs) v.set_attr(n, name, value);
}

TEST(Callback, ToFunctionInItsThreeCases) {
    EXPECT_FALSE(Callback<>{}.to_function());
    // The members are the guard, whether it applies, and the target. Without a target the result
    // is an empty function, even when a guard is present and would allow the call.
    EXPECT_FALSE((Callback<>{[] { return true; }, true, {}}.to_function()));

    std::vector<std::string> calls;
    const auto target = [&](std::string_view v) { calls.emplace_back(v); };
    // Captured by reference and flipped between two calls of the same function object. "b" is
    // dropped and "c" arrives, so the guard is asked at each call and not once when the function
    // is made.
    bool allow = false;
    int guard_calls = 0;
    const auto guard = [&] {
        ++guard_calls;
        return allow;
    };
    // Unguarded: the target itself, even with a guard present.
    Callback<std::string_view>{guard, false, target}.to_function()("a");
    EXPECT_EQ(guard_calls, 0);
    const auto guarded = Callback<std::string_view>{guard, true, target}.to_function();
    guarded("b");
    allow = true;
    guarded("c");
    EXPECT_EQ(guard_calls, 2);
    // A guard that applies but is empty lets every call through.
    Callback<std::string_view>{{}, true, target}.to_function()("d");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c", "d"}));
}

TEST(TypedComponents, ADefaultHandleAnswersFixedValuesAndWritesNothing) {
    Button b;
    EXPECT_FALSE(b);
    EXPECT_FALSE(b.valid());
    EXPECT_FALSE(b.attached());
    EXPECT_EQ(b.validity(), ComponentValidity::NotPresent);
    EXPECT_EQ(b.id(), "");
    // The fixed answers are not all false or empty: a handle without a widget reports Root as its
    // kind and claims to be visible, though not enabled.
    EXPECT_EQ(b.kind(), WidgetKind::Root);
    EXPECT_TRUE(b.visible());
    EXPECT_EQ(b.text(), "");
    EXPECT_EQ(b.label(), "");
    EXPECT_FALSE(b.enabled());
    EXPECT_EQ(b.attr("x", "fb"), "fb");
    b.set_visible(false);
    b.set_attr("a", "b");
    b.set_text("t");
    b.set_label("l");
    b.set_enabled(true);
    // The callback is dropped at once.
    const auto token = std::make_shared<int>(0);
    // The lambda holds a second reference to the token. A count of 1 afterwards proves that no
    // copy of the callback was stored anywhere.
    b.on_click(Callback<>{{}, false, [token] {}});
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_EQ(Slider().value(3.0), 3.0);
    // This differs from a real foldout without the attribute, which counts as open.
    EXPECT_FALSE(Foldout().open());
    EXPECT_EQ(sizeof(ComponentValidity), 4u);
}

TEST(TypedComponents, AWrongTypeHandleGatesItsOwnMembersButNotTheCommonOnes) {
    View view(ViewTheme::Plain);
    test::RecordingViewSink sink;
    view.begin(&sink);
    view.button("Go", false, "go");
    view.end();
    // Discards what the build itself sent, so that the later take() holds only the messages caused
    // by the handle.
    sink.take();

    // The widget is a button, so the lookup succeeds but the type does not match. The handle is
    // attached and reports the real kind and id, yet valid() is false.
    Checkbox c = view.checkbox_at("go");
    EXPECT_EQ(c.validity(), ComponentValidity::WrongType);
    EXPECT_TRUE(c.attached());
    EXPECT_FALSE(c.valid());
    EXPECT_EQ(c.kind(), WidgetKind::Button);
    EXPECT_EQ(c.id(), "go");
    EXPECT_FALSE(c.checked());
    const auto token = std::make_shared<int>(0);
    c.on_change(Callback<std::string_view>{{}, false, [token](std::string_view) {}});
    EXPECT_EQ(token.use_count(), 1);
    // Runs each mutation on the sink as soon as it is dispatched, so the setters below show up
    // there without another build.
    view.set_mutation_dispatch([&](const View::Mutation& m) { m(sink); });
    // Gated by the wrong type, so it leaves no message in the sink. The visibility and text
    // setters below belong to all handles and do go through.
    c.set_checked(true);
    c.set_visible(false);
    c.set_text("Stop");
    c.set_visible(false); // the current values: nothing is sent
    c.set_text("Stop");
    // The sink's messages name the element by its DOM id rather than by the widget key, so the id
    // is taken from the node.
    const std::string id = view.find_widget("go").node()->dom_id;
    EXPECT_EQ(sink.take(), (std::vector<std::string>{"set_attribute " + id + " hidden=", "set_text " + id + " Stop"}));
    EXPECT_FALSE(c.visible());
    EXPECT_EQ(view.button_at("go").label(), "Stop");
}

TEST(TypedComponents, ValidHandlesReadAndWriteTheirAttributes) {
    View view(ViewTheme::Plain);
    view.begin(nullptr);
    node(view, WidgetKind::Checkbox, "cb", {{"aria-checked", "true"}});
    node(view, WidgetKind::TextInput, "tf", {{"value", "abc"}});
    node(view, WidgetKind::Dropdown, "dd", {{"data-value", "two"}});
    // Holds both attributes to fix their order: an empty "data-value" is passed over and the
    // colour comes from "value".
    node(view, WidgetKind::Container, "cf", {{"data-value", ""}, {"value", "#102030"}});
    node(view, WidgetKind::Panel, "dp", {{"data-active-tab", "files"}});
    node(view, WidgetKind::Container, "fo");
    // Only the presence of "disabled" counts. Any value, even "x", makes the button disabled.
    node(view, WidgetKind::Button, "bt", {{"disabled", "x"}});
    view.end();

    Checkbox cb = view.checkbox_at("cb");
    EXPECT_TRUE(cb.checked());
    cb.set_checked(false);
    EXPECT_EQ(cb.attr("aria-checked"), "false");
    TextField tf = view.text_field_at("tf");
    EXPECT_EQ(tf.value(), "abc");
    tf.set_value("xyz");
    EXPECT_EQ(tf.attr("value"), "xyz");
    Dropdown dd = view.dropdown_at("dd");
    EXPECT_EQ(dd.selected(), "two");
    dd.set_selected("one");
    EXPECT_EQ(dd.attr("data-value"), "one");
    ColorField cf = view.color_field_at("cf");
    EXPECT_EQ(cf.color(), "#102030");
    cf.set_color("#ffffff");
    EXPECT_EQ(cf.color(), "#ffffff");
    // set_color writes "data-value", which color() prefers from then on, and leaves "value" as it
    // was.
    EXPECT_EQ(cf.attr("value"), "#102030");
    DockPanel dp = view.dock_panel_at("dp");
    EXPECT_EQ(dp.active_tab(), "files");
    dp.set_active_tab("search");
    EXPECT_EQ(dp.attr("data-active-tab"), "search");
    Foldout fo = view.foldout_at("fo");
    // The node has no "aria-expanded" attribute, and a foldout without it is open.
    EXPECT_TRUE(fo.open());
    fo.set_open(false);
    EXPECT_EQ(fo.attr("aria-expanded"), "false");
    EXPECT_FALSE(fo.open());
    Button bt = view.button_at("bt");
    EXPECT_FALSE(bt.enabled());
    bt.set_enabled(true);
    EXPECT_FALSE(bt.ref().has_attr("disabled"));
    bt.set_enabled(false);
    // The fallback tells an attribute that is present but empty from one that is missing: a result
    // of "" means that disabling wrote it with no value.
    EXPECT_EQ(bt.attr("disabled", "absent"), "");
    EXPECT_TRUE(view.diagnostics().empty());
}

TEST(TypedComponents, TextFlagsCompareTheWholeValue) {
    struct Case {
        const char* value; // null: absent
        bool checked;
        bool open;
    };
    // The two flags default in opposite directions. A checkbox is checked only for exactly "true",
    // while a foldout is open for everything except exactly "false". So "FALSE" gives an unchecked
    // box and an open foldout.
    const Case cases[] = {
        {"true", true, true}, {"TRUE", false, true}, {"1", false, true},
        {"false", false, false}, {"FALSE", false, true}, {"", false, true}, {nullptr, false, true},
    };
    for (const Case& c : cases) {
        View view(ViewTheme::Plain);
        view.begin(nullptr);
        // A null value must leave the attribute off altogether, because the empty string is a case
        // of its own.
        const Attrs checked = c.value ? Attrs{{"aria-checked", c.value}} : Attrs{};
        const Attrs expanded = c.value ? Attrs{{"aria-expanded", c.value}} : Attrs{};
        node(view, WidgetKind::Checkbox, "cb", checked);
        node(view, WidgetKind::Container, "fo", expanded);
        view.end();
        // Streaming a null char pointer into the failure message is not allowed, so absence gets a
        // printable name.
        const char* shown = c.value ? c.value : "<absent>";
        EXPECT_EQ(view.checkbox_at("cb").checked(), c.checked) << shown;
        EXPECT_EQ(view.foldout_at("fo").open(), c.open) << shown;
    }
}

// Slider values: "aria-valuenow" first, then "data-value"; each read as
// strtod would.
double slider_value(const Attrs& attrs, double fallback) {
    View view(ViewTheme::Plain);
    view.begin(nullptr);
    node(view, WidgetKind::Slider, "s", attrs);
    view.end();
    return view.slider_at("s").value(fallback);
}

TEST(TypedComponents, SliderValueReadsNumbersAsStrtod) {
    struct Case {
        Attrs attrs;
        double fallback;
        double value;
    };
    // An empty attribute is skipped, but one with text is final even if it holds no number: "abc"
    // gives 0, not the 7 in "data-value" or the fallback 5. Leading spaces, hex and trailing text
    // follow strtod, so "0x10" is 16, "12px" is 12 and "  -1e2x" is -100.
    const Case cases[] = {
        {{{"aria-valuenow", "42.5"}}, 5, 42.5},
        {{{"data-value", "0x10"}}, 5, 16},
        {{{"aria-valuenow", ""}, {"data-value", "12px"}}, 5, 12},
        {{{"aria-valuenow", "abc"}, {"data-value", "7"}}, 5, 0},
        {{{"aria-valuenow", "  -1e2x"}}, 5, -100},
        {{}, 5, 5},
        {{{"aria-valuenow", ""}, {"data-value", ""}}, 5, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(slider_value(c.attrs, c.fallback), c.value);
    EXPECT_TRUE(std::isinf(slider_value({{"aria-valuenow", "-Infinity"}}, 0)));
    // NaN never equals itself, so this case cannot stand in the table, which compares with
    // EXPECT_EQ.
    EXPECT_TRUE(std::isnan(slider_value({{"aria-valuenow", "nan(1)"}}, 0)));

    View view(ViewTheme::Plain);
    view.begin(nullptr);
    // Here the slider call writes the attributes itself, which checks that value() reads what the
    // widget really produces. Getting 0.25 rather than 9 shows that the fallback was not used.
    view.slider("Volume", 0.25, 0, 1, "vol");
    view.button("b", false, "b");
    view.end();
    EXPECT_EQ(view.slider_at("vol").value(9), 0.25);
    EXPECT_EQ(view.slider_at("b").value(9), 9); // wrong type: the fallback
}

TEST(TypedComponents, SliderValueIgnoresACommaLocale) {
    const std::string locpath = test::comma_locale_dir();
    ASSERT_FALSE(locpath.empty()) << "localedef could not build de_DE";
    // The environment and the locale belong to the whole process, so they are changed in a child
    // and cannot affect the other tests. The exit code tells the failures apart: 2 for a locale
    // that did not load, 3 for one without effect, 4 for a wrong slider value.
    const int rc = test::run_in_child([&] {
        // LOCPATH must be set before setlocale, which searches that directory for the locale.
        setenv("LOCPATH", locpath.c_str(), 1);
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) return 2;
        // With a comma as decimal separator, strtod stops at the point and returns 42. If it still
        // read 42.5, the check below would pass without proving anything.
        if (std::strtod("42.5", nullptr) != 42.0) return 3; // the locale is in force
        return slider_value({{"aria-valuenow", "42.5"}}, 0) == 42.5 ? 0 : 4;
    });
    EXPECT_EQ(rc, 0);
}

TEST(TypedComponents, CallbacksInstallOnValidHandlesOnly) {
    View view(ViewTheme::Plain);
    view.begin(nullptr);
    view.button("Go", false, "go");
    view.slider("Vol", 0.5, 0, 1, "vol");
    view.end();
    int dispatches = 0;
    // Counts installations. The two click callbacks and the slider's change callback make 3, and
    // the slider handle on the button adds none.
    view.set_binding_dispatch([&] { ++dispatches; });

    std::vector<std::string> calls;
    view.button_at("go").on_click(Callback<>{{}, false, [&] { calls.emplace_back("first"); }});
    view.button_at("go").on_click(Callback<>{{}, false, [&] { calls.emplace_back("second"); }});
    view.slider_at("vol").on_change(Callback<std::string_view>{{}, false, [&](std::string_view v) {
        calls.emplace_back(v);
    }});
    view.slider_at("go").on_change(Callback<std::string_view>{{}, false, [&](std::string_view) {
        calls.emplace_back("wrong");
    }});
    EXPECT_EQ(dispatches, 3);
    EXPECT_EQ(view.find_widget("go").attr_value("data-orv-clickable"), "1");

    const View::ClickExports clicks = view.click_bindings();
    // The second on_click replaced the first under the same key, so one binding is left and
    // calling it records only "second".
    ASSERT_EQ(clicks.size(), 1u);
    clicks[0].second();
    const View::ValueExports changes = view.change_bindings();
    // Only "vol" is exported, because the change callback given to the wrongly typed handle on
    // "go" was not installed.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first, "vol");
    changes[0].second("0.75");
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "0.75"}));
}

TEST(TypedComponents, AHandleOutlivingItsViewIsDetachedButKeepsItsName) {
    // Declared outside the block so that the handle is still there after the View has been
    // destroyed.
    Button b;
    {
        View view(ViewTheme::Plain);
        view.begin(nullptr);
        view.button("Go", false, "go");
        view.end();
        b = view.button_at("go");
        EXPECT_TRUE(b.valid());
    }
    EXPECT_FALSE(b.valid());
    EXPECT_FALSE(b.attached());
    // validity() keeps the result of the lookup and still says Valid, while valid() also requires
    // a live View. Code that asks whether a handle can be used must therefore call valid().
    EXPECT_EQ(b.validity(), ComponentValidity::Valid);
    EXPECT_EQ(b.id(), "go");
    EXPECT_EQ(b.label(), "");
    // With the View gone the setters have nothing to write to. The test only needs them to return
    // without touching it.
    b.set_label("x");
    b.set_visible(false);
}

} // namespace
} // namespace orvaneui
