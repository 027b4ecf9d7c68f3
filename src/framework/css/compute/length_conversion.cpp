/*
 * Converts CSS lengths to pixels. resolve_length_px does the unit arithmetic and records viewport
 * dependence; the other functions sort out the value type, hand lengths to it, and round or clamp
 * the result where their output needs it. A false return leaves the pixel or percent output
 * untouched, so a caller can keep its earlier value, but viewport marks may already have been made
 * by then.
 */
#include "css/compute/length_conversion.hpp"

#include <algorithm>
#include <climits>

#include "css/grammar/keyword_ids.hpp"
#include "css/text/value_rounding.hpp"

namespace orvaneui::detail {

namespace {

// Separate bits, so that vmin and vmax can report both sides at once.
enum ViewportUse : unsigned { kUsesWidth = 1, kUsesHeight = 2 };

// Which viewport sides a unit depends on; false for an unsupported unit.
bool viewport_sides(std::uint32_t unit, unsigned& sides) {
    switch (unit) {
    case LXB_CSS_UNIT__UNDEF:
    case LXB_CSS_UNIT_PX:
    case LXB_CSS_UNIT_EM:
    case LXB_CSS_UNIT_REM: sides = 0; return true;
    case LXB_CSS_UNIT_VH:
    case LXB_CSS_UNIT_VB: sides = kUsesHeight; return true;
    case LXB_CSS_UNIT_VW:
    case LXB_CSS_UNIT_VI: sides = kUsesWidth; return true;
    case LXB_CSS_UNIT_VMIN:
    case LXB_CSS_UNIT_VMAX: sides = kUsesWidth | kUsesHeight; return true;
    default: return false;
    }
}

// Clamping to the int range first keeps the cast defined for lengths too large for an int.
int whole_px(double px) { return static_cast<int>(round_clamped(px, INT_MIN, INT_MAX)); }

} // namespace

bool resolve_length_px(std::uint32_t unit, double& out, char* viewport_use, double value,
                       double font_size, double viewport_width, double viewport_height) {
    // Marking comes first so that a vw length that fails for lack of a width still shows up as
    // viewport-dependent. Marks are only set here, not cleared, so one pair of bytes can gather
    // the use of many lengths.
    if (viewport_use != nullptr) {
        unsigned sides = 0;
        if (!viewport_sides(unit, sides)) return false;
        if ((sides & kUsesWidth) != 0) viewport_use[0] = 1;
        if ((sides & kUsesHeight) != 0) viewport_use[1] = 1;
    }
    switch (unit) {
    case LXB_CSS_UNIT__UNDEF:
    case LXB_CSS_UNIT_PX: out = value; return true;
    case LXB_CSS_UNIT_EM: out = value * font_size; return true;
    // The base of rem is a fixed 16 px and does not follow font_size: 1.5rem is 24 px everywhere.
    case LXB_CSS_UNIT_REM: out = value * 16.0; return true;
    case LXB_CSS_UNIT_VH:
    case LXB_CSS_UNIT_VB:
        // Written as a negated comparison so that a NaN size fails as well as 0 and negative ones.
        if (!(viewport_height > 0)) return false;
        out = value * viewport_height / 100.0;
        return true;
    case LXB_CSS_UNIT_VW:
    case LXB_CSS_UNIT_VI:
        if (!(viewport_width > 0)) return false;
        out = value * viewport_width / 100.0;
        return true;
    case LXB_CSS_UNIT_VMAX:
    case LXB_CSS_UNIT_VMIN:
        if (!(viewport_width > 0) || !(viewport_height > 0)) return false;
        // For 10vmin in an 800 by 600 viewport this is 10 * 600 / 100 = 60 px; 10vmax gives 80.
        out = value *
              (unit == LXB_CSS_UNIT_VMAX ? std::max(viewport_width, viewport_height)
                                         : std::min(viewport_width, viewport_height)) /
              100.0;
        return true;
    default: return false;
    }
}

bool length_to_px(const LengthContext& ctx, const lxb_css_value_length_percentage_t* value,
                  int& out) {
    if (value == nullptr) return false;
    switch (value->type) {
    case LXB_CSS_VALUE__NUMBER: out = 0; return true;
    case LXB_CSS_VALUE__PERCENTAGE:
        // 0% is 0 px against any base. Other percentages need a base that the context does not
        // carry, so they fail.
        if (value->u.percentage.num != 0) return false;
        out = 0;
        return true;
    case LXB_CSS_VALUE__LENGTH: {
        double px = 0;
        if (!resolve_length_px(value->u.length.unit, px, ctx.viewport_use, value->u.length.num,
                               ctx.font_size, ctx.viewport_width, ctx.viewport_height)) {
            return false;
        }
        out = whole_px(px);
        return true;
    }
    default: return false;
    }
}

bool width_length_to_px(const LengthContext& ctx, const lxb_css_value_length_type_t& value,
                        int& out) {
    switch (value.type) {
    case LXB_CSS_VALUE__NUMBER: out = 0; return true;
    case LXB_CSS_VALUE__LENGTH: {
        double px = 0;
        if (!resolve_length_px(value.length.unit, px, ctx.viewport_use, value.length.num,
                               ctx.font_size, ctx.viewport_width, ctx.viewport_height)) {
            return false;
        }
        out = whole_px(px);
        return true;
    }
    default: return false;
    }
}

// CSS measures em in font-size against the parent's font size, so ctx.font_size must hold that
// size during this call, not the element's own new one.
bool font_size_to_px(const LengthContext& ctx, const lxb_css_property_font_size_t& value,
                     int& out) {
    return length_to_px(ctx, &value.length, out);
}

bool length_to_centipx(const LengthContext& ctx, std::uint32_t unit, int& out, double value) {
    double px = 0;
    if (!resolve_length_px(unit, px, ctx.viewport_use, value, ctx.font_size, ctx.viewport_width,
                           ctx.viewport_height)) {
        return false;
    }
    // Scaling before rounding is what keeps the hundredths: 1.256 px becomes 125.6 and then 126.
    // The clamp limits results to 327.67 px either way.
    out = static_cast<int>(round_clamped(px * 100.0, -32767, 32767));
    return true;
}

// A successful call writes just one of px and percent, so callers must give both a starting value.
// Nothing is rounded to whole pixels here.
bool length_percentage_to_px_percent(const lxb_css_value_length_percentage_t& value, float& px,
                                     float& percent, double font_size, double viewport_width,
                                     double viewport_height, char* viewport_use) {
    switch (value.type) {
    case LXB_CSS_VALUE__LENGTH: {
        double v = 0;
        if (!resolve_length_px(value.u.length.unit, v, viewport_use, value.u.length.num, font_size,
                               viewport_width, viewport_height)) {
            return false;
        }
        px = static_cast<float>(v);
        return true;
    }
    case LXB_CSS_VALUE__NUMBER: px = 0; return true;
    case LXB_CSS_VALUE__PERCENTAGE:
        // Stored in percent units, so 50% becomes 50 and not 0.5.
        percent = static_cast<float>(value.u.percentage.num);
        return true;
    default: return false;
    }
}

} // namespace orvaneui::detail
