// The pointer paths of Document::dispatch on laid-out documents: scrollbar
// presses and thumb drags, the wheel (also after an overflow change),
// right-button presses, and the layout a pointer event ensures.
#include "support/dispatch_page.hpp"
#include "input/input_state.hpp"
#include "input/pointer_state.hpp"

#include "document/hit_test.hpp"
#include "layout/scroll_geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using PointerDispatch = test::DispatchPage;

// A 300 x 200 scroller over 1000 px of content, an input beside it.
const char* kScroller =
    "<div id=s style='height:200px;width:300px;overflow:auto'><div id=c style='height:1000px'>content</div></div>"
    "<input id=f style='display:block;height:20px;width:100px'>"
    "<div id=plain style='height:40px;width:300px'>plain</div>";

ScrollbarGeometry scrollbar(detail::DocumentImpl& doc, int block) {
    ScrollbarGeometry g;
    EXPECT_TRUE(detail::vertical_scrollbar_geometry(doc, block, g));
    return g;
}

TEST_F(PointerDispatch, PressOnTheTrackCentresTheThumbClearsHoverAndKeepsFocus) {
    load(kScroller);
    click("f");
    move_to("s"); // over c, which fills what s shows
    ASSERT_EQ(hovered_id(), "c");
    const ScrollbarGeometry before = scrollbar(doc(), index("s"));
    const int y = 150;
    ASSERT_GT(y, before.thumb_y + before.thumb_h) << "below the thumb";

    EXPECT_EQ(test::flags(down(before.track_x + 2, y)), "R....");
    EXPECT_GT(block("s").scroll_y, 0);
    EXPECT_EQ(input_state(doc()).scrollbar_drag.grab_offset, before.thumb_h / 2);
    const ScrollbarGeometry after = scrollbar(doc(), index("s"));
    EXPECT_LE(std::abs(after.thumb_y + after.thumb_h / 2 - y), 1) << "the thumb centres on the pointer";
    EXPECT_EQ(hovered_id(), "");
    EXPECT_EQ(state("c"), 0) << "the hover chain is cleared";
    EXPECT_EQ(focused_id(), "f") << "a scrollbar press moves no focus";
    EXPECT_EQ(input_state(doc()).active_block, -1);

    // The release ends the drag; a later motion scrolls nothing.
    up(before.track_x + 2, y);
    const int settled = block("s").scroll_y;
    move(before.track_x + 2, 20);
    EXPECT_EQ(block("s").scroll_y, settled);
}

TEST_F(PointerDispatch, DraggingTheThumbKeepsTheGrabOffset) {
    load(kScroller);
    const ScrollbarGeometry g = scrollbar(doc(), index("s"));
    const int x = g.thumb_x + 1;
    const int grab = 5;
    EXPECT_EQ(test::flags(down(x, g.thumb_y + grab)), ".....") << "a press on the thumb scrolls nothing";
    EXPECT_EQ(block("s").scroll_y, 0);
    EXPECT_EQ(input_state(doc()).scrollbar_drag.grab_offset, grab);

    // The drag follows the pointer wherever it goes, also off the track.
    EXPECT_EQ(test::flags(move(x + 200, g.thumb_y + grab + 40)), "R....");
    const ScrollbarGeometry moved = scrollbar(doc(), index("s"));
    EXPECT_LE(std::abs(moved.thumb_y - (g.thumb_y + 40)), 1);
    EXPECT_EQ(hovered_id(), "") << "hover does not follow during the drag";

    // Any button's release ends it, at the release position.
    EXPECT_EQ(test::flags(up(x, g.thumb_y + grab + 60, MouseButton::Right)), "R....");
    EXPECT_EQ(input_state(doc()).scrollbar_drag.block, -1);
    const int settled = block("s").scroll_y;
    move(x, g.thumb_y + grab);
    EXPECT_EQ(block("s").scroll_y, settled);
}

TEST_F(PointerDispatch, MotionOverAScrollbarHoversNothing) {
    load(kScroller);
    const ScrollbarGeometry g = scrollbar(doc(), index("s"));
    move_to("s"); // over c, which fills what s shows
    EXPECT_EQ(test::flags(move(g.track_x + 1, 100)), "R....");
    EXPECT_EQ(hovered_id(), "");
    EXPECT_EQ(state("s"), 0);
}

TEST_F(PointerDispatch, WheelScrollsTwentyFourPixelsPerUnitUpwardsForPositive) {
    load(kScroller);
    block("s").scroll_y = 100;
    // One after another on the same scroller.
    struct Step {
        float dy;
        int scroll;
        const char* flags;
    };
    const Step steps[] = {
        {1.5f, 64, "R...."},                                       // 36 px up
        {-1.5f, 100, "R...."},                                     // and back down
        {-0.01f, 100, "....."},                                    // truncates to 0
        {0.99f, 77, "R...."},                                      // 23.76 truncates to 23
        {-1e30f, 800, "R...."},                                    // stops at the end of the content
        {std::numeric_limits<float>::infinity(), 0, "R...."},      // and at the top
        {std::numeric_limits<float>::quiet_NaN(), 0, "....."},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(test::flags(document.dispatch(test::wheel(50, 50, step.dy))), step.flags) << step.dy;
        EXPECT_EQ(block("s").scroll_y, step.scroll) << step.dy;
    }
}

TEST_F(PointerDispatch, WheelOverContentThatCannotScrollChangesNothing) {
    load(kScroller);
    EXPECT_EQ(test::flags(document.dispatch(test::wheel(20, 230, -3))), ".....");
    EXPECT_EQ(test::flags(document.dispatch(test::wheel(700, 500, -3))), ".....") << "nothing under it";
    // Off every block the hovered block's container scrolls.
    move_to("s"); // over c, which fills what s shows
    EXPECT_EQ(test::flags(document.dispatch(test::wheel(700, 500, -1))), "R....");
    EXPECT_EQ(block("s").scroll_y, 24);
}

// The scroller with `value` in its class or appended to its style.
std::string overflow_page(const std::string& attribute, const std::string& value) {
    const std::string box = "height:200px;width:300px";
    const std::string attrs = attribute == "class" ? "class='" + value + "' style='" + box + "'"
                                                   : "style='" + box + ";" + value + "'";
    return "<style>.a{overflow:auto}.h{overflow:hidden}.v{overflow:visible}</style>"
           "<div id=s data-orv-name=s " + attrs + "><div id=c style='height:1000px'>content</div></div>";
}

TEST_F(PointerDispatch, OverflowChangesScrollAsAFreshDocumentDoes) {
    struct Case {
        const char* attribute;
        std::vector<std::string> values; // as loaded, then each change in turn
    };
    const Case cases[] = {
        {"class", {"a", "h"}},
        {"style", {"overflow:scroll", "overflow:visible"}},
        {"class", {"a", "h", "a"}},
        {"style", {"overflow:auto", "overflow:hidden", "overflow:scroll"}},
        {"class", {"v", "a"}},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.attribute) + " to " + c.values.back();
        document = Document(); // no scroll offset carried over from the previous case
        load(overflow_page(c.attribute, c.values.front()));
        document.dispatch(test::wheel(50, 50, -3));
        for (std::size_t i = 1; i < c.values.size(); ++i) {
            const std::string value = c.attribute == std::string("class")
                                          ? c.values[i]
                                          : "height:200px;width:300px;" + c.values[i];
            ASSERT_TRUE(document.set_attribute_by_id("s", c.attribute, value));
            // As the renderer does: a layout only when the document asks for one.
            if (document.content_size().width == 0) document.layout(800, 600, nullptr);
        }
        Document fresh;
        fresh.set_html(overflow_page(c.attribute, c.values.back()));
        fresh.layout(800, 600, nullptr);
        EXPECT_EQ(document.virtual_scroll_geometry("s", false).offset, fresh.virtual_scroll_geometry("s", false).offset)
            << what;
        for (float dy : {-1.0f, -100.0f}) {
            document.dispatch(test::wheel(50, 50, dy));
            fresh.dispatch(test::wheel(50, 50, dy));
            EXPECT_EQ(document.virtual_scroll_geometry("s", false).offset,
                      fresh.virtual_scroll_geometry("s", false).offset)
                << what << ", wheel " << dy;
        }
        document.dispatch(test::mouse(EventType::MouseMove, 50, 150));
        fresh.dispatch(test::mouse(EventType::MouseMove, 50, 150));
        EXPECT_EQ(document.hovered_info().bounds, fresh.hovered_info().bounds) << what;
    }
}

// Ten 30 px buttons in a 100 px scroll box: a press, a hover, a wheel and
// the cursor where the box clips its buttons away find nothing of them, as
// nothing of them is drawn there; inside the box they find the buttons.
TEST_F(PointerDispatch, WhatAScrollBoxClipsAwayTakesNoPointer) {
    std::string html = "<style>body{margin:0} #box{position:absolute;left:20px;top:20px;width:200px;"
                       "height:100px;overflow:auto} button{display:block;width:180px;height:30px;margin:0;"
                       "cursor:pointer}</style><div id=box>";
    for (int i = 0; i < 10; ++i) html += "<button id=b" + std::to_string(i) + ">" + std::to_string(i) + "</button>";
    html += "</div>";
    load(html, 800, 600);
    document.attach_script(DocumentScript::UiControls);
    auto click_at = [&](int x, int y) {
        down(x, y);
        up(x, y);
        return document.take_activated_widgets();
    };
    // The hovered block may be a button's label box: the button whose
    // element carries the hover state.
    auto hovered_button = [&] {
        std::string out;
        for (int i = 0; i < 10; ++i) {
            const std::string id = "b" + std::to_string(i);
            if ((state(id) & detail::kHoverStateBit) != 0) out += id;
        }
        return out;
    };
    using Names = std::vector<std::string>;
    // Below the box, where b4 would lie unclipped.
    move(70, 160);
    EXPECT_EQ(hovered_id(), "");
    EXPECT_EQ(hovered_button(), "");
    EXPECT_EQ(document.hovered_cursor(), int(CursorCode::Default));
    EXPECT_EQ(click_at(70, 160), Names{});
    EXPECT_EQ(test::flags(document.dispatch(test::wheel(70, 160, -1))), ".....") << "no list scrolls from below it";
    EXPECT_EQ(block("box").scroll_y, 0);
    // Inside it.
    move(70, 100);
    EXPECT_EQ(hovered_button(), "b2");
    EXPECT_EQ(document.hovered_cursor(), int(CursorCode::Pointer));
    EXPECT_EQ(click_at(70, 100), Names{"b2"});
    // Scrolled by 96 px: above the box, where b0 now lies, and inside it.
    document.dispatch(test::wheel(70, 60, -4));
    ASSERT_EQ(block("box").scroll_y, 96);
    move(70, 10);
    EXPECT_EQ(hovered_id(), "");
    EXPECT_EQ(hovered_button(), "");
    EXPECT_EQ(document.hovered_cursor(), int(CursorCode::Default));
    EXPECT_EQ(click_at(70, 10), Names{});
    move(70, 30);
    EXPECT_EQ(hovered_button(), "b3"); // 30 + 96 - 20 = 106: the fourth button
    EXPECT_EQ(click_at(70, 30), Names{"b3"});
}

TEST_F(PointerDispatch, RightPressMovesHoverActiveAndFocusButStartsNoDrag) {
    load(kScroller);
    const Point f = centre("f");
    EXPECT_EQ(test::flags(down(f.x, f.y, MouseButton::Right)), "R....");
    EXPECT_EQ(focused_id(), "f");
    EXPECT_EQ(input_state(doc()).active_block, index("f"));
    EXPECT_EQ(test::flags(up(f.x, f.y, MouseButton::Right)), "R....");
    EXPECT_EQ(input_state(doc()).active_block, -1);
    EXPECT_EQ(state("f") & 2, 0);

    // On a scrollbar the right button starts no thumb drag.
    const ScrollbarGeometry g = scrollbar(doc(), index("s"));
    down(g.track_x + 2, 150, MouseButton::Right);
    EXPECT_EQ(input_state(doc()).scrollbar_drag.block, -1);
    EXPECT_EQ(block("s").scroll_y, 0);
    EXPECT_EQ(focused_id(), "") << "the press landed on plain content";
}

TEST_F(PointerDispatch, FirstPointerEventLaysOutAStaleDocumentAndTheWheelDoesNot) {
    load("<div id=a style='height:50px;width:100px'>a</div><div id=b style='height:50px;width:100px'>b</div>");
    // A layout-relevant change leaves the document waiting for a layout.
    ASSERT_TRUE(document.set_attribute_by_id("a", "style", "height:150px;width:100px"));
    ASSERT_EQ(document.content_size().width, 0);

    EXPECT_EQ(test::flags(document.dispatch(test::wheel(10, 120, -1))), ".....");
    EXPECT_EQ(document.content_size().width, 0) << "the wheel lays nothing out";

    move(10, 120);
    EXPECT_NE(document.content_size().width, 0);
    EXPECT_EQ(hovered_id(), "a") << "hit-tested against the new layout";
}

TEST_F(PointerDispatch, EventTypesTheDocumentIgnoresChangeNothing) {
    load(kScroller);
    move_to("s"); // over c, which fills what s shows
    const Point before = input_state(doc()).last_pointer;
    const int hovered = input_state(doc()).hovered_block;
    const EventType ignored[] = {EventType::None,        EventType::KeyUp,       EventType::Resize,
                                 EventType::FocusLost,   EventType::FocusGained, EventType(12),
                                 EventType(255)};
    for (EventType type : ignored) {
        Event e = test::mouse(type, 1, 1);
        e.key = Key::Escape;
        e.text = "x";
        EXPECT_EQ(test::flags(document.dispatch(e)), ".....") << int(type);
        EXPECT_EQ(input_state(doc()).last_pointer.x, before.x);
        EXPECT_EQ(input_state(doc()).last_pointer.y, before.y);
        EXPECT_EQ(input_state(doc()).hovered_block, hovered);
    }
    EXPECT_EQ(test::flags(document.dispatch(Event{})), ".....");
}

TEST(DispatchWithoutContent, AMovedFromDocumentAnswersNothing) {
    Document a;
    a.set_html("<p>x</p>");
    Document b(std::move(a));
    Event e = test::mouse(EventType::MouseDown, 1, 1);
    EXPECT_EQ(test::flags(a.dispatch(e)), ".....");
    EXPECT_EQ(a.hovered_cursor(), 0);
    EXPECT_FALSE(a.hovered_info().valid);
    EXPECT_TRUE(a.hovered_info_chain().empty());
}

} // namespace
} // namespace orvaneui

namespace orvaneui {
namespace {

using HitIndexAnswers = test::DispatchPage;

// The index the router hit-tests through answers as the full pass does,
// also after each kind of change that moves what lies under a point.
TEST_F(HitIndexAnswers, SameAsTheFullPassAcrossChanges) {
    std::string html = "<style>.t:hover{transform:scale(1.5)} .z{position:relative;z-index:3}</style>";
    for (int i = 0; i < 30; ++i) {
        const std::string n = std::to_string(i);
        html += "<div id=s" + n + " style='height:120px;width:" + std::to_string(200 + 7 * i) +
                "px;overflow:auto'><div class='t' id=c" + n + " style='height:" + std::to_string(150 + 40 * (i % 4)) +
                "px;margin-left:" + std::to_string(i % 9) + "px'><span class=z>x</span><p>p" + n + "</p></div></div>";
    }
    load(html, 800, 600);
    auto agree = [&](const char* when) {
        for (int y = -5; y < 3700; y += 13) {
            for (int x = -5; x < 460; x += 17) {
                ASSERT_EQ(doc().hit_index.hit(doc(), x, y), detail::hit_test_blocks(doc(), x, y))
                    << when << " at " << x << "," << y;
                int a = -1, b = -1;
                ScrollbarGeometry ga, gb;
                ASSERT_EQ(detail::find_vertical_scrollbar_indexed(doc(), {x, y}, a, ga),
                          detail::find_vertical_scrollbar_at(doc(), {x, y}, b, gb));
                ASSERT_EQ(a, b) << when << " at " << x << "," << y;
            }
        }
    };
    agree("after layout");
    document.dispatch(test::wheel(20, 20, -2)); // scroll offsets
    document.dispatch(test::wheel(20, 500, -1));
    agree("after scrolling");
    move_to("c3"); // a transform under :hover
    agree("after a hover transform");
    ASSERT_TRUE(document.set_attribute_by_id("s5", "style", "height:120px;width:300px;pointer-events:none"));
    document.layout(800, 600, nullptr);
    agree("after an attribute change and a relayout");
    ASSERT_TRUE(document.set_attribute_by_id("c7", "class", "z"));
    agree("after a class change");
}

} // namespace
} // namespace orvaneui
