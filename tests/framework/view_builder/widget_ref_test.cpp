// WidgetRef, View::Scope and the typed lookups.
#include "support/view_nodes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

WidgetNode& widget(View& v, WidgetKind kind, std::string_view key, std::string_view classes = {}) {
    return v.open_node(kind, "div", classes, key, {}, false);
}

TEST(WidgetRef, AKeyedWidgetIsFoundByNameAfterItMovedToAnotherParent) {
    View view(ViewTheme::Plain);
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
    EXPECT_EQ(ref.id(), view.find_widget("right").node()->children.at(0).id);
    EXPECT_EQ(ref.text_value(), "hello");
}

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
    EXPECT_TRUE(pending);
    EXPECT_TRUE(anywhere);
    EXPECT_EQ(pending.id(), view.find_widget("later").id());
    EXPECT_EQ(pending.owner(), view.find_widget("panel").id());
}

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

bool clickable(const WidgetNode& node) {
    return std::any_of(node.attrs.begin(), node.attrs.end(),
                       [](const WidgetNode::Attribute& a) { return a.first == "data-orv-clickable"; });
}

// Which of the list's children (by position) carry a click handler.
std::vector<bool> clickable_children(const View& view) {
    std::vector<bool> out;
    for (const WidgetNode& child : view.root().children.at(0).children) out.push_back(clickable(child));
    return out;
}

// Inside a pass a ref resolves through the pass's record of where the
// nodes it opened stand, before any walk of the tree. Each handler bound
// through a ref must still land on the ref's own node: an earlier sibling,
// a node inside a closed container, one of keyless siblings from one call
// site, the first of two siblings with one key, a node the pass has not
// reached yet, never a node the pass replaced; and the same in nodes
// build_children appends.
TEST(WidgetRef, HandlersBoundDuringAPassLandOnTheirRefsOwnNodes) {
    const auto noop = [] {};
    WidgetRef outside; // made between passes; its node is reached last
    WidgetRef replaced; // a keyless node the second pass replaces
    const auto build = [&](View& view, bool bind, bool second) {
        view.begin(nullptr);
        View::Scope list = view.container("", "list");
        WidgetRef early = view.button("Early", false, "early");
        WidgetRef inner;
        {
            View::Scope box = view.container("", "box");
            inner = view.button("Inner", false, "inner");
        }
        std::vector<WidgetRef> keyless;
        for (int i = 0; i < 3; ++i) keyless.push_back(view.button("Keyless"));
        WidgetRef first_dup = view.button("Dup", false, "dup");
        view.button("Dup", false, "dup");
        if (bind) {
            early.on_click(noop);
            inner.on_click(noop);
            keyless[1].on_click(noop);
            first_dup.on_click(noop);
            outside.on_click(noop);
        }
        view.button("Tail", false, "tail");
        if (!second) {
            replaced = view.button("Old");
        } else {
            WidgetRef fresh_node = view.button("New");
            EXPECT_FALSE(replaced);
            replaced.on_click(noop); // reaches nothing, least of all its successor
            EXPECT_FALSE(clickable(*fresh_node.node()));
        }
        view.end();
    };
    // Positions: early, box, three keyless, two dup, tail, old/new.
    const std::vector<bool> bound_first{true, false, false, true, false, true, false, false, false};
    const std::vector<bool> bound_second{true, false, false, true, false, true, false, true, false};

    View fresh(ViewTheme::Plain);
    build(fresh, true, false);
    EXPECT_EQ(clickable_children(fresh), bound_first);
    EXPECT_TRUE(clickable(fresh.find_widget("box").node()->children.at(0)));

    View view(ViewTheme::Plain);
    build(view, false, false);
    EXPECT_EQ(clickable_children(view), std::vector<bool>(9, false));
    outside = view.find_widget("tail");
    EXPECT_TRUE(replaced);
    build(view, true, true);
    EXPECT_EQ(clickable_children(view), bound_second);
    EXPECT_TRUE(clickable(view.find_widget("box").node()->children.at(0)));
    EXPECT_EQ(view.click_bindings().size(), 4u); // early, inner, the first dup, tail

    WidgetRef box = view.find_widget("box");
    box.append([&](View& v) {
        WidgetRef a = v.button("A", false, "a");
        v.button("B", false, "b");
        a.on_click(noop);
    });
    const std::vector<WidgetNode>& in_box = box.node()->children;
    ASSERT_EQ(in_box.size(), 3u);
    EXPECT_TRUE(clickable(in_box[1]));
    EXPECT_FALSE(clickable(in_box[2]));
}

// A ref found through the pass's record of where its node stood still lands
// on its node after the tree changed behind that record: bound after the
// pass ended (through closed containers), moved to another position by a
// replace, gone after a clear.
TEST(WidgetRef, RefsResolveToTheirNodeAfterTheTreeChangedBehindThePass) {
    View view(ViewTheme::Plain);
    view.begin(nullptr);
    WidgetRef list_ref;
    WidgetRef b;
    {
        View::Scope list = view.container("", "list");
        list_ref = list.ref();
        {
            View::Scope box = view.container("", "box");
            widget(view, WidgetKind::Button, "inner");
        }
        widget(view, WidgetKind::Button, "a");
        WidgetNode& node_b = widget(view, WidgetKind::Button, "b"); // position 2 of the list
        b = view.ref_for_node(node_b, list_ref.id(), {});
    }
    view.end();
    b.on_click([] {}); // after the pass: box and list are closed
    EXPECT_EQ(b.attr_value("data-orv-clickable"), "1");
    EXPECT_EQ(view.click_bindings().size(), 1u);

    // The list rebuilt with b first: same id, another position.
    list_ref.replace([](View& v) {
        widget(v, WidgetKind::Button, "b");
        widget(v, WidgetKind::Button, "a");
    });
    ASSERT_TRUE(b);
    b.text("moved");
    const std::vector<WidgetNode>& children = list_ref.node()->children;
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0].text, "moved");
    EXPECT_EQ(children[1].text, "");
    EXPECT_EQ(children[0].id, b.id());

    list_ref.clear();
    EXPECT_FALSE(b);
    b.text("nowhere");
    EXPECT_TRUE(list_ref.node()->children.empty());
}

TEST(TypedLookup, KindsDecideValidity) {
    View view(ViewTheme::Plain);
    view.begin(nullptr);
    widget(view, WidgetKind::Button, "ok");
    widget(view, WidgetKind::TextArea, "notes");
    widget(view, WidgetKind::Card, "card");
    widget(view, WidgetKind::Container, "box");
    view.end();

    const Checkbox wrong = view.checkbox_at("ok");
    EXPECT_EQ(wrong.validity(), ComponentValidity::WrongType);
    EXPECT_EQ(wrong.ref().id(), view.find_widget("ok").id());
    EXPECT_EQ(view.diagnostics(), std::vector<std::string>{
                                      "component<T>(\"ok\"): widget exists but is not of the requested type"});
    view.clear_diagnostics();

    EXPECT_EQ(view.checkbox_at("missing").validity(), ComponentValidity::NotPresent);
    EXPECT_FALSE(view.checkbox_at("missing").ref());
    EXPECT_TRUE(view.diagnostics().empty());

    struct Case {
        ComponentValidity got;
        ComponentValidity want;
        const char* what;
    };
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
    EXPECT_EQ(view.close_to(100), 2u);
    {
        View::Scope inner = view.container("", "inner");
        view.open_node(WidgetKind::Container, "div", "", "deep", {}, true); // left open
        EXPECT_EQ(view.close_to(100), 4u);
    }
    EXPECT_EQ(view.close_to(100), 2u);
    View::Scope other = view.container("", "other"); // a child of outer
    EXPECT_EQ(view.close_to(100), 3u);
    outer = std::move(other); // closes outer (and with it other's node), takes other
    EXPECT_EQ(view.close_to(100), 1u);
    EXPECT_TRUE(outer);
    EXPECT_EQ(outer.ref().name(), "other");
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
    EXPECT_FALSE(first.find_widget("a"));
    EXPECT_TRUE(second);
    view.end();
}

} // namespace
} // namespace orvaneui
