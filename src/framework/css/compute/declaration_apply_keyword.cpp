// Keyword fields and the plain numbers: opacity, flex factors and z-index.
#include "css/compute/declaration_apply_groups.hpp"
#include "css/grammar/keyword_ids.hpp"

#include <initializer_list>

namespace orvaneui::detail {
namespace {

struct KeywordCode {
    lxb_css_value_type_t keyword;
    std::uint8_t code;
};

// The code of `keyword` in `table`; false for a keyword the table does not
// list, which leaves the field unchanged.
bool code_of(std::initializer_list<KeywordCode> table, lxb_css_value_type_t keyword, std::uint8_t& code) {
    for (const KeywordCode& entry : table) {
        if (entry.keyword == keyword) {
            code = entry.code;
            return true;
        }
    }
    return false;
}

template <typename Field>
void keyword_into(std::initializer_list<KeywordCode> table, lxb_css_value_type_t keyword, Field& field) {
    std::uint8_t code = 0;
    if (code_of(table, keyword, code)) field = code;
}

// Bit fields cannot bind to a reference.
#define ORV_KEYWORD_INTO_BITS(table, keyword, field)                                                  \
    do {                                                                                              \
        std::uint8_t code_ = 0;                                                                       \
        if (code_of(table, keyword, code_)) field = code_;                                            \
    } while (false)

const std::initializer_list<KeywordCode> kDisplay = {
    {LXB_CSS_VALUE_BLOCK, 0},
    {LXB_CSS_VALUE_INLINE, 1},
    {LXB_CSS_VALUE_INLINE_BLOCK, 2},
    {LXB_CSS_VALUE_FLEX, 3},
    {LXB_CSS_VALUE_INLINE_FLEX, 4},
    {LXB_CSS_VALUE_GRID, 5},
    {LXB_CSS_VALUE_INLINE_GRID, 6},
    {LXB_CSS_VALUE_NONE, 7},
    {LXB_CSS_VALUE_TABLE, 8},
    {LXB_CSS_VALUE_TABLE_ROW_GROUP, 9},
    {LXB_CSS_VALUE_TABLE_HEADER_GROUP, 9},
    {LXB_CSS_VALUE_TABLE_FOOTER_GROUP, 9},
    {LXB_CSS_VALUE_TABLE_ROW, 10},
    {LXB_CSS_VALUE_TABLE_CELL, 11},
    {LXB_CSS_VALUE_LIST_ITEM, 12},
};

const std::initializer_list<KeywordCode> kPosition = {
    {LXB_CSS_VALUE_STATIC, 0},   {LXB_CSS_VALUE_RELATIVE, 1}, {LXB_CSS_VALUE_STICKY, 1},
    {LXB_CSS_VALUE_ABSOLUTE, 2}, {LXB_CSS_VALUE_FIXED, 3},
};

const std::initializer_list<KeywordCode> kVisibility = {
    {LXB_CSS_VALUE_VISIBLE, 0}, {LXB_CSS_VALUE_HIDDEN, 1}, {LXB_CSS_VALUE_COLLAPSE, 2}};

const std::initializer_list<KeywordCode> kWhiteSpace = {
    {LXB_CSS_VALUE_NORMAL, 0},   {LXB_CSS_VALUE_PRE, 1},      {LXB_CSS_VALUE_NOWRAP, 2},
    {LXB_CSS_VALUE_PRE_WRAP, 3}, {LXB_CSS_VALUE_PRE_LINE, 4},
};

const std::initializer_list<KeywordCode> kTextTransform = {
    {LXB_CSS_VALUE_NONE, 0}, {LXB_CSS_VALUE_UPPERCASE, 1}, {LXB_CSS_VALUE_LOWERCASE, 2},
    {LXB_CSS_VALUE_CAPITALIZE, 3}};

const std::initializer_list<KeywordCode> kTextAlign = {
    {LXB_CSS_VALUE_LEFT, 0}, {LXB_CSS_VALUE_START, 0},   {LXB_CSS_VALUE_CENTER, 1},
    {LXB_CSS_VALUE_RIGHT, 2}, {LXB_CSS_VALUE_END, 2},    {LXB_CSS_VALUE_JUSTIFY, 3},
    {LXB_CSS_VALUE_JUSTIFY_ALL, 3},
};

const std::initializer_list<KeywordCode> kFontStyle = {
    {LXB_CSS_VALUE_NORMAL, 0}, {LXB_CSS_VALUE_ITALIC, 1}, {LXB_CSS_VALUE_OBLIQUE, 2}};

const std::initializer_list<KeywordCode> kFlexDirection = {
    {LXB_CSS_VALUE_ROW, 0}, {LXB_CSS_VALUE_COLUMN, 1}, {LXB_CSS_VALUE_ROW_REVERSE, 2},
    {LXB_CSS_VALUE_COLUMN_REVERSE, 3}};

const std::initializer_list<KeywordCode> kFlexWrap = {
    {LXB_CSS_VALUE_NOWRAP, 0}, {LXB_CSS_VALUE_WRAP, 1}, {LXB_CSS_VALUE_WRAP_REVERSE, 2}};

const std::initializer_list<KeywordCode> kJustifyContent = {
    {LXB_CSS_VALUE_FLEX_START, 0}, {LXB_CSS_VALUE_START, 0},         {LXB_CSS_VALUE_FLEX_END, 1},
    {LXB_CSS_VALUE_END, 1},        {LXB_CSS_VALUE_CENTER, 2},        {LXB_CSS_VALUE_SPACE_BETWEEN, 3},
    {LXB_CSS_VALUE_SPACE_AROUND, 4}, {ORV_CSS_VALUE_SPACE_EVENLY, 5},
};

const std::initializer_list<KeywordCode> kAlignItems = {
    {LXB_CSS_VALUE_STRETCH, 0}, {LXB_CSS_VALUE_FLEX_START, 1}, {LXB_CSS_VALUE_START, 1},
    {LXB_CSS_VALUE_FLEX_END, 2}, {LXB_CSS_VALUE_END, 2},       {LXB_CSS_VALUE_CENTER, 3},
    {LXB_CSS_VALUE_BASELINE, 4},
};

const std::initializer_list<KeywordCode> kAlignSelf = {
    {LXB_CSS_VALUE_AUTO, 0},     {LXB_CSS_VALUE_STRETCH, 1}, {LXB_CSS_VALUE_FLEX_START, 2},
    {LXB_CSS_VALUE_START, 2},    {LXB_CSS_VALUE_FLEX_END, 3}, {LXB_CSS_VALUE_END, 3},
    {LXB_CSS_VALUE_CENTER, 4},   {LXB_CSS_VALUE_BASELINE, 5},
};

const std::initializer_list<KeywordCode> kBoxSizing = {
    {LXB_CSS_VALUE_CONTENT_BOX, 0}, {LXB_CSS_VALUE_BORDER_BOX, 1}};

const std::initializer_list<KeywordCode> kOverflow = {
    {LXB_CSS_VALUE_VISIBLE, 0}, {LXB_CSS_VALUE_HIDDEN, 1}, {LXB_CSS_VALUE_CLIP, 2},
    {LXB_CSS_VALUE_SCROLL, 3},  {LXB_CSS_VALUE_AUTO, 4},
};

// The CSS-wide resets give the initial disc; inherit keeps the field.
const std::initializer_list<KeywordCode> kListStyleType = {
    {LXB_CSS_VALUE_INITIAL, 0},         {LXB_CSS_VALUE_UNSET, 0},          {LXB_CSS_VALUE_REVERT, 0},
    {ORV_CSS_LIST_MARKER_DISC, 0},      {ORV_CSS_LIST_MARKER_CIRCLE, 1},   {ORV_CSS_LIST_MARKER_SQUARE, 2},
    {ORV_CSS_LIST_MARKER_DECIMAL, 3},   {LXB_CSS_VALUE_NONE, 4},
};

const std::initializer_list<KeywordCode> kVerticalAlign = {
    {LXB_CSS_VALUE_INITIAL, 0}, {LXB_CSS_VALUE_UNSET, 0},   {LXB_CSS_VALUE_BASELINE, 0},
    {LXB_CSS_VALUE_MIDDLE, 1},  {LXB_CSS_VALUE_CENTRAL, 1}, {LXB_CSS_VALUE_TEXT_TOP, 4},
    {LXB_CSS_VALUE_TEXT_BOTTOM, 5},
};

const std::initializer_list<KeywordCode> kVerticalShift = {
    {LXB_CSS_VALUE_CENTER, 1}, {LXB_CSS_VALUE_TOP, 2}, {LXB_CSS_VALUE_BOTTOM, 3}};

// left, inline-start and start float left; right, inline-end and end float
// right; anything else, the CSS-wide keywords included, does not float.
std::uint8_t float_code(lxb_css_value_type_t type) {
    switch (type) {
    case LXB_CSS_VALUE_LEFT:
    case LXB_CSS_VALUE_INLINE_START:
    case LXB_CSS_VALUE_START: return 1;
    case LXB_CSS_VALUE_RIGHT:
    case LXB_CSS_VALUE_INLINE_END:
    case LXB_CSS_VALUE_END: return 2;
    default: return 0;
    }
}

// A flex factor as a whole number 0..255: 0.5 and above count as 1.
std::uint8_t flex_factor(double number) {
    return static_cast<std::uint8_t>(trunc_clamped(number + 0.5, 0, 255));
}

void apply_font_weight(const lxb_css_property_font_weight_t& weight, ComputedStyle& c) {
    c.font_weight_set = 1;
    apply_font_weight_value(weight, c);
}

void apply_opacity(const lxb_css_property_opacity_t& opacity, AnimatedStyle& a) {
    double value = 1.0;
    if (opacity.type == LXB_CSS_VALUE__PERCENTAGE) {
        value = opacity.u.percentage.num / 100.0;
    } else if (opacity.type == LXB_CSS_VALUE__NUMBER) {
        value = opacity.u.number.num;
    }
    if (!(value >= 0.0)) value = 0.0;
    a.opacity = static_cast<float>(std::min(value, 1.0));
}

void apply_flex(const lxb_css_property_flex_t& flex, DeclarationApply& apply) {
    ComputedStyle& c = apply.style.computed;
    if (flex.type == LXB_CSS_VALUE_NONE) {
        c.flex_grow = 0;
        c.flex_shrink = 0;
        c.flex_basis = -1;
        return;
    }
    if (flex.grow.type == LXB_CSS_VALUE__NUMBER) c.flex_grow = flex_factor(flex.grow.number.num);
    if (flex.shrink.type == LXB_CSS_VALUE__NUMBER) c.flex_shrink = flex_factor(flex.shrink.number.num);
    if (flex.basis.type != 0) apply_flex_basis(apply.length, flex.basis, apply.style);
}

} // namespace

void apply_vertical_align_keyword(ComputedStyle& computed, lxb_css_value_type_t keyword) {
    ORV_KEYWORD_INTO_BITS(kVerticalAlign, keyword, computed.vertical_align);
}

void apply_text_decoration_line(ComputedStyle& computed, const lxb_css_property_text_decoration_line_t& line) {
    auto has = [&line](lxb_css_value_type_t keyword, lxb_css_value_type_t field) {
        return line.type == keyword || field == keyword;
    };
    std::uint8_t bits = 0;
    if (has(LXB_CSS_VALUE_UNDERLINE, line.underline)) bits |= 1;
    if (has(LXB_CSS_VALUE_OVERLINE, line.overline)) bits |= 2;
    if (has(LXB_CSS_VALUE_LINE_THROUGH, line.line_through)) bits |= 4;
    if (bits != 0) {
        computed.text_decoration_line = bits;
    } else if (line.type == LXB_CSS_VALUE_NONE) {
        computed.text_decoration_line = 0;
    }
}

bool apply_keyword_declaration(std::uintptr_t id, const void* record, DeclarationApply& apply) {
    ComputedStyle& c = apply.style.computed;
    switch (id) {
    case ORV_CSS_PROPERTY_DISPLAY: keyword_into(kDisplay, as<lxb_css_property_display_t>(record).a, c.display); break;
    case ORV_CSS_PROPERTY_POSITION:
        keyword_into(kPosition, as<lxb_css_property_position_t>(record).type, c.position);
        break;
    case ORV_CSS_PROPERTY_VISIBILITY:
        keyword_into(kVisibility, as<lxb_css_property_visibility_t>(record).type, c.visibility);
        break;
    case ORV_CSS_PROPERTY_WHITE_SPACE:
        keyword_into(kWhiteSpace, as<lxb_css_property_white_space_t>(record).type, c.white_space);
        break;
    case ORV_CSS_PROPERTY_TEXT_TRANSFORM:
        keyword_into(kTextTransform, as<lxb_css_property_text_transform_t>(record).type_case, c.text_transform);
        break;
    case ORV_CSS_PROPERTY_TEXT_ALIGN:
        ORV_KEYWORD_INTO_BITS(kTextAlign, as<lxb_css_property_text_align_t>(record).type, c.text_align);
        c.text_align_set = 1;
        break;
    case ORV_CSS_PROPERTY_FONT_STYLE:
        ORV_KEYWORD_INTO_BITS(kFontStyle, as<lxb_css_property_font_style_t>(record).type, c.font_style);
        c.font_style_set = 1;
        break;
    case ORV_CSS_PROPERTY_FONT_WEIGHT: apply_font_weight(as<lxb_css_property_font_weight_t>(record), c); break;
    case ORV_CSS_PROPERTY_FLEX_DIRECTION:
        keyword_into(kFlexDirection, as<lxb_css_property_flex_direction_t>(record).type, c.flex_direction);
        break;
    case ORV_CSS_PROPERTY_FLEX_WRAP:
        keyword_into(kFlexWrap, as<lxb_css_property_flex_wrap_t>(record).type, c.flex_wrap);
        break;
    case ORV_CSS_PROPERTY_JUSTIFY_CONTENT:
        keyword_into(kJustifyContent, as<lxb_css_property_justify_content_t>(record).type, c.justify_content);
        break;
    case ORV_CSS_PROPERTY_ALIGN_ITEMS:
        keyword_into(kAlignItems, as<lxb_css_property_align_items_t>(record).type, c.align_items);
        break;
    case ORV_CSS_PROPERTY_ALIGN_SELF:
        ORV_KEYWORD_INTO_BITS(kAlignSelf, as<lxb_css_property_align_self_t>(record).type, c.align_self);
        break;
    case ORV_CSS_PROPERTY_BOX_SIZING:
        ORV_KEYWORD_INTO_BITS(kBoxSizing, as<lxb_css_property_box_sizing_t>(record).type, c.border_box);
        break;
    case ORV_CSS_PROPERTY_FLOAT: c.float_side = float_code(as<lxb_css_property_float_t>(record).type); break;
    case ORV_CSS_PROPERTY_OVERFLOW:
        ORV_KEYWORD_INTO_BITS(kOverflow, as<lxb_css_property_overflow_t>(record).type, c.overflow);
        break;
    case ORV_CSS_PROPERTY_OVERFLOW_Y:
        ORV_KEYWORD_INTO_BITS(kOverflow, as<lxb_css_property_overflow_y_t>(record).type, c.overflow);
        break;
    case ORV_CSS_PROPERTY_LIST_STYLE_TYPE:
    case ORV_CSS_PROPERTY_LIST_STYLE:
        ORV_KEYWORD_INTO_BITS(kListStyleType, as<lxb_css_property_list_style_type_t>(record).type,
                              c.list_style_type);
        break;
    case ORV_CSS_PROPERTY_BORDER_COLLAPSE:
        c.border_collapse = as<lxb_css_property_border_collapse_t>(record).type == LXB_CSS_VALUE_COLLAPSE ? 1 : 0;
        break;
    case ORV_CSS_PROPERTY_VERTICAL_ALIGN: {
        const auto& align = as<lxb_css_property_vertical_align_t>(record);
        apply_vertical_align_keyword(c, align.type);
        apply_vertical_align_keyword(c, align.alignment.type);
        ORV_KEYWORD_INTO_BITS(kVerticalShift, align.shift.type, c.vertical_align);
        break;
    }
    case ORV_CSS_PROPERTY_TEXT_DECORATION_LINE:
        apply_text_decoration_line(c, as<lxb_css_property_text_decoration_line_t>(record));
        break;
    case ORV_CSS_PROPERTY_OPACITY: apply_opacity(as<lxb_css_property_opacity_t>(record), apply.style.animated); break;
    case ORV_CSS_PROPERTY_FLEX_GROW: {
        const auto& grow = as<lxb_css_property_flex_grow_t>(record);
        if (grow.type == LXB_CSS_VALUE__NUMBER) c.flex_grow = flex_factor(grow.number.num);
        break;
    }
    case ORV_CSS_PROPERTY_FLEX_SHRINK: {
        const auto& shrink = as<lxb_css_property_flex_shrink_t>(record);
        if (shrink.type == LXB_CSS_VALUE__NUMBER) c.flex_shrink = flex_factor(shrink.number.num);
        break;
    }
    case ORV_CSS_PROPERTY_FLEX: apply_flex(as<lxb_css_property_flex_t>(record), apply); break;
    case ORV_CSS_PROPERTY_Z_INDEX: {
        const auto& z = as<lxb_css_property_z_index_t>(record);
        c.z_index = z.type == LXB_CSS_VALUE__INTEGER ? clamp_i16(z.integer.num) : 0;
        break;
    }
    default: return false;
    }
    return true;
}

#undef ORV_KEYWORD_INTO_BITS

} // namespace orvaneui::detail
