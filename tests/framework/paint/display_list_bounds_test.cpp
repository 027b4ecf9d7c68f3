// Local and device bounds of recorded commands, transform groups and finalisation.
#include "support/display_list_fixture.hpp"

#include "paint/display_list_bounds.hpp"

#include <gtest/gtest.h>

namespace orvaneui {
namespace {

using detail::DisplayListBuilder;
using test::rect_text;

// Records short command lists with DisplayListBuilder and checks the rectangles computed from
// them, compared as "x y w h" text. Local bounds look at one command by itself, while device
// bounds also apply the transforms open around it. A transform push takes the bounds of what its
// group draws, kept in transform_groups at the push's own command index. The tests that read
// groups call end_frame first.
constexpr Color kRed{255, 0, 0, 255};
// Maps (x, y) to (-y, x), so a 10 x 10 rect at the origin lands on x -10 to 0 and y 0 to 10.
const Transform2D kQuarterTurn{0, 1, -1, 0, 0, 0};

// "none" keeps a command without bounds apart from one whose bounds are an empty rect.
std::string local(const detail::DisplayCommand& c) {
    Rect r;
    return detail::display_command_local_bounds(c, r) ? rect_text(r) : "none";
}

TEST(DisplayListBounds, LocalBoundsPerOp) {
    DisplayListBuilder b;
    b.fill_circle(kRed, 50, 50, 10);
    b.draw_box_shadow(Rect{0, 0, 50, 50}, kRed, false, 0, 4, 6, 8, -3);
    b.stroke_rect(Rect{10, 10, 20, 20}, kRed, 1.5f);
    b.draw_line(kRed, 10.5f, 20, 0, 5, 1);
    b.stroke_arc(kRed, 10, 10, 5, 0, 90, 2);
    b.draw_text(1, Point{3, 4}, "x", kRed); // no delegate: nothing measured
    b.draw_image(3, Rect{1, 2, 3, 4}, Rect{0, 0, 9, 9});
    b.push_clip(Rect{5, 6, 7, 8});
    b.pop_clip();
    b.push_opacity(0.5f);
    b.push_transform(Transform2D{});
    const auto& c = b.list().commands;
    // The circle gains 1 on each side (50 - 10 - 1 = 39), and the shadow is its 50 x 50 rect moved
    // by (4, 6) and grown by 10. The line covers x 0 to 10.5 with a margin of 2, and 12.5 rounds
    // out to 13, hence -2 and width 15. The quarter arc gets the box of its whole circle.
    const char* expected[] = {"39 39 22 22", "-6 -4 70 70", "8 8 24 24", "-2 3 15 19", "2 2 16 16", "none",
                              "1 2 3 4",     "5 6 7 8",     "none",      "none",       "none"};
    ASSERT_EQ(c.size(), std::size(expected));
    for (std::size_t i = 0; i < c.size(); ++i) EXPECT_EQ(local(c[i]), expected[i]) << "command " << i;
}

TEST(DisplayListBounds, TransformedRectsGrowByOnePixel) {
    EXPECT_EQ(rect_text(detail::transform_rect_bounds(Rect{0, 0, 10, 10}, kQuarterTurn)), "-11 -1 12 12");
    EXPECT_EQ(rect_text(detail::transform_rect_bounds(Rect{3, 4, 5, 6}, Transform2D{})), "3 4 5 6")
        << "the exact identity leaves rects alone";
    // x runs from 0.5 to 20.5, rounds out to 0 and 21, then grows to -1 and 22: width 23. y stays
    // whole, so its height is 22.
    EXPECT_EQ(rect_text(detail::transform_rect_bounds(Rect{0, 0, 10, 10}, Transform2D{2, 0, 0, 2, 0.5f, 0})),
              "-1 -1 23 22");
}

TEST(DisplayListBounds, NestedTransformsMapInnerFirst) {
    // A translation by (100, 0) inside a quarter turn moves content to (0, 100).
    DisplayListBuilder b;
    b.push_transform(kQuarterTurn);
    b.push_transform(Transform2D{1, 0, 0, 1, 100, 0});
    b.fill_rect(Rect{0, 0, 10, 10}, kRed);
    b.pop_transform();
    b.pop_transform();
    b.end_frame();
    std::vector<Rect> bounds;
    std::vector<std::uint8_t> known;
    detail::display_command_bounds(b.list(), bounds, known);
    ASSERT_EQ(known, (std::vector<std::uint8_t>{1, 1, 1, 0, 0}));
    EXPECT_EQ(rect_text(bounds[2]), "-11 99 12 12");
    const auto& groups = b.list().transform_groups;
    EXPECT_EQ(groups[0].pop_index, 4u);
    EXPECT_EQ(groups[1].pop_index, 3u);
    EXPECT_EQ(rect_text(groups[1].bounds), "99 -1 12 12") << "under the push's own transform";
    // Grown twice: the group's 99 -1 12 12 already has its pixel, and mapping it through the turn
    // adds another.
    EXPECT_EQ(rect_text(bounds[1]), "-12 98 14 14") << "the inner group under the outer turn";
    // Not built from the inner group's bounds: the rect goes through both transforms at once and
    // grows by one pixel, not two.
    EXPECT_EQ(rect_text(groups[0].bounds), "-11 99 12 12");
    EXPECT_EQ(rect_text(bounds[0]), "-11 99 12 12") << "the outer group in device space";
}

TEST(DisplayListBounds, GroupsSkipClipsAndUseTextBounds) {
    test::Recorder r;
    r.builder.push_transform(Transform2D{1, 0, 0, 1, 10, 0});
    r.builder.push_clip(Rect{-500, -500, 1000, 1000});
    r.builder.draw_text(0x0001000au, Point{0, 0}, "ab", kRed);
    r.builder.pop_clip();
    r.builder.pop_transform();
    r.builder.push_transform(Transform2D{});
    r.builder.fill_rect(Rect{0, 0, 1, 1}, kRed); // no matching pop
    r.builder.end_frame();
    const auto& groups = r.list().transform_groups;
    // One entry per command, so groups[5] belongs to the second push.
    ASSERT_EQ(groups.size(), 7u);
    EXPECT_TRUE(groups[0].bounds_known);
    EXPECT_EQ(rect_text(groups[0].bounds), "9 -1 12 12") << "the text's 10 x 10, not the clip";
    EXPECT_EQ(groups[5].pop_index, detail::TransformGroup::kNoPop);
    EXPECT_FALSE(groups[5].bounds_known);
    Rect out;
    EXPECT_FALSE(detail::display_command_device_bounds(r.list(), 5, Transform2D{}, out));
    EXPECT_FALSE(detail::display_command_device_bounds(r.list(), 99, Transform2D{}, out));
}

TEST(DisplayListBounds, NestingBeyondSixtyFourLeavesTheInsideUnbounded) {
    DisplayListBuilder b;
    // Pushes take indices 0 to 65, the inner rect 66, the pops 67 to 132 and the last rect 133.
    for (int i = 0; i < 66; ++i) b.push_transform(Transform2D{1, 0, 0, 1, 1, 0});
    b.fill_rect(Rect{0, 0, 4, 4}, kRed);
    for (int i = 0; i < 66; ++i) b.pop_transform();
    b.fill_rect(Rect{0, 0, 4, 4}, kRed);
    b.end_frame();
    std::vector<Rect> bounds;
    std::vector<std::uint8_t> known;
    detail::display_command_bounds(b.list(), bounds, known);
    EXPECT_EQ(known[64], 1) << "the 65th push is bounded under the 64 saved before it";
    EXPECT_EQ(known[65], 0) << "past 64 saved transforms nothing is bounded";
    EXPECT_EQ(known[66], 0) << "the rect inside has no bounds";
    EXPECT_EQ(known[133], 1) << "after the pops the stack is whole again";
    // An exact 4 x 4 at the origin shows that pops of the unsaved pushes were counted too; a
    // leftover translation would shift and grow it.
    EXPECT_EQ(rect_text(bounds[133]), "0 0 4 4");
    EXPECT_FALSE(b.list().transform_groups[0].bounds_known) << "65 nested pushes inside it";
    EXPECT_TRUE(b.list().transform_groups[1].bounds_known) << "64 nested pushes inside it";
}

TEST(DisplayListBounds, RectUnionRules) {
    EXPECT_EQ(rect_text(detail::rect_union(Rect{0, 0, 0, 5}, Rect{1, 1, 0, 0})), "1 1 0 0") << "b when a is empty";
    EXPECT_EQ(rect_text(detail::rect_union(Rect{1, 1, 2, 2}, Rect{9, 9, 5, 0})), "1 1 2 2");
    EXPECT_EQ(rect_text(detail::rect_union(Rect{1, 1, 2, 2}, Rect{-3, 5, 1, 1})), "-3 1 6 5");
}

} // namespace
} // namespace orvaneui
