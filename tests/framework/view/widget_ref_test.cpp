// WidgetRef, View::Scope and the typed lookups.
#include "support/view_nodes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui {
namespace {

// The final false closes the node at once, so consecutive calls make siblings; a node opened with
// true stays on the open stack until something closes it.
WidgetNode& widget(View& v, WidgetKind kind, std::string_view key, std::string_view classes = {}) {
    return v.open_node(kind, "div", classes, key, {}, false);
}

// A node's id depends on its parent, so moving the paragraph from left to right changes the id.
// The ref survives because it can look the widget up again by its key.
TEST(WidgetRef, AKeyedWidgetIsFoundByNameAfterItMovedToAnotherParent) {
    View view(ViewTheme::Plain);
    // Each call rebuilds the whole tree in the same View. The scope is still alive when end() runs
    // and is destroyed only as the lambda returns.
    const auto build = [&](const char* parent) {
        view.begin(nullptr);
        View::Scope scope = view.container("", parent);
        test::paragraph(view, "hello", "greeting");
        view.end();
    };
    build("left");
    WidgetRef ref = view.find_widget("greeting");
    const StableId before = ref.id();
    build("right");
    EXPECT_TRUE(ref);
    EXPECT_NE(ref.id(), before);
    // Comparing with the child of the new parent proves the ref reached the rebuilt node and did
    // not merely keep an old id.
    EXPECT_EQ(ref.id(), view.find_widget("right").node()->children.at(0).id);
    EXPECT_EQ(ref.text_value(), "hello");
}

// Without a key there is no name to search for, so a changed id leaves the ref nothing to resolve
// by.
TEST(WidgetRef, AnUnkeyedWidgetWhoseIdentityChangedIsGone) {
    View view(ViewTheme::Plain);
    const auto build = [&](const char* parent) {
        view.begin(nullptr);
        View::Scope scope = view.container("", parent);
        test::paragraph(view, "hello");
        view.end();
    };
    build("left");
    WidgetRef ref = view.ref_for_node(view.find_widget("left").node()->children.at(0), 0, {});
    EXPECT_TRUE(ref);
    build("right");
    EXPECT_FALSE(ref);
    // Reads through a ref that no longer resolves give the caller's fallback, empty text or false.
    EXPECT_EQ(ref.attr_value("class", "fallback"), "fallback");
    EXPECT_EQ(ref.text_value(), "");
    EXPECT_FALSE(ref.has_attr("data-orv-name"));
    ref.text("ignored").attr("a", "b").add_class("c"); // no-ops
}

TEST(WidgetRef, AddClassSplitsAtSpacesOnly) {
    struct Case {
        const char* before; // null: no class attribute
        const char* token;
        const char* after;
    };
    // Tokens match whole: "ab" does not contain "b", so it becomes "ab b". A tab does not
    // separate, so "a\tb" is one token and "b" is still appended. When the token is already there
    // or is empty, the original spacing stays untouched, and an empty attribute gains no leading
    // space.
    const Case cases[] = {
        {"a  b", "b", "a  b"}, {"ab", "b", "ab b"}, {nullptr, "b", "b"},      {"a", "", "a"},
        {"a\tb", "b", "a\tb b"}, {" b ", "b", " b "}, {"", "x", "x"},
    };
    for (const Case& c : cases) {
        View view(ViewTheme::Plain);
        view.begin(nullptr);
        WidgetNode& n = widget(view, WidgetKind::Container, "w");
        if (c.before != nullptr) view.set_attr(n, "class", c.before);
        view.end();
        WidgetRef ref = view.find_widget("w");
        ref.add_class(c.token);
        EXPECT_EQ(ref.attr_value("class", "<none>"), c.after) << (c.before ? c.before : "(none)") << " + " << c.token;
    }
}

TEST(WidgetRef, PendingRefsResolveOnceTheirWidgetExists) {
    View view(ViewTheme::Plain);
    view.begin(nullptr);
    { View::Scope panel = view.container("", "panel"); }
    view.end();
    // A lookup that misses still returns a ref that remembers its name, here searched for under
    // panel, while the next one searches the whole view.
    const WidgetRef pending = view.find_widget("panel").find_widget("later");
    const WidgetRef anywhere = view.find_widget("later");
    EXPECT_FALSE(pending);
    EXPECT_FALSE(anywhere);
    EXPECT_EQ(pending.id(), 0u);
    EXPECT_EQ(pending.name(), "later");

    view.begin(nullptr);
    {
        View::Scope panel = view.container("", "panel");
        test::paragraph(view, "x", "later");
    }
    view.end();
    // Neither ref was fetched again after the rebuild; testing them is what resolves them.
    EXPECT_TRUE(pending);
    EXPECT_TRUE(anywhere);
    EXPECT_EQ(pending.id(), view.find_widget("later").id());
    EXPECT_EQ(pending.owner(), view.find_widget("panel").id());
}

// Keys such as "__inner" count as unnamed here. The search starts at the ref's own node: panel is
// named, so its child is found, while the "__plain" container finds itself. The same lookup on the
// view finds nothing.
TEST(WidgetRef, AnEmptyKeyFindsTheFirstUnnamedNode) {
    View view(ViewTheme::Plain);
    view.begin(nullptr);
    {
        View::Scope panel = view.container("", "panel");
        test::paragraph(view, "x", "__inner");
    }
    { View::Scope plain = view.container("", "__plain"); }
    view.end();
    const WidgetRef panel = view.find_widget("panel");
    EXPECT_EQ(panel.find_widget("").id(), panel.node()->children.at(0).id);
    const WidgetRef plain = view.ref_for_node(view.root().children.at(1), view.root().id, {});
    EXPECT_EQ(plain.find_widget("").id(), plain.id());
    EXPECT_FALSE(view.find_widget(""));
}

TEST(TypedLookup, KindsDecideValidity) {
    View view(ViewTheme::Plain);
    view.begin(nullptr);
    widget(view, WidgetKind::Button, "ok");
    widget(view, WidgetKind::TextArea, "notes");
    widget(view, WidgetKind::Card, "card");
    widget(view, WidgetKind::Container, "box");
    view.end();

    // A lookup of the wrong kind still carries a ref to the widget it found, and logs one
    // diagnostic.
    const Checkbox wrong = view.checkbox_at("ok");
    EXPECT_EQ(wrong.validity(), ComponentValidity::WrongType);
    EXPECT_EQ(wrong.ref().id(), view.find_widget("ok").id());
    EXPECT_EQ(view.diagnostics(), std::vector<std::string>{
                                      "component<T>(\"ok\"): widget exists but is not of the requested type"});
    view.clear_diagnostics();

    // A missing widget is reported through its validity alone, with no diagnostic, unlike a wrong
    // type.
    EXPECT_EQ(view.checkbox_at("missing").validity(), ComponentValidity::NotPresent);
    EXPECT_FALSE(view.checkbox_at("missing").ref());
    EXPECT_TRUE(view.diagnostics().empty());

    struct Case {
        ComponentValidity got;
        ComponentValidity want;
        const char* what;
    };
    // The lookups run while this array is initialised, and each WrongType among them logs a
    // diagnostic. Four of the eight rows are WrongType, which gives the count checked at the end.
    const Case cases[] = {
        {view.button_at("ok").validity(), ComponentValidity::Valid, "button"},
        {view.text_field_at("notes").validity(), ComponentValidity::WrongType, "textarea as text field"},
        {view.dock_panel_at("card").validity(), ComponentValidity::Valid, "card as dock panel"},
        {view.color_field_at("box").validity(), ComponentValidity::Valid, "container as colour field"},
        {view.foldout_at("box").validity(), ComponentValidity::Valid, "container as foldout"},
        {view.foldout_at("card").validity(), ComponentValidity::WrongType, "card as foldout"},
        {view.slider_at("ok").validity(), ComponentValidity::WrongType, "button as slider"},
        {view.dropdown_at("box").validity(), ComponentValidity::WrongType, "container as dropdown"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    EXPECT_EQ(view.diagnostics().size(), 4u);
}

TEST(ViewScope, ClosesToItsDepthAndMoveAssignmentClosesTheLiveScopeFirst) {
    View view(ViewTheme::Plain);
    view.begin(nullptr);
    View::Scope outer = view.container("", "outer");
    // A depth above the current one closes nothing, so close_to(100) simply reports the open
    // depth: 1 for the root, plus 1 for outer.
    EXPECT_EQ(view.close_to(100), 2u);
    {
        View::Scope inner = view.container("", "inner");
        // No scope owns this node. Inner's destructor closes back to the depth below inner, which
        // takes this node along, so the depth drops from 4 to 2.
        view.open_node(WidgetKind::Container, "div", "", "deep", {}, true); // left open
        EXPECT_EQ(view.close_to(100), 4u);
    }
    EXPECT_EQ(view.close_to(100), 2u);
    View::Scope other = view.container("", "other"); // a child of outer
    EXPECT_EQ(view.close_to(100), 3u);
    // Closing outer first brings the depth from 3 to 1. The scope taken over refers to a node that
    // is already closed, yet it can still edit and find that node.
    outer = std::move(other); // closes outer (and with it other's node), takes other
    EXPECT_EQ(view.close_to(100), 1u);
    EXPECT_TRUE(outer);
    EXPECT_EQ(outer.ref().name(), "other");
    // The selector name is stored with a prefix, so "theme" is read back as data-orv-theme.
    outer.cls("c").attr("title", "t").text("x").named("renamed").selector("theme", "dark");
    view.end();
    const WidgetRef renamed = view.find_widget("renamed");
    EXPECT_EQ(renamed.attr_value("class"), "c");
    EXPECT_EQ(renamed.attr_value("title"), "t");
    EXPECT_EQ(renamed.attr_value("data-orv-theme"), "dark");
    EXPECT_EQ(renamed.text_value(), "x");
    EXPECT_EQ(outer.find_widget("renamed").id(), renamed.id());
}

TEST(ViewScope, AMovedFromScopeIsInert) {
    View view(ViewTheme::Plain);
    view.begin(nullptr);
    View::Scope first = view.container("", "a");
    View::Scope second(std::move(first));
    EXPECT_FALSE(first);
    // The widget "a" exists in the view, but a scope that was moved from has nothing to search
    // from, so the ref is empty.
    EXPECT_FALSE(first.find_widget("a"));
    EXPECT_TRUE(second);
    view.end();
}

} // namespace
} // namespace orvaneui
