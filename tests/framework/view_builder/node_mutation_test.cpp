// Node changes inside and outside a pass, and where changes outside a pass go.
#include "support/view_nodes.hpp"

#include "view_builder/style_declarations.hpp"
#include "support/recording_view_sink.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using Calls = std::vector<std::string>;
using test::paragraph;

// A missing attribute gives a marker and not an empty string, so a test can tell it from an
// attribute whose value is empty.
std::string attr_of(const WidgetNode& node, std::string_view name) {
    for (const auto& [n, v] : node.attrs) {
        if (n == name) return v;
    }
    return "<absent>";
}

TEST(StyleDeclarations, MergeTable) {
    struct Case {
        std::vector<const char*> texts;
        const char* joined;
    };
    // Texts are split at semicolons, trimmed at both ends, and empty pieces are dropped; blanks
    // inside a piece stay, as in "a : 1". A later piece with the same property takes the place of
    // the earlier one: color:blue lands before margin:0, where color: red stood.
    const Case cases[] = {
        {{"color: red; margin:0", "color:blue"}, "color:blue;margin:0"},
        {{"a:1;b:2", "b:3"}, "a:1;b:3"},
        {{" \ta : 1 ;; ;b:2\t"}, "a : 1;b:2"},
        {{"A:1", "a:2"}, "A:1;a:2"},          // properties compare case-sensitively
        {{"flag", "flag"}, "flag"},           // no colon: the whole piece is the property
        {{"x:1", ""}, "x:1"},
    };
    for (const Case& c : cases) {
        detail::StyleDeclarations list;
        for (const char* text : c.texts) detail::merge_style_declarations(list, text);
        EXPECT_EQ(detail::join_style_declarations(list), c.joined) << c.texts.front();
    }
}

class NodeMutation : public ::testing::Test {
protected:
    // Runs one whole pass into the fixture's sink and returns what that pass sent. Taking the
    // calls also empties the sink, so the next pass starts from nothing while the view keeps its
    // tree.
    Calls pass(const std::function<void(View&)>& build) {
        view.begin(&sink);
        build(view);
        view.end();
        return sink.take();
    }
    // The first node below the root, as a reference that can be changed. With an empty tree it
    // falls back to dummy, so a failed build shows up as a failed expectation and not as an index
    // out of range.
    WidgetNode& p() { return view.root().children.empty() ? dummy : *view.find_id(view.root().children[0].id); }

    View view{ViewTheme::Tavrin};
    test::RecordingViewSink sink;
    WidgetNode dummy;
};

// Merging is bound to one pass. The first write of the next pass starts the style afresh, so c:4
// stands alone and does not become a:1;b:3;c:4.
TEST_F(NodeMutation, StyleWrittenTwiceInAPassMergesAndTheNextPassReplaces) {
    pass([](View& v) {
        WidgetNode& n = v.open_node(WidgetKind::Container, "p", "", "__p", {}, false);
        v.set_attr(n, "style", "a:1;b:2");
        v.set_attr(n, "style", "b:3");
    });
    EXPECT_EQ(attr_of(p(), "style"), "a:1;b:3");
    // The same tag and name find the node of the last pass again, which is why the change arrives
    // as one set_attribute and no new element.
    const Calls next = pass([](View& v) {
        v.set_attr(v.open_node(WidgetKind::Container, "p", "", "__p", {}, false), "style", "c:4");
    });
    EXPECT_EQ(attr_of(p(), "style"), "c:4");
    EXPECT_EQ(next, Calls{"set_attribute " + p().dom_id + " style=c:4"});
}

TEST_F(NodeMutation, SetThenRemoveInOnePassSendsNothingAndTextGoesBeforeTheFlush) {
    pass([](View& v) { paragraph(v, "a", "__p"); });
    // Attributes wait until the node is flushed, so title, set and removed before that, cancels
    // out. Texts do not wait: set_text b comes before lang=en although lang was set first.
    EXPECT_EQ(pass([](View& v) {
                  WidgetNode& n = v.open_node(WidgetKind::Container, "p", "", "__p", {}, false);
                  v.set_attr(n, "title", "t");
                  v.remove_attr(n, "title");
                  v.set_attr(n, "lang", "en");
                  v.set_text(n, "a");  // unchanged: nothing
                  v.set_text(n, "b");
              }),
              (Calls{"set_text " + p().dom_id + " b", "set_attribute " + p().dom_id + " lang=en"}));
}

// Outside a pass: with a dispatch that applies, one that declines, and none.
TEST_F(NodeMutation, ChangesOutsideAPassFollowTheDispatch) {
    pass([](View& v) {
        View::Scope box = v.container("", "__box");
        paragraph(v, "x", "x");
    });
    WidgetRef ref = view.find_widget("x");
    // A copy of the id, to compare with the calls recorded further down.
    const std::string x = ref.node()->dom_id;

    // None installed: the tree changes, nobody hears of it.
    ref.attr("title", "1").text("y");
    EXPECT_EQ(ref.attr_value("title"), "1");
    // The sink of the finished pass is no longer a target, although it is still alive.
    EXPECT_TRUE(sink.calls.empty());

    test::RecordingViewSink host;
    int dispatched = 0;
    // A mutation is a callable that takes a sink. The dispatch decides where it goes by calling it
    // with one, here host, or drops it by not calling it.
    view.set_mutation_dispatch([&](const View::Mutation& m) {
        ++dispatched;
        m(host);
    });
    ref.attr("title", "2").remove_attr("title").text("z");
    // Outside a pass nothing is held back, so setting and removing title does not cancel out as it
    // does within one: three changes, three dispatches.
    EXPECT_EQ(host.take(), (Calls{"set_attribute " + x + " title=2", "remove_attribute " + x + " title",
                                  "set_text " + x + " z"}));
    EXPECT_EQ(dispatched, 3);

    // Declining: the tree still changes; cleared children stay registered
    // but lookups skip them.
    view.set_mutation_dispatch([&](const View::Mutation&) { ++dispatched; });
    // The tree is changed without waiting for the dispatch to run the mutation, so the new text
    // can be read back even though no sink got it.
    ref.text("w");
    EXPECT_EQ(ref.text_value(), "w");
    WidgetNode* parent = view.find_id(view.root().children[0].id);
    view.clear_children(*parent);
    EXPECT_TRUE(parent->children.empty());
    EXPECT_FALSE(view.find_widget("x"));
    EXPECT_TRUE(host.calls.empty());

    // Removing the dispatch: changes go nowhere again.
    view.set_mutation_dispatch(nullptr);
    // The declined changes were counted too, so the check compares with the count at this point
    // and not with a fixed number.
    const int before = dispatched;
    view.set_attr(*parent, "k", "v");
    EXPECT_EQ(dispatched, before);
}

TEST_F(NodeMutation, BuildChildrenAppendsBehindOrReplacesAndSendsAtOnce) {
    pass([](View& v) {
        View::Scope list = v.container("", "list");
        paragraph(v, "a", "a");
        paragraph(v, "b", "b");
    });
    test::RecordingViewSink host;
    view.set_mutation_dispatch([&](const View::Mutation& m) { m(host); });
    WidgetRef list = view.find_widget("list");
    // The list already holds a and b, so the new child is created at index 2 and the two are left
    // as they are.
    list.append([](View& v) { paragraph(v, "c", "c"); });
    const WidgetNode* node = list.node();
    ASSERT_EQ(node->children.size(), 3u);
    const std::string c = node->children[2].dom_id;
    // Outside a pass everything goes at once, the name right after creation.
    EXPECT_EQ(host.take(), (Calls{"create_element " + c + " parent=" + node->dom_id + " index=2",
                                  "set_attribute " + c + " data-orv-name=c", "set_text " + c + " c"}));

    list.replace([](View& v) { paragraph(v, "d", "d"); });
    // Fetched again from the ref after the children were exchanged.
    node = list.node();
    ASSERT_EQ(node->children.size(), 1u);
    const Calls replaced = host.take();
    // Six calls: one removal for each of a, b and the appended c, then creation, name and text of
    // d. That puts the creation at position 3, and d at index 0 because the list is empty by then.
    ASSERT_EQ(replaced.size(), 6u);
    EXPECT_EQ(replaced[0], "remove " + std::string("orv-1952a1aa0c7d6477"));
    EXPECT_EQ(replaced[3], "create_element " + node->children[0].dom_id + " parent=" + node->dom_id + " index=0");
    EXPECT_FALSE(view.find_widget("a"));
    EXPECT_TRUE(view.find_widget("d"));
    EXPECT_FALSE(view.generating());
}

TEST_F(NodeMutation, AThrowInsideBuildChildrenRestoresThePassState) {
    pass([](View& v) { View::Scope list = v.container("", "list"); });
    WidgetRef list = view.find_widget("list");
    // The throw comes while the inner scope is still open, so unwinding closes it before the
    // exception passes through append to the caller.
    EXPECT_THROW(list.append([](View& v) {
        View::Scope inner = v.container("", "inner");
        paragraph(v, "x", "x");
        throw std::runtime_error("no");
    }),
                 std::runtime_error);
    EXPECT_FALSE(view.generating());
    EXPECT_EQ(view.current_sink(), nullptr);
    // The next pass runs as usual and removes what the failed build left.
    EXPECT_EQ(pass([](View& v) { View::Scope l = v.container("", "list"); }).size(), 1u);
    // The single call counted above means that inner went as a whole: the paragraph inside it got
    // no removal of its own.
    EXPECT_TRUE(list.node()->children.empty());
}

TEST_F(NodeMutation, AppendAndReplaceAreRefusedDuringAPass) {
    pass([](View& v) { View::Scope list = v.container("", "list"); });
    WidgetRef list = view.find_widget("list");
    // The list is open and rebuilt without children here. Both calls are refused before their
    // builders add anything, and each leaves one diagnostic, in call order.
    pass([&](View& v) {
        View::Scope l = v.container("", "list");
        list.append([](View& inner) { paragraph(inner, "x", "x"); });
        list.replace([](View& inner) { paragraph(inner, "x", "x"); });
    });
    EXPECT_EQ(view.diagnostics(), (std::vector<std::string>{"Illegal WidgetRef::append during view generation",
                                                           "Illegal WidgetRef::replace during view generation"}));
    EXPECT_TRUE(list.node()->children.empty());
    // After the pass the same call works.
    list.append([](View& inner) { paragraph(inner, "x", "x"); });
    EXPECT_EQ(list.node()->children.size(), 1u);
}

TEST_F(NodeMutation, BindingDispatchHearsOfHandlersOnlyOutsideAPass) {
    int told = 0;
    view.set_binding_dispatch([&] { ++told; });
    // Handlers set while a pass runs are not announced one by one, so the count is still 0 after
    // it.
    pass([](View& v) {
        WidgetNode& b = v.open_node(WidgetKind::Button, "button", "", "ok", {}, false);
        v.set_click_handler(b, [] {});
    });
    EXPECT_EQ(told, 0);
    // Setting a handler through a ref is what tells the dispatch; the handler itself need not run.
    view.find_widget("ok").on_change([](std::string_view) {});
    EXPECT_EQ(told, 1);
    view.notify_bindings_changed();
    EXPECT_EQ(told, 2);
}

} // namespace
} // namespace orvaneui
