/*
 * Checks the basic value types: colours packed into 32-bit words in two byte orders, rectangle
 * containment, and the defaults and sizes of the types.
 */
#include "orvaneui/types.hpp"

#include <gtest/gtest.h>

namespace orvaneui {
namespace {

// The style word has red in the highest byte and alpha in the lowest; the stored word is the
// reverse. So {30, 30, 46, 255} is 0x1e1e2eff and 0xff2e1e1e. Opaque red reads the same both ways
// and cannot tell them apart alone.
struct ColorWordCase {
    Color c;
    std::uint32_t style_word;
    std::uint32_t stored_word;
};

TEST(ColorWords, BothByteOrders) {
    const ColorWordCase cases[] = {
        {{255, 0, 0, 255}, 0xff0000ffu, 0xff0000ffu},
        {{0, 0, 255, 0}, 0x0000ff00u, 0x00ff0000u},
        {{30, 30, 46, 255}, 0x1e1e2effu, 0xff2e1e1eu},
        {{0, 0, 0, 255}, 0x000000ffu, 0xff000000u},
    };
    for (const auto& tc : cases) {
        EXPECT_EQ(style_word_from_color(tc.c), tc.style_word);
        EXPECT_EQ(color_word(tc.c), tc.stored_word);
        Color a = color_from_style_word(tc.style_word);
        Color b = color_from_word(tc.stored_word);
        EXPECT_EQ(std::make_tuple(a.r, a.g, a.b, a.a), std::make_tuple(tc.c.r, tc.c.g, tc.c.b, tc.c.a));
        EXPECT_EQ(std::make_tuple(b.r, b.g, b.b, b.a), std::make_tuple(tc.c.r, tc.c.g, tc.c.b, tc.c.a));
    }
}

TEST(RectContainment, HalfOpenEdges) {
    // Covers x from 10 to 14 and y from 20 to 23; 15 and 24 are already outside.
    const Rect r{10, 20, 5, 4};
    struct Case { int x, y; bool inside; } cases[] = {
        {10, 20, true}, {14, 23, true}, {15, 20, false}, {10, 24, false}, {9, 20, false}, {10, 19, false},
    };
    for (auto c : cases) EXPECT_EQ(rect_contains(r, c.x, c.y), c.inside) << c.x << "," << c.y;
    EXPECT_FALSE(rect_contains(Rect{0, 0, 0, 5}, 0, 0));
    EXPECT_FALSE(rect_contains(Rect{0, 0, 5, 0}, 0, 0));
}

TEST(Rect, NegativeExtentIsKept) {
    Rect r{1, 2, -3, -4};
    Rect copy = r;
    EXPECT_EQ(copy.w, -3);
    EXPECT_EQ(copy.h, -4);
    // The point would lie inside if negative extents were flipped to positive ones.
    EXPECT_FALSE(rect_contains(copy, 0, 0));
}

TEST(Color, DefaultsAndAggregateInit) {
    Color c;
    EXPECT_EQ(c.a, 255);
    // Checked at compile time, so added padding or a new field fails the build.
    static_assert(sizeof(Color) == 4 && sizeof(Rect) == 16 && sizeof(RectF) == 16 && sizeof(Point) == 8);
}

} // namespace
} // namespace orvaneui
