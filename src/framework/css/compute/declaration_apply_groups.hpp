// The property groups that apply_lexbor_declaration dispatches to. Each
// group function answers false for a property id that is not its own.
#pragma once

#include <algorithm>
#include <cstdint>

#include "css/compute/animation_conversion.hpp"
#include "css/compute/box_length_conversion.hpp"
#include "css/compute/color_conversion.hpp"
#include "css/compute/declaration_apply.hpp"
#include "css/compute/gradient_conversion.hpp"
#include "css/grammar/keyword_ids.hpp"
#include "css/compute/length_conversion.hpp"
#include "css/compute/shadow_conversion.hpp"
#include "css/compute/transform_conversion.hpp"
#include "css/text/value_rounding.hpp"

namespace orvaneui::detail {

struct DeclarationApply {
    ResolvedStyle& style;
    const ResolvedStyle* parent;
    bool apply_font_size;
    LengthContext length;
};

// Margins, paddings, gaps, radii, border widths, insets, sizes, flex basis
// and the grid background size.
bool apply_box_declaration(std::uintptr_t id, const void* record, DeclarationApply& apply);
// Colours, the border shorthands, border-style and text-decoration.
bool apply_color_declaration(std::uintptr_t id, const void* record, DeclarationApply& apply);
// Keyword fields and plain numbers (opacity, flex factors, z-index).
bool apply_keyword_declaration(std::uintptr_t id, const void* record, DeclarationApply& apply);
// font-size, letter-spacing, line-height, text-indent and the font shorthand.
bool apply_text_declaration(std::uintptr_t id, const void* record, DeclarationApply& apply);
// Box shadows, background gradients, transforms and animations.
bool apply_layer_declaration(std::uintptr_t id, const void* record, DeclarationApply& apply);

// font-weight's value into `font_weight`, without the declared flag.
void apply_font_weight_value(const lxb_css_value_number_type_t& weight, ComputedStyle& computed);

template <typename Record>
const Record& as(const void* record) {
    return *static_cast<const Record*>(record);
}

inline std::int16_t clamp_i16(long long v) {
    return static_cast<std::int16_t>(std::clamp<long long>(v, INT16_MIN, INT16_MAX));
}

inline bool is_css_wide_reset(lxb_css_value_type_t type) {
    return type == LXB_CSS_VALUE_INITIAL || type == LXB_CSS_VALUE_UNSET || type == LXB_CSS_VALUE_REVERT;
}

} // namespace orvaneui::detail
