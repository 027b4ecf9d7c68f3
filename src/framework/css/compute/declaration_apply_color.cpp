// Colours, the border shorthands, border-style and text-decoration.
#include "css/compute/declaration_apply_groups.hpp"

namespace orvaneui::detail {
namespace {

// One bit per side, in the order of border_side_colors and border_style_sides, so the same mask
// can be or-ed into either.
constexpr std::uint8_t kTop = 1, kRight = 2, kBottom = 4, kLeft = 8, kAllSides = 15;

// `currentcolor` takes the text colour where a property allows it.
bool color_value(const lxb_css_value_color_t& value, const AnimatedStyle& animated, bool allow_current,
                 std::uint32_t& out) {
    // The text colour is copied as it stands at this moment; the stored word does not follow a
    // later change of animated.color.
    if (allow_current && value.type == LXB_CSS_VALUE_CURRENTCOLOR) {
        out = animated.color;
        return true;
    }
    return color_from_lexbor(&value, out);
}

void color_into(const lxb_css_value_color_t& value, AnimatedStyle& animated, bool allow_current,
                std::uint32_t& field) {
    std::uint32_t rgba = 0;
    if (color_value(value, animated, allow_current, rgba)) field = rgba;
}

// `bit` must be exactly one side. Any other value, kAllSides included, ends at the left side.
std::uint32_t& side_color(AnimatedStyle& a, std::uint8_t bit) {
    switch (bit) {
    case kTop: return a.border_top_color;
    case kRight: return a.border_right_color;
    case kBottom: return a.border_bottom_color;
    default: return a.border_left_color;
    }
}

// Takes a single side bit, like side_color; a caller with a mask has to go through it bit by bit.
std::int16_t& side_width(ComputedStyle& c, std::uint8_t bit) {
    switch (bit) {
    case kTop: return c.border_top_width;
    case kRight: return c.border_right_width;
    case kBottom: return c.border_bottom_width;
    default: return c.border_left_width;
    }
}

// The bit is set together with the colour because the colour alone cannot show that a side has its
// own: 0 is both transparent and the value of a side that was reset.
void side_color_into(const lxb_css_value_color_t& value, AnimatedStyle& animated, std::uint8_t bit) {
    std::uint32_t rgba = 0;
    if (!color_value(value, animated, true, rgba)) return;
    side_color(animated, bit) = rgba;
    animated.border_side_colors |= bit;
}

void apply_border_color(const lxb_css_property_border_color_t& colors, DeclarationApply& apply) {
    AnimatedStyle& a = apply.style.animated;
    // The keyword stands for the whole declaration, so testing the top is enough. The side colours
    // are copied along with the mask, since the mask tells which of them count.
    if (colors.top.type == LXB_CSS_VALUE_INHERIT && apply.parent != nullptr) {
        const AnimatedStyle& p = apply.parent->animated;
        a.border_color = p.border_color;
        a.border_top_color = p.border_top_color;
        a.border_right_color = p.border_right_color;
        a.border_bottom_color = p.border_bottom_color;
        a.border_left_color = p.border_left_color;
        a.border_side_colors = p.border_side_colors;
        return;
    }
    const lxb_css_value_color_t* sides[] = {&colors.top, &colors.right, &colors.bottom, &colors.left};
    const std::uint8_t bits[] = {kTop, kRight, kBottom, kLeft};
    std::uint32_t converted[4] = {};
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        // A side that does not convert keeps its earlier colour and bit. It also keeps count below
        // 4, so the four sides are not merged into one colour below.
        if (!color_value(*sides[i], a, true, converted[i])) continue;
        side_color(a, bits[i]) = converted[i];
        a.border_side_colors |= bits[i];
        ++count;
    }
    // One colour on all four sides is the plain border colour.
    if (count == 4 && a.border_side_colors == kAllSides && converted[0] == converted[1] &&
        converted[0] == converted[2] && converted[0] == converted[3]) {
        // Leaves the same state as the border shorthand: one colour, side colours zeroed and an
        // empty mask.
        a.border_color = converted[0];
        a.border_top_color = a.border_right_color = a.border_bottom_color = a.border_left_color = 0;
        a.border_side_colors = 0;
    }
}

using BorderStyle = ComputedStyle::BorderStyle;

// None for any style that is not drawn.
BorderStyle border_style_code(lxb_css_value_type_t style) {
    switch (style) {
    case LXB_CSS_VALUE_SOLID: return BorderStyle::Solid;
    case LXB_CSS_VALUE_DASHED: return BorderStyle::Dashed;
    case LXB_CSS_VALUE_DOTTED: return BorderStyle::Dotted;
    case LXB_CSS_VALUE_DOUBLE: return BorderStyle::Double;
    default: return BorderStyle::None;
    }
}

// border and its four sides: `sides` is kAllSides for border, else one bit.
void apply_border_shorthand(const lxb_css_property_border_t& border, std::uint8_t sides,
                            DeclarationApply& apply) {
    ComputedStyle& c = apply.style.computed;
    AnimatedStyle& a = apply.style.animated;
    const LengthContext& ctx = apply.length;
    const bool all = sides == kAllSides;

    // The width keywords are not applied by the shorthands.
    bool have_width = false;
    long long width = 0;
    // A plain number leaves width at 0, whatever it holds; the only length CSS allows without a
    // unit is 0.
    if (border.width.type == LXB_CSS_VALUE__NUMBER) {
        have_width = true;
    } else if (border.width.type == LXB_CSS_VALUE__LENGTH) {
        double px = 0;
        have_width = resolve_length_px(border.width.length.unit, px, ctx.viewport_use, border.width.length.num,
                                       ctx.font_size, ctx.viewport_width, ctx.viewport_height);
        // The clamp makes the later cast to 16 bits lossless. If the unit did not resolve,
        // have_width is false and this value is not used.
        width = round_clamped(px, INT16_MIN, INT16_MAX);
    }
    // A negative width is ignored and the earlier widths stay.
    if (have_width && width >= 0) {
        for (std::uint8_t bit : {kTop, kRight, kBottom, kLeft}) {
            if (sides & bit) side_width(c, bit) = static_cast<std::int16_t>(width);
        }
    }

    const BorderStyle style = border_style_code(border.style);
    // The box has a single style and the mask tells which sides draw it. A one-side shorthand
    // therefore also restyles the sides already drawn: `border-left: 2px dashed` after `border:
    // 1px solid` makes all four dashed.
    if (style != BorderStyle::None) {
        c.border_style = style;
        c.border_style_sides |= sides;
    } else if (all) {
        c.border_style = ComputedStyle::BorderStyle::None;
        c.border_style_sides = 0;
    } else {
        // Only this side stops being drawn; border_style has to stay, as other sides may still use
        // it. The cast brings the int result of ~ back to one byte.
        c.border_style_sides &= static_cast<std::uint8_t>(~sides);
    }

    std::uint32_t rgba = 0;
    // Width and style are already applied here, so a colour that does not convert leaves just the
    // colours at their earlier values.
    if (!color_value(border.color, a, true, rgba)) return;
    if (all) {
        // The full shorthand covers the sides, so colours set earlier for single sides must go or
        // they would still show.
        a.border_color = rgba;
        a.border_top_color = a.border_right_color = a.border_bottom_color = a.border_left_color = 0;
        a.border_side_colors = 0;
    } else {
        side_color(a, sides) = rgba;
        a.border_side_colors |= sides;
    }
}

// The mask is rebuilt from nothing, so a side given `none` loses a bit it had before.
void apply_border_style(const lxb_css_property_border_style_t& styles, DeclarationApply& apply) {
    ComputedStyle& c = apply.style.computed;
    const BorderStyle codes[] = {border_style_code(styles.top), border_style_code(styles.right),
                                 border_style_code(styles.bottom), border_style_code(styles.left)};
    std::uint8_t bits = 0;
    bool solid = false;
    for (int i = 0; i < 4; ++i) {
        if (codes[i] != BorderStyle::None) bits |= static_cast<std::uint8_t>(1u << i);
        if (codes[i] == BorderStyle::Solid) solid = true;
    }
    // One style for the whole box: solid wins, else the first patterned one
    // from the left side round to the top.
    BorderStyle style = BorderStyle::None;
    if (solid) {
        style = BorderStyle::Solid;
    } else {
        // For `dotted none dashed none`, left is none and bottom is dashed, so the loop stops with
        // dashed for the whole box, and the mask is 5 for top and bottom.
        for (int i = 3; i >= 0 && style == BorderStyle::None; --i) style = codes[i];
    }
    c.border_style = style;
    c.border_style_sides = bits;
}

} // namespace

// Follows the same contract as apply_box_declaration: true means the property was recognised, even
// when its value changed nothing. Shorthands with several parts apply each part separately, so one
// unusable part does not hold back the others.
bool apply_color_declaration(std::uintptr_t id, const void* record, DeclarationApply& apply) {
    AnimatedStyle& a = apply.style.animated;
    using Color = lxb_css_value_color_t;
    switch (id) {
    // currentcolor is not allowed here, since it would refer to the very field being written; it
    // does not convert, and the earlier text colour stays.
    case ORV_CSS_PROPERTY_COLOR: color_into(as<Color>(record), a, false, a.color); break;
    case ORV_CSS_PROPERTY_BACKGROUND_COLOR: color_into(as<Color>(record), a, true, a.background_color); break;
    case ORV_CSS_PROPERTY_BACKGROUND: {
        const auto& background = as<lxb_css_property_background_t>(record);
        color_into(background.color, a, true, a.background_color);
        apply_background_gradients(background, apply.style);
        break;
    }
    case ORV_CSS_PROPERTY_BORDER_TOP_COLOR: side_color_into(as<Color>(record), a, kTop); break;
    case ORV_CSS_PROPERTY_BORDER_RIGHT_COLOR: side_color_into(as<Color>(record), a, kRight); break;
    case ORV_CSS_PROPERTY_BORDER_BOTTOM_COLOR: side_color_into(as<Color>(record), a, kBottom); break;
    case ORV_CSS_PROPERTY_BORDER_LEFT_COLOR: side_color_into(as<Color>(record), a, kLeft); break;
    case ORV_CSS_PROPERTY_BORDER_COLOR: apply_border_color(as<lxb_css_property_border_color_t>(record), apply); break;
    case ORV_CSS_PROPERTY_TEXT_DECORATION_COLOR:
        color_into(as<Color>(record), a, true, a.text_decoration_color);
        break;
    case ORV_CSS_PROPERTY_TEXT_DECORATION: {
        const auto& decoration = as<lxb_css_property_text_decoration_t>(record);
        apply_text_decoration_line(apply.style.computed, decoration.line);
        color_into(decoration.color, a, true, a.text_decoration_color);
        break;
    }
    // The five border shorthands share one record type and differ only in the side mask passed
    // along.
    case ORV_CSS_PROPERTY_BORDER: apply_border_shorthand(as<lxb_css_property_border_t>(record), kAllSides, apply); break;
    case ORV_CSS_PROPERTY_BORDER_TOP: apply_border_shorthand(as<lxb_css_property_border_t>(record), kTop, apply); break;
    case ORV_CSS_PROPERTY_BORDER_RIGHT: apply_border_shorthand(as<lxb_css_property_border_t>(record), kRight, apply); break;
    case ORV_CSS_PROPERTY_BORDER_BOTTOM:
        apply_border_shorthand(as<lxb_css_property_border_t>(record), kBottom, apply);
        break;
    case ORV_CSS_PROPERTY_BORDER_LEFT: apply_border_shorthand(as<lxb_css_property_border_t>(record), kLeft, apply); break;
    case ORV_CSS_PROPERTY_BORDER_STYLE: apply_border_style(as<lxb_css_property_border_style_t>(record), apply); break;
    default: return false;
    }
    return true;
}

} // namespace orvaneui::detail
