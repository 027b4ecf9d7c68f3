// View-mutation batches through the document's sink on real documents.
#include "support/loaded_document.hpp"

#include "support/child_process.hpp"
#include "css/cascade/style_text.hpp"
#include "document/view_batch.hpp"
#include "orvaneui/view_sink.hpp"
#include "support/document_probe.hpp"

#include <lexbor/dom/interfaces/element.h>
#include <lexbor/dom/interfaces/node.h>

#include <gtest/gtest.h>

#include <clocale>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using test::block_index;
using test::by_id_in;
using test::computed_of;

// Builds a node by hand, without children. A test that needs the view tree to show a child adds it
// to children itself.
WidgetNode view_node(WidgetKind kind, std::string tag, std::string dom_id,
                     std::vector<WidgetNode::Attribute> attrs = {}, std::string text = {}) {
    WidgetNode n;
    n.kind = kind;
    n.tag = std::move(tag);
    n.dom_id = std::move(dom_id);
    n.attrs = std::move(attrs);
    n.text = std::move(text);
    return n;
}

// A node has two names here. dom_id is the key by which the sink finds the node again; id becomes
// an ordinary HTML attribute, which the tests use for lookups in the document. The id goes in
// front of the other attributes.
WidgetNode element(std::string dom_id, std::string id, std::vector<WidgetNode::Attribute> more = {}) {
    more.insert(more.begin(), {"id", std::move(id)});
    return view_node(WidgetKind::Container, "div", std::move(dom_id), std::move(more));
}

// Ids of the element children of an element, in DOM order.
std::vector<std::string> child_ids(Document& document, std::string_view id) {
    std::vector<std::string> out;
    // The parent must exist, since its first child is read without a null check.
    for (lxb_dom_node_t* n = lxb_dom_interface_node(by_id_in(document, id))->first_child; n != nullptr; n = n->next) {
        if (n->type != LXB_DOM_NODE_TYPE_ELEMENT) continue;
        std::size_t len = 0;
        const lxb_char_t* v = lxb_dom_element_id_noi(lxb_dom_interface_element(n), &len);
        // An element without an id adds an empty string, so an unexpected element still shows up
        // in a comparison. Text nodes are skipped and need their own check.
        out.emplace_back(v != nullptr ? std::string(reinterpret_cast<const char*>(v), len) : std::string());
    }
    return out;
}

// orv-root is the element that receives nodes created with a null parent. The old child shows
// where new nodes land relative to existing ones. The .dark .cell rule only matches through an
// ancestor, so it tests whether a class change on a parent reaches its descendants.
constexpr const char* kPage = "<style>.wide{width:120px}.dark .cell{width:33px}#orv-root{display:block}</style>"
                              "<div id=orv-root><div id=old>o</div></div><div id=after>a</div>";

TEST(ViewBatch, WithoutHtmlThereIsNoSinkAndNothingIsRecorded) {
    Document document;
    EXPECT_EQ(document.begin_view_mutations(), nullptr);
    EXPECT_FALSE(probe::batch_active(document));
    EXPECT_FALSE(probe::view_batches_seen(document));
    document.end_view_mutations(); // harmless
}

// Follows one batch from recording to settling: the sink edits the DOM at once and notes which
// block needs rebuilding, while blocks and styles wait for end_view_mutations.
TEST(ViewBatch, CreatedElementsAreStyledAfterOneScopedSettle) {
    Document document;
    document.set_html(kPage);
    ViewSink* sink = document.begin_view_mutations();
    ASSERT_NE(sink, nullptr);
    const WidgetNode panel = element("orv-0000000000000001", "panel", {{"class", "wide"}});
    const WidgetNode label = view_node(WidgetKind::Text, "#text", "orv-0000000000000002", {}, "hello");
    const WidgetNode inner = element("orv-0000000000000003", "inner", {{"style", "width:7px"}});
    // A null parent stands for orv-root. The parent must be created before its children, because
    // the two calls below find it through the panel's key.
    sink->create_element(panel, nullptr, 1);
    sink->create_text(label, &panel, 0);
    sink->create_element(inner, &panel, 1);
    // Nothing is rebuilt before the batch ends.
    EXPECT_EQ(block_index(document, "panel"), -1);
    EXPECT_FALSE(probe::structure_roots(document).empty());
    // Sets a non-zero size before the settle, so that the width of 0 checked below proves that the
    // batch threw the old layout away.
    probe::set_laid_out(document, {100, 100});
    document.end_view_mutations();

    EXPECT_FALSE(probe::batch_active(document));
    EXPECT_EQ(child_ids(document, "orv-root"), (std::vector<std::string>{"old", "panel"}));
    ASSERT_GE(block_index(document, "panel"), 0);
    // 120 comes from the .wide rule in the page's stylesheet and the 7 below from the inline
    // style, so both sources are applied to new elements.
    EXPECT_EQ(computed_of(document, "panel").width, 120);
    EXPECT_EQ(computed_of(document, "inner").width, 7);
    EXPECT_TRUE(probe::structure_roots(document).empty());
    EXPECT_TRUE(probe::paint_dirty(document));
    EXPECT_EQ(probe::content_size(document).width, 0); // asks for layout
    // The sink keeps no id attribute of its own on what it makes.
    EXPECT_EQ(by_id_in(document, "orv-0000000000000001"), nullptr);
}

// The index is a View position, not a DOM one (a raw HTML node may stand
// for several DOM nodes): creation always appends.
TEST(ViewBatch, CreationAppendsWhateverTheIndex) {
    Document document;
    document.set_html(kPage);
    ViewSink* sink = document.begin_view_mutations();
    const WidgetNode first = element("orv-a", "first");
    const WidgetNode last = element("orv-b", "last");
    const WidgetNode text = view_node(WidgetKind::Text, "#text", "orv-c", {}, "t");
    // The indexes 0, 99 and 0 would give another order if they were followed. The result is old,
    // first, last and then the text, which is the order of the calls.
    sink->create_element(first, nullptr, 0);
    sink->create_element(last, nullptr, 99);
    sink->create_text(text, nullptr, 0);
    document.end_view_mutations();
    EXPECT_EQ(child_ids(document, "orv-root"), (std::vector<std::string>{"old", "first", "last"}));
    lxb_dom_node_t* root = lxb_dom_interface_node(by_id_in(document, "orv-root"));
    ASSERT_NE(root->last_child, nullptr);
    // child_ids skips text nodes, so the position of the text is checked directly.
    EXPECT_EQ(root->last_child->type, LXB_DOM_NODE_TYPE_TEXT);
}

// Calls that name a node the sink doesn't know are ignored. Creation, attribute and text calls
// leave no trace at all, while a removal can't tell which block was affected and so asks for a
// settle of the whole document.
TEST(ViewBatch, UnknownParentsAndNodesAreDropped) {
    Document document;
    document.set_html(kPage);
    ViewSink* sink = document.begin_view_mutations();
    const WidgetNode ghost_parent = element("orv-nobody", "nobody");
    sink->create_element(element("orv-x", "x"), &ghost_parent, 0);
    sink->set_attribute(ghost_parent, "class", "wide");
    sink->set_text(ghost_parent, "t");
    EXPECT_EQ(by_id_in(document, "x"), nullptr);
    EXPECT_FALSE(probe::needs_global_settle(document));
    // Removing a node the sink never made turns the settle global.
    sink->remove(ghost_parent);
    EXPECT_TRUE(probe::needs_global_settle(document));
    document.end_view_mutations();
    // Ending the batch clears the request, so the next batch starts out scoped again.
    EXPECT_FALSE(probe::needs_global_settle(document));
    EXPECT_GE(block_index(document, "old"), 0);
}

TEST(ViewBatch, RemovalKillsHandlesAndTheSubtree) {
    Document document;
    document.set_html(kPage);
    ViewSink* sink = document.begin_view_mutations();
    WidgetNode panel = element("orv-p", "panel");
    WidgetNode child = element("orv-q", "child");
    sink->create_element(panel, nullptr, 1);
    sink->create_element(child, &panel, 0);
    document.end_view_mutations();
    // The handle is taken while the child is alive; after the removal of its parent it must report
    // itself invalid instead of pointing at freed memory.
    const DomHandle handle = document.weak_handle_for_id("child");
    ASSERT_TRUE(document.weak_handle_valid(handle));

    // The child was created through its own call and panel's node didn't list it yet. From here on
    // the view node shows the same tree as the DOM. Only panel is passed to remove, and the child
    // has to go with it.
    panel.children.push_back(child);
    sink = document.begin_view_mutations();
    sink->remove(panel);
    document.end_view_mutations();
    EXPECT_FALSE(document.weak_handle_valid(handle));
    EXPECT_EQ(by_id_in(document, "panel"), nullptr);
    EXPECT_EQ(block_index(document, "child"), -1);
    // The child left the maps with its parent.
    sink = document.begin_view_mutations();
    // Uses the key of the removed child again; the call must find no element to edit.
    sink->set_attribute(child, "class", "wide");
    document.end_view_mutations();
    EXPECT_TRUE(probe::attr_ops(document).empty());
}

// Attribute edits are recorded as operations and take effect on computed styles when the batch
// ends. The test goes through setting, rewriting and removing, each in its own batch.
TEST(ViewBatch, AttributeChangesRestyleAfterTheBatch) {
    Document document;
    document.set_html(kPage);
    ViewSink* sink = document.begin_view_mutations();
    const WidgetNode group = element("orv-g", "group");
    const WidgetNode cell = element("orv-c", "cell", {{"class", "cell"}});
    sink->create_element(group, nullptr, 1);
    sink->create_element(cell, &group, 0);
    document.end_view_mutations();
    // The cell has its class but no .dark ancestor yet, so the width of 33 can't apply.
    EXPECT_NE(computed_of(document, "cell").width, 33);

    sink = document.begin_view_mutations();
    // The class changes on the group while the cell is what gets the new width: the settle has to
    // match the descendants of a changed element again.
    sink->set_attribute(group, "class", "dark");
    sink->set_attribute(cell, "style", "height:9px");
    EXPECT_NE(computed_of(document, "cell").width, 33); // settled only at the end
    // One operation per call, though the first affects both elements.
    EXPECT_EQ(probe::attr_ops(document).size(), 2u);
    document.end_view_mutations();
    EXPECT_EQ(computed_of(document, "cell").width, 33);
    EXPECT_EQ(computed_of(document, "cell").height, 9);
    EXPECT_TRUE(probe::attr_ops(document).empty());

    // A rewritten style attribute replaces the old declarations.
    sink = document.begin_view_mutations();
    sink->set_attribute(cell, "style", "height:4px");
    document.end_view_mutations();
    EXPECT_EQ(computed_of(document, "cell").height, 4);
    sink = document.begin_view_mutations();
    // Removing the attributes must undo their effect too: the height from the style attribute and
    // the width that depended on the group's class.
    sink->remove_attribute(cell, "style");
    sink->remove_attribute(group, "class");
    document.end_view_mutations();
    EXPECT_NE(computed_of(document, "cell").height, 4);
    EXPECT_NE(computed_of(document, "cell").width, 33);
}

// Covers two ways to set text: on a text node the sink created, and on an element that has no
// children at first.
TEST(ViewBatch, TextChangesKeepTheMappingOfTheTextNode) {
    Document document;
    document.set_html(kPage);
    ViewSink* sink = document.begin_view_mutations();
    const WidgetNode label = element("orv-l", "label");
    const WidgetNode text = view_node(WidgetKind::Text, "#text", "orv-t", {}, "one");
    const WidgetNode title = element("orv-h", "title");
    sink->create_element(label, nullptr, 1);
    sink->create_text(text, &label, 0);
    sink->create_element(title, nullptr, 2);
    document.end_view_mutations();

    // Two rounds are needed. The first would pass even if set_text swapped the text node for one
    // the sink doesn't know; the second then wouldn't reach it.
    for (const char* value : {"two", "three"}) {
        sink = document.begin_view_mutations();
        sink->set_text(text, value);
        sink->set_text(title, std::string("T-") + value);
        document.end_view_mutations();
        lxb_dom_node_t* l = lxb_dom_interface_node(by_id_in(document, "label"));
        ASSERT_NE(l->first_child, nullptr);
        // Reads the text of the whole label, so a value that was appended instead of replaced
        // would show up as onetwo.
        EXPECT_EQ(detail::node_text(l, detail::ComputedStyle::WhiteSpace::Normal), value);
        EXPECT_EQ(detail::node_text(lxb_dom_interface_node(by_id_in(document, "title")),
                                    detail::ComputedStyle::WhiteSpace::Normal),
                  std::string("T-") + value);
    }
}

// One raw HTML node in the view can stand for any number of DOM nodes. The sink has to remember
// where they stand, so that new markup takes the place of the old and doesn't go to the end.
TEST(ViewBatch, RawHtmlIsReplacedInPlace) {
    Document document;
    document.set_html(kPage);
    ViewSink* sink = document.begin_view_mutations();
    const WidgetNode raw = view_node(WidgetKind::RawHtml, "#html", "orv-r");
    const WidgetNode tail = element("orv-tail", "tail");
    sink->create_raw_html(raw, nullptr, 0);
    sink->set_raw_html(raw, "<p id=r1 style='width:11px'>a</p><p id=r2>b</p>");
    // The tail marks the position: after the second set_raw_html, r3 must stand before it, where
    // r1 and r2 were.
    sink->create_element(tail, nullptr, 99);
    document.end_view_mutations();
    EXPECT_EQ(child_ids(document, "orv-root"), (std::vector<std::string>{"old", "r1", "r2", "tail"}));
    EXPECT_EQ(computed_of(document, "r1").width, 11);

    sink = document.begin_view_mutations();
    sink->set_raw_html(raw, "<span id=r3>c</span>");
    document.end_view_mutations();
    EXPECT_EQ(child_ids(document, "orv-root"), (std::vector<std::string>{"old", "r3", "tail"}));
    EXPECT_EQ(by_id_in(document, "r1"), nullptr);

    sink = document.begin_view_mutations();
    // Removing the raw node takes the markup it currently stands for with it.
    sink->remove(raw);
    document.end_view_mutations();
    EXPECT_EQ(child_ids(document, "orv-root"), (std::vector<std::string>{"old", "tail"}));
}

// The load lets go of lexbor's HTML parser; a later fragment parse makes a
// new one, again after a reload.
TEST(ViewBatch, RawHtmlParsesAfterTheLoadReleasedTheParser) {
    Document document;
    // The second pass loads the same page into the same document and uses the same key, so it also
    // shows that the first pass left nothing behind that gets in the way.
    for (int load = 0; load < 2; ++load) {
        document.set_html(kPage);
        EXPECT_EQ(probe::html_document(document)->dom_document.parser, nullptr) << load;
        ViewSink* sink = document.begin_view_mutations();
        const WidgetNode raw = view_node(WidgetKind::RawHtml, "#html", "orv-r");
        sink->create_raw_html(raw, nullptr, 0);
        sink->set_raw_html(raw, "<p id=r1 class=x data-v=1>a<b id=r2>b</b></p>");
        document.end_view_mutations();
        EXPECT_EQ(child_ids(document, "orv-root"), (std::vector<std::string>{"old", "r1"})) << load;
        // child_ids lists direct children only, so the nested element is looked up separately to
        // show that the fragment was parsed in depth.
        ASSERT_NE(by_id_in(document, "r2"), nullptr) << load;
        sink = document.begin_view_mutations();
        // A second fragment in the same load, parsed after the first one has already been through
        // a batch.
        sink->set_raw_html(raw, "<span id=r3>c</span>");
        document.end_view_mutations();
        EXPECT_EQ(child_ids(document, "orv-root"), (std::vector<std::string>{"old", "r3"})) << load;
    }
}

TEST(ViewBatch, RawHtmlInsideSvgOnlyRepaintsItsBlock) {
    Document document;
    document.set_html("<div id=orv-root><svg id=pic width=10 height=10></svg></div>");
    // svg elements have no blocks; their parent's block paints them.
    ASSERT_EQ(block_index(document, "pic"), -1);
    const int root = block_index(document, "orv-root");
    ASSERT_GE(root, 0);
    ViewSink* sink = document.begin_view_mutations();
    const WidgetNode svg = view_node(WidgetKind::Container, "svg", "orv-s");
    // No layout runs in this test, so the block gets a rectangle by hand; without an area there
    // would be nothing to repaint.
    probe::blocks(document)[std::size_t(root)].doc_rect = {0, 0, 50, 50};
    WidgetNode raw = view_node(WidgetKind::RawHtml, "#html", "orv-r");
    sink->create_element(svg, nullptr, 0);
    document.end_view_mutations();
    // The batch that added the svg may have rebuilt the blocks, so the rectangle is set again.
    probe::blocks(document)[std::size_t(root)].doc_rect = {0, 0, 50, 50};
    // Emptied so that a rectangle found below can only come from the raw HTML edit.
    probe::dirty_rects(document).clear();
    sink = document.begin_view_mutations();
    sink->create_raw_html(raw, &svg, 0);
    sink->set_raw_html(raw, "<rect width=5 height=5></rect>");
    // Checked before the batch ends, while a recorded root would still be there. No root and no
    // global settle means the blocks stay as they are; the dirty rectangle alone gets the picture
    // redrawn.
    EXPECT_TRUE(probe::structure_roots(document).empty());
    EXPECT_FALSE(probe::needs_global_settle(document));
    EXPECT_FALSE(probe::dirty_rects(document).empty());
    document.end_view_mutations();
    // The block keeps its index, which fits a batch that rebuilt nothing.
    EXPECT_EQ(block_index(document, "orv-root"), root);
}

// A new element normally has its parent's block as the root of the rebuild. Here the parent has
// none, so the sink has to look further up instead of giving up and settling the whole document.
TEST(ViewBatch, CreationUnderABlocklessElementRootsAtTheNearestBlock) {
    Document document;
    document.set_html("<div id=orv-root></div>");
    ViewSink* sink = document.begin_view_mutations();
    WidgetNode shut = element("orv-shut", "shut", {{"style", "display:none"}});
    shut.tag = "em"; // not a block tag: hidden, it takes its subtree out of the blocks
    const WidgetNode inside = element("orv-in", "inside");
    sink->create_element(shut, nullptr, 0);
    sink->create_element(inside, &shut, 0);
    document.end_view_mutations();
    ASSERT_EQ(block_index(document, "shut"), -1);
    ASSERT_EQ(block_index(document, "inside"), -1);
    const int root_block = block_index(document, "orv-root");
    ASSERT_GE(root_block, 0);

    sink = document.begin_view_mutations();
    sink->create_element(element("orv-deep", "deep"), &inside, 0);
    EXPECT_FALSE(probe::needs_global_settle(document));
    // From inside the search passes shut, which has no block either, and stops at orv-root. That
    // block is the single root recorded.
    EXPECT_EQ(probe::structure_roots(document), std::vector<int>{root_block});
    document.end_view_mutations();
    // The element is in the DOM although nothing of it is shown.
    EXPECT_NE(by_id_in(document, "deep"), nullptr);
}

// A second begin hands back the sink of the running batch and opens no inner one. There is no
// count of begins, so the first end closes the batch for both callers.
TEST(ViewBatch, BatchesDoNotNest) {
    Document document;
    document.set_html(kPage);
    ViewSink* a = document.begin_view_mutations();
    ViewSink* b = document.begin_view_mutations();
    EXPECT_EQ(a, b);
    EXPECT_TRUE(probe::view_batches_seen(document));
    document.end_view_mutations();
    EXPECT_FALSE(probe::batch_active(document));
}

TEST(ViewBatch, SetHtmlResetsTheSinkMaps) {
    Document document;
    document.set_html(kPage);
    ViewSink* sink = document.begin_view_mutations();
    const WidgetNode panel = element("orv-p", "panel");
    sink->create_element(panel, nullptr, 1);
    document.end_view_mutations();
    // Loading again destroys the panel's element, but the view node in this test still carries its
    // key.
    document.set_html(kPage);
    ViewSink* again = document.begin_view_mutations();
    EXPECT_EQ(again, sink); // the sink itself lives on
    // The key must be unknown after the load. The attribute call records no operation, and the
    // creation below finds no parent and is dropped. Both are checked before the batch ends, since
    // the end empties the list of operations anyway.
    again->set_attribute(panel, "class", "wide");
    again->create_element(element("orv-z", "z"), &panel, 0);
    EXPECT_TRUE(probe::attr_ops(document).empty());
    EXPECT_EQ(by_id_in(document, "z"), nullptr);
    document.end_view_mutations();
}

// Nodes the document destroys under the sink (here: set_text on an element
// with element children) leave its maps. lexbor reuses their pooled memory, so
// a stale entry would edit whatever element is made next.
TEST(ViewBatch, NodesDestroyedUnderTheSinkAreForgotten) {
    // A default-made handle means that no element has this id.
    auto has_id = [](Document& document, std::string_view id) {
        return document.weak_handle_for_id(id) != DomHandle{};
    };
    Document document;
    document.set_html(kPage);
    ViewSink* sink = document.begin_view_mutations();
    const WidgetNode a = element("orv-a", "a");
    const WidgetNode b = element("orv-b", "b");
    const WidgetNode raw = view_node(WidgetKind::RawHtml, "#html", "orv-r");
    sink->create_element(a, nullptr, 1);
    sink->create_element(b, &a, 0);
    sink->create_raw_html(raw, &a, 1);
    sink->set_raw_html(raw, "<i id=r1>1</i><i id=r2>2</i>");
    document.end_view_mutations();
    ASSERT_TRUE(has_id(document, "b"));
    ASSERT_TRUE(has_id(document, "r2"));

    sink = document.begin_view_mutations();
    // Setting text on an element replaces its children, so b, r1 and r2 go without any remove
    // call. The sink has to drop their entries at this point.
    sink->set_text(a, "plain"); // destroys b and the raw markup
    // Created right after the destruction, so c may get the memory b had. If b's entry were still
    // there, the three calls on b below would rename c, take its id away or overwrite its content.
    sink->create_element(element("orv-c", "c"), nullptr, 2);
    sink->set_attribute(b, "id", "hijacked");
    sink->remove_attribute(b, "id");
    sink->set_text(b, "lost");
    // The nodes that marked the position of the raw markup are gone, but its parent a is still
    // known, so the new markup goes to the end of a, after the text.
    sink->set_raw_html(raw, "<i id=r3>3</i>"); // must end; appended to a
    document.end_view_mutations();
    EXPECT_TRUE(has_id(document, "c"));
    EXPECT_FALSE(has_id(document, "hijacked"));
    EXPECT_FALSE(has_id(document, "b"));
    EXPECT_FALSE(has_id(document, "r1"));
    EXPECT_TRUE(has_id(document, "r3"));
    // The text "plain" is also in a, but child_ids leaves it out.
    EXPECT_EQ(child_ids(document, "a"), std::vector<std::string>{"r3"});

    // Removing the view nodes later touches nothing else.
    sink = document.begin_view_mutations();
    // b is already forgotten, so this removes nothing. The call after it takes out r3, which is
    // what raw stands for now.
    sink->remove(b);
    sink->remove(raw);
    document.end_view_mutations();
    EXPECT_TRUE(has_id(document, "c"));
    EXPECT_TRUE(child_ids(document, "a").empty());
}

// The sink takes attribute names as the host operations do; an element or
// attribute name with characters that end or split a name in markup is not made.
TEST(ViewBatch, AttributeAndElementNamesAreChecked) {
    Document document;
    document.set_html(kPage);
    ViewSink* sink = document.begin_view_mutations();
    // Written into markup as it is, this name would close the panel and open a div with the id
    // dock. The attribute is left out and the panel itself is still made.
    const WidgetNode panel = element("orv-p", "panel", {{"x></div><div id=dock", "1"}});
    // With an element name of this kind the whole element is refused, and so is the child below,
    // whose parent the sink never learns.
    const WidgetNode bad = view_node(WidgetKind::Container, "div><div id=evil", "orv-e", {{"id", "evil"}});
    sink->create_element(panel, nullptr, 1);
    sink->create_element(bad, nullptr, 1);
    sink->create_element(element("orv-in", "inside"), &bad, 0);
    document.end_view_mutations();
    EXPECT_EQ(child_ids(document, "orv-root"), (std::vector<std::string>{"old", "panel"}));
    EXPECT_EQ(document.weak_handle_for_id("dock"), DomHandle{});
    EXPECT_EQ(document.weak_handle_for_id("inside"), DomHandle{});

    sink = document.begin_view_mutations();
    // Names are matched without regard to case: CLASS sets the class attribute and .wide applies.
    sink->set_attribute(panel, "CLASS", "wide");
    // A space would split the name in two, so this attribute is refused. The count at the end
    // would show it.
    sink->set_attribute(panel, "a b", "1");
    document.end_view_mutations();
    EXPECT_EQ(computed_of(document, "panel").width, 120);
    sink = document.begin_view_mutations();
    // Another spelling, to show that removal treats case the same way.
    sink->remove_attribute(panel, "Class");
    document.end_view_mutations();
    EXPECT_NE(computed_of(document, "panel").width, 120);
    std::size_t count = 0;
    for (lxb_dom_attr_t* a = lxb_dom_element_first_attribute(by_id_in(document, "panel")); a != nullptr;
         a = lxb_dom_element_next_attribute(a)) {
        ++count;
    }
    EXPECT_EQ(count, 1u); // the id
}

// The road each batch takes, read from the "[batch]" lines, and the misuse line.
TEST(ViewBatch, TraceLinesNameTheRoad) {
    const std::string dir = test::copy_shared_dir();
    ASSERT_FALSE(dir.empty());
    const std::string locpath = test::comma_locale_dir();
    ASSERT_FALSE(locpath.empty()) << "localedef could not build de_DE";
    const int rc = test::run_in_fresh_copy(dir, [&] {
        setenv("ORVANEUI_MENU_TRACE", "", 1);
        setenv("ORVANEUI_ATTR_CHECK", "", 1);
        // A decimal comma in the C locale must not reach the lines.
        setenv("LOCPATH", locpath.c_str(), 1);
        // The return value comes back as rc, and 9 tells a failed locale switch apart from other
        // failures.
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) return 9;
        Document document;
        document.set_html(kPage);
        // Captures stderr for one step only and saves it under the step's label in the shared
        // directory, where the patterns further down are compared with it. Setup output from
        // set_html is not included.
        auto record = [&](const char* label, auto body) {
            test::StderrCapture capture;
            body();
            std::ofstream(dir + "/" + label) << capture.text();
        };
        const WidgetNode a = element("orv-a", "a");
        const WidgetNode b = element("orv-b", "b");
        record("scoped", [&] {
            ViewSink* sink = document.begin_view_mutations();
            sink->create_element(a, nullptr, 1);
            sink->create_element(b, &a, 0);
            document.end_view_mutations();
        });
        record("attr", [&] {
            ViewSink* sink = document.begin_view_mutations();
            sink->set_attribute(a, "class", "dark");
            // b lies inside a, so the two operations settle from a single root, as the expected
            // line says: ops=2 roots=1.
            sink->set_attribute(b, "class", "cell");
            document.end_view_mutations();
        });
        record("global", [&] {
            ViewSink* sink = document.begin_view_mutations();
            // A node the sink never made, which sends this batch down the global road. Nothing is
            // removed, so the block count stays at 9.
            sink->remove(element("orv-unknown", "u"));
            document.end_view_mutations();
        });
        record("empty", [&] {
            document.begin_view_mutations();
            document.end_view_mutations();
        });
        // Ends a batch that was never begun. This must return early and print the misuse line
        // only.
        record("misuse", [&] { document.end_view_mutations(); });
        return 0;
    });
    ASSERT_EQ(rc, 0);
    auto trace = [&](const char* label) { return test::read_file(dir + "/" + label); };
    // Whole outputs: the sweep brackets every batch, the road prints between.
    const std::string ms = R"(\d+\.\d+)";
    // The page starts with 7 blocks and the scoped step adds a and b, which makes 9. That is why
    // only the scoped pattern begins with 7, and why the steps depend on running in this order.
    const std::string begin7 = "\\[attrcheck:begin-view-mutations\\] swept 7 blocks, 0 corrupt\n";
    const std::string begin9 = "\\[attrcheck:begin-view-mutations\\] swept 9 blocks, 0 corrupt\n";
    const std::string end9 = "\\[attrcheck:end-view-mutations\\] swept 9 blocks, 0 corrupt\n";
    const struct {
        const char* label;
        std::string pattern;
    } expected[] = {
        {"scoped", begin7 + "\\[batch\\] SCOPED structure roots=1 rematch=" + ms + " recollect=" + ms + " total=" + ms +
                       " ms\n" + end9},
        // A set slower than the trace thresholds adds its own timing lines (slow or loaded machines).
        {"attr", begin9 + "(\\[attr\\] +set 'class' [^\n]* ms\n)*" +
                     "\\[batch\\] attr settle ops=2 roots=1 took " + ms + " ms\n" + end9},
        {"global", begin9 + "\\[settle\\]   rematch\\(all\\)=" + ms + " ms  recollect=" + ms + " ms\n" +
                       "\\[attrcheck:dock-structure-changed\\] swept 9 blocks, 0 corrupt\n" +
                       "\\[batch\\] structure-changed took " + ms + " ms\n" + end9},
        {"empty", begin9 + end9},
        {"misuse", "\\[attrcheck\\] end_view_mutations: batch NOT active \\(early return\\)\n"},
    };
    for (const auto& e : expected) {
        const std::string text = trace(e.label);
        // regex_match compares the whole text, so an additional or missing line fails as well. The
        // full output is printed on failure.
        EXPECT_TRUE(std::regex_match(text, std::regex(e.pattern))) << e.label << ":\n" << text;
    }
}

// With the switch set, a plain creation that would otherwise record a scoped root must ask for a
// global settle instead. The variable is set before the document is made, inside the copy, so
// other tests don't see it.
TEST(ViewBatch, SettleGlobalSwitchSendsStructureChangesToTheWholeDocument) {
    const int rc = test::run_in_fresh_copy(test::copy_shared_dir(), [&] {
        setenv("ORVANEUI_SETTLE_GLOBAL", "", 1);
        Document document;
        document.set_html(kPage);
        ViewSink* sink = document.begin_view_mutations();
        sink->create_element(element("orv-a", "a"), nullptr, 1);
        // Looked at before the end of the batch, which clears both. The codes keep the failures
        // apart: 2 means the wrong road was chosen, 3 means the road was right but the new element
        // got no block.
        if (!probe::needs_global_settle(document) || !probe::structure_roots(document).empty()) return 2;
        document.end_view_mutations();
        return block_index(document, "a") >= 0 ? 0 : 3;
    });
    EXPECT_EQ(rc, 0);
}

// A long option list in raw markup loads in time linear in its length (the
// batch keeps lexbor's per-option reaction off) and shows its selected option.
TEST(ViewBatch, RawHtmlLongOptionListShowsItsSelectedOption) {
    std::string options;
    for (int i = 0; i < 20000; ++i) options += "<option>o" + std::to_string(i) + "</option>";
    // The first case marks no option as selected, so the select shows its first one, o0. The
    // second adds a selected option after the 20000 others, which must win over the first.
    for (const auto& [tail, shown] : {std::pair{"", "o0"}, std::pair{"<option selected>last</option>", "last"}}) {
        Document document;
        document.set_html(kPage);
        ViewSink* sink = document.begin_view_mutations();
        const WidgetNode raw = view_node(WidgetKind::RawHtml, "#html", "orv-r");
        sink->create_raw_html(raw, nullptr, 0);
        sink->set_raw_html(raw, "<select id=s>" + options + tail + "</select>");
        document.end_view_mutations();
        // The select's block carries the label of the chosen option as its text, so this checks
        // what is painted and not just the attribute in the DOM.
        EXPECT_EQ(probe::blocks(document)[std::size_t(block_index(document, "s"))].text, shown);
    }
}

} // namespace
} // namespace orvaneui
