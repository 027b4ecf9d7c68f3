// Box lengths: margins, paddings, gaps, radii, border widths, insets, sizes,
// the flex basis and the grid background size.
#include "css/compute/declaration_apply_groups.hpp"

namespace orvaneui::detail {
namespace {

// Resolved px per side, still full ints; the callers narrow them to the 16-bit style fields.
struct Sides {
    int top = 0;
    int right = 0;
    int bottom = 0;
    int left = 0;
};

// Each side by length; a side that does not convert repeats the one CSS
// would repeat for a missing side (top 0, right and bottom the top, left the
// right). An auto side is 0 px: its flag carries it, and where layout cannot
// honour auto it must not inherit a neighbour's length.
Sides four_sides(const LengthContext& ctx, const lxb_css_value_length_percentage_t& top,
                 const lxb_css_value_length_percentage_t& right,
                 const lxb_css_value_length_percentage_t& bottom,
                 const lxb_css_value_length_percentage_t& left) {
    const auto side = [&ctx](const lxb_css_value_length_percentage_t& value, int repeated) {
        if (value.type == LXB_CSS_VALUE_AUTO) return 0;
        int px = 0;
        return length_to_px(ctx, &value, px) ? px : repeated;
    };
    Sides s;
    // The order matters, because right and bottom fall back on the finished top and left on the
    // finished right. `4px 8px` ends as 4, 8, 4, 8.
    s.top = side(top, 0);
    s.right = side(right, s.top);
    s.bottom = side(bottom, s.top);
    s.left = side(left, s.right);
    return s;
}

// Writes all four lengths and both auto flags on every call, so a length here also clears an auto
// left by an earlier declaration. Only left and right have a flag; an auto top or bottom ends as
// plain 0.
void apply_margin(const lxb_css_property_margin_t& m, DeclarationApply& apply) {
    ComputedStyle& c = apply.style.computed;
    const Sides s = four_sides(apply.length, m.top, m.right, m.bottom, m.left);
    c.margin_top = clamp_i16(s.top);
    c.margin_right = clamp_i16(s.right);
    c.margin_bottom = clamp_i16(s.bottom);
    c.margin_left = clamp_i16(s.left);
    // Type 0 marks a side that was not given. The kinds are repeated by the same rule as the
    // lengths, since four_sides returns only px: in `margin: 0 auto` the right side is auto and
    // the absent left side takes that over.
    const lxb_css_value_type_t right_type = m.right.type != 0 ? m.right.type : m.top.type;
    const lxb_css_value_type_t left_type = m.left.type != 0 ? m.left.type : right_type;
    c.margin_right_auto = right_type == LXB_CSS_VALUE_AUTO ? 1 : 0;
    c.margin_left_auto = left_type == LXB_CSS_VALUE_AUTO ? 1 : 0;
}

// CSS has no negative padding, so a negative side is dropped on its own and keeps its earlier
// value. An absent side that repeats a negative one is dropped with it: `padding: -1px` changes
// nothing.
void apply_padding(const lxb_css_property_padding_t& p, DeclarationApply& apply) {
    ComputedStyle& c = apply.style.computed;
    const Sides s = four_sides(apply.length, p.top, p.right, p.bottom, p.left);
    if (s.top >= 0) c.padding_top = clamp_i16(s.top);
    if (s.right >= 0) c.padding_right = clamp_i16(s.right);
    if (s.bottom >= 0) c.padding_bottom = clamp_i16(s.bottom);
    if (s.left >= 0) c.padding_left = clamp_i16(s.left);
}

// A value that does not convert leaves the field alone. Negative results pass, which the margins
// need.
void length_into(const LengthContext& ctx, const lxb_css_value_length_percentage_t& value,
                 std::int16_t& field) {
    int px = 0;
    if (length_to_px(ctx, &value, px)) field = clamp_i16(px);
}

// Differs from length_into in refusing negative lengths; the earlier padding then stays.
void padding_into(const LengthContext& ctx, const lxb_css_value_length_percentage_t& value,
                  std::int16_t& field) {
    int px = 0;
    if (length_to_px(ctx, &value, px) && px >= 0) field = clamp_i16(px);
}

// The style has one radius per corner, so only the horizontal one is read and the vertical one of
// an elliptical corner is not kept. A negative field stands for a percentage, so the sign must not
// be filtered here.
void radius_into(const LengthContext& ctx, const lxb_css_property_border_corner_radius_t& corner,
                 std::int16_t& field) {
    std::int16_t r = 0;
    if (radius_to_px(ctx, corner.horizontal, r)) field = r;
}

// A length is tried before the keywords. A negative length reaches the switch too, matches no
// keyword there and so leaves the field unchanged.
void side_width_into(const LengthContext& ctx, const lxb_css_value_length_type_t& value,
                     std::int16_t& field) {
    int px = 0;
    if (width_length_to_px(ctx, value, px) && px >= 0) {
        field = clamp_i16(px);
        return;
    }
    switch (value.type) {
    case LXB_CSS_VALUE_THIN: field = 1; break;
    case LXB_CSS_VALUE_MEDIUM: field = 3; break;
    case LXB_CSS_VALUE_THICK: field = 5; break;
    default: break;
    }
}

// `side` counts 0 top, 1 right, 2 bottom, 3 left, the same order as the bits of inset_set and
// inset_percent.
void inset_side(const lxb_css_value_length_percentage_t& value, int side, DeclarationApply& apply) {
    const LengthContext& ctx = apply.length;
    apply_inset_side(value, apply.style, side, ctx.font_size, ctx.viewport_width, ctx.viewport_height,
                     ctx.viewport_use);
}

// An absent side borrows the whole parsed value of its counterpart, not a converted number, so the
// kind of value is repeated as well: `inset: 0 10%` gives left the 10% of right, still as a
// percentage. The borrowed right has to be settled before left, which may fall back on it.
void apply_inset(const lxb_css_property_inset_t& inset, DeclarationApply& apply) {
    const lxb_css_value_length_percentage_t& right = inset.right.type != 0 ? inset.right : inset.top;
    const lxb_css_value_length_percentage_t& bottom = inset.bottom.type != 0 ? inset.bottom : inset.top;
    const lxb_css_value_length_percentage_t& left = inset.left.type != 0 ? inset.left : right;
    inset_side(inset.top, 0, apply);
    inset_side(right, 1, apply);
    inset_side(bottom, 2, apply);
    inset_side(left, 3, apply);
}

// px starts as the current field, so when size_to_px writes nothing, the store at the end puts the
// old value back. `percent` is null for the sizes that have no percentage field.
void size_into(const LengthContext& ctx, const lxb_css_property_width_t& value, std::int32_t& field,
               int default_value, std::int16_t* percent) {
    int px = field;
    size_to_px(ctx, value, px, default_value, percent);
    field = px;
}

// Height keeps its percentage as whole percent in one byte, so the hundredths are divided down and
// the fraction is cut: 3350 becomes 33. The local starts at -1 on every call, so a height that
// yields no percentage resets height_percent to 255, its mark for none.
void apply_height(const lxb_css_property_height_t& value, DeclarationApply& apply) {
    ComputedStyle& c = apply.style.computed;
    std::int16_t percent = -1;
    size_into(apply.length, value, c.height, -1, &percent);
    c.height_percent = percent == -1 ? 255 : static_cast<std::uint8_t>(std::clamp<int>(percent / 100, 0, 100));
}

// A grid background names its cell size twice (one entry per line layer);
// only that form is kept.
void apply_background_size(const lxb_css_property_background_size_t& size, DeclarationApply& apply) {
    // A single entry is not the grid form and leaves the earlier cell size as it is. Entries after
    // the second are not looked at.
    if (size.count < 2) return;
    const lxb_css_value_length_percentage_t* parts[] = {&size.entries[0].width, &size.entries[0].height,
                                                        &size.entries[1].width, &size.entries[1].height};
    int first = 0;
    // All four lengths must convert and be equal. `20px 20px, 20px 20px` keeps 20; `20px 30px,
    // 20px 30px` returns at the second length with nothing written.
    for (int i = 0; i < 4; ++i) {
        int px = 0;
        if (!length_to_px(apply.length, parts[i], px)) return;
        if (i == 0) {
            first = px;
        } else if (px != first) {
            return;
        }
    }
    // The field is one byte, so a larger cell is stored as 255. A size of 0 or less keeps the
    // earlier one.
    if (first > 0) apply.style.animated.background_size = static_cast<std::uint8_t>(std::min(first, 255));
}

} // namespace

// The return value says whether the property belongs to this group, not whether anything was
// written: an unusable value still gives true, which ends the search in apply_lexbor_declaration.
// `record` carries no type of its own, so each case must read it as the record type of exactly
// that property; a wrong pairing would compile and read the wrong layout. It must not be null,
// which the dispatcher checks first.
bool apply_box_declaration(std::uintptr_t id, const void* record, DeclarationApply& apply) {
    ComputedStyle& c = apply.style.computed;
    const LengthContext& ctx = apply.length;
    using LengthPercentage = lxb_css_value_length_percentage_t;
    switch (id) {
    case ORV_CSS_PROPERTY_MARGIN: apply_margin(as<lxb_css_property_margin_t>(record), apply); break;
    case ORV_CSS_PROPERTY_MARGIN_TOP: length_into(ctx, as<LengthPercentage>(record), c.margin_top); break;
    case ORV_CSS_PROPERTY_MARGIN_BOTTOM: length_into(ctx, as<LengthPercentage>(record), c.margin_bottom); break;
    case ORV_CSS_PROPERTY_MARGIN_RIGHT:
    case ORV_CSS_PROPERTY_MARGIN_LEFT: {
        const bool right = id == ORV_CSS_PROPERTY_MARGIN_RIGHT;
        const auto& value = as<LengthPercentage>(record);
        // Auto raises the flag and leaves the px field as it was, while a length that converts
        // writes the field and drops the flag. A value that does not convert touches neither, so
        // an earlier auto survives it.
        if (value.type == LXB_CSS_VALUE_AUTO) {
            if (right) {
                c.margin_right_auto = 1;
            } else {
                c.margin_left_auto = 1;
            }
            break;
        }
        int px = 0;
        if (!length_to_px(ctx, &value, px)) break;
        if (right) {
            c.margin_right = clamp_i16(px);
            c.margin_right_auto = 0;
        } else {
            c.margin_left = clamp_i16(px);
            c.margin_left_auto = 0;
        }
        break;
    }
    case ORV_CSS_PROPERTY_PADDING: apply_padding(as<lxb_css_property_padding_t>(record), apply); break;
    case ORV_CSS_PROPERTY_PADDING_TOP: padding_into(ctx, as<LengthPercentage>(record), c.padding_top); break;
    case ORV_CSS_PROPERTY_PADDING_RIGHT: padding_into(ctx, as<LengthPercentage>(record), c.padding_right); break;
    case ORV_CSS_PROPERTY_PADDING_BOTTOM: padding_into(ctx, as<LengthPercentage>(record), c.padding_bottom); break;
    case ORV_CSS_PROPERTY_PADDING_LEFT: padding_into(ctx, as<LengthPercentage>(record), c.padding_left); break;
    case ORV_CSS_PROPERTY_GAP: {
        const auto& gap = as<lxb_css_property_gap_t>(record);
        // The two gaps convert independently; if one fails, the other is still written.
        length_into(ctx, gap.row, c.row_gap);
        length_into(ctx, gap.column, c.column_gap);
        break;
    }
    case ORV_CSS_PROPERTY_ROW_GAP: length_into(ctx, as<LengthPercentage>(record), c.row_gap); break;
    case ORV_CSS_PROPERTY_COLUMN_GAP: length_into(ctx, as<LengthPercentage>(record), c.column_gap); break;
    case ORV_CSS_PROPERTY_BORDER_RADIUS: {
        const auto& r = as<lxb_css_property_border_radius_t>(record);
        radius_into(ctx, r.top_left, c.radius_top_left);
        radius_into(ctx, r.top_right, c.radius_top_right);
        radius_into(ctx, r.bottom_right, c.radius_bottom_right);
        radius_into(ctx, r.bottom_left, c.radius_bottom_left);
        break;
    }
    case ORV_CSS_PROPERTY_BORDER_TOP_LEFT_RADIUS:
        radius_into(ctx, as<lxb_css_property_border_corner_radius_t>(record), c.radius_top_left);
        break;
    case ORV_CSS_PROPERTY_BORDER_TOP_RIGHT_RADIUS:
        radius_into(ctx, as<lxb_css_property_border_corner_radius_t>(record), c.radius_top_right);
        break;
    case ORV_CSS_PROPERTY_BORDER_BOTTOM_RIGHT_RADIUS:
        radius_into(ctx, as<lxb_css_property_border_corner_radius_t>(record), c.radius_bottom_right);
        break;
    case ORV_CSS_PROPERTY_BORDER_BOTTOM_LEFT_RADIUS:
        radius_into(ctx, as<lxb_css_property_border_corner_radius_t>(record), c.radius_bottom_left);
        break;
    case ORV_CSS_PROPERTY_BORDER_WIDTH: {
        const auto& w = as<lxb_css_property_border_width_t>(record);
        // Writes all four widths unconditionally, whereas the one-side properties below keep the
        // earlier width when the value is unusable.
        c.border_top_width = clamp_i16(border_width_to_px(ctx, w.top));
        c.border_right_width = clamp_i16(border_width_to_px(ctx, w.right));
        c.border_bottom_width = clamp_i16(border_width_to_px(ctx, w.bottom));
        c.border_left_width = clamp_i16(border_width_to_px(ctx, w.left));
        break;
    }
    case ORV_CSS_PROPERTY_BORDER_TOP_WIDTH:
        side_width_into(ctx, as<lxb_css_value_length_type_t>(record), c.border_top_width);
        break;
    case ORV_CSS_PROPERTY_BORDER_RIGHT_WIDTH:
        side_width_into(ctx, as<lxb_css_value_length_type_t>(record), c.border_right_width);
        break;
    case ORV_CSS_PROPERTY_BORDER_BOTTOM_WIDTH:
        side_width_into(ctx, as<lxb_css_value_length_type_t>(record), c.border_bottom_width);
        break;
    case ORV_CSS_PROPERTY_BORDER_LEFT_WIDTH:
        side_width_into(ctx, as<lxb_css_value_length_type_t>(record), c.border_left_width);
        break;
    case ORV_CSS_PROPERTY_TOP: inset_side(as<LengthPercentage>(record), 0, apply); break;
    case ORV_CSS_PROPERTY_RIGHT: inset_side(as<LengthPercentage>(record), 1, apply); break;
    case ORV_CSS_PROPERTY_BOTTOM: inset_side(as<LengthPercentage>(record), 2, apply); break;
    case ORV_CSS_PROPERTY_LEFT: inset_side(as<LengthPercentage>(record), 3, apply); break;
    case ORV_CSS_PROPERTY_INSET: apply_inset(as<lxb_css_property_inset_t>(record), apply); break;
    case ORV_CSS_PROPERTY_WIDTH:
        // The percentage goes straight into width_percent, which holds hundredths, so no scaling
        // as in apply_height is needed.
        size_into(ctx, as<lxb_css_property_width_t>(record), c.width, -1, &c.width_percent);
        break;
    case ORV_CSS_PROPERTY_HEIGHT: apply_height(as<lxb_css_property_height_t>(record), apply); break;
    case ORV_CSS_PROPERTY_MIN_WIDTH:
        size_into(ctx, as<lxb_css_property_min_width_t>(record), c.min_width, -1, nullptr);
        break;
    case ORV_CSS_PROPERTY_MAX_WIDTH:
        size_into(ctx, as<lxb_css_property_max_width_t>(record), c.max_width, -1, nullptr);
        break;
    case ORV_CSS_PROPERTY_MAX_HEIGHT:
        size_into(ctx, as<lxb_css_property_max_height_t>(record), c.max_height, -1, nullptr);
        break;
    case ORV_CSS_PROPERTY_MIN_HEIGHT:
        // The default is 0 here and not -1, because min_height uses 0 for "not given".
        size_into(ctx, as<lxb_css_property_min_height_t>(record), c.min_height, 0, nullptr);
        break;
    case ORV_CSS_PROPERTY_FLEX_BASIS:
        apply_flex_basis(ctx, as<lxb_css_property_flex_basis_t>(record), apply.style);
        break;
    case ORV_CSS_PROPERTY_BACKGROUND_SIZE:
        apply_background_size(as<lxb_css_property_background_size_t>(record), apply);
        break;
    default: return false;
    }
    return true;
}

} // namespace orvaneui::detail
