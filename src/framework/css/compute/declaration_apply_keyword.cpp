// Keyword fields and the plain numbers: opacity, flex factors and z-index.
#include "css/compute/declaration_apply_groups.hpp"
#include "css/grammar/keyword_ids.hpp"

#include <initializer_list>

namespace orvaneui::detail {
namespace {

using Display = ComputedStyle::Display;
using Position = ComputedStyle::Position;
using Visibility = ComputedStyle::Visibility;
using WhiteSpace = ComputedStyle::WhiteSpace;
using TextTransform = ComputedStyle::TextTransform;
using TextAlign = ComputedStyle::TextAlign;
using FontStyle = ComputedStyle::FontStyle;
using FlexDirection = ComputedStyle::FlexDirection;
using FlexWrap = ComputedStyle::FlexWrap;
using JustifyContent = ComputedStyle::JustifyContent;
using AlignItems = ComputedStyle::AlignItems;
using AlignSelf = ComputedStyle::AlignSelf;
using Overflow = ComputedStyle::Overflow;
using ListStyleType = ComputedStyle::ListStyleType;
using VerticalAlign = ComputedStyle::VerticalAlign;

// One row of a table, pairing the parsed keyword with the code to store for it. Code is a template
// parameter so that one lookup serves the style enums as well as the plain std::uint8_t codes of
// kBoxSizing.
template <typename Code>
struct KeywordCode {
    lxb_css_value_type_t keyword;
    Code code;
};

// An initializer_list only refers to its backing array, so passing a table by value copies no
// rows. The tables are constants at namespace scope, which keeps those arrays alive for the whole
// run; a list returned from a function would dangle.
template <typename Code>
using KeywordTable = std::initializer_list<KeywordCode<Code>>;

// The code of `keyword` in `table`; false for a keyword the table does not
// list, which leaves the field unchanged.
template <typename Code>
bool code_of(KeywordTable<Code> table, lxb_css_value_type_t keyword, Code& code) {
    // The scan is linear and the first match wins, so a keyword listed twice would get the code of
    // its earlier row.
    for (const KeywordCode<Code>& entry : table) {
        if (entry.keyword == keyword) {
            code = entry.code;
            return true;
        }
    }
    // The output is untouched on a miss. Both keyword_into and the bit-field macro depend on this
    // to keep the field's previous value.
    return false;
}

// The result of code_of can be dropped because it writes only on a hit. Field is deduced from both
// the table and the reference, so the table's code type must be exactly the type of the field.
template <typename Field>
void keyword_into(KeywordTable<Field> table, lxb_css_value_type_t keyword, Field& field) {
    code_of(table, keyword, field);
}

// Bit fields cannot bind to a reference.
#define ORV_KEYWORD_INTO_BITS(table, keyword, field)                                                  \
    do {                                                                                              \
        decltype(field) code_{};                                                                      \
        if (code_of(table, keyword, code_)) field = code_;                                            \
    } while (false)

// Header and footer groups share the code of an ordinary row group, so the three cannot be told
// apart from the stored display. A keyword without a row here, such as contents, keeps the display
// set before.
const KeywordTable<Display> kDisplay = {
    {LXB_CSS_VALUE_BLOCK, Display::Block},
    {LXB_CSS_VALUE_INLINE, Display::Inline},
    {LXB_CSS_VALUE_INLINE_BLOCK, Display::InlineBlock},
    {LXB_CSS_VALUE_FLEX, Display::Flex},
    {LXB_CSS_VALUE_INLINE_FLEX, Display::InlineFlex},
    {LXB_CSS_VALUE_GRID, Display::Grid},
    {LXB_CSS_VALUE_INLINE_GRID, Display::InlineGrid},
    {LXB_CSS_VALUE_NONE, Display::None},
    {LXB_CSS_VALUE_TABLE, Display::Table},
    {LXB_CSS_VALUE_TABLE_ROW_GROUP, Display::TableRowGroup},
    {LXB_CSS_VALUE_TABLE_HEADER_GROUP, Display::TableRowGroup},
    {LXB_CSS_VALUE_TABLE_FOOTER_GROUP, Display::TableRowGroup},
    {LXB_CSS_VALUE_TABLE_ROW, Display::TableRow},
    {LXB_CSS_VALUE_TABLE_CELL, Display::TableCell},
    {LXB_CSS_VALUE_LIST_ITEM, Display::ListItem},
};

// Sticky is stored as Relative, so whatever reads the style later sees no difference between the
// two.
const KeywordTable<Position> kPosition = {
    {LXB_CSS_VALUE_STATIC, Position::Static},
    {LXB_CSS_VALUE_RELATIVE, Position::Relative},
    {LXB_CSS_VALUE_STICKY, Position::Relative},
    {LXB_CSS_VALUE_ABSOLUTE, Position::Absolute},
    {LXB_CSS_VALUE_FIXED, Position::Fixed},
};

const KeywordTable<Visibility> kVisibility = {
    {LXB_CSS_VALUE_VISIBLE, Visibility::Visible},
    {LXB_CSS_VALUE_HIDDEN, Visibility::Hidden},
    {LXB_CSS_VALUE_COLLAPSE, Visibility::Collapse},
};

const KeywordTable<WhiteSpace> kWhiteSpace = {
    {LXB_CSS_VALUE_NORMAL, WhiteSpace::Normal},
    {LXB_CSS_VALUE_PRE, WhiteSpace::Pre},
    {LXB_CSS_VALUE_NOWRAP, WhiteSpace::Nowrap},
    {LXB_CSS_VALUE_PRE_WRAP, WhiteSpace::PreWrap},
    {LXB_CSS_VALUE_PRE_LINE, WhiteSpace::PreLine},
};

const KeywordTable<TextTransform> kTextTransform = {
    {LXB_CSS_VALUE_NONE, TextTransform::None},
    {LXB_CSS_VALUE_UPPERCASE, TextTransform::Uppercase},
    {LXB_CSS_VALUE_LOWERCASE, TextTransform::Lowercase},
    {LXB_CSS_VALUE_CAPITALIZE, TextTransform::Capitalize}};

// Start and end are fixed to left and right without looking at the text direction, and justify-all
// is stored as plain Justify.
const KeywordTable<TextAlign> kTextAlign = {
    {LXB_CSS_VALUE_LEFT, TextAlign::Left},
    {LXB_CSS_VALUE_START, TextAlign::Left},
    {LXB_CSS_VALUE_CENTER, TextAlign::Center},
    {LXB_CSS_VALUE_RIGHT, TextAlign::Right},
    {LXB_CSS_VALUE_END, TextAlign::Right},
    {LXB_CSS_VALUE_JUSTIFY, TextAlign::Justify},
    {LXB_CSS_VALUE_JUSTIFY_ALL, TextAlign::Justify},
};

const KeywordTable<FontStyle> kFontStyle = {
    {LXB_CSS_VALUE_NORMAL, FontStyle::Normal},
    {LXB_CSS_VALUE_ITALIC, FontStyle::Italic},
    {LXB_CSS_VALUE_OBLIQUE, FontStyle::Oblique},
};

const KeywordTable<FlexDirection> kFlexDirection = {
    {LXB_CSS_VALUE_ROW, FlexDirection::Row},
    {LXB_CSS_VALUE_COLUMN, FlexDirection::Column},
    {LXB_CSS_VALUE_ROW_REVERSE, FlexDirection::RowReverse},
    {LXB_CSS_VALUE_COLUMN_REVERSE, FlexDirection::ColumnReverse}};

const KeywordTable<FlexWrap> kFlexWrap = {
    {LXB_CSS_VALUE_NOWRAP, FlexWrap::Nowrap},
    {LXB_CSS_VALUE_WRAP, FlexWrap::Wrap},
    {LXB_CSS_VALUE_WRAP_REVERSE, FlexWrap::WrapReverse},
};

// The flex- forms and the short forms share one code. Space-evenly uses a constant with this
// project's prefix, which must stay distinct from the lexbor keywords listed here, or the earlier
// row would win.
const KeywordTable<JustifyContent> kJustifyContent = {
    {LXB_CSS_VALUE_FLEX_START, JustifyContent::Start},
    {LXB_CSS_VALUE_START, JustifyContent::Start},
    {LXB_CSS_VALUE_FLEX_END, JustifyContent::End},
    {LXB_CSS_VALUE_END, JustifyContent::End},
    {LXB_CSS_VALUE_CENTER, JustifyContent::Center},
    {LXB_CSS_VALUE_SPACE_BETWEEN, JustifyContent::SpaceBetween},
    {LXB_CSS_VALUE_SPACE_AROUND, JustifyContent::SpaceAround},
    {ORV_CSS_VALUE_SPACE_EVENLY, JustifyContent::SpaceEvenly},
};

const KeywordTable<AlignItems> kAlignItems = {
    {LXB_CSS_VALUE_STRETCH, AlignItems::Stretch},
    {LXB_CSS_VALUE_FLEX_START, AlignItems::Start},
    {LXB_CSS_VALUE_START, AlignItems::Start},
    {LXB_CSS_VALUE_FLEX_END, AlignItems::End},
    {LXB_CSS_VALUE_END, AlignItems::End},
    {LXB_CSS_VALUE_CENTER, AlignItems::Center},
    {LXB_CSS_VALUE_BASELINE, AlignItems::Baseline},
};

// Has the rows of kAlignItems plus auto. It needs its own table because AlignSelf is a separate
// enum and a table's code type has to fit its field.
const KeywordTable<AlignSelf> kAlignSelf = {
    {LXB_CSS_VALUE_AUTO, AlignSelf::Auto},
    {LXB_CSS_VALUE_STRETCH, AlignSelf::Stretch},
    {LXB_CSS_VALUE_FLEX_START, AlignSelf::Start},
    {LXB_CSS_VALUE_START, AlignSelf::Start},
    {LXB_CSS_VALUE_FLEX_END, AlignSelf::End},
    {LXB_CSS_VALUE_END, AlignSelf::End},
    {LXB_CSS_VALUE_CENTER, AlignSelf::Center},
    {LXB_CSS_VALUE_BASELINE, AlignSelf::Baseline},
};

// The codes go straight into border_box, so 1 means border-box sizing and 0 means content-box.
const KeywordTable<std::uint8_t> kBoxSizing = {
    {LXB_CSS_VALUE_CONTENT_BOX, 0}, {LXB_CSS_VALUE_BORDER_BOX, 1}};

const KeywordTable<Overflow> kOverflow = {
    {LXB_CSS_VALUE_VISIBLE, Overflow::Visible},
    {LXB_CSS_VALUE_HIDDEN, Overflow::Hidden},
    {LXB_CSS_VALUE_CLIP, Overflow::Clip},
    {LXB_CSS_VALUE_SCROLL, Overflow::Scroll},
    {LXB_CSS_VALUE_AUTO, Overflow::Auto},
};

// The CSS-wide resets give the initial disc; inherit keeps the field.
const KeywordTable<ListStyleType> kListStyleType = {
    {LXB_CSS_VALUE_INITIAL, ListStyleType::Disc},
    {LXB_CSS_VALUE_UNSET, ListStyleType::Disc},
    {LXB_CSS_VALUE_REVERT, ListStyleType::Disc},
    {ORV_CSS_LIST_MARKER_DISC, ListStyleType::Disc},
    {ORV_CSS_LIST_MARKER_CIRCLE, ListStyleType::Circle},
    {ORV_CSS_LIST_MARKER_SQUARE, ListStyleType::Square},
    {ORV_CSS_LIST_MARKER_DECIMAL, ListStyleType::Decimal},
    {LXB_CSS_VALUE_NONE, ListStyleType::None},
};

// Looked up by apply_vertical_align_keyword. Initial and unset both give Baseline, since
// vertical-align is not an inherited property and its initial value is baseline.
const KeywordTable<VerticalAlign> kVerticalAlign = {
    {LXB_CSS_VALUE_INITIAL, VerticalAlign::Baseline},
    {LXB_CSS_VALUE_UNSET, VerticalAlign::Baseline},
    {LXB_CSS_VALUE_BASELINE, VerticalAlign::Baseline},
    {LXB_CSS_VALUE_MIDDLE, VerticalAlign::Middle},
    {LXB_CSS_VALUE_CENTRAL, VerticalAlign::Middle},
    {LXB_CSS_VALUE_TEXT_TOP, VerticalAlign::TextTop},
    {LXB_CSS_VALUE_TEXT_BOTTOM, VerticalAlign::TextBottom},
};

// Holds the keywords looked up in the shift member of a vertical-align record. The codes are of
// the same enum as in kVerticalAlign, and both tables write to the same field.
const KeywordTable<VerticalAlign> kVerticalShift = {
    {LXB_CSS_VALUE_CENTER, VerticalAlign::Middle},
    {LXB_CSS_VALUE_TOP, VerticalAlign::Top},
    {LXB_CSS_VALUE_BOTTOM, VerticalAlign::Bottom},
};

// left, inline-start and start float left; right, inline-end and end float
// right; anything else, the CSS-wide keywords included, does not float.
ComputedStyle::FloatSide float_side(lxb_css_value_type_t type) {
    switch (type) {
    case LXB_CSS_VALUE_LEFT:
    case LXB_CSS_VALUE_INLINE_START:
    case LXB_CSS_VALUE_START: return ComputedStyle::FloatSide::Left;
    case LXB_CSS_VALUE_RIGHT:
    case LXB_CSS_VALUE_INLINE_END:
    case LXB_CSS_VALUE_END: return ComputedStyle::FloatSide::Right;
    default: return ComputedStyle::FloatSide::None;
    }
}

// A flex factor as a whole number 0..255: 0.5 and above count as 1.
std::uint8_t flex_factor(double number) {
    // Adding one half before truncating rounds halves up: 0.4 becomes 0.9 and gives 0, 1.5 becomes
    // 2.0 and gives 2. The clamp to 0..255 keeps the cast within the byte, so 300 is stored as
    // 255.
    return static_cast<std::uint8_t>(trunc_clamped(number + 0.5, 0, 255));
}

void apply_font_weight(const lxb_css_property_font_weight_t& weight, ComputedStyle& c) {
    // The flag is raised before the value is examined, so a weight that apply_font_weight_value
    // does not recognise still counts as declared. The font shorthand calls that function directly
    // and so leaves the flag alone.
    c.font_weight_set = 1;
    apply_font_weight_value(weight, c);
}

void apply_opacity(const lxb_css_property_opacity_t& opacity, AnimatedStyle& a) {
    // This is the result for a value that is neither a percentage nor a number, so a CSS-wide
    // keyword ends up fully opaque.
    double value = 1.0;
    if (opacity.type == LXB_CSS_VALUE__PERCENTAGE) {
        // Percentages are brought to the 0..1 scale of plain numbers, so 50% becomes 0.5.
        value = opacity.u.percentage.num / 100.0;
    } else if (opacity.type == LXB_CSS_VALUE__NUMBER) {
        value = opacity.u.number.num;
    }
    // The comparison is negated so that NaN, which fails every ordering test, also becomes 0 along
    // with negative numbers. Rewriting it as value < 0.0 would let NaN through. The upper limit
    // follows below, where 1.5 becomes 1.
    if (!(value >= 0.0)) value = 0.0;
    a.opacity = static_cast<float>(std::min(value, 1.0));
}

// Takes the whole DeclarationApply and not just the computed style, because the basis may be a
// length that needs the context in apply.length.
void apply_flex(const lxb_css_property_flex_t& flex, DeclarationApply& apply) {
    ComputedStyle& c = apply.style.computed;
    // In CSS, flex: none stands for 0 0 auto. The item neither grows nor shrinks, and -1 is what
    // the basis field holds in that case.
    if (flex.type == LXB_CSS_VALUE_NONE) {
        c.flex_grow = 0;
        c.flex_shrink = 0;
        c.flex_basis = -1;
        return;
    }
    // Grow, shrink and basis are handled independently. A part that is not a number leaves its
    // field as it was, so no defaults are filled in here for parts left out of the shorthand.
    if (flex.grow.type == LXB_CSS_VALUE__NUMBER) c.flex_grow = flex_factor(flex.grow.number.num);
    if (flex.shrink.type == LXB_CSS_VALUE__NUMBER) c.flex_shrink = flex_factor(flex.shrink.number.num);
    // Type 0 is lexbor's undefined value, meaning the record carries no basis, and flex_basis then
    // stays as it is.
    if (flex.basis.type != 0) apply_flex_basis(apply.length, flex.basis, apply.style);
}

} // namespace

// A keyword missing from kVerticalAlign changes nothing, so this can be called in turn for several
// members of one record, most of which may be unset. It sits outside the unnamed namespace and can
// be linked from other source files.
void apply_vertical_align_keyword(ComputedStyle& computed, lxb_css_value_type_t keyword) {
    ORV_KEYWORD_INTO_BITS(kVerticalAlign, keyword, computed.vertical_align);
}

// Collects the lines into a bit mask: 1 for underline, 2 for overline, 4 for line-through. For
// example, underline together with line-through is stored as 1 | 4 = 5.
void apply_text_decoration_line(ComputedStyle& computed, const lxb_css_property_text_decoration_line_t& line) {
    // A line keyword may sit in the record's type or in the member for that line, and either place
    // counts.
    auto has = [&line](lxb_css_value_type_t keyword, lxb_css_value_type_t field) {
        return line.type == keyword || field == keyword;
    };
    std::uint8_t bits = 0;
    if (has(LXB_CSS_VALUE_UNDERLINE, line.underline)) bits |= 1;
    if (has(LXB_CSS_VALUE_OVERLINE, line.overline)) bits |= 2;
    if (has(LXB_CSS_VALUE_LINE_THROUGH, line.line_through)) bits |= 4;
    // The mask replaces the earlier one and is not merged with it, so overline after underline
    // leaves 2, not 3. With no line found, only an explicit none clears the field; other keywords,
    // such as inherit, keep it.
    if (bits != 0) {
        computed.text_decoration_line = bits;
    } else if (line.type == LXB_CSS_VALUE_NONE) {
        computed.text_decoration_line = 0;
    }
}

// The record is untyped and as<> casts it without a check, so the id alone decides how it is read.
// Each case must name the struct that belongs to its id; a mismatch would compile and read wrong
// memory.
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
        // Set even when the keyword has no row in kTextAlign, in which case text_align keeps its
        // value but is marked as declared. The font-style case below works the same way.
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
    // Unlike the table lookups, this writes on every call, so an unlisted keyword resets an
    // earlier float to None.
    case ORV_CSS_PROPERTY_FLOAT: c.float_side = float_side(as<lxb_css_property_float_t>(record).type); break;
    case ORV_CSS_PROPERTY_OVERFLOW:
        ORV_KEYWORD_INTO_BITS(kOverflow, as<lxb_css_property_overflow_t>(record).type, c.overflow);
        break;
    // There is no separate vertical field, so overflow and overflow-y overwrite each other.
    // Applying hidden for overflow and then auto for overflow-y leaves Auto for both axes.
    case ORV_CSS_PROPERTY_OVERFLOW_Y:
        ORV_KEYWORD_INTO_BITS(kOverflow, as<lxb_css_property_overflow_y_t>(record).type, c.overflow);
        break;
    case ORV_CSS_PROPERTY_LIST_STYLE_TYPE:
    // The shorthand is read through the list-style-type struct, so records for both ids must have
    // that layout.
    case ORV_CSS_PROPERTY_LIST_STYLE:
        ORV_KEYWORD_INTO_BITS(kListStyleType, as<lxb_css_property_list_style_type_t>(record).type,
                              c.list_style_type);
        break;
    case ORV_CSS_PROPERTY_BORDER_COLLAPSE:
        // Any value other than collapse stores 0, CSS-wide keywords included.
        c.border_collapse = as<lxb_css_property_border_collapse_t>(record).type == LXB_CSS_VALUE_COLLAPSE ? 1 : 0;
        break;
    case ORV_CSS_PROPERTY_VERTICAL_ALIGN: {
        const auto& align = as<lxb_css_property_vertical_align_t>(record);
        // Three members are looked up in turn, and a later hit overrides an earlier one. Misses
        // write nothing, so a top found in shift is stored whatever the first two held, and an
        // unset shift keeps their result.
        apply_vertical_align_keyword(c, align.type);
        apply_vertical_align_keyword(c, align.alignment.type);
        ORV_KEYWORD_INTO_BITS(kVerticalShift, align.shift.type, c.vertical_align);
        break;
    }
    case ORV_CSS_PROPERTY_TEXT_DECORATION_LINE:
        apply_text_decoration_line(c, as<lxb_css_property_text_decoration_line_t>(record));
        break;
    // Opacity is stored in the animated part of the style, not in the computed part that the other
    // cases write.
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
        // Anything but an integer, auto included, is stored as 0, so auto and an explicit 0 look
        // alike afterwards. Large values saturate: 40000 becomes 32767.
        c.z_index = z.type == LXB_CSS_VALUE__INTEGER ? clamp_i16(z.integer.num) : 0;
        break;
    }
    default: return false;
    }
    // True means that the id belongs to this group, not that a field changed; a keyword with no
    // table row also ends here.
    return true;
}

#undef ORV_KEYWORD_INTO_BITS

} // namespace orvaneui::detail
