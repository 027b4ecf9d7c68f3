/*
 * Packs parsed CSS lengths, percentages and keywords into the small integer fields of the computed
 * style. Each function switches on the value type and keeps percentages apart from px in its own
 * way: by sign for radii, by a bit for insets, by a second field for flex bases and sizes. Lengths
 * go through the shared px helpers first. One that cannot be resolved leaves the px target as it
 * was, except for a border width, which becomes 0.
 */
#include "css/compute/box_length_conversion.hpp"

#include <algorithm>
#include <climits>

#include "css/grammar/keyword_ids.hpp"
#include "css/text/value_rounding.hpp"

namespace orvaneui::detail {

namespace {

// The limits are those of the target type, so 40000 is stored as 32767 and does not wrap in the
// cast.
std::int16_t to_i16(double v) { return static_cast<std::int16_t>(round_clamped(v, -32768, 32767)); }

} // namespace

bool radius_to_px(const LengthContext& ctx, const lxb_css_value_length_percentage_t& value,
                  std::int16_t& out) {
    switch (value.type) {
    case LXB_CSS_VALUE__NUMBER: out = 0; return true;
    case LXB_CSS_VALUE__PERCENTAGE: {
        const double p = value.u.percentage.num;
        if (p == 0) {
            out = 0;
            return true;
        }
        // 50% is stored as -5000. The cap is reached at 327.67%, and a negative percentage becomes
        // 0.
        out = static_cast<std::int16_t>(-round_clamped(std::max(p, 0.0) * 100.0, 0, 32767));
        return true;
    }
    case LXB_CSS_VALUE__LENGTH: {
        int px = 0;
        if (!length_to_px(ctx, &value, px)) return false;
        // A negative px value would read as a percentage.
        out = static_cast<std::int16_t>(std::clamp(px, 0, 32767));
        return true;
    }
    default: return false;
    }
}

int border_width_to_px(const LengthContext& ctx, const lxb_css_value_length_type_t& value) {
    switch (value.type) {
    case LXB_CSS_VALUE__LENGTH: {
        int px = 0;
        // A negative or unresolvable width counts as no border, so callers have no failure to
        // handle.
        if (!width_length_to_px(ctx, value, px) || px < 0) return 0;
        return px;
    }
    case LXB_CSS_VALUE_THIN: return 1;
    case LXB_CSS_VALUE_MEDIUM: return 3;
    case LXB_CSS_VALUE_THICK: return 5;
    default: return 0; // unitless 0 and everything unusable
    }
}

void apply_inset_side(const lxb_css_value_length_percentage_t& value, ResolvedStyle& style,
                      int side, double font_size, double viewport_width, double viewport_height,
                      char* viewport_use) {
    if (side < 0 || side > 3) return;
    ComputedStyle& c = style.computed;
    std::int16_t* const fields[4] = {&c.inset_top, &c.inset_right, &c.inset_bottom, &c.inset_left};
    const unsigned bit = 1u << side;
    // Writes the value and both bits together. If bottom goes from 50% to 10px, bit 4 of
    // inset_percent must be cleared along with the new value, or the 10 would be read as
    // hundredths of a percent.
    const auto store = [&](std::int16_t v, bool set, bool percent) {
        *fields[side] = v;
        c.inset_set = static_cast<std::uint8_t>(set ? (c.inset_set | bit) : (c.inset_set & ~bit));
        c.inset_percent =
            static_cast<std::uint8_t>(percent ? (c.inset_percent | bit) : (c.inset_percent & ~bit));
    };
    switch (value.type) {
    // These keywords store 0 with the set bit cleared, which is what tells auto from a real inset
    // of 0.
    case LXB_CSS_VALUE_INITIAL:
    case LXB_CSS_VALUE_UNSET:
    case LXB_CSS_VALUE_REVERT:
    case LXB_CSS_VALUE_AUTO: store(0, false, false); break;
    case LXB_CSS_VALUE__NUMBER: store(0, true, false); break;
    case LXB_CSS_VALUE__LENGTH: {
        double px = 0;
        if (resolve_length_px(value.u.length.unit, px, viewport_use, value.u.length.num, font_size,
                              viewport_width, viewport_height)) {
            store(to_i16(px), true, false);
        }
        break;
    }
    case LXB_CSS_VALUE__PERCENTAGE:
        // 12.5% is stored as 1250, which inset_px turns into 50 for an extent of 400. Negative
        // percentages keep their sign.
        store(to_i16(value.u.percentage.num * 100.0), true, true);
        break;
    default: break; // inherit
    }
}

void apply_flex_basis(const LengthContext& ctx, const lxb_css_property_flex_basis_t& value,
                      ResolvedStyle& style) {
    ComputedStyle& c = style.computed;
    switch (value.type) {
    case LXB_CSS_VALUE_CONTENT:
    case LXB_CSS_VALUE_MIN_CONTENT:
    case LXB_CSS_VALUE_MAX_CONTENT:
    case LXB_CSS_VALUE_AUTO:
        // The pair -1 and 255 means neither a px basis nor a percentage; the content keywords are
        // stored just like auto.
        c.flex_basis = -1;
        c.flex_basis_percent = 255;
        return;
    case LXB_CSS_VALUE__PERCENTAGE: {
        const double p = value.u.percentage.num;
        // Kept in whole percent, halves rounded up: 33.4 gives 33 and 33.5 gives 34. The limit of
        // 100 keeps a real percentage clear of the marker 255.
        c.flex_basis_percent =
            p < 0 ? 0 : static_cast<std::uint8_t>(trunc_clamped(std::min(p, 100.0) + 0.5, 0, 100));
        c.flex_basis = -1;
        return;
    }
    default: break;
    }
    // The remaining types drop an earlier percentage before anything else. A negative or
    // unresolvable length then leaves flex_basis at its previous value.
    c.flex_basis_percent = 255;
    if (value.type == LXB_CSS_VALUE__NUMBER) {
        c.flex_basis = 0;
    } else if (value.type == LXB_CSS_VALUE__LENGTH) {
        int px = 0;
        if (length_to_px(ctx, &value, px) && px >= 0) {
            c.flex_basis = static_cast<std::int16_t>(std::min(px, 32767));
        }
    }
}

void size_to_px(const LengthContext& ctx, const lxb_css_value_length_percentage_t& value,
                int& out, int default_value, std::int16_t* percent) {
    // Reset up front, so that -1 is left behind on each path but the percentage one, including
    // types not handled below.
    if (percent != nullptr) *percent = -1;
    switch (value.type) {
    case LXB_CSS_VALUE_AUTO:
    case LXB_CSS_VALUE_NONE:
    case LXB_CSS_VALUE_MIN_CONTENT:
    case LXB_CSS_VALUE_MAX_CONTENT: out = default_value; return;
    case LXB_CSS_VALUE__PERCENTAGE: {
        const double p = value.u.percentage.num;
        // With a target, 25% is stored as 2500 and 150% is held at 10000, while out takes the
        // default. Without one, only 0% has a px value; other percentages leave out untouched.
        if (percent != nullptr) {
            *percent = static_cast<std::int16_t>(
                trunc_clamped(std::clamp(p, 0.0, 100.0) * 100.0, 0, 10000));
            out = default_value;
        } else if (p == 0) {
            out = 0;
        }
        return;
    }
    case LXB_CSS_VALUE__NUMBER: out = 0; return;
    case LXB_CSS_VALUE__LENGTH: {
        int px = 0;
        // A negative or unresolvable length keeps the size the caller passed in.
        if (length_to_px(ctx, &value, px) && px >= 0) out = px;
        return;
    }
    default: return;
    }
}

} // namespace orvaneui::detail
