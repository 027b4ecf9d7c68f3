// Command equality and damage between two recorded frames.
#include "support/display_list_fixture.hpp"

#include "paint/display_list_diff.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace orvaneui {
namespace {

using detail::DisplayList;
using detail::DisplayListBuilder;
using detail::DisplayListDiff;
using detail::DisplayOp;
using test::rect_text;

// Records pairs of frames and checks what the diff reports: the damage rect, the number of changed
// commands, and the first and largest change. Commands are compared in order, and when one was
// added or removed the lists are realigned so that equal content beyond it can stay out of the
// damage. partial is 1 while the damage can be given as a rect, and 0 once a change has no bounds.
// Many cases run in both directions, since removing must damage the same area as adding.
constexpr Color kRed{255, 0, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};

using Paint = std::function<void(detail::DisplayListBuilder&)>;

// With measured false, text gets no bounds, which the unbounded-change test relies on.
DisplayList record(const Paint& paint, bool measured = true) { return test::record_frame(paint, measured); }

// Both frames are recorded with the same measured flag, so a difference comes from the paint
// functions and not from the set-up.
DisplayListDiff diff(const Paint& before, const Paint& after, bool measured = true) {
    const DisplayList p = record(before, measured);
    const DisplayList n = record(after, measured);
    return detail::diff_display_lists(p, n);
}

// Leaves its clip open; the caller must add the matching pop_clip.
void background(DisplayListBuilder& b) {
    b.fill_rect(Rect{0, 0, 200, 200}, Color{255, 255, 255, 255});
    b.push_clip(Rect{0, 0, 200, 200});
}

TEST(DisplayListDiff, IdenticalFramesHaveNoDamage) {
    const DisplayList list = record([](DisplayListBuilder& b) {
        background(b);
        b.draw_text(0x0001000au, Point{4, 4}, "same", kRed);
        b.push_opacity(0.5f);
        b.pop_opacity();
        b.pop_clip();
    });
    const DisplayListDiff d = detail::diff_display_lists(list, list);
    EXPECT_EQ(d.partial, 1);
    EXPECT_EQ(rect_text(d.damage), "0 0 0 0");
    EXPECT_EQ(d.changed, 0);
    // 255 stands for "no command". Zero could not, because it is the op of FillRect, as the tests
    // below show.
    EXPECT_EQ(d.first_changed_op, 255);
    EXPECT_EQ(d.largest_changed_op, 255);
}

TEST(DisplayListDiff, ResizedFillRectDamagesOnlyTheStrip) {
    struct Case {
        Rect before, after;
        Color after_color;
        const char* damage;
    };
    // With the same origin and colour, only the strip between the two edges is damage: right edges
    // 110 and 130 give x 110, width 20. A new colour or a new origin falls back to the union of
    // both rects, so a move from x 10 to 12 gives 10 to 112.
    const Case cases[] = {
        {{10, 10, 100, 20}, {10, 10, 120, 20}, kRed, "110 10 20 20"},  // wider
        {{10, 10, 120, 20}, {10, 10, 100, 20}, kRed, "110 10 20 20"},  // narrower
        {{10, 10, 50, 20}, {10, 10, 50, 30}, kRed, "10 30 50 10"},     // taller
        {{10, 10, 100, 20}, {10, 10, 120, 20}, kBlue, "10 10 120 20"}, // colour changed too
        {{10, 10, 100, 20}, {12, 10, 100, 20}, kRed, "10 10 102 20"},  // moved
    };
    for (const Case& c : cases) {
        const DisplayListDiff d = diff([&](DisplayListBuilder& b) { b.fill_rect(c.before, kRed); },
                                       [&](DisplayListBuilder& b) { b.fill_rect(c.after, c.after_color); });
        EXPECT_EQ(d.partial, 1);
        EXPECT_EQ(rect_text(d.damage), c.damage) << rect_text(c.after);
        EXPECT_EQ(d.changed, 1);
        EXPECT_EQ(d.first_changed_op, 0);
        // The first change reports both full rects, even where the damage is only the strip
        // between them.
        EXPECT_EQ(rect_text(d.first_changed_old), rect_text(c.before));
        EXPECT_EQ(rect_text(d.first_changed_new), rect_text(c.after));
        EXPECT_EQ(d.largest_changed_op, 0);
        EXPECT_EQ(rect_text(d.largest_changed_rect), c.damage);
    }
}

TEST(DisplayListDiff, LargestChangeAndUnionOfSeveral) {
    const DisplayListDiff d = diff(
        [](DisplayListBuilder& b) {
            b.fill_circle(kRed, 10, 10, 2);
            b.fill_rounded_rect(Rect{50, 50, 40, 40}, kRed, 4);
        },
        [](DisplayListBuilder& b) {
            b.fill_circle(kRed, 10, 10, 3);
            b.fill_rounded_rect(Rect{50, 50, 40, 40}, kBlue, 4);
        });
    // The circle's boxes are 6 x 6 and 8 x 8, so the 40 x 40 rect is the largest change though it
    // comes second. The union runs from 6 to 90 on both axes, hence 84.
    EXPECT_EQ(d.changed, 2);
    EXPECT_EQ(d.first_changed_op, static_cast<int>(DisplayOp::Circle));
    EXPECT_EQ(rect_text(d.first_changed_old), "7 7 6 6");
    EXPECT_EQ(rect_text(d.first_changed_new), "6 6 8 8");
    EXPECT_EQ(d.largest_changed_op, static_cast<int>(DisplayOp::FillRoundedRect));
    EXPECT_EQ(rect_text(d.largest_changed_rect), "50 50 40 40");
    EXPECT_EQ(rect_text(d.damage), "6 6 84 84");
}

TEST(DisplayListDiff, UnboundedChangesMakeTheDiffNonPartial) {
    struct Case {
        const char* name;
        Paint before, after;
        bool measured;
        std::uint8_t first_op;
    };
    const Case cases[] = {
        {"opacity", [](DisplayListBuilder& b) { b.push_opacity(0.5f); },
         [](DisplayListBuilder& b) { b.push_opacity(0.6f); }, true, static_cast<std::uint8_t>(DisplayOp::PushOpacity)},
        {"unmeasured text", [](DisplayListBuilder& b) { b.draw_text(1, Point{1, 1}, "a", kRed); },
         [](DisplayListBuilder& b) { b.draw_text(1, Point{1, 1}, "b", kRed); }, false,
         static_cast<std::uint8_t>(DisplayOp::Text)},
        {"op changed to a pop", [](DisplayListBuilder& b) { b.fill_rect(Rect{0, 0, 5, 5}, kRed); },
         [](DisplayListBuilder& b) { b.pop_clip(); }, true, static_cast<std::uint8_t>(DisplayOp::FillRect)},
    };
    // The case sits between two recoloured rects. The one before it is counted and is the first
    // change; the one after it is not reached, which keeps the count at 2.
    for (const Case& c : cases) {
        const DisplayListDiff d = diff(
            [&](DisplayListBuilder& b) {
                b.fill_rect(Rect{0, 0, 5, 5}, kRed);
                c.before(b);
                b.fill_rect(Rect{0, 0, 5, 5}, kRed);
            },
            [&](DisplayListBuilder& b) {
                b.fill_rect(Rect{0, 0, 5, 5}, kBlue);
                c.after(b);
                b.fill_rect(Rect{0, 0, 5, 5}, kBlue);
            },
            c.measured);
        EXPECT_EQ(d.partial, 0) << c.name;
        EXPECT_EQ(d.changed, 2) << c.name << ": stops at the unbounded change";
        EXPECT_EQ(d.first_changed_op, 0) << c.name;

        // Without the surrounding rects the unbounded change is itself the first one, and its op
        // is still reported. When the op differs between frames, the old frame's op is given:
        // FillRect, not the pop.
        const DisplayListDiff alone = diff(c.before, c.after, c.measured);
        EXPECT_EQ(alone.partial, 0) << c.name;
        EXPECT_EQ(alone.first_changed_op, c.first_op) << c.name;
    }
}

TEST(DisplayListDiff, RemovedAndAddedCommandsJoinTheDamageUncounted) {
    const Paint two = [](DisplayListBuilder& b) {
        b.fill_rect(Rect{0, 0, 5, 5}, kRed);
        b.fill_rect(Rect{50, 60, 10, 10}, kRed);
    };
    const Paint one = [](DisplayListBuilder& b) { b.fill_rect(Rect{0, 0, 5, 5}, kRed); };
    // The first rect matches in both directions, so the damage is just the extra one. It is no
    // changed pair, hence the zero count and the 255 ops.
    for (const auto& [before, after] : {std::pair{two, one}, std::pair{one, two}}) {
        const DisplayListDiff d = diff(before, after);
        EXPECT_EQ(d.partial, 1);
        EXPECT_EQ(d.changed, 0);
        EXPECT_EQ(d.first_changed_op, 255);
        EXPECT_EQ(d.largest_changed_op, 255);
        EXPECT_EQ(rect_text(d.damage), "50 60 10 10");
    }
    const DisplayListDiff popped = diff([](DisplayListBuilder& b) { b.pop_clip(); }, [](DisplayListBuilder&) {});
    EXPECT_EQ(popped.partial, 0) << "a removed command without bounds";
}

TEST(DisplayListDiff, TextAndPathsCompareTheirBytesNotTheirPlace) {
    const float path[] = {0, 1, 1, 1, 9, 9};
    // A longer first string pushes the later text to another place in the frame's storage while
    // its own bytes stay the same.
    const auto frame = [&](std::string_view first, std::string_view second) {
        return record([&](DisplayListBuilder& b) {
            b.draw_text(0x0001000au, Point{0, 0}, first, kRed);
            b.draw_text_box(0x0001000au, second, kRed, TextAlign::Left, 0, 20, 100, 0, 0);
            b.fill_path(path, 6, PathPaint{});
        });
    };
    const DisplayList a = frame("x", "hello");
    const DisplayList b = frame("yyy", "hello");
    // "help!" is as long as "hello", so a comparison of lengths alone would miss the difference.
    const DisplayList c = frame("yyy", "help!");
    EXPECT_FALSE(detail::display_commands_equal(a, a.commands[0], b, b.commands[0]));
    EXPECT_TRUE(detail::display_commands_equal(a, a.commands[1], b, b.commands[1])) << "moved, same bytes";
    EXPECT_TRUE(detail::display_commands_equal(a, a.commands[2], b, b.commands[2])) << "path block moved";
    EXPECT_FALSE(detail::display_commands_equal(b, b.commands[1], c, c.commands[1]));

    // Invalid slices compare as empty text.
    DisplayList broken = frame("x", "hello");
    // The recorded strings come to a handful of bytes, so a value of 1000 here makes the text
    // slice invalid.
    broken.commands[0].put<std::uint32_t>(16, 1000);
    DisplayList empty = record([](DisplayListBuilder& b) { b.draw_text(0x0001000au, Point{0, 0}, "", kRed); });
    // Copied across so that this field cannot be what makes the two commands differ.
    empty.commands[0].put<std::uint16_t>(22, broken.commands[0].u16(22));
    empty.commands[0].put<std::uint16_t>(20, 1);
    EXPECT_TRUE(detail::display_commands_equal(broken, broken.commands[0], empty, empty.commands[0]));
}

// Rows in two clipped columns, as a page draws them: a left column whose
// first row may gain a background and grow (the rows below it then move),
// and a right column that stays.
struct Columns {
    // Adds one command and moves the rows down by 10, so the later commands shift in index as well
    // as in place.
    bool grown = false;
    // Moves the right column's box down by 5 without changing the number of commands.
    bool right_moves = false;
    void operator()(DisplayListBuilder& b) const {
        // Row 1 has its clip at y 16 and its box at y 18; grown, they move to 26 and 28.
        const int grow = grown ? 10 : 0;
        b.fill_rect(Rect{0, 0, 200, 200}, Color{255, 255, 255, 255});
        b.push_clip(Rect{0, 0, 90, 60 + grow});
        if (grown) b.fill_rect(Rect{2, 2, 80, 20}, kBlue); // the new background
        b.stroke_rect(Rect{2, 2, 80, 10 + grow}, kRed, 1.0f);
        for (int row = 1; row < 3; ++row) {
            b.push_clip(Rect{2, 2 + 14 * row + grow, 80, 12});
            b.fill_rect(Rect{4, 4 + 14 * row + grow, 10, 8}, kRed);
            b.pop_clip();
        }
        b.pop_clip();
        b.push_clip(Rect{100, 0, 90, 60});
        b.fill_rect(Rect{102, 4 + (right_moves ? 5 : 0), 80, 10}, kRed);
        b.pop_clip();
    }
};

TEST(DisplayListDiff, AddedDrawingCommandsRealignSoThatMovedContentDamagesItsOldAndNewBounds) {
    const DisplayListDiff d = diff(Columns{}, Columns{true});
    EXPECT_EQ(d.partial, 1);
    // The left column, its clip, the new background and the rows where they
    // were and are; not the right column nor the page background.
    EXPECT_EQ(rect_text(d.damage), "0 0 90 70");
    EXPECT_EQ(rect_text(diff(Columns{true}, Columns{}).damage), "0 0 90 70") << "removed";
    // The right box spans x 102 to 182 and y 4 to 19 over both frames, so only the width of the
    // union changes.
    EXPECT_EQ(rect_text(diff(Columns{}, Columns{true, true}).damage), "0 0 182 70") << "the right column too";
}

TEST(DisplayListDiff, WhenNoPairingResumesAllThatIsLeftToDrawIsDamage) {
    // A clip added around a box: the push meets a drawing command that no
    // run of added or removed drawing commands realigns.
    const auto with = [](bool pushed) {
        return [pushed](DisplayListBuilder& b) {
            b.fill_rect(Rect{0, 0, 5, 5}, kRed);
            if (pushed) b.push_clip(Rect{0, 0, 50, 50});
            b.fill_rect(Rect{10, 10, 5, 5}, kRed);
            b.fill_rect(Rect{30, 20, 5, 5}, kRed);
            if (pushed) b.pop_clip();
        };
    };
    // The first rect pairs up and stays out. The other two cover x 10 to 35 and y 10 to 25, which
    // gives 10 10 25 15; the 50 x 50 clip itself is not added.
    for (const auto& [before, after] : {std::pair{with(false), with(true)}, std::pair{with(true), with(false)}}) {
        const DisplayListDiff d = diff(before, after);
        EXPECT_EQ(d.partial, 1);
        EXPECT_EQ(rect_text(d.damage), "10 10 25 15");
    }
    // A pop with nothing open is no list to trust.
    const DisplayListDiff unopened = diff(with(false), [](DisplayListBuilder& b) {
        b.fill_rect(Rect{0, 0, 5, 5}, kRed);
        b.pop_clip();
        b.fill_rect(Rect{10, 10, 5, 5}, kRed);
    });
    EXPECT_EQ(unopened.partial, 0);
}

TEST(DisplayListDiff, AlignedDamageTakesInTheTailUnderAClipThatChanged) {
    // A box is added in a clip that grows: what follows it is equal but
    // drawn under another clip, so its bounds are damage too; what follows
    // the clip is not.
    const auto frame = [](bool added) {
        return record([added](DisplayListBuilder& b) {
            b.push_clip(Rect{0, 0, 100, added ? 80 : 50});
            if (added) b.fill_rect(Rect{50, 50, 5, 5}, kBlue);
            b.fill_rect(Rect{0, 0, 10, 10}, kRed);
            // Reaches from y 40 to 70, past the shorter clip's edge at 50, so its lower part shows
            // only under the taller clip although the command is equal in both frames.
            b.fill_rect(Rect{0, 40, 10, 30}, kRed);
            b.pop_clip();
            b.fill_rect(Rect{150, 150, 10, 10}, kRed);
        });
    };
    const DisplayList before = frame(false), after = frame(true);
    Rect damage{1, 1, 1, 1};
    ASSERT_TRUE(detail::aligned_display_list_damage(before, after, damage));
    // The added box gives the right edge, 55, and the tall rect the bottom, 70. The clip's own
    // width of 100 is not taken in, nor is the box at 150.
    EXPECT_EQ(rect_text(damage), "0 0 55 70");
    ASSERT_TRUE(detail::aligned_display_list_damage(after, before, damage));
    EXPECT_EQ(rect_text(damage), "0 0 55 70");
}

} // namespace
} // namespace orvaneui
