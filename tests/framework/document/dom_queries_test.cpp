/*
 * Checks the DOM and block-list queries against small HTML pages whose answers can be worked out
 * by hand. Most tests load a page, which gives DOM elements, then build a block list in which one
 * chosen subtree gets no blocks, so an element can exist in the DOM and still have no block. The
 * block queries translate between block indices and elements in both directions, while the id,
 * class and tag queries work on the DOM alone. Tests that alter blocks or rebuild the list do so
 * after the plain cases, because the hand-counted indices hold only for the list built just
 * before.
 */
#include "document/dom_queries.hpp"
#include "document/block_recollection.hpp"
#include "support/document_fixture.hpp"

#include "orvaneui/document.hpp"
#include "support/document_probe.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvaneui {
namespace {

using test::by_id;
using test::node;

// GoogleTest constructs a new fixture for each test, so the document, its DOM and its block list
// start fresh and edits made in one test can't reach another.
class DomQueriesTest : public ::testing::Test {
protected:
    void load(std::string_view html) { test::load_test_html(d(), html); }
    detail::DocumentImpl& d() { return *probe::record_of(doc); }
    // Looks an element up by id for use as an expected value. The check matters because a misspelt
    // id would give null, and a query that wrongly returned null would then compare equal. It is a
    // non-fatal check, so the test goes on with the null pointer.
    lxb_dom_element_t* el(std::string_view id) {
        lxb_dom_element_t* e = by_id(d(), id);
        EXPECT_NE(e, nullptr) << id;
        return e;
    }
    // Finds the first block with this id by a plain scan of the list. That makes it a reference
    // answer that doesn't depend on the element-to-block look-up under test, and it stays right
    // after a rebuild moves the indices.
    int block_of(std::string_view id) {
        for (std::size_t i = 0; i < d().blocks.size(); ++i) {
            if (d().blocks[i].id == id) return int(i);
        }
        return -1;
    }

    Document doc;
};

// Blocks in pre-order: 0 p#para, 1 "#text" (Hello), 2 b#bold, 3 "#text" (big),
// 4 "#text" (world), 5 div#box, 6 span#inside, 7 div#twin (first),
// 8 div#twin (second), then the skipped subtree of #hidden has none.
constexpr const char* kPage = "<html><body>"
                              "<p id=para>Hello <b id=bold>big</b> world</p>"
                              "<div id=box><span id=inside></span></div>"
                              "<div id=twin class=first></div><div id=twin class=second></div>"
                              "<div id=hidden><em id=ghost class='x'>g</em></div>"
                              "</body></html>";

TEST_F(DomQueriesTest, BlockListMatchesThePage) {
    load(kPage);
    test::build_test_blocks(d(), "hidden");
    // An ASSERT, since the lines below index straight into the vector and must not run on a
    // shorter list.
    ASSERT_EQ(d().blocks.size(), 9u);
    EXPECT_EQ(d().blocks[1].tag, "#text");
    EXPECT_EQ(d().blocks[2].id, "bold");
    // Parents are indices into the same list: the text "big" at 3 hangs under b#bold at 2, and
    // span#inside at 6 under div#box at 5.
    EXPECT_EQ(d().blocks[3].parent, 2);
    EXPECT_EQ(d().blocks[6].parent, 5);
}

TEST_F(DomQueriesTest, ElementForBlock) {
    load(kPage);
    test::build_test_blocks(d(), "hidden");
    EXPECT_EQ(detail::element_for_block(d(), 0), el("para"));
    EXPECT_EQ(detail::element_for_block(d(), 6), el("inside"));
    EXPECT_EQ(detail::element_for_block(d(), 1), nullptr); // text run
    EXPECT_EQ(detail::element_for_block(d(), -1), nullptr);
    // The list holds 9 blocks, so 8 is the last valid index and 9 is the first one past the end.
    EXPECT_EQ(detail::element_for_block(d(), 9), nullptr);
    EXPECT_EQ(detail::element_for_block(d(), 1 << 30), nullptr);
}

// Where element_for_block gives null for a text run, this variant follows parent indices until it
// meets a block with an element. "Hello" at 1 climbs to p#para at 0, and "big" at 3 stops at
// b#bold without going on to the paragraph.
TEST_F(DomQueriesTest, ElementForBlockOrAncestorClimbsToTheNearestElement) {
    load(kPage);
    test::build_test_blocks(d(), "hidden");
    EXPECT_EQ(detail::element_for_block_or_ancestor(d(), 1), el("para"));
    EXPECT_EQ(detail::element_for_block_or_ancestor(d(), 3), el("bold"));
    EXPECT_EQ(detail::element_for_block_or_ancestor(d(), 5), el("box"));
    EXPECT_EQ(detail::element_for_block_or_ancestor(d(), -1), nullptr);
    EXPECT_EQ(detail::element_for_block_or_ancestor(d(), 99), nullptr);

    // A top-level anonymous block has nothing above it.
    Block loose;
    // A synthetic style entry stands for no DOM element, so this block can't answer for itself. It
    // lands at index 9, right after the page's nine blocks.
    loose.element = d().styles.style_store.acquire_synthetic();
    d().blocks.push_back(loose);
    EXPECT_EQ(detail::element_for_block_or_ancestor(d(), 9), nullptr);
    // A parent index that does not point backwards ends the climb.
    d().blocks[9].parent = 9;
    // Block 9 names itself as parent here; a climb that followed it would never end. Accepting
    // only a parent smaller than the current index guarantees that each step moves towards 0.
    EXPECT_EQ(detail::element_for_block_or_ancestor(d(), 9), nullptr);
    // Index 12 lies past the ten blocks now in the list, so following it would read out of bounds.
    d().blocks[9].parent = 12;
    EXPECT_EQ(detail::element_for_block_or_ancestor(d(), 9), nullptr);
}

TEST_F(DomQueriesTest, BlockIndexForExactElement) {
    load(kPage);
    test::build_test_blocks(d(), "hidden");
    EXPECT_EQ(detail::block_index_for_exact_element(d(), el("para")), 0);
    EXPECT_EQ(detail::block_index_for_exact_element(d(), el("inside")), 6);
    // #ghost is in the DOM but inside the skipped subtree, so it is a valid element with no block.
    EXPECT_EQ(detail::block_index_for_exact_element(d(), el("ghost")), -1);
    EXPECT_EQ(detail::block_index_for_exact_element(d(), nullptr), -1);
    // The first block of the element wins.
    Block copy = d().blocks[6];
    // Now blocks 6 and 9 both refer to span#inside, and the lower index has to be the answer.
    d().blocks.push_back(copy);
    EXPECT_EQ(detail::block_index_for_exact_element(d(), el("inside")), 6);
    // Answers follow a rebuilt list, including elements that lost or gained a block.
    test::build_test_blocks(d(), "box");
    // Skipping #box takes away the blocks of #box and #inside, so the first twin moves from 7 to
    // 5. An index remembered from the earlier list would give wrong answers for both elements.
    EXPECT_EQ(detail::block_index_for_exact_element(d(), el("inside")), -1);
    EXPECT_EQ(detail::block_index_for_exact_element(d(), el("twin")), block_of("twin"));
    // With the paragraph's five blocks gone, #box becomes 0 and #inside 1.
    test::build_test_blocks(d(), "para");
    EXPECT_EQ(detail::block_index_for_exact_element(d(), el("para")), -1);
    EXPECT_EQ(detail::block_index_for_exact_element(d(), el("inside")), block_of("inside"));
}

// A hint only saves the element look-up: from any start and reach, the
// answer is find()'s, the first block of the element included.
TEST_F(DomQueriesTest, BlockIndexNearAHintAnswersAsFind) {
    load(kPage);
    test::build_test_blocks(d(), "hidden");
    // The duplicate at index 9 is the trap for the hint: a search starting there with reach 0 sees
    // a block of #inside at once, yet the answer must still be 6.
    Block copy = d().blocks[6];
    d().blocks.push_back(copy);
    const int count = int(d().blocks.size());
    // The four ids cover a first block, an element with two blocks, an element without a block,
    // and an id shared by two elements.
    for (const char* id : {"para", "inside", "ghost", "twin"}) {
        lxb_dom_element_t* e = by_id(d(), id);
        const int expected = d().block_index.find(d(), e);
        // Starts run from -1 to count, one step outside the list at either end, so a hint that is
        // out of range must be harmless. The reach of 100 likewise extends past both ends of the
        // ten blocks.
        for (int from = -1; from <= count; ++from) {
            for (int reach : {0, 1, 3, 100}) {
                EXPECT_EQ(d().block_index.find_near(d(), e, from, reach), expected) << id << " " << from << " " << reach;
            }
        }
    }
    EXPECT_EQ(d().block_index.find_near(d(), nullptr, 0, 8), -1);
}

// Uses the public set_html instead of the fixture's helpers, so the block list comes from the real
// load path. The record reference is taken once and must remain usable across the second set_html.
TEST_F(DomQueriesTest, BlockIndexFollowsLiveMutationAndReload) {
    Document page;
    page.set_html("<div id=a class=x><p id=b>one</p></div><div id=c><p id=d>two</p></div>");
    detail::DocumentImpl& impl = *probe::record_of(page);
    // Resolves the id in the DOM on every call, so no element pointer is kept across a removal or
    // reload.
    auto find = [&](std::string_view id) {
        return detail::block_index_for_exact_element(impl, detail::find_dom_element_by_id(impl, id));
    };
    auto expected = [&](std::string_view id) {
        for (std::size_t i = 0; i < impl.blocks.size(); ++i) {
            if (impl.blocks[i].id == id) return int(i);
        }
        return -1;
    };
    for (const char* id : {"a", "b", "c", "d"}) EXPECT_EQ(find(id), expected(id)) << id;
    // Removing the first subtree renumbers every later block.
    lxb_dom_node_remove(lxb_dom_interface_node(detail::find_dom_element_by_id(impl, "a")));
    // Removing a node changes only the DOM; the block list catches up when it is collected again,
    // so this must come before the index checks.
    detail::recollect_blocks_from_current_dom(impl);
    EXPECT_EQ(detail::find_dom_element_by_id(impl, "b"), nullptr);
    EXPECT_EQ(find("c"), 0);
    EXPECT_EQ(find("d"), expected("d"));
    // The ids return in the opposite order, on new elements: d now comes first, and c follows d
    // and its text.
    page.set_html("<p id=d>three</p><p id=c></p>");
    EXPECT_EQ(find("d"), 0);
    EXPECT_EQ(find("c"), expected("c"));
}

TEST_F(DomQueriesTest, BlockIndexForElementOrAncestor) {
    load(kPage);
    test::build_test_blocks(d(), "hidden");
    EXPECT_EQ(detail::block_index_for_element_or_ancestor(d(), el("inside")), 6);
    EXPECT_EQ(detail::block_index_for_element_or_ancestor(d(), el("ghost")), -1); // no ancestor has one
    EXPECT_EQ(detail::block_index_for_element_or_ancestor(d(), nullptr), -1);

    // With only the span skipped, #inside has no block of its own and the query climbs the DOM to
    // its parent #box.
    test::build_test_blocks(d(), "inside");
    EXPECT_EQ(detail::block_index_for_element_or_ancestor(d(), el("inside")), block_of("box"));
}

TEST_F(DomQueriesTest, FindByIdOnTheDocument) {
    load(kPage);
    test::build_test_blocks(d(), "hidden");
    // An element without a block is found through the DOM.
    EXPECT_EQ(detail::find_dom_element_by_id(d(), "ghost"), el("ghost"));
    // With two blocks of one id the earlier wins.
    lxb_dom_element_t* first_twin = detail::find_dom_element_by_id(d(), "twin");
    ASSERT_NE(first_twin, nullptr);
    EXPECT_EQ(test::attr_of(first_twin, "class"), "first");
    EXPECT_EQ(detail::find_dom_element_by_id(d(), "nope"), nullptr);
    EXPECT_EQ(detail::find_dom_element_by_id(d(), ""), nullptr);

    // The DOM decides, not the block list: a block that claims the id
    // without an element hides nothing.
    d().blocks[1].id = "bold";
    EXPECT_EQ(detail::find_dom_element_by_id(d(), "bold"), el("bold"));

    // Without blocks the DOM search decides.
    orvaneui::detail::clear_blocks(d());
    EXPECT_EQ(detail::find_dom_element_by_id(d(), "bold"), el("bold"));
    EXPECT_EQ(test::attr_of(detail::find_dom_element_by_id(d(), "twin"), "class"), "first");
}

TEST_F(DomQueriesTest, FindByIdWithoutHtmlOrBody) {
    EXPECT_EQ(detail::find_dom_element_by_id(d(), "x"), nullptr);
    d().html_document = lxb_html_document_create(); // nothing parsed: no body
    EXPECT_EQ(detail::find_dom_element_by_id(d(), "x"), nullptr);
    // The body is null here as well, so a bare pointer comparison would find null equal to null
    // and answer true.
    EXPECT_FALSE(detail::is_body_element(d(), nullptr));
}

TEST_F(DomQueriesTest, FindByIdFromANode) {
    load(kPage);
    EXPECT_EQ(detail::find_dom_element_by_id(node(el("box")), "box"), el("box")); // the node itself
    EXPECT_EQ(detail::find_dom_element_by_id(node(el("box")), "inside"), el("inside"));
    EXPECT_EQ(detail::find_dom_element_by_id(node(el("box")), "para"), nullptr); // not below
    EXPECT_EQ(detail::find_dom_element_by_id(node(el("box")), ""), nullptr);
    EXPECT_EQ(detail::find_dom_element_by_id(nullptr, "box"), nullptr);
    // The ids compare byte for byte.
    EXPECT_EQ(detail::find_dom_element_by_id(node(el("box")), "Box"), nullptr);
    EXPECT_EQ(detail::find_dom_element_by_id(node(el("box")), "bo"), nullptr);
    // The head is searched from the document node.
    load("<html><head><meta id=m></head><body><div id=b></div></body></html>");
    EXPECT_EQ(detail::find_dom_element_by_id(lxb_dom_interface_node(d().html_document), "m"), el("m"));
    EXPECT_EQ(detail::find_dom_element_by_id(d(), "m"), nullptr); // the body search does not see it
}

TEST_F(DomQueriesTest, ElementHasElementChild) {
    // #text holds a text node and a comment, neither of which counts as an element. In #mixed the
    // text comes before the i, so looking at the first child alone isn't enough.
    load("<html><body><div id=text>only text<!-- c --></div><div id=mixed>t<i></i></div><div id=empty></div>"
         "</body></html>");
    EXPECT_FALSE(detail::element_has_element_child(el("text")));
    EXPECT_TRUE(detail::element_has_element_child(el("mixed")));
    EXPECT_FALSE(detail::element_has_element_child(el("empty")));
    EXPECT_FALSE(detail::element_has_element_child(nullptr));
}

// The parser decodes the character references, so the class of #a is a space, x, a tab, btn, a
// line feed, two spaces and y, giving the tokens x, btn and y. In #b the carriage return stays
// inside a single token, which is why searching for z passes over #b and reaches #c.
TEST_F(DomQueriesTest, ClassTokensMatchWholeAndSplitAtSpaceTabAndLineFeed) {
    load("<html><body><div id=root class='btn-primary'>"
         "<span id=a class=' x&#9;btn&#10;  y'></span>"
         "<span id=b class='btn&#13;z'></span>"
         "<span id=c class='z btn'></span>"
         "</div></body></html>");
    const struct {
        const char* start;
        const char* token;
        const char* expect; // id of the answer, "" for null
    } cases[] = {
        {"root", "btn-primary", "root"}, // the element itself
        {"root", "btn", "a"},            // tab and line feed separate
        {"root", "btn-", ""},            // a prefix is no match
        {"root", "y", "a"},
        {"b", "btn", ""},                // carriage return does not separate
        {"root", "z", "c"},
        {"root", "", ""},
        {"c", "btn", "c"},
    };
    for (const auto& c : cases) {
        lxb_dom_element_t* got = detail::first_descendant_with_class(el(c.start), c.token);
        // A null result is turned into an empty string so that it can be compared with the table;
        // every element on this page has an id, so the two cases can't be confused.
        EXPECT_EQ(got != nullptr ? test::attr_of(got, "id") : std::string(), c.expect)
            << c.start << " / " << c.token;
    }
    EXPECT_EQ(detail::first_descendant_with_class(nullptr, "btn"), nullptr);

    EXPECT_EQ(detail::nearest_ancestor_with_class(el("a"), "btn-primary"), el("root"));
    EXPECT_EQ(detail::nearest_ancestor_with_class(el("a"), "y"), el("a"));
    EXPECT_EQ(detail::nearest_ancestor_with_class(el("a"), "btn-prim"), nullptr);
    EXPECT_EQ(detail::nearest_ancestor_with_class(nullptr, "y"), nullptr);
}

TEST_F(DomQueriesTest, FirstDescendantByTag) {
    load("<html><body><form id=f><label id=l>n<input id=i1></label><input id=i2></form>"
         "<input id=solo><svg id=s><foreignObject id=fo></foreignObject></svg></body></html>");
    // The search goes depth first in document order: #i1, nested in the label, comes before #i2,
    // although #i2 is a direct child of the form.
    EXPECT_EQ(detail::first_descendant_input(el("f")), el("i1"));
    EXPECT_EQ(detail::first_descendant_input(el("solo")), el("solo"));
    EXPECT_EQ(detail::first_descendant_input(el("s")), nullptr);
    EXPECT_EQ(detail::first_descendant_input(nullptr), nullptr);
    EXPECT_EQ(detail::first_descendant_tag(el("f"), "label"), el("l"));
    EXPECT_EQ(detail::first_descendant_tag(el("f"), "form"), el("f"));
    // Tag names compare with case. The HTML parser stores form in lower case but restores the
    // mixed case of the SVG name foreignObject, so a caller must pass exactly that spelling.
    EXPECT_EQ(detail::first_descendant_tag(el("f"), "FORM"), nullptr);
    EXPECT_EQ(detail::first_descendant_tag(el("f"), "div"), nullptr);
    EXPECT_EQ(detail::first_descendant_tag(el("s"), "foreignObject"), el("fo"));
    EXPECT_EQ(detail::first_descendant_tag(nullptr, "div"), nullptr);
}

// The markup sets the two rules against each other: the data attribute is looked for along the
// whole ancestor chain before a class is accepted. #near-miss carries a longer class name and a
// longer attribute value, so prefix matching would wrongly pick it for #box3.
TEST_F(DomQueriesTest, NearestCheckboxWrapper) {
    load("<html><body>"
         "<div id=widget data-orv-widget=checkbox><label id=styled class='tvr-check'><span id=box1></span>"
         "</label></div>"
         "<div id=outer class=tvr-switch><div id=inner class='a tvr-radio'><i id=box2></i></div></div>"
         "<div id=near-miss class='tvr-check-x' data-orv-widget=checkboxes><b id=box3></b></div>"
         "</body></html>");
    // A farther data-orv-widget wins over a nearer tvr-check.
    EXPECT_EQ(detail::nearest_checkbox_wrapper(el("box1")), el("widget"));
    EXPECT_EQ(detail::nearest_checkbox_wrapper(el("styled")), el("widget"));
    // Without one, the nearest styled element.
    EXPECT_EQ(detail::nearest_checkbox_wrapper(el("box2")), el("inner"));
    // With neither, the argument itself.
    EXPECT_EQ(detail::nearest_checkbox_wrapper(el("box3")), el("box3"));
    EXPECT_EQ(detail::nearest_checkbox_wrapper(nullptr), nullptr);
}

TEST_F(DomQueriesTest, IsBodyElement) {
    EXPECT_FALSE(detail::is_body_element(d(), nullptr));
    load(kPage);
    lxb_dom_element_t* body = lxb_dom_interface_element(lxb_html_document_body_element(d().html_document));
    EXPECT_TRUE(detail::is_body_element(d(), body));
    EXPECT_FALSE(detail::is_body_element(d(), el("para")));
    EXPECT_FALSE(detail::is_body_element(d(), nullptr));
}

// Hostile input: every walk stays iterative at 100,000 levels.
TEST_F(DomQueriesTest, DeepNestingDoesNotExhaustTheStack) {
    constexpr int kDepth = 100000;
    std::string html = "<html><body><span id=top class='tvr-check'>";
    for (int i = 0; i < kDepth; ++i) html += "<span>";
    // The spans are never closed, so the input ends up inside all 100,000 of them, at the far end
    // of every upward and downward walk.
    html += "<input id=deep class=leaf></body></html>";
    load(html);
    lxb_dom_element_t* top = el("top");
    lxb_dom_element_t* deep = el("deep");
    EXPECT_EQ(detail::find_dom_element_by_id(d(), "deep"), deep);
    EXPECT_EQ(detail::first_descendant_with_class(top, "leaf"), deep);
    EXPECT_EQ(detail::first_descendant_with_class(top, "missing"), nullptr);
    EXPECT_EQ(detail::first_descendant_input(top), deep);
    EXPECT_EQ(detail::first_descendant_tag(top, "textarea"), nullptr);
    EXPECT_EQ(detail::nearest_ancestor_with_class(deep, "tvr-check"), top);
    EXPECT_EQ(detail::nearest_checkbox_wrapper(deep), top);
    // No blocks have been built in this test, so the climb passes every ancestor and finds
    // nothing. The chain below relies on the same empty list: its root must land at index 0.
    EXPECT_EQ(detail::block_index_for_element_or_ancestor(d(), deep), -1);

    // A deep block chain climbs without recursion too.
    Block root;
    root.element = d().styles.style_store.acquire(top);
    d().blocks.push_back(root);
    for (int i = 1; i <= kDepth; ++i) {
        Block b;
        b.element = d().styles.style_store.acquire_synthetic();
        // Block i has parent i - 1, so the climb from 100,000 passes every synthetic block before
        // it reaches the root at 0, the only one with an element.
        b.parent = i - 1;
        d().blocks.push_back(b);
    }
    EXPECT_EQ(detail::element_for_block_or_ancestor(d(), kDepth), top);
}

} // namespace
} // namespace orvaneui
