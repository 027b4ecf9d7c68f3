// The part of an element's style that CSS animations may replace frame by
// frame. Colours are style words: red in the high byte, alpha in the low one
// (rgb(255, 0, 0) is 0xff0000ff). The box-shadow and gradient fields describe
// the first shadow layer and the bottom background layer; further layers live
// in the shared members of ResolvedStyle.
#pragma once

#include <cstdint>
#include <type_traits>

namespace orvaneui::detail {

// What a gradient background draws: the CSS gradient functions, and striped
// for repeating-linear gradients or hard two-stop edges.
enum class GradientKind : std::uint8_t { None = 0, Linear = 1, Radial = 2, Striped = 3 };

struct AnimatedStyle {
    std::uint32_t color = 0xffffffffu; // text
    std::uint32_t background_color = 0;
    std::uint32_t border_color = 0; // all four borders unless a side has its own
    std::uint32_t box_shadow_color = 0;
    std::uint32_t border_top_color = 0;
    std::uint32_t border_right_color = 0;
    std::uint32_t border_bottom_color = 0;
    std::uint32_t border_left_color = 0;
    // 1 top, 2 right, 4 bottom, 8 left: the side uses its own colour
    std::uint8_t border_side_colors = 0;
    std::uint32_t text_decoration_color = 0;
    std::int16_t box_shadow_x = 0;
    std::int16_t box_shadow_y = 0;
    std::int16_t box_shadow_blur = 0;
    std::int16_t box_shadow_spread = 0;
    std::uint8_t box_shadow_inset = 0;
    // Applied as translation (px plus percent of the own box), then rotation
    // and scale about the origin (px plus percent of the box).
    float translate_x = 0;
    float translate_y = 0;
    float translate_x_percent = 0;
    float translate_y_percent = 0;
    float scale_x = 1;
    float scale_y = 1;
    float rotate = 0; // radians
    float origin_x = 0;
    float origin_y = 0;
    float origin_x_percent = 50;
    float origin_y_percent = 50;
    float opacity = 1;
    GradientKind gradient_kind = GradientKind::None;
    std::uint8_t gradient_center_x = 50; // percent of the box
    std::uint8_t gradient_center_y = 50;
    std::uint8_t gradient_radius = 100; // percent 1-100 of the distance to the farthest corner
    std::int16_t gradient_angle = 0;    // degrees 0-359, 180 is to bottom
    std::uint32_t gradient_start_color = 0;
    std::uint32_t gradient_end_color = 0;
    std::uint32_t grid_pattern_color = 0; // 0 none
    std::uint8_t background_size = 0;     // grid pattern cell px
    std::uint8_t grid_line_width = 1;     // never declared; painting uses at least 1

    bool operator==(const AnimatedStyle&) const = default;
};

// Whether the style translates, scales or turns its box.
inline bool has_local_transform(const AnimatedStyle& s) {
    return !(s.translate_x == 0 && s.translate_y == 0 && s.translate_x_percent == 0 && s.translate_y_percent == 0 &&
             s.scale_x == 1 && s.scale_y == 1 && s.rotate == 0);
}

static_assert(std::is_trivially_copyable_v<AnimatedStyle>);
static_assert(std::is_standard_layout_v<AnimatedStyle>);

} // namespace orvaneui::detail
