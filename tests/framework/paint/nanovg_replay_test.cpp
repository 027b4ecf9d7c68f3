/*
 * Paints one scene twice, once straight through the painter and once through a recorder whose list
 * is then replayed, and requires the two framebuffers to be identical. Both passes call the same
 * scene function with the same image handle, so a difference can only come from recording or
 * replaying. The image registry must stay attached to the painter until both frames are drawn.
 */
#include "paint/display_list_builder.hpp"
#include "paint/display_list_replay.hpp"
#include "paint/image_registry.hpp"
#include "support/nanovg_painter_fixture.hpp"

namespace orvaneui::test {
namespace {

constexpr Color cRed{255, 0, 0, 255};
constexpr Color cBlue{0, 0, 255, 255};

// Every kind of operation the painter rasterises, in whole-pixel geometry.
void scene(Painter& p, const ImageHandle& image) {
    p.fill_rect({4, 4, 40, 20}, cRed);
    p.stroke_rect({50, 4, 40, 20}, cBlue, 2);
    p.draw_line(Color{0, 128, 0, 255}, 100, 10, 140, 30, 3);
    p.fill_circle(Color{200, 100, 0, 255}, 170, 20, 12);
    p.stroke_arc(cBlue, 220, 20, 12, 30, 300, 2);
    p.fill_rounded_rect({4, 40, 40, 30}, cBlue, 8);
    p.stroke_rounded_rect_varying({50, 40, 40, 30}, cRed, 2, 8, 0, 12, 2);
    p.fill_border_ring({100, 40, 40, 30}, cRed, 6, 3);
    p.fill_linear_gradient({150, 40, 60, 30}, cRed, cBlue, 45, 4, 4, 4, 4);
    p.fill_radial_gradient({4, 80, 60, 40}, cBlue, cRed, 0, 0, 0, 0, 30, 50, 80);
    const GradientStop stops[] = {{0, 0xff0000ff}, {0.5f, 0x00ff00ff}, {1, 0x0000ffff}};
    p.fill_linear_gradient_stops({70, 80, 60, 40}, stops, 90, 0, 0, 0, 0);
    p.fill_stripe_pattern({140, 80, 40, 40}, cRed, 45, 8, 6, 6, 6, 6);
    p.fill_tile_pattern({190, 80, 40, 40}, cBlue, 10, 1, 0, 0, 0, 0);
    p.draw_box_shadow({20, 140, 50, 30}, Color{0, 0, 0, 160}, false, 6, 4, 4, 8, 2);
    p.draw_box_shadow({100, 140, 50, 30}, Color{0, 0, 0, 160}, true, 6, 0, 3, 0, 0);
    p.draw_box_shadow({170, 140, 50, 30}, Color{0, 0, 0, 160}, true, 0, 0, 0, 6, 0);
    // The fill below is larger than this clip, so only x 0 to 128 and y 190 to 250 may show; a
    // replay that lost the clip would colour pixels outside it.
    p.push_clip({0, 190, 128, 60});
    p.push_opacity(0.5f);
    p.fill_rect({0, 180, 256, 76}, cBlue);
    p.pop_opacity();
    p.pop_clip();
    // Moves the origin to (140, 190), so the 40x40 image covers x 140 to 180 and y 190 to 230.
    p.push_transform(Transform2D{1, 0, 0, 1, 140, 190});
    p.draw_image_handle(image, {0, 0, 40, 40}, {});
    p.pop_transform();
}

// A frame recorded into a display list replays to the pixels of the frame
// painted directly.
TEST_F(PainterTest, RecordedFrameReplaysToTheSamePixels) {
    std::shared_ptr<detail::ImageRegistry> registry = detail::ImageRegistry::make();
    registry->attach(painter.get());
    std::vector<std::uint8_t> px(8 * 8 * 4);
    // Red is the byte offset, at most 252, so it differs in every texel; green is 200 throughout,
    // so scaling leaves it unchanged.
    for (std::size_t i = 0; i < px.size(); i += 4) px[i] = std::uint8_t(i), px[i + 1] = 200, px[i + 3] = 255;
    ImageHandle image = registry->create_image_rgba(8, 8, px);
    ASSERT_TRUE(image.is_valid());

    std::vector<Rgba> direct = frame([&](Painter& p) { scene(p, image); });
    detail::DisplayListBuilder recorder(painter.get());
    recorder.begin_frame(kFramebufferWidth, kFramebufferHeight, 1.0f);
    scene(recorder, image);
    recorder.end_frame();
    std::vector<Rgba> replayed = frame([&](Painter& p) { detail::replay_display_list(recorder.list(), p); });
    EXPECT_EQ(direct, replayed);
    // Equal frames alone would also pass if both had dropped the image.
    EXPECT_EQ(at(direct, 145, 205).g, 200); // the image landed

    registry->detach();
    EXPECT_FALSE(image.is_valid());
}

} // namespace
} // namespace orvaneui::test
