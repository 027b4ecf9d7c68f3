// font-size, letter-spacing, line-height, text-indent and the font shorthand.
#include "css/compute/declaration_apply_groups.hpp"

namespace orvaneui::detail {
namespace {

// Keeps percentages within std::int16_t, whose maximum is 32767. A line-height of 400 would be
// 40000 percent and is stored as 32760.
constexpr long long kMaxLineHeightPercent = 32760;

// line-height as stored: minus whole px for a length, percent of the font
// size for a percentage or a number. False for anything else (normal, the
// CSS-wide keywords, a length that does not convert or is not above 0).
bool line_height_value(const lxb_css_value_number_length_percentage_t& value, const LengthContext& ctx,
                       std::int16_t& out) {
    switch (value.type) {
    case LXB_CSS_VALUE__LENGTH: {
        double px = 0;
        if (!resolve_length_px(value.u.length.unit, px, ctx.viewport_use, value.u.length.num, ctx.font_size,
                               ctx.viewport_width, ctx.viewport_height)) {
            return false;
        }
        // The upper limit is 32768, not 32767, because the value is negated before it is stored
        // and -32768 still fits. So 20.4px is stored as -20, while 0.3px rounds to 0 and is
        // rejected.
        const long long rounded = round_clamped(px, 0, 32768);
        if (rounded <= 0) return false;
        out = clamp_i16(-rounded);
        return true;
    }
    case LXB_CSS_VALUE__PERCENTAGE:
        out = static_cast<std::int16_t>(trunc_clamped(value.u.percentage.num, 0, kMaxLineHeightPercent));
        return true;
    case LXB_CSS_VALUE__NUMBER:
        // Numbers are scaled to percent, so 1.5 is stored as 150, the same as 150%.
        out = static_cast<std::int16_t>(trunc_clamped(value.u.number.num * 100, 0, kMaxLineHeightPercent));
        return true;
    default: return false;
    }
}

void apply_font_size(const lxb_css_property_font_size_t& size, DeclarationApply& apply) {
    int px = 0;
    // A size that does not convert, or converts to 0 or less, keeps the previous font size. The
    // cap at 65535 stops the cast to std::uint16_t from wrapping.
    if (font_size_to_px(apply.length, size, px) && px > 0) {
        apply.style.computed.font_size = static_cast<std::uint16_t>(std::min(px, 65535));
    }
}

void apply_letter_spacing(const lxb_css_property_letter_spacing_t& spacing, DeclarationApply& apply) {
    ComputedStyle& c = apply.style.computed;
    if (spacing.type == LXB_CSS_VALUE_NORMAL) {
        c.letter_spacing = 0;
    } else if (spacing.type == LXB_CSS_VALUE__LENGTH) {
        // Spacing is kept in hundredths of a pixel so that fractions survive: 1.5px becomes 150.
        // The 16-bit field therefore saturates at about 327px either way.
        int centipx = 0;
        if (length_to_centipx(apply.length, spacing.length.unit, centipx, spacing.length.num)) {
            c.letter_spacing = clamp_i16(centipx);
        }
    }
}

// text_indent holds either pixels or a percentage, and text_indent_percent says which. The two
// must be written together, or a pixel count would be read as a percentage.
void apply_text_indent(const lxb_css_property_text_indent_t& indent, DeclarationApply& apply) {
    ComputedStyle& c = apply.style.computed;
    if (is_css_wide_reset(indent.type)) {
        c.text_indent = 0;
        c.text_indent_percent = 0;
        return;
    }
    if (indent.type != LXB_CSS_VALUE__LENGTH) return;
    // The outer type is the length marker for percentages too; the nested type tells them apart. A
    // percentage is stored in hundredths, so 12.5% becomes 1250.
    if (indent.length.type == LXB_CSS_VALUE__PERCENTAGE) {
        c.text_indent = static_cast<std::int16_t>(
            round_clamped(indent.length.u.percentage.num * 100, INT16_MIN, INT16_MAX));
        c.text_indent_percent = 1;
        return;
    }
    int px = 0;
    // Returning before either write keeps the old value and its unit flag consistent when the
    // conversion fails.
    if (!length_to_px(apply.length, &indent.length, px)) return;
    c.text_indent = clamp_i16(px);
    c.text_indent_percent = 0;
}

void apply_font(const lxb_css_property_font_t& font, DeclarationApply& apply) {
    ComputedStyle& c = apply.style.computed;
    switch (font.type) {
    case LXB_CSS_VALUE_INHERIT:
    case LXB_CSS_VALUE_UNSET:
        // Without a parent there is nothing to copy, and the fields stay as they are.
        if (apply.parent == nullptr) return;
        {
            const ComputedStyle& p = apply.parent->computed;
            c.font_weight = p.font_weight;
            c.line_height = p.line_height;
            c.font_style = p.font_style;
            c.font_family = p.font_family;
            // When apply_font_size is false the size is skipped, but the other font fields are
            // still copied.
            if (apply.apply_font_size) c.font_size = p.font_size;
        }
        return;
    case LXB_CSS_VALUE_INITIAL:
        c.font_weight = 400;
        c.line_height = 0;
        c.font_style = ComputedStyle::FontStyle::Normal;
        c.font_family = 0;
        if (apply.apply_font_size) c.font_size = 16;
        return;
    // Type 0 means no CSS-wide keyword was given, so the separate parts of the shorthand are
    // applied below.
    case 0: break;
    default: return; // revert
    }

    // Size keywords are not applied; the family list comes from the style
    // engine's own font-family rules.
    if (apply.apply_font_size) apply_font_size(font.size, apply);
    // Normal is stored as 0. For other values the result of line_height_value is ignored, since it
    // leaves line_height alone when it fails.
    if (font.line_height.type == LXB_CSS_VALUE_NORMAL) {
        c.line_height = 0;
    } else {
        line_height_value(font.line_height, apply.length, c.line_height);
    }
    apply_font_weight_value(font.weight, c);
    switch (font.style) {
    case LXB_CSS_VALUE_NORMAL: c.font_style = ComputedStyle::FontStyle::Normal; break;
    case LXB_CSS_VALUE_ITALIC: c.font_style = ComputedStyle::FontStyle::Italic; break;
    case LXB_CSS_VALUE_OBLIQUE: c.font_style = ComputedStyle::FontStyle::Oblique; break;
    default: break;
    }
}

} // namespace

void apply_font_weight_value(const lxb_css_value_number_type_t& weight, ComputedStyle& computed) {
    switch (weight.type) {
    case LXB_CSS_VALUE__NUMBER: {
        // Half up; NaN fails the comparison and is skipped.
        const double rounded = std::floor(weight.number.num + 0.5);
        // A weight that rounds to 0 or less is skipped, so 0.4 changes nothing, and 1200 is capped
        // at 999.
        if (rounded > 0) computed.font_weight = static_cast<std::int16_t>(std::min(rounded, 999.0));
        break;
    }
    case LXB_CSS_VALUE_NORMAL: computed.font_weight = 400; break;
    // Bolder and lighter give fixed weights here and do not depend on the parent's weight.
    case LXB_CSS_VALUE_BOLD:
    case LXB_CSS_VALUE_BOLDER: computed.font_weight = 700; break;
    case LXB_CSS_VALUE_LIGHTER: computed.font_weight = 300; break;
    default: break;
    }
}

bool apply_text_declaration(std::uintptr_t id, const void* record, DeclarationApply& apply) {
    switch (id) {
    case ORV_CSS_PROPERTY_FONT_SIZE: apply_font_size(as<lxb_css_property_font_size_t>(record), apply); break;
    case ORV_CSS_PROPERTY_LETTER_SPACING:
        apply_letter_spacing(as<lxb_css_property_letter_spacing_t>(record), apply);
        break;
    case ORV_CSS_PROPERTY_LINE_HEIGHT:
        line_height_value(as<lxb_css_property_line_height_t>(record), apply.length, apply.style.computed.line_height);
        break;
    case ORV_CSS_PROPERTY_TEXT_INDENT: apply_text_indent(as<lxb_css_property_text_indent_t>(record), apply); break;
    case ORV_CSS_PROPERTY_FONT: apply_font(as<lxb_css_property_font_t>(record), apply); break;
    default: return false;
    }
    // True even when the value was rejected and no field changed; only a foreign id gives false.
    return true;
}

} // namespace orvaneui::detail
