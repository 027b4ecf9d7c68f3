// Widget names, design selectors through the personalities, handlers and
// exported bindings.
#include "support/view_nodes.hpp"

#include "view_builder/selector_name.hpp"
#include "view_builder/view_framework.hpp"
#include "support/recording_view_sink.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui {
namespace {

using Attrs = std::vector<WidgetNode::Attribute>;

WidgetNode& button(View& v, std::string_view key) {
    return v.open_node(WidgetKind::Button, "button", "", key, {}, false);
}

TEST(SelectorName, NormalisationTable) {
    const std::pair<const char*, const char*> cases[] = {
        {"data-tvr-Accent  Color", "accent-color"},
        {"__Layout__", "layout"},
        {"data-orv-size", "size"},
        {"data-bs-theme", "theme"},
        {"data-bs-", ""},       // nothing after the prefix
        {"data-orv-", ""},
        {"a.b", ""},            // any other character: invalid
        {"Dark_Mode-2", "dark-mode-2"},
        {"data-orv", "data-orv"}, // too short for the prefix
        {"--", ""},
        {"", ""},
    };
    for (const auto& [raw, normalized] : cases) EXPECT_EQ(detail::normalize_selector_name(raw), normalized) << raw;
}

TEST(ViewFramework, DesignAttributesPerPersonality) {
    struct Case {
        ViewTheme theme;
        const char* name;
        const char* value;
        Attrs written;
    };
    const Case cases[] = {
        {ViewTheme::Plain, "size", "medium", {{"data-orv-size", "medium"}}},
        {ViewTheme::Bootstrap, "size", "medium", {{"data-orv-size", "md"}}},
        {ViewTheme::Tavrin, "size", "med", {{"data-orv-size", "md"}}},
        {ViewTheme::Tavrin, "size", "Medium", {{"data-orv-size", "Medium"}}},
        {ViewTheme::Tavrin, "size", "lg", {{"data-orv-size", "lg"}}},
        {ViewTheme::Tavrin, "dark", "1", {{"data-orv-dark", "1"}, {"data-tvr-dark", "1"}}},
        {ViewTheme::Bootstrap, "theme", "dark", {{"data-orv-theme", "dark"}, {"data-bs-theme", "dark"}}},
        {ViewTheme::Bootstrap, "dark", "1", {{"data-orv-dark", "1"}}},
        {static_cast<ViewTheme>(7), "theme", "x", {{"data-orv-theme", "x"}, {"data-bs-theme", "x"}}},
    };
    for (const Case& c : cases) {
        Attrs attrs;
        detail::view_framework(c.theme).set_design_attr(c.name, c.value, attrs);
        EXPECT_EQ(attrs, c.written) << int(c.theme) << " " << c.name;
    }
    // Existing pairs change in place; new ones go last.
    Attrs attrs{{"data-tvr-dark", "0"}, {"class", "x"}};
    detail::view_framework(ViewTheme::Tavrin).set_design_attr("dark", "1", attrs);
    EXPECT_EQ(attrs, (Attrs{{"data-tvr-dark", "1"}, {"class", "x"}, {"data-orv-dark", "1"}}));
}

TEST(ViewFramework, BackgroundColourFollowsTheTheme) {
    const auto rgba = [](ViewTheme theme) {
        const Color c = View(theme).background_color();
        return std::vector<int>{c.r, c.g, c.b, c.a};
    };
    EXPECT_EQ(rgba(ViewTheme::Plain), (std::vector<int>{30, 30, 46, 255}));
    EXPECT_EQ(rgba(ViewTheme::Bootstrap), (std::vector<int>{255, 255, 255, 255}));
    EXPECT_EQ(rgba(ViewTheme::Tavrin), (std::vector<int>{31, 34, 42, 255}));
    EXPECT_EQ(rgba(static_cast<ViewTheme>(-1)), (std::vector<int>{255, 255, 255, 255}));
}

TEST(WidgetNames, SelectorsOnNodesAndTheDocument) {
    View view(ViewTheme::Tavrin);
    view.begin(nullptr);
    WidgetNode& b = button(view, "__b");
    view.set_selector(b, "data-tvr-Accent  Color", "x");
    view.set_selector(b, "Dark", "1");
    view.set_selector(b, "a.b", "1");
    view.selector("data-orv-", "1").selector("__Density__", "compact");
    view.end();
    EXPECT_EQ(view.root().children[0].attrs,
              (Attrs{{"data-orv-accent-color", "x"}, {"data-orv-dark", "1"}, {"data-tvr-dark", "1"}}));
    EXPECT_EQ(view.document_attrs(), (Attrs{{"data-orv-density", "compact"}, {"data-tvr-density", "compact"}}));
    EXPECT_EQ(view.diagnostics(),
              (std::vector<std::string>{"Invalid selector name: a.b", "Invalid selector name: data-orv-"}));
}

TEST(WidgetNames, TheNewestClaimWinsAndRemovalFallsBackToTheTree) {
    View view(ViewTheme::Plain);
    const auto build = [&](bool second) {
        view.begin(nullptr);
        {
            View::Scope left = view.container("", "left");
            button(view, "ok");
        }
        {
            View::Scope right = view.container("", "right");
            if (second) button(view, "ok");
        }
        view.end();
    };
    build(true);
    EXPECT_EQ(view.diagnostics(), std::vector<std::string>{"Duplicate widget id: ok"});
    const StableId right_ok = view.find_widget("right").node()->children.at(0).id;
    const StableId left_ok = view.find_widget("left").node()->children.at(0).id;
    EXPECT_EQ(view.find_widget("ok").id(), right_ok);
    build(false);
    EXPECT_EQ(view.find_widget("ok").id(), left_ok);
    EXPECT_EQ(view.diagnostics().size(), 1u);
}

// A pass that moves a named widget to an earlier place names it there
// while its old node, later in the pass, still stands: a move, not a
// duplicate. A new widget taking the name of one that stays is still one,
// as is a stale name outside a pass.
TEST(WidgetNames, AWidgetMovedToAnEarlierPlaceIsNoDuplicate) {
    struct Case {
        const char* name;
        std::vector<const char*> left, right; // the keys each container holds in the second pass
        std::vector<std::string> diagnostics;
        const char* found_in; // the container whose child find_widget("ok") answers
    };
    const Case cases[] = {
        {"moved left", {"ok"}, {}, {}, "left"},
        {"moved left below a new sibling", {"x", "ok"}, {"y"}, {}, "left"},
        {"a new one while the old stays", {"ok"}, {"ok"}, {"Duplicate widget id: ok"}, "left"},
        {"stays right", {}, {"ok"}, {}, "right"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        View view(ViewTheme::Plain);
        test::RecordingViewSink sink;
        const auto build = [&](const std::vector<const char*>& left, const std::vector<const char*>& right) {
            view.begin(&sink);
            {
                View::Scope scope = view.container("", "left");
                for (const char* key : left) button(view, key);
            }
            {
                View::Scope scope = view.container("", "right");
                for (const char* key : right) button(view, key);
            }
            view.end();
        };
        build({}, {"ok"});
        ASSERT_TRUE(view.diagnostics().empty());
        build(c.left, c.right);
        EXPECT_EQ(view.diagnostics(), c.diagnostics);
        const WidgetNode* container = view.find_widget(c.found_in).node();
        ASSERT_NE(container, nullptr);
        const WidgetNode* expected = nullptr;
        for (const WidgetNode& child : container->children) {
            if (child.name == "ok") expected = &child;
        }
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(view.find_widget("ok").node(), expected);
    }
}

TEST(WidgetNames, RenamingAndUnnamingKeepTheAttributeInStep) {
    View view(ViewTheme::Plain);
    test::RecordingViewSink sink;
    view.begin(&sink);
    button(view, "a");
    view.end();
    WidgetRef ref = view.find_widget("a");
    ref.named("b");
    EXPECT_EQ(ref.name(), "b");
    EXPECT_EQ(ref.attr_value("data-orv-name"), "b");
    EXPECT_FALSE(view.find_widget("a"));
    EXPECT_TRUE(view.find_widget("b"));
    // Reopened with an internal key: the name goes.
    view.begin(&sink);
    button(view, "__a");
    view.end();
    EXPECT_FALSE(view.find_widget("b"));
}

TEST(WidgetNames, BindingsExportNamedLiveNodesInBindingOrder) {
    View view(ViewTheme::Plain);
    std::vector<std::string> ran;
    view.begin(nullptr);
    WidgetNode& anonymous = button(view, "__anon");
    view.set_click_handler(anonymous, [&] { ran.push_back("anon"); });
    WidgetNode& save = button(view, "save");
    view.set_click_handler(save, [&] { ran.push_back("save-1"); });
    view.set_click_handler(save, [&] { ran.push_back("save-2"); }); // replaces
    view.set_change_handler(save, [&](std::string_view v) { ran.push_back("change " + std::string(v)); });
    WidgetNode& gone = button(view, "gone");
    view.set_commit_handler(gone, [&](std::string_view) { ran.push_back("commit"); });
    view.end();
    EXPECT_EQ(view.find_widget("save").attr_value("data-orv-clickable"), "1");

    const View::ClickExports clicks = view.click_bindings();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].first, "save");
    clicks[0].second();
    ASSERT_EQ(view.change_bindings().size(), 1u);
    view.change_bindings()[0].second("v");
    EXPECT_EQ(view.commit_bindings().size(), 1u);
    EXPECT_EQ(ran, (std::vector<std::string>{"save-2", "change v"}));

    // A pass without the widget drops its bindings.
    view.begin(nullptr);
    button(view, "__anon");
    button(view, "save");
    view.end();
    EXPECT_TRUE(view.commit_bindings().empty());
    EXPECT_EQ(view.click_bindings().size(), 1u);
}

// Bindings keep their order and their one place per node when a node
// between them goes: rebinding a later node replaces its handler in place.
TEST(WidgetNames, ABindingDroppedBetweenOthersKeepsTheRestInOrderAndRebindable) {
    View view(ViewTheme::Plain);
    std::vector<std::string> ran;
    const auto pass = [&](std::initializer_list<const char*> keys, const char* tag) {
        view.begin(nullptr);
        for (const char* key : keys) {
            view.set_click_handler(button(view, key), [&ran, key, tag] { ran.push_back(std::string(key) + tag); });
        }
        view.end();
    };
    const auto run_all = [&] {
        ran.clear();
        for (const auto& [name, handler] : view.click_bindings()) handler();
        return ran;
    };
    pass({"a", "b", "c", "d"}, "1");
    pass({"a", "x", "c", "d"}, "2"); // b goes, c and d are recreated behind x
    EXPECT_EQ(run_all(), (std::vector<std::string>{"a2", "x2", "c2", "d2"}));
    pass({"a", "x", "c", "d"}, "3"); // all in place
    EXPECT_EQ(run_all(), (std::vector<std::string>{"a3", "x3", "c3", "d3"}));
    pass({"a", "c", "d"}, "4"); // x goes; c and d are recreated and bound again
    EXPECT_EQ(run_all(), (std::vector<std::string>{"a4", "c4", "d4"}));
}

// Each list's index of where a node's binding stands goes with the list:
// after a move (construction or assignment) and after clear(), binding the
// same nodes again replaces their handlers in place, never adds a second.
TEST(WidgetNames, BindingsFollowTheirViewThroughMovesAndClear) {
    std::vector<std::string> ran;
    const auto pass = [&](View& view, std::initializer_list<const char*> keys, const char* tag) {
        view.begin(nullptr);
        for (const char* key : keys) {
            view.set_click_handler(button(view, key), [&ran, key, tag] { ran.push_back(std::string(key) + tag); });
        }
        view.end();
    };
    const auto run_all = [&](const View& view) {
        ran.clear();
        for (const auto& [name, handler] : view.click_bindings()) handler();
        return ran;
    };
    using Ran = std::vector<std::string>;

    View source(ViewTheme::Plain);
    pass(source, {"a", "b", "c"}, "1");
    WidgetRef stale = source.find_widget("b");
    View moved(std::move(source));
    stale.on_click([&ran] { ran.push_back("stale"); }); // its View is gone: binds nothing
    pass(moved, {"a", "b", "c"}, "2");
    EXPECT_EQ(run_all(moved), (Ran{"a2", "b2", "c2"}));
    pass(source, {"c", "z"}, "3"); // the moved-from View starts afresh
    EXPECT_EQ(run_all(source), (Ran{"c3", "z3"}));

    View assigned(ViewTheme::Plain);
    pass(assigned, {"x", "y"}, "4");
    assigned = std::move(moved);
    pass(assigned, {"a", "b", "c"}, "5");
    EXPECT_EQ(run_all(assigned), (Ran{"a5", "b5", "c5"}));

    assigned.clear();
    pass(assigned, {"c", "a"}, "6");
    pass(assigned, {"c", "a"}, "7");
    EXPECT_EQ(run_all(assigned), (Ran{"c7", "a7"}));
}

} // namespace
} // namespace orvaneui
