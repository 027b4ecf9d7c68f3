// Which recorded commands draw the same pixels moved by whole device pixels
// on our NanoVG painter: each op is drawn at a place and again moved down,
// up and across, and the framebuffers are compared. The table says which
// ops the shift moves (display_command_translated); each of those must come
// out the same at every place, move and scale tried, but in the residue the
// shift redraws after it (display_command_move_residue: the corners of
// rounded shapes, where a pixel may differ by a level in some places). The
// ops it leaves out differed here or at other places. Rounded fills, rings
// of one width and level or upright gradients with one radius have no
// residue: their corners move exactly too.
#include "paint/display_list_bounds.hpp"
#include "paint/display_list_builder.hpp"
#include "paint/display_list_pairing.hpp"
#include "paint/display_list_replay.hpp"
#include "support/nanovg_painter_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace orvaneui::test {
namespace {

using detail::DisplayList;
using detail::DisplayListBuilder;

constexpr Color kInk{40, 60, 120, 255};
constexpr Color kSoft{200, 30, 60, 140};
constexpr Color kPale{250, 240, 200, 255};

using Draw = std::function<void(Painter&, int x, int y)>;

class TranslatedPixelsTest : public PainterTest {
protected:
    // The op recorded at (x, y) off its place.
    DisplayList record(const Draw& draw, int x, int y) {
        DisplayListBuilder builder(painter.get());
        builder.begin_frame(kFramebufferWidth, kFramebufferHeight, 1.0f);
        draw(builder, x, y);
        builder.end_frame();
        return std::move(builder.list());
    }
    // The recorded list replayed on a white frame at `scale`.
    std::vector<Rgba> pixels(const DisplayList& list, float scale) {
        begin_default_pass(Rgba{255, 255, 255, 255});
        painter->begin_frame(int(kFramebufferWidth / scale), int(kFramebufferHeight / scale), scale);
        detail::replay_display_list(list, *painter);
        painter->end_frame();
        gpu::end_pass();
        gpu::commit();
        return framebuffer(0, 0, kFramebufferWidth, kFramebufferHeight);
    }
    // Whether `moved` is `base` moved by (dx, dy) device pixels wherever
    // both lie in the frame, but in `residue` (device pixels of `moved`);
    // what moves out or in is not compared.
    static bool same_moved(const std::vector<Rgba>& base, const std::vector<Rgba>& moved, int dx, int dy,
                           const std::vector<Rect>& residue) {
        for (int y = 0; y < kFramebufferHeight; ++y)
            for (int x = 0; x < kFramebufferWidth; ++x) {
                const int mx = x + dx, my = y + dy;
                if (mx < 0 || my < 0 || mx >= kFramebufferWidth || my >= kFramebufferHeight) continue;
                const auto in = [mx, my](const Rect& r) {
                    return mx >= r.x && mx < r.x + r.w && my >= r.y && my < r.y + r.h;
                };
                if (std::any_of(residue.begin(), residue.end(), in)) continue;
                if (!(base[std::size_t(y) * kFramebufferWidth + std::size_t(x)] ==
                      moved[std::size_t(my) * kFramebufferWidth + std::size_t(mx)]))
                    return false;
            }
        return true;
    }
};

TEST_F(TranslatedPixelsTest, TheShiftMovesExactlyTheOpsThatDrawTheSamePixelsMoved) {
    struct Case {
        const char* name;
        Draw draw;
        bool moves;        // what the shift decides for the op
        bool across = true; // and for moves with a part across
    };
    // Shapes near the top left, so that every move keeps them in the frame.
    const std::vector<Case> cases = {
        {"fill", [](Painter& p, int x, int y) { p.fill_rect({7 + x, 5 + y, 41, 13}, kInk); }, true},
        {"stroke", [](Painter& p, int x, int y) { p.stroke_rect({7 + x, 5 + y, 41, 13}, kInk, 1); }, true, false},
        {"rounded fill", [](Painter& p, int x, int y) { p.fill_rounded_rect({7 + x, 5 + y, 41, 19}, kInk, 4); },
         true},
        {"rounded fill, odd radius",
         [](Painter& p, int x, int y) { p.fill_rounded_rect({3 + x, 9 + y, 37, 23}, kSoft, 7.5f); }, true},
        {"rounded stroke",
         [](Painter& p, int x, int y) { p.stroke_rounded_rect({7 + x, 5 + y, 41, 19}, kInk, 4, 1); }, false},
        {"varying rounded fill",
         [](Painter& p, int x, int y) { p.fill_rounded_rect_varying({7 + x, 5 + y, 41, 19}, kInk, 2, 6, 0, 9); },
         true},
        {"varying rounded stroke",
         [](Painter& p, int x, int y) {
             p.stroke_rounded_rect_varying({7 + x, 5 + y, 41, 19}, kInk, 2, 6, 0, 9, 2);
         },
         false},
        {"rounded border ring", [](Painter& p, int x, int y) { p.fill_border_ring({7 + x, 5 + y, 41, 19}, kInk, 4, 1); },
         true},
        {"vertical gradient",
         [](Painter& p, int x, int y) {
             p.fill_linear_gradient({7 + x, 5 + y, 41, 23}, kPale, kInk, 180, 4, 4, 4, 4);
         },
         true},
        {"vertical gradient, square",
         [](Painter& p, int x, int y) {
             p.fill_linear_gradient({7 + x, 5 + y, 41, 23}, kPale, kSoft, 0, 0, 0, 0, 0);
         },
         true},
        {"level gradient",
         [](Painter& p, int x, int y) {
             p.fill_linear_gradient({7 + x, 5 + y, 41, 23}, kInk, kPale, 270, 0, 3, 0, 3);
         },
         true},
        {"level gradient, one radius",
         [](Painter& p, int x, int y) {
             p.fill_linear_gradient({7 + x, 5 + y, 41, 23}, kSoft, kInk, 90, 5, 5, 5, 5);
         },
         true},
        {"slanted gradient",
         [](Painter& p, int x, int y) {
             p.fill_linear_gradient({7 + x, 5 + y, 41, 23}, kPale, kSoft, 37, 0, 0, 0, 0);
         },
         false},
        {"radial gradient",
         [](Painter& p, int x, int y) {
             p.fill_radial_gradient({7 + x, 5 + y, 41, 23}, kPale, kInk, 3, 3, 3, 3, 30, 60, 70);
         },
         false},
        {"blurred shadow",
         [](Painter& p, int x, int y) { p.draw_box_shadow({12 + x, 10 + y, 41, 19}, kSoft, false, 4, 0, 1, 3, 0); },
         true},
        {"blurred inset shadow",
         [](Painter& p, int x, int y) { p.draw_box_shadow({12 + x, 10 + y, 41, 19}, kSoft, true, 4, 2, 1, 5, 1); },
         true},
        {"wide blurred shadow (a gradient)",
         [](Painter& p, int x, int y) { p.draw_box_shadow({2 + x, 10 + y, 250, 19}, kSoft, false, 4, 0, 1, 3, 0); },
         true},
        {"wide blurred inset shadow, square (a gradient)",
         [](Painter& p, int x, int y) { p.draw_box_shadow({2 + x, 10 + y, 250, 29}, kSoft, true, 0, 2, 1, 4, 1); },
         false},
        {"wide blurred inset shadow, rounded (a gradient)",
         [](Painter& p, int x, int y) { p.draw_box_shadow({2 + x, 10 + y, 250, 29}, kSoft, true, 6, 2, 1, 4, 1); },
         false},
        {"rounded unblurred shadow",
         [](Painter& p, int x, int y) { p.draw_box_shadow({12 + x, 10 + y, 41, 19}, kInk, false, 4, 2, 2, 0, 1); },
         true},
        {"rounded spread shadow",
         [](Painter& p, int x, int y) { p.draw_box_shadow({12 + x, 10 + y, 41, 19}, kSoft, false, 5, 0, 0, 0, 3); },
         true},
        {"rounded inset spread shadow",
         [](Painter& p, int x, int y) { p.draw_box_shadow({12 + x, 10 + y, 41, 19}, kSoft, true, 7, 0, 0, 0, 2); },
         true},
        {"circle", [](Painter& p, int x, int y) { p.fill_circle(kInk, 30.5f + x, 20.5f + y, 9); }, false},
        {"slanted line",
         [](Painter& p, int x, int y) { p.draw_line(kInk, 2.5f + x, 3.5f + y, 50.5f + x, 20.5f + y, 1); }, false},
    };
    // Moves of a few and many pixels, down, up, across; scales the shift
    // works at.
    const std::vector<std::pair<int, int>> moves = {{0, 1}, {0, 7}, {0, 93}, {5, 0}, {61, 0}, {13, 29}, {0, 160}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool exact = true;
        std::string where;
        for (const float scale : {1.0f, 2.0f}) {
            for (const auto& [dx, dy] : moves) {
                const int lx = int(float(dx) / scale), ly = int(float(dy) / scale);
                if (float(lx) * scale != float(dx) || float(ly) * scale != float(dy)) continue;
                for (const int from : {0, 3, 40}) {
                    const DisplayList a = record(c.draw, from, from);
                    const DisplayList b = record(c.draw, from + lx, from + ly);
                    ASSERT_EQ(a.commands.size(), 1u);
                    ASSERT_EQ(b.commands.size(), 1u);
                    const bool moves = c.moves && (dx == 0 || c.across);
                    EXPECT_EQ(detail::display_command_translated(a, a.commands[0], b, b.commands[0], lx, ly), moves)
                        << "by " << lx << "," << ly;
                    // What the shift redraws after moving the op, in device pixels.
                    std::vector<Rect> bounds, residue;
                    std::vector<std::uint8_t> known;
                    detail::display_command_bounds(b, bounds, known);
                    ASSERT_EQ(known[0], 1);
                    for (const Rect& r : detail::display_command_move_residue(b.commands[0], bounds[0]))
                        residue.push_back(Rect{int(float(r.x) * scale), int(float(r.y) * scale),
                                               int(float(r.w) * scale), int(float(r.h) * scale)});
                    if (same_moved(pixels(a, scale), pixels(b, scale), dx, dy, residue)) continue;
                    if (!moves) continue;
                    exact = false;
                    where += " scale " + std::to_string(scale) + " from " + std::to_string(from) + " by " +
                             std::to_string(dx) + "," + std::to_string(dy) + ";";
                }
            }
        }
        EXPECT_TRUE(exact) << "moved, the op draws other pixels:" << where;
    }
}

} // namespace
} // namespace orvaneui::test
