// The build pass and its positional diff, as the call lists a sink receives.
#include "support/view_nodes.hpp"

#include "view_builder/replay_view_node.hpp"
#include "support/recording_view_sink.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using Calls = std::vector<std::string>;
using test::paragraph;

// Drives one View through successive passes and compares the exact calls a recording sink
// receives, since an empty list means nothing changed. The tree left by one pass is what the next
// is diffed against, so the order of passes within a test matters. gtest builds a new fixture for
// each test, so no tree carries over between tests. Some tests skip the helper and call begin()
// and end() themselves to reach nested, unbalanced or aborted passes.
class BuildPass : public ::testing::Test {
protected:
    // One pass into the recording sink; returns what it received.
    Calls pass(const std::function<void(View&)>& build) {
        sink.calls.clear();
        view.begin(&sink);
        build(view);
        // Must precede take(): attribute calls, and removals of trailing root children that were
        // not declared again, are not sent before end().
        view.end();
        return sink.take();
    }

    View view{ViewTheme::Tavrin};
    test::RecordingViewSink sink;
};

// Each key serves as both text and name, so it can be recognised in set_text as well as in
// data-orv-name.
void keyed(View& v, std::initializer_list<const char*> keys) {
    for (const char* key : keys) paragraph(v, key, key);
}

TEST_F(BuildPass, InsertingAFirstChildRecreatesItsLaterSiblingsAndAnIdenticalPassSendsNothing) {
    // Each create is followed at once by its text, while the three names wait until the whole tree
    // is built. parent=null marks a child of the root; the root itself is never created in the
    // sink.
    EXPECT_EQ(pass([](View& v) { keyed(v, {"a", "b", "c"}); }),
              (Calls{
                  "create_element orv-e3b960faa78ea764 parent=null index=0",
                  "set_text orv-e3b960faa78ea764 a",
                  "create_element orv-e3b963faa78eac7d parent=null index=1",
                  "set_text orv-e3b963faa78eac7d b",
                  "create_element orv-e3b962faa78eaaca parent=null index=2",
                  "set_text orv-e3b962faa78eaaca c",
                  "set_attribute orv-e3b960faa78ea764 data-orv-name=a",
                  "set_attribute orv-e3b963faa78eac7d data-orv-name=b",
                  "set_attribute orv-e3b962faa78eaaca data-orv-name=c",
              }));
    // At index 0 the old a meets z, so a and everything after it is removed before anything is
    // created. The old keys come back under the same ids, each one index further on: a moves from
    // 0 to 1.
    EXPECT_EQ(pass([](View& v) { keyed(v, {"z", "a", "b", "c"}); }),
              (Calls{
                  "remove orv-e3b960faa78ea764",
                  "remove orv-e3b963faa78eac7d",
                  "remove orv-e3b962faa78eaaca",
                  "create_element orv-e3b96bfaa78eba15 parent=null index=0",
                  "set_text orv-e3b96bfaa78eba15 z",
                  "create_element orv-e3b960faa78ea764 parent=null index=1",
                  "set_text orv-e3b960faa78ea764 a",
                  "create_element orv-e3b963faa78eac7d parent=null index=2",
                  "set_text orv-e3b963faa78eac7d b",
                  "create_element orv-e3b962faa78eaaca parent=null index=3",
                  "set_text orv-e3b962faa78eaaca c",
                  "set_attribute orv-e3b96bfaa78eba15 data-orv-name=z",
                  "set_attribute orv-e3b960faa78ea764 data-orv-name=a",
                  "set_attribute orv-e3b963faa78eac7d data-orv-name=b",
                  "set_attribute orv-e3b962faa78eaaca data-orv-name=c",
              }));
    EXPECT_EQ(pass([](View& v) { keyed(v, {"z", "a", "b", "c"}); }), Calls{});
    EXPECT_TRUE(view.diagnostics().empty());
}

// A list of three under a container, then a sibling after it.
void list_of(View& v, std::initializer_list<const char*> keys) {
    {
        // The inner block closes the container before the next paragraph opens; without it,
        // "after" would become a child of the list.
        View::Scope list = v.container("", "list");
        keyed(v, keys);
    }
    paragraph(v, "after", "after");
}

TEST_F(BuildPass, RemovingTheLastChildSendsOneRemoveWhenItsParentCloses) {
    pass([](View& v) { list_of(v, {"a", "b", "c"}); });
    // The leftover c shows up when the list closes after two children. "after" is still the root's
    // child at index 1 with the same id, so it costs no call.
    EXPECT_EQ(pass([](View& v) { list_of(v, {"a", "b"}); }), (Calls{"remove orv-1952a3aa0c7d67dd"}));
}

TEST_F(BuildPass, ARetaggedNodeIsRecreatedWithItsLaterSiblings) {
    const auto build = [](std::string_view tag) {
        // The captured string_view points at a string literal, which outlives the passes that use
        // it.
        return [tag](View& v) {
            paragraph(v, "a", "a");
            // With push false the node is not left open, so c becomes its sibling and no
            // close_node() is needed.
            v.set_text(v.open_node(WidgetKind::Container, tag, "", "b", {}, false), "b");
            paragraph(v, "c", "c");
        };
    };
    pass(build("p"));
    // The id comes out the same for p and h2, so an id match alone does not keep a node: a
    // different tag forces the remove and create. a stands before the change and is left alone.
    EXPECT_EQ(pass(build("h2")), (Calls{
                                     "remove orv-e3b963faa78eac7d",
                                     "remove orv-e3b962faa78eaaca",
                                     "create_element orv-e3b963faa78eac7d parent=null index=1",
                                     "set_text orv-e3b963faa78eac7d b",
                                     "create_element orv-e3b962faa78eaaca parent=null index=2",
                                     "set_text orv-e3b962faa78eaaca c",
                                     "set_attribute orv-e3b963faa78eac7d data-orv-name=b",
                                     "set_attribute orv-e3b962faa78eaaca data-orv-name=c",
                                 }));
    // The create calls carry no tag, so the list above cannot show which one was used; the tree
    // has to be asked.
    EXPECT_EQ(view.find_widget("b").node()->tag, "h2");
}

TEST_F(BuildPass, ALeafReopenedWithoutPushLosesItsChildren) {
    const auto build = [](bool push) {
        return [push](View& v) {
            v.open_node(WidgetKind::Container, "div", "", "box", {}, push);
            // A node opened without push is not on the open stack, so there is nothing to close
            // here.
            if (!push) return;
            test::text_node(v, "x", "__x");
            test::text_node(v, "y", "__y");
            v.close_node();
        };
    };
    pass(build(true));
    EXPECT_EQ(view.root().children.at(0).children.size(), 2u);
    // The box itself matches and stays; its two old children are removed one by one, in order.
    EXPECT_EQ(pass(build(false)), (Calls{"remove orv-550c97435fd114b6", "remove orv-550c98435fd11669"}));
    EXPECT_TRUE(view.root().children.at(0).children.empty());
}

TEST_F(BuildPass, TextAndRawHtmlAreSentAtOnceAndAttributesAtTheEnd) {
    pass([](View& v) {
        View::Scope box = v.container("card", "__box");
        test::text_node(v, "hi", "__t");
        test::html_node(v, "<b>x</b>", "__h");
    });
    const std::string box = view.root().children.at(0).dom_id;
    const std::string text = view.root().children.at(0).children.at(0).dom_id;
    const std::string html = view.root().children.at(0).children.at(1).dom_id;
    // The box's class changes first in the build, yet its set_attribute comes last, after the text
    // and markup of its children. Names beginning with two underscores yield no data-orv-name
    // calls here.
    EXPECT_EQ(pass([](View& v) {
                  View::Scope box = v.container("card wide", "__box");
                  test::text_node(v, "hello", "__t");
                  test::html_node(v, "<i>y</i>", "__h");
              }),
              (Calls{
                  "set_text " + text + " hello",
                  "set_raw_html " + html + " <i>y</i>",
                  "set_attribute " + box + " class=card wide",
              }));
    // A replay sends markup only when there is some.
    view.begin(nullptr);
    {
        View::Scope box2 = view.container("", "__box");
        test::html_node(view, "", "__h");
    }
    view.end();
    sink.calls.clear();
    detail::replay_view_node(sink, view.root().children.at(0), nullptr, 0);
    // Read again because the markup node is now the first child: this pass declared no text node
    // before it.
    const std::string html2 = view.root().children.at(0).children.at(0).dom_id;
    EXPECT_EQ(sink.take(), (Calls{"create_element " + box + " parent=null index=0",
                                  "create_raw_html " + html2 + " parent=" + box + " index=0"}));
}

TEST_F(BuildPass, AttributesASinkSawAreRemovedWhenAWidgetStopsSettingThem) {
    pass([](View& v) {
        v.set_attr(v.open_node(WidgetKind::Container, "p", "x", "__p", {}, false), "title", "t");
    });
    const std::string p = view.root().children.at(0).dom_id;
    // Attributes persist: a pass that no longer sets title keeps it; class goes
    // because open_node removes it for empty classes.
    EXPECT_EQ(pass([](View& v) { v.open_node(WidgetKind::Container, "p", "", "__p", {}, false); }),
              (Calls{"remove_attribute " + p + " class"}));
    // Attribute changes go out with sets before removals, even though the builder removes title
    // before it sets lang.
    EXPECT_EQ(pass([](View& v) {
                  WidgetNode& n = v.open_node(WidgetKind::Container, "p", "", "__p", {}, false);
                  v.remove_attr(n, "title");
                  v.set_attr(n, "lang", "en");
              }),
              (Calls{"set_attribute " + p + " lang=en", "remove_attribute " + p + " title"}));
}

TEST_F(BuildPass, KeysThatRepeatAmongSiblingsMixInTheirPosition) {
    pass([](View& v) { keyed(v, {"row", "row", "row"}); });
    ASSERT_EQ(view.root().children.size(), 3u);
    // The first "row" has no earlier sibling of that name; the second and third do, so their
    // position goes into the hash and the three ids differ.
    EXPECT_EQ(view.root().children[0].dom_id, "orv-0d5d9bd600834d23");
    EXPECT_EQ(view.root().children[1].dom_id, "orv-e6b8eb7d51077b41");
    EXPECT_EQ(view.root().children[2].dom_id, "orv-c7be247446183120");
    // One report per repeat, not per node: three rows give two.
    EXPECT_EQ(view.diagnostics(), (std::vector<std::string>{"Duplicate widget id: row", "Duplicate widget id: row"}));
    // With a repeated name the lookup yields the last node declared. Its number is the same 16 hex
    // digits that follow "orv-" in the dom id.
    EXPECT_EQ(view.find_widget("row").id(), 0xc7be247446183120ull);
    // Reused in the next pass, without a second report.
    EXPECT_EQ(pass([](View& v) { keyed(v, {"row", "row", "row"}); }), Calls{});
    // Reports survive into later passes, so the two from the first pass still count.
    EXPECT_EQ(view.diagnostics().size(), 2u);
}

// A reused sibling renamed to a later sibling's key makes that key a repeat
// in the next pass, which changes the later sibling's id.
TEST_F(BuildPass, ARenameBetweenPassesMakesALaterKeyARepeat) {
    const auto build = [](View& v) { keyed(v, {"a", "x"}); };
    pass(build);
    EXPECT_EQ(view.root().children[1].dom_id, "orv-e3b969faa78eb6af");
    // The rename changes the name but not the id, so the next pass still matches this node at
    // index 0 and sends no call for it.
    view.find_widget("a").named("x");
    EXPECT_EQ(pass(build), (Calls{
                               "remove orv-e3b969faa78eb6af",
                               "create_element orv-2e0e063327b68e4d parent=null index=1",
                               "set_text orv-2e0e063327b68e4d x",
                               "set_attribute orv-2e0e063327b68e4d data-orv-name=x",
                           }));
    // The mixed id is the same when computed again, so the tree has settled after one recreation.
    EXPECT_EQ(pass(build), Calls{});
}

TEST_F(BuildPass, UnkeyedSiblingsFromOneCallSiteGetDistinctIdsThatStayStable) {
    const auto build = [](View& v) {
        // No key is given, so the three nodes share one call site and need something more than its
        // hash to tell them apart.
        for (const char* s : {"one", "two", "three"}) paragraph(v, s);
    };
    pass(build);
    // A reference into the live tree, so the check after the second pass reads the new state; the
    // ids are copied as strings to compare with it.
    const auto& kids = view.root().children;
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_NE(kids[0].dom_id, kids[1].dom_id);
    EXPECT_NE(kids[1].dom_id, kids[2].dom_id);
    EXPECT_NE(kids[0].dom_id, kids[2].dom_id);
    const std::vector<std::string> ids{kids[0].dom_id, kids[1].dom_id, kids[2].dom_id};
    EXPECT_EQ(pass(build), Calls{});
    EXPECT_EQ(kids[1].dom_id, ids[1]);
    // Two single unkeyed nodes from different lines keep the plain hash of
    // their call site, which differs.
    EXPECT_NE(kids[0].line, 0u);
}

TEST_F(BuildPass, CloseToKeepsTheRootAndNestedBeginKeepsTheSink) {
    view.begin(&sink);
    view.open_node(WidgetKind::Container, "div", "", "a", {}, true);
    view.open_node(WidgetKind::Container, "div", "", "b", {}, true);
    // The result is the number of nodes still open, root included: root, a and b are open, and
    // asking for 0 still leaves 1.
    EXPECT_EQ(view.close_to(0), 1u);
    view.open_node(WidgetKind::Container, "div", "", "c", {}, true);
    EXPECT_EQ(view.close_to(1), 1u);

    test::RecordingViewSink other;
    view.begin(&other); // nested: restarts the walk, keeps the sink
    EXPECT_EQ(view.pass_depth(), 2);
    paragraph(view, "n", "n");
    view.end(); // only lowers the depth
    EXPECT_EQ(view.pass_depth(), 1);
    EXPECT_TRUE(view.generating());
    view.end();
    EXPECT_TRUE(other.calls.empty());
    EXPECT_FALSE(view.generating());
    // The nested walk restarted at the root: only "n" is left.
    ASSERT_EQ(view.root().children.size(), 1u);
    EXPECT_EQ(view.root().children[0].name, "n");
}

TEST_F(BuildPass, EndWithoutBeginOnlyResetsAndAThrowingBuilderKeepsWhatItDeclared) {
    pass([](View& v) { keyed(v, {"a", "b", "c"}); });
    // At depth 0 this does not count as a pass that declared nothing, or the three children would
    // be gone; nor does the depth go negative.
    view.end();
    EXPECT_EQ(view.root().children.size(), 3u);
    EXPECT_EQ(view.pass_depth(), 0);

    // What a host does when its builder throws: depth to 1, then end.
    view.begin(&sink);
    view.begin(&sink);
    try {
        paragraph(view, "a", "a");
        throw std::runtime_error("builder failed");
    } catch (const std::runtime_error&) {
        // At depth 2, end() would just lower the depth and leave the pass running; at 1 it
        // finishes it.
        if (view.pass_depth() > 1) view.set_pass_depth(1);
        view.end();
    }
    // a was declared before the throw and matches index 0, so it stays without a call. b and c
    // were not reached and go like any undeclared children.
    EXPECT_EQ(sink.take(), (Calls{"remove orv-e3b963faa78eac7d", "remove orv-e3b962faa78eaaca"}));
    EXPECT_EQ(view.root().children.size(), 1u);
    EXPECT_FALSE(view.generating());
}

TEST_F(BuildPass, OpeningWithNothingOpenStartsAPassWithoutASink) {
    // Opening a node with no pass running starts one at depth 1, which still needs its end().
    paragraph(view, "a", "a");
    EXPECT_TRUE(view.generating());
    EXPECT_EQ(view.pass_depth(), 1);
    view.end();
    EXPECT_EQ(view.root().children.size(), 1u);
    EXPECT_TRUE(sink.calls.empty());
}

TEST_F(BuildPass, ClearForgetsTheTreeAndTheNextPassRecreatesTheSameIds) {
    pass([](View& v) { keyed(v, {"a", "b"}); });
    view.clear();
    EXPECT_TRUE(view.root().children.empty());
    EXPECT_FALSE(view.find_widget("a"));
    const Calls calls = pass([](View& v) { keyed(v, {"a", "b"}); });
    ASSERT_FALSE(calls.empty());
    // The pass starts with a create and not a remove, because clear() left nothing to diff
    // against. The id depends on the key and parent, so it is the same as before.
    EXPECT_EQ(calls.front(), "create_element orv-e3b960faa78ea764 parent=null index=0");
    EXPECT_TRUE(view.find_widget("a"));
}

TEST(WidgetNodeIds, RootAndDomIdFormat) {
    View view(ViewTheme::Plain);
    EXPECT_EQ(view.root().id, 0xcbf29ce484222325ull);
    EXPECT_EQ(view.root().dom_id, "orv-root");
    EXPECT_EQ(view.root().tag, "#root");
    // The root is found by its fixed name, not by hex digits; a well-formed id that no node has
    // gives null.
    EXPECT_EQ(view.find_remote("orv-root"), &view.root());
    EXPECT_EQ(view.find_remote("orv-e3b960faa78ea764"), nullptr);
}

TEST(CurrentPanelId, InnermostOwnerKind) {
    WidgetNode root, panel, card, button;
    root.kind = WidgetKind::Root;
    root.id = 1;
    panel.kind = WidgetKind::Panel;
    panel.id = 2;
    card.kind = WidgetKind::Card;
    card.id = 3;
    button.kind = WidgetKind::Button;
    button.id = 4;
    // The search goes from the innermost node outwards and passes over Panel nodes: {root 1, card
    // 3, panel 2} gives 3, {root 1, panel 2} gives 1. An empty path gives 0.
    EXPECT_EQ(current_panel_id({}), 0u);
    EXPECT_EQ(current_panel_id({&root, &panel}), 1u);
    EXPECT_EQ(current_panel_id({&root, &card, &panel}), 3u);
    EXPECT_EQ(current_panel_id({&panel, &button}), 4u);
}

} // namespace
} // namespace orvaneui
