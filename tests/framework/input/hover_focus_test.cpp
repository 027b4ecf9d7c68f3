// Hover, active and focus through dispatched events: which elements carry
// the state bits, what is restyled and repainted, the cursor, and the
// snapshots of the hovered chain.
#include "support/dispatch_page.hpp"
#include "input/input_state.hpp"

#include "document/dirty_rects.hpp"
#include "input/pointer_state.hpp"
#include "editing/editing_state.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui {
namespace {

using HoverState = test::DispatchPage;

// A parent with padding around two siblings; only b and the input have
// :hover, :active or :focus rules.
const char* kSiblings =
    "<style>#b:hover{background:#ff0000} #b:active{background:#00ff00} #f:focus{background:#0000ff}</style>"
    "<div id=outer style='padding:20px;width:400px'>"
    "<div id=a style='height:40px'>a</div><div id=b style='height:40px'>b</div>"
    "<input id=f style='display:block;height:20px;width:100px'></div>"
    "<div id=plain style='height:40px;width:400px'>plain</div>";

bool covers(const std::vector<Rect>& rects, const Rect& r) {
    for (const Rect& d : rects) {
        if (d.x <= r.x && d.y <= r.y && d.x + d.w >= r.x + r.w && d.y + d.h >= r.y + r.h) return true;
    }
    return false;
}

TEST_F(HoverState, MovingBetweenSiblingsFlipsOnlyTheTwoAndRestylesWhatTheRuleTouches) {
    load(kSiblings);
    EXPECT_EQ(test::flags(move_to("a")), "R....");
    EXPECT_EQ(state("a"), detail::kHoverStateBit);
    EXPECT_EQ(state("outer"), detail::kHoverStateBit);
    EXPECT_EQ(state("b"), 0);
    const std::uint32_t plain_b = background("b");
    document.take_dirty_rects();

    EXPECT_EQ(test::flags(move_to("b")), "R....");
    EXPECT_EQ(state("a"), 0);
    EXPECT_EQ(state("b"), detail::kHoverStateBit);
    EXPECT_EQ(state("outer"), detail::kHoverStateBit) << "the parent stays in the chain";
    EXPECT_NE(background("b"), plain_b) << "the :hover rule applies";
    // Only what paints differently is repainted: b, not a (no rule of its
    // own changes its look), nor the padded parent.
    const std::vector<Rect> dirty = document.take_dirty_rects();
    EXPECT_FALSE(covers(dirty, rect("a")));
    EXPECT_TRUE(covers(dirty, rect("b")));
    EXPECT_FALSE(covers(dirty, rect("outer")));

    // The same block again: nothing changes, nothing is restyled.
    EXPECT_EQ(test::flags(move_to("b")), ".....");
    EXPECT_TRUE(document.take_dirty_rects().empty());

    // Back to a: b loses the rule's colour.
    move_to("a");
    EXPECT_EQ(background("b"), plain_b);
}

TEST_F(HoverState, LeavingTheDocumentClearsEveryBitOnce) {
    load(kSiblings);
    move_to("b");
    EXPECT_EQ(test::flags(move(700, 500)), "R....");
    for (const char* id : {"outer", "a", "b", "f", "plain"}) EXPECT_EQ(state(id), 0) << id;
    EXPECT_FALSE(document.hovered_info().valid);
    EXPECT_FALSE(detail::refresh_hover_chain(doc(), nullptr));
    EXPECT_EQ(test::flags(move(701, 500)), ".....");
}

TEST_F(HoverState, AWheelScrollMovesHoverToWhatLiesUnderThePointerNow) {
    std::string rows;
    for (int i = 0; i < 20; ++i) rows += "<div class=row id=r" + std::to_string(i) + " style='height:20px'>" +
                                          std::to_string(i) + "</div>";
    load("<style>.row:hover{background:#323744}</style>"
         "<div id=list style='height:100px;width:200px;overflow:auto'>" + rows + "</div>"
         "<div id=form style='height:40px;width:200px'>form</div>");
    const std::uint32_t plain = background("r5");
    move_to("r1");
    EXPECT_EQ(state("r1"), detail::kHoverStateBit);
    EXPECT_NE(background("r1"), plain);
    const Point at = centre("r1");
    // One unit of 24 px: the pointer, 30 px into the list, is over 54, r2.
    EXPECT_EQ(test::flags(document.dispatch(test::wheel(at.x, at.y, -1))), "R....");
    EXPECT_EQ(state("r1"), 0);
    EXPECT_EQ(background("r1"), plain);
    EXPECT_EQ(state("r2"), detail::kHoverStateBit);
    EXPECT_NE(background("r2"), plain);
    move_to("form");
    EXPECT_EQ(state("form"), detail::kHoverStateBit);
    for (int i = 0; i < 20; ++i) {
        const std::string id = "r" + std::to_string(i);
        EXPECT_EQ(state(id), 0) << id;
        EXPECT_EQ(background(id), plain) << id;
    }
}

TEST_F(HoverState, ActiveHoldsDuringThePressOnly) {
    load(kSiblings);
    const std::uint32_t hover_colour = [&] {
        move_to("b");
        return background("b");
    }();
    const Point b = centre("b");
    EXPECT_EQ(test::flags(down(b.x, b.y)), "R....");
    EXPECT_EQ(state("b"), detail::kHoverStateBit | detail::kActiveStateBit);
    EXPECT_EQ(state("outer"), detail::kHoverStateBit | detail::kActiveStateBit);
    EXPECT_NE(background("b"), hover_colour) << "the :active rule applies";
    EXPECT_EQ(test::flags(up(b.x, b.y)), "R....");
    EXPECT_EQ(state("b"), detail::kHoverStateBit);
    EXPECT_EQ(state("outer"), detail::kHoverStateBit);
    EXPECT_EQ(background("b"), hover_colour);
}

TEST_F(HoverState, ClickFocusesTheInputPlainContentBlursAndEscapeBlurs) {
    load(kSiblings);
    const std::uint32_t unfocused = background("f");
    click("f");
    EXPECT_EQ(focused_id(), "f");
    EXPECT_EQ(state("f") & detail::kFocusStateBit, detail::kFocusStateBit);
    EXPECT_NE(background("f"), unfocused) << "the :focus rule applies";
    EXPECT_TRUE(document.text_editing_active());

    click("plain");
    EXPECT_EQ(focused_id(), "");
    EXPECT_EQ(state("f") & detail::kFocusStateBit, 0);
    EXPECT_EQ(background("f"), unfocused);

    click("f");
    EXPECT_EQ(test::flags(press(Key::Escape)), "R...E");
    EXPECT_EQ(focused_id(), "");
    // With nothing focused Escape is still the document's, and changes nothing.
    EXPECT_EQ(test::flags(press(Key::Escape)), "....E");
}

TEST_F(HoverState, SetFocusOnTheFocusedBlockKeepsTheHistory) {
    load(kSiblings);
    EXPECT_FALSE(detail::set_focus(doc(), -1)) << "nothing had the focus";
    ASSERT_TRUE(detail::set_focus(doc(), index("f")));
    editing_state(doc()).edit_history.undo.push_back({"x", 1, 1, 1});
    EXPECT_FALSE(detail::set_focus(doc(), index("f")));
    EXPECT_EQ(editing_state(doc()).edit_history.undo.size(), 1u);
    // A move empties it: undo finds nothing after a focus change.
    EXPECT_TRUE(detail::set_focus(doc(), -1));
    EXPECT_TRUE(editing_state(doc()).edit_history.undo.empty());
    // Indices outside the list only clear the old focus.
    ASSERT_TRUE(detail::set_focus(doc(), index("f")));
    EXPECT_TRUE(detail::set_focus(doc(), 999));
    EXPECT_EQ(state("f") & detail::kFocusStateBit, 0);
}

TEST_F(HoverState, FocusShowsAHiddenCaretAtOnce) {
    load(kSiblings);
    editing_state(doc()).caret_visible = false;
    document.take_dirty_rects();
    ASSERT_TRUE(detail::set_focus(doc(), index("f")));
    EXPECT_TRUE(editing_state(doc()).caret_visible);
    EXPECT_TRUE(covers(document.take_dirty_rects(), detail::block_visual_rect(doc(), index("f"))));
}

TEST_F(HoverState, CursorRuleOrder) {
    load("<div id=scroller style='cursor:pointer;height:100px;width:300px;overflow:auto'>"
         "<div id=tall style='height:1000px'><span id=t style='cursor:text;display:block;width:50px'>t</span>"
         "<div id=inner style='height:20px;width:50px'>i</div></div></div>"
         "<div id=none style='height:20px;width:50px'>n</div>");
    EXPECT_EQ(document.hovered_cursor(), int(CursorCode::Default)) << "nothing hovered";
    move_to("t");
    EXPECT_EQ(document.hovered_cursor(), int(CursorCode::Text)) << "the nearest CSS cursor wins";
    move_to("inner");
    EXPECT_EQ(document.hovered_cursor(), int(CursorCode::Pointer)) << "inherited from an ancestor";
    // A write waits for the next read, and asking for the cursor is one.
    document.set_attribute_by_id("inner", "style", "cursor:text;height:20px;width:50px");
    EXPECT_EQ(document.hovered_cursor(), int(CursorCode::Text)) << "written, and asked before any layout";
    move_to("none");
    EXPECT_EQ(document.hovered_cursor(), int(CursorCode::Default));
    // On the scroller's scrollbar nothing is hovered; over its edge inside
    // the track's slack the scrollbar's arrow beats the CSS pointer.
    move(295, 50);
    EXPECT_EQ(hovered_id(), "");
    input_state(doc()).hovered_block = index("scroller");
    input_state(doc()).last_pointer = {290, 50};
    EXPECT_EQ(document.hovered_cursor(), int(CursorCode::Default));
    input_state(doc()).last_pointer = {200, 50};
    EXPECT_EQ(document.hovered_cursor(), int(CursorCode::Pointer));
}

TEST_F(HoverState, HoverSnapshotsRunFromTheDeepestElementOutwards) {
    load("<div id=top class='x y' data-k=v style='height:300px;overflow:auto;width:300px'>"
         "<div id=mid style='height:1000px'><p id=leaf style='margin:0;height:20px'></p></div></div>");
    EXPECT_TRUE(document.hovered_info_chain().empty());
    const Document::HoverInfo none = document.hovered_info();
    EXPECT_FALSE(none.valid);
    EXPECT_TRUE(none.tag.empty() && none.elem_id.empty() && none.classes.empty() && none.attrs.empty());
    EXPECT_EQ(none.bounds, Rect{});

    block("top").scroll_y = 5;
    move(10, 10);
    const std::vector<Document::HoverInfo> chain = document.hovered_info_chain();
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[0].elem_id, "leaf");
    EXPECT_EQ(chain[0].tag, "p");
    EXPECT_EQ(chain[0].bounds, (Rect{0, -5, 300, 20})) << "shown where the scroll puts it";
    EXPECT_EQ(chain[1].elem_id, "mid");
    EXPECT_EQ(chain[2].elem_id, "top");
    EXPECT_EQ(chain[2].classes, (std::vector<std::string>{"x", "y"}));
    ASSERT_FALSE(chain[2].attrs.empty());
    EXPECT_EQ(chain[2].attrs[0].first, "id");

    // The filling form reuses the caller's list.
    std::vector<Document::HoverInfo> reused(7);
    document.hovered_info_chain(reused);
    EXPECT_EQ(reused.size(), 3u);
}

// The menu element has no block while hidden, so hovering its holder asks
// for the blocks to be rebuilt.
const char* kRevealingMenu = "<style>.sub{display:none}.bar:hover > .sub{display:block}</style>"
                             "<input id=f style='display:block;height:20px;width:100px'>"
                             "<div id=menu class=bar style='height:40px;width:200px'><menu id=sub class=sub>sub</menu></div>";

TEST_F(HoverState, ARevealRebuildsTheBlocksAndFindsPressAndHoverAgain) {
    load(kRevealingMenu);
    // A mark the rebuild does not carry over: the text is read from the DOM.
    block("menu").text = "before the rebuild";
    const Point m = centre("menu");
    EXPECT_EQ(test::flags(down(m.x, m.y)), "R....");
    EXPECT_NE(block("menu").text, "before the rebuild") << "the blocks were rebuilt";
    EXPECT_EQ(hovered_id(), "menu");
    EXPECT_EQ(input_state(doc()).active_block, index("menu")) << "the pressed block is found again by its element";
    EXPECT_EQ(state("menu"), detail::kHoverStateBit | detail::kActiveStateBit);
    EXPECT_EQ(input_state(doc()).hover_chain, std::vector<int>{index("menu")});
    EXPECT_EQ(input_state(doc()).active_chain, std::vector<int>{index("menu")});
}

TEST_F(HoverState, FocusSurvivesABlockRebuildByAHoverReveal) {
    load(kRevealingMenu);
    click("f");
    ASSERT_EQ(focused_id(), "f");
    block("menu").text = "before the rebuild";
    EXPECT_EQ(test::flags(move_to("menu")), "R....");
    ASSERT_NE(block("menu").text, "before the rebuild");
    EXPECT_EQ(focused_id(), "f") << "the rebuilt list still knows the focused control";
    EXPECT_TRUE(document.text_editing_active());
}

// A chain 3,000 spans deep joins, half leaves, and the rest leaves: the bits
// follow the target's ancestors exactly, and each refresh tests membership
// by marks a few times per block, not by searching the other chain (which
// took a step per pair of blocks: 4.5 million here).
TEST_F(HoverState, DeepChainsChangeInStepsLinearInTheirDepth) {
    constexpr int kDepth = 3000;
    std::string html = "<style>span:hover{color:#ff0000}</style><p id=p>";
    for (int i = 0; i < kDepth; ++i) html += "<span id=s" + std::to_string(i) + ">";
    html += "leaf";
    for (int i = 0; i < kDepth; ++i) html += "</span>";
    load(html + "</p>");
    auto hovered_spans = [&] {
        int count = 0, deepest = -1;
        for (int i = 0; i < kDepth; ++i) {
            if ((state("s" + std::to_string(i)) & detail::kHoverStateBit) == 0) continue;
            ++count;
            deepest = i;
        }
        return std::to_string(count) + "/" + std::to_string(deepest);
    };
    detail::InputState& input = input_state(doc());
    // A few steps per block of the old and the new chain.
    auto refresh_to = [&](int target) {
        const std::size_t old_length = input.hover_chain.size();
        input.hovered_block = target;
        const std::uint64_t before = input.chain_marks.steps();
        EXPECT_TRUE(detail::refresh_hover_chain(doc(), nullptr));
        const std::uint64_t steps = input.chain_marks.steps() - before;
        EXPECT_LE(steps, 6 * (old_length + input.hover_chain.size())) << target;
        return steps;
    };
    const int middle = index("s" + std::to_string(kDepth / 2));
    EXPECT_GE(refresh_to(index("s" + std::to_string(kDepth - 1))), std::uint64_t(kDepth));
    EXPECT_EQ(hovered_spans(), "3000/2999");
    refresh_to(middle);
    EXPECT_EQ(hovered_spans(), "1501/1500");
    EXPECT_EQ(state("p"), detail::kHoverStateBit);
    refresh_to(-1);
    EXPECT_EQ(hovered_spans(), "0/-1");
    EXPECT_EQ(state("p"), 0);
}


// Nested divs d0 (outermost) to d<depth-1>, each the full width, the
// innermost holding text; `css` goes in a style element before them.
std::string nested_divs(int depth, const std::string& css, const std::string& classes_every = "",
                        int every = 0) {
    std::string html = "<style>body{margin:0}" + css + "</style>";
    for (int i = 0; i < depth; ++i) {
        html += "<div id=d" + std::to_string(i);
        if (every > 0 && i % every == every - 1) html += " class=" + classes_every;
        html += ">";
    }
    html += "leaf";
    for (int i = 0; i < depth; ++i) html += "</div>";
    return html;
}

std::string d(int i) { return "d" + std::to_string(i); }

// Rules held by the outermost of 400 nested blocks, of each reach: its own
// state (background, an extension cursor, an inherited colour) and a
// descendant's through an ancestor compound; :active the same way through
// a press. Each applies while the pointer is on the innermost block and
// un-applies when it leaves or lets go.
TEST_F(HoverState, StateRulesOnADeepAncestorApplyAndUnapply) {
    constexpr int kDepth = 400;
    load(nested_divs(kDepth,
                     "#d0:hover{background:#ff0000;cursor:pointer;color:#0000ff}"
                     "#d0:hover #d300{background:#00ff00}"
                     "#d0:active #d200{background:#ffff00}"));
    const std::string leaf = d(kDepth - 1);
    auto color = [&](const std::string& id) { return doc().styles.style_store.animated(block(id).element).color; };
    auto cursor = [&](const std::string& id) { return doc().styles.style_store.computed(block(id).element).cursor; };
    const std::uint32_t plain_background = background(d(0));
    const std::uint32_t plain_color = color(leaf);
    const std::uint32_t plain_300 = background(d(300));
    const std::uint32_t plain_200 = background(d(200));
    document.take_dirty_rects();

    EXPECT_EQ(test::flags(move_to(leaf)), "R....");
    EXPECT_EQ(state(d(0)), detail::kHoverStateBit);
    EXPECT_NE(background(d(0)), plain_background) << "the holder's own rule";
    EXPECT_EQ(cursor(d(0)), detail::ComputedStyle::Cursor::Pointer) << "the extension rule with a state";
    EXPECT_NE(color(leaf), plain_color) << "inherited through every level";
    EXPECT_NE(background(d(300)), plain_300) << "a descendant's rule held by the ancestor";
    EXPECT_EQ(background(d(200)), plain_200) << "no press yet";
    EXPECT_TRUE(covers(document.take_dirty_rects(), rect(d(0))));

    const Point p = centre(leaf);
    down(p.x, p.y);
    EXPECT_EQ(state(d(0)), detail::kHoverStateBit | detail::kActiveStateBit);
    EXPECT_NE(background(d(200)), plain_200) << "the :active rule held by the ancestor";
    up(p.x, p.y);
    EXPECT_EQ(background(d(200)), plain_200);
    EXPECT_NE(background(d(300)), plain_300) << "still hovered";

    document.take_dirty_rects();
    move(-50, -50);
    EXPECT_EQ(state(d(0)), 0);
    EXPECT_EQ(background(d(0)), plain_background);
    EXPECT_EQ(cursor(d(0)), detail::ComputedStyle::Cursor::Default);
    EXPECT_EQ(color(leaf), plain_color);
    EXPECT_EQ(background(d(300)), plain_300);
    EXPECT_TRUE(covers(document.take_dirty_rects(), rect(d(0))));
}

// Without a rule that tests hover or active, a deep chain flips its bits
// and restyles and repaints nothing; rules on other states or without one
// do not count.
TEST_F(HoverState, PagesWithoutPointerStateRulesRestyleNothing) {
    constexpr int kDepth = 2000;
    load(nested_divs(kDepth, "div{color:#102030}#d5:focus{background:#ff0000}.x{cursor:text}"));
    const std::string leaf = d(kDepth - 1);
    document.take_dirty_rects();
    const std::uint64_t before = detail::pointer_state_restyles(doc());
    EXPECT_EQ(test::flags(move_to(leaf)), "R....") << "the hovered chain changed all the same";
    EXPECT_EQ(state(d(0)), detail::kHoverStateBit);
    EXPECT_EQ(state(leaf), detail::kHoverStateBit);
    const Point p = centre(leaf);
    down(p.x, p.y);
    EXPECT_EQ(state(d(0)), detail::kHoverStateBit | detail::kActiveStateBit);
    up(p.x, p.y);
    move(-50, -50);
    EXPECT_EQ(state(d(0)), 0);
    EXPECT_EQ(state(leaf), 0);
    EXPECT_EQ(detail::pointer_state_restyles(doc()), before);
    EXPECT_TRUE(document.take_dirty_rects().empty());
}

// Three of 3,000 nested blocks carry a :hover rule: entering and leaving
// restyles those and their children (which inherit from them) only, and
// repaints their boxes.
TEST_F(HoverState, AFewHoverRulesInADeepChainRestyleOnlyTheirBlocks) {
    constexpr int kDepth = 3000;
    load(nested_divs(kDepth, ".tip:hover{background:#ff0000}", "tip", 1000));
    const std::string leaf = d(kDepth - 1);
    const std::uint32_t plain = background(d(999));
    document.take_dirty_rects();
    const std::uint64_t before = detail::pointer_state_restyles(doc());
    move_to(leaf);
    const std::uint64_t entering = detail::pointer_state_restyles(doc()) - before;
    EXPECT_GE(entering, 3u);
    EXPECT_LE(entering, 3u * 3u) << "each tip and its child, not the chain";
    for (int i : {999, 1999, 2999}) EXPECT_NE(background(d(i)), plain) << i;
    for (int i : {0, 998, 1000, 2998}) EXPECT_EQ(background(d(i)), plain) << i;
    const std::vector<Rect> dirty = document.take_dirty_rects();
    for (int i : {999, 1999, 2999}) EXPECT_TRUE(covers(dirty, rect(d(i)))) << i;

    move(-50, -50);
    EXPECT_LE(detail::pointer_state_restyles(doc()) - before, 2 * entering);
    for (int i : {999, 1999, 2999}) EXPECT_EQ(background(d(i)), plain) << i;
}

} // namespace
} // namespace orvaneui
