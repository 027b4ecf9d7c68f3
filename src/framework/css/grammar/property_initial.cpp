// Initial values of the property table's rows, one record per row.
#include "css/grammar/property_initial.hpp"

namespace {

// A zero-filled record with `fill` applied.
template <typename Record, typename Fill>
constexpr Record record(Fill fill) {
    // Clearing the record first means fill has to name only the members that differ from zero. The
    // helpers are constexpr so that the globals below can be initialised at compile time.
    Record v{};
    fill(v);
    return v;
}

// Shared by the length and number helpers below; the undefined unit means that no unit was
// written.
constexpr lxb_css_value_length_t zero_length() {
    lxb_css_value_length_t v{};
    v.num = 0;
    v.is_float = false;
    v.unit = LXB_CSS_UNIT__UNDEF;
    return v;
}

// For keywords that carry no value, such as auto or none. The union stays zeroed, so readers must
// look at the type before they touch u.
constexpr lxb_css_value_length_percentage_t lp_keyword(lxb_css_value_type_t type) {
    lxb_css_value_length_percentage_t v{};
    v.type = type;
    return v;
}

// Length 0 without unit, typed `_length`.
constexpr lxb_css_value_length_percentage_t lp_zero_length() {
    lxb_css_value_length_percentage_t v{};
    v.type = LXB_CSS_VALUE__LENGTH;
    // Type and union member are set as a pair: `_length` tells readers to use u.length.
    v.u.length = zero_length();
    return v;
}

// The unitless number 0.
constexpr lxb_css_value_length_percentage_t lp_zero_number() {
    lxb_css_value_length_percentage_t v{};
    v.type = LXB_CSS_VALUE__NUMBER;
    // Filled through the length member, so this record differs from lp_zero_length() only in its
    // type.
    v.u.length = zero_length();
    return v;
}

// num is in percent, so 50 means 50% and not 0.5. Pass whole numbers, because is_float is fixed to
// false.
constexpr lxb_css_value_length_percentage_t lp_percentage(double num) {
    lxb_css_value_length_percentage_t v{};
    v.type = LXB_CSS_VALUE__PERCENTAGE;
    v.u.percentage.num = num;
    v.u.percentage.is_float = false;
    return v;
}

// Enough for currentcolor and transparent, which have no components to store.
constexpr lxb_css_value_color_t color_keyword(lxb_css_value_type_t type) {
    lxb_css_value_color_t v{};
    v.type = type;
    return v;
}

// For records made of a type and a number, here the flex factors. As with percentages, is_float is
// fixed to false, so pass whole numbers.
constexpr lxb_css_value_number_type_t number_type(double num) {
    lxb_css_value_number_type_t v{};
    v.type = LXB_CSS_VALUE__NUMBER;
    v.number.num = num;
    v.number.is_float = false;
    return v;
}

// The counterpart of lp_keyword() for records that take a length but no percentage, such as border
// widths and letter spacing.
constexpr lxb_css_value_length_type_t length_type_keyword(lxb_css_value_type_t type) {
    lxb_css_value_length_type_t v{};
    v.type = type;
    return v;
}

// The width is medium even though the style is none: each component holds its own initial value,
// so the parts must match the separate style, width and colour records further down.
constexpr lxb_css_property_border_t border_initial() {
    lxb_css_property_border_t v{};
    v.style = LXB_CSS_VALUE_NONE;
    v.width = length_type_keyword(LXB_CSS_VALUE_MEDIUM);
    v.color = color_keyword(LXB_CSS_VALUE_CURRENTCOLOR);
    return v;
}

// A corner has two radii, one for each axis; both at 0 make it square.
constexpr lxb_css_property_border_corner_radius_t corner_zero() {
    return {lp_zero_length(), lp_zero_length()};
}

constexpr lxb_css_property_animation_t animation_initial() {
    lxb_css_property_animation_t v{};
    // The one member that does not start at zero: an animation runs once unless told otherwise,
    // and a zeroed record would say it runs no times.
    v.iteration_count = 1.0;
    return v;
}

constexpr lxb_css_property_background_size_t background_size_initial() {
    lxb_css_property_background_size_t v{};
    // Fills the whole array, not just the entry that count covers, so an unused entry also reads
    // as auto rather than as an undefined type.
    for (auto& entry : v.entries) {
        entry.width = lp_keyword(LXB_CSS_VALUE_AUTO);
        entry.height = lp_keyword(LXB_CSS_VALUE_AUTO);
    }
    // One layer is in use; its width and height are both auto.
    v.count = 1;
    return v;
}

} // namespace

namespace orvaneui::detail {

// Single-keyword records.
#define ORV_KEYWORD_INITIAL(stem, keyword)                                                         \
    lxb_css_property_##stem##_t css_initial_##stem = {LXB_CSS_VALUE_##keyword};

// Each row defines one global. This one expands to css_initial_align_content, of type
// lxb_css_property_align_content_t, holding LXB_CSS_VALUE_STRETCH. The stem therefore has to match
// a record type name and the keyword a lexbor value name, or the row does not compile.
ORV_KEYWORD_INITIAL(align_content, STRETCH)
ORV_KEYWORD_INITIAL(align_items, STRETCH)
ORV_KEYWORD_INITIAL(align_self, AUTO)
ORV_KEYWORD_INITIAL(alignment_baseline, BASELINE)
ORV_KEYWORD_INITIAL(baseline_source, AUTO)
ORV_KEYWORD_INITIAL(box_sizing, CONTENT_BOX)
ORV_KEYWORD_INITIAL(clear, NONE)
ORV_KEYWORD_INITIAL(direction, LTR)
ORV_KEYWORD_INITIAL(dominant_baseline, AUTO)
ORV_KEYWORD_INITIAL(flex_direction, ROW)
ORV_KEYWORD_INITIAL(flex_wrap, NOWRAP)
ORV_KEYWORD_INITIAL(float_reference, INLINE)
ORV_KEYWORD_INITIAL(hyphens, MANUAL)
ORV_KEYWORD_INITIAL(justify_content, FLEX_START)
ORV_KEYWORD_INITIAL(line_break, AUTO)
ORV_KEYWORD_INITIAL(overflow_block, VISIBLE)
ORV_KEYWORD_INITIAL(overflow_inline, VISIBLE)
ORV_KEYWORD_INITIAL(overflow_wrap, NORMAL)
ORV_KEYWORD_INITIAL(overflow_x, VISIBLE)
ORV_KEYWORD_INITIAL(overflow_y, VISIBLE)
ORV_KEYWORD_INITIAL(position, STATIC)
ORV_KEYWORD_INITIAL(text_align, START)
ORV_KEYWORD_INITIAL(text_align_all, START)
ORV_KEYWORD_INITIAL(text_align_last, AUTO)
ORV_KEYWORD_INITIAL(text_decoration_style, SOLID)
ORV_KEYWORD_INITIAL(text_justify, AUTO)
ORV_KEYWORD_INITIAL(text_orientation, MIXED)
ORV_KEYWORD_INITIAL(text_overflow, CLIP)
ORV_KEYWORD_INITIAL(unicode_bidi, NORMAL)
ORV_KEYWORD_INITIAL(visibility, VISIBLE)
ORV_KEYWORD_INITIAL(white_space, NORMAL)
ORV_KEYWORD_INITIAL(word_break, NORMAL)
ORV_KEYWORD_INITIAL(word_wrap, NORMAL)
ORV_KEYWORD_INITIAL(wrap_flow, AUTO)
ORV_KEYWORD_INITIAL(wrap_through, WRAP)
ORV_KEYWORD_INITIAL(writing_mode, HORIZONTAL_TB)
ORV_KEYWORD_INITIAL(overflow, VISIBLE)

#undef ORV_KEYWORD_INITIAL

lxb_css_property_display_t css_initial_display = {LXB_CSS_VALUE_INLINE, 0, 0};

// Sizing records (length-percentage layout).
lxb_css_property_width_t css_initial_width = lp_keyword(LXB_CSS_VALUE_AUTO);
lxb_css_property_height_t css_initial_height = lp_keyword(LXB_CSS_VALUE_AUTO);
// Minimum sizes start as auto, not 0: in CSS a flex item with an automatic minimum does not shrink
// below its content, which a stored 0 would allow.
lxb_css_property_min_width_t css_initial_min_width = lp_keyword(LXB_CSS_VALUE_AUTO);
lxb_css_property_min_height_t css_initial_min_height = lp_keyword(LXB_CSS_VALUE_AUTO);
// Maximum sizes use none, meaning no limit, because auto is not a value of max-width or
// max-height.
lxb_css_property_max_width_t css_initial_max_width = lp_keyword(LXB_CSS_VALUE_NONE);
lxb_css_property_max_height_t css_initial_max_height = lp_keyword(LXB_CSS_VALUE_NONE);
// With auto, a flex item takes its base size from its width or height.
lxb_css_property_flex_basis_t css_initial_flex_basis = lp_keyword(LXB_CSS_VALUE_AUTO);

// Length-percentage records.
lxb_css_property_margin_top_t css_initial_margin_top = lp_zero_length();
// Margins and padding start as a length of 0, so code that switches on the type sees `_length`, as
// it would for a written length.
lxb_css_property_margin_right_t css_initial_margin_right = lp_zero_length();
lxb_css_property_margin_bottom_t css_initial_margin_bottom = lp_zero_length();
lxb_css_property_margin_left_t css_initial_margin_left = lp_zero_length();
lxb_css_property_padding_top_t css_initial_padding_top = lp_zero_length();
lxb_css_property_padding_right_t css_initial_padding_right = lp_zero_length();
lxb_css_property_padding_bottom_t css_initial_padding_bottom = lp_zero_length();
lxb_css_property_padding_left_t css_initial_padding_left = lp_zero_length();
// Offsets start as auto, which differs from 0: a zero offset would pin an absolutely positioned
// box to that edge, while auto leaves the edge free.
lxb_css_property_top_t css_initial_top = lp_keyword(LXB_CSS_VALUE_AUTO);
lxb_css_property_right_t css_initial_right = lp_keyword(LXB_CSS_VALUE_AUTO);
lxb_css_property_bottom_t css_initial_bottom = lp_keyword(LXB_CSS_VALUE_AUTO);
lxb_css_property_left_t css_initial_left = lp_keyword(LXB_CSS_VALUE_AUTO);
// The logical insets start like the physical offsets above, as auto.
lxb_css_property_inset_block_start_t css_initial_inset_block_start = lp_keyword(LXB_CSS_VALUE_AUTO);
lxb_css_property_inset_block_end_t css_initial_inset_block_end = lp_keyword(LXB_CSS_VALUE_AUTO);
lxb_css_property_inset_inline_start_t css_initial_inset_inline_start = lp_keyword(LXB_CSS_VALUE_AUTO);
lxb_css_property_inset_inline_end_t css_initial_inset_inline_end = lp_keyword(LXB_CSS_VALUE_AUTO);
// These two are typed `_number`, unlike the margins, so a reader that handles only `_length` will
// not recognise their zero.
lxb_css_property_baseline_shift_t css_initial_baseline_shift = lp_zero_number();
lxb_css_property_float_offset_t css_initial_float_offset = lp_zero_number();

// The shorthand has its own four-sided record, which must state the same values as the four
// single-side records above.
lxb_css_property_margin_t css_initial_margin = {lp_zero_length(), lp_zero_length(),
                                                lp_zero_length(), lp_zero_length()};
lxb_css_property_padding_t css_initial_padding = {lp_zero_length(), lp_zero_length(),
                                                  lp_zero_length(), lp_zero_length()};
// Four times auto, in step with top, right, bottom and left.
lxb_css_property_inset_t css_initial_inset = {
    lp_keyword(LXB_CSS_VALUE_AUTO), lp_keyword(LXB_CSS_VALUE_AUTO),
    lp_keyword(LXB_CSS_VALUE_AUTO), lp_keyword(LXB_CSS_VALUE_AUTO)};

// Borders.
lxb_css_property_border_t css_initial_border = border_initial();
// The sides are built by the same helper as the border shorthand, so a change there reaches all
// five.
lxb_css_property_border_top_t css_initial_border_top = border_initial();
lxb_css_property_border_right_t css_initial_border_right = border_initial();
lxb_css_property_border_bottom_t css_initial_border_bottom = border_initial();
lxb_css_property_border_left_t css_initial_border_left = border_initial();

// Stored as a keyword and not as a resolved colour, because currentcolor depends on the color
// value of the element it is applied to.
lxb_css_property_border_top_color_t css_initial_border_top_color =
    color_keyword(LXB_CSS_VALUE_CURRENTCOLOR);
lxb_css_property_border_right_color_t css_initial_border_right_color =
    color_keyword(LXB_CSS_VALUE_CURRENTCOLOR);
lxb_css_property_border_bottom_color_t css_initial_border_bottom_color =
    color_keyword(LXB_CSS_VALUE_CURRENTCOLOR);
lxb_css_property_border_left_color_t css_initial_border_left_color =
    color_keyword(LXB_CSS_VALUE_CURRENTCOLOR);
// One entry for each side, matching the four single-side colours above.
lxb_css_property_border_color_t css_initial_border_color = {
    color_keyword(LXB_CSS_VALUE_CURRENTCOLOR), color_keyword(LXB_CSS_VALUE_CURRENTCOLOR),
    color_keyword(LXB_CSS_VALUE_CURRENTCOLOR), color_keyword(LXB_CSS_VALUE_CURRENTCOLOR)};

// Styles are bare keyword ids, so no helper is needed here, unlike for the colours and widths.
lxb_css_property_border_style_t css_initial_border_style = {
    LXB_CSS_VALUE_NONE, LXB_CSS_VALUE_NONE, LXB_CSS_VALUE_NONE, LXB_CSS_VALUE_NONE};
// Must stay medium on all sides, in agreement with border_initial() and the four single-side
// widths below.
lxb_css_property_border_width_t css_initial_border_width = {
    length_type_keyword(LXB_CSS_VALUE_MEDIUM), length_type_keyword(LXB_CSS_VALUE_MEDIUM),
    length_type_keyword(LXB_CSS_VALUE_MEDIUM), length_type_keyword(LXB_CSS_VALUE_MEDIUM)};
lxb_css_property_border_top_width_t css_initial_border_top_width =
    length_type_keyword(LXB_CSS_VALUE_MEDIUM);
lxb_css_property_border_right_width_t css_initial_border_right_width =
    length_type_keyword(LXB_CSS_VALUE_MEDIUM);
lxb_css_property_border_bottom_width_t css_initial_border_bottom_width =
    length_type_keyword(LXB_CSS_VALUE_MEDIUM);
lxb_css_property_border_left_width_t css_initial_border_left_width =
    length_type_keyword(LXB_CSS_VALUE_MEDIUM);
lxb_css_property_border_collapse_t css_initial_border_collapse = {};

// Four corners with two radii each, so eight zero lengths in all.
lxb_css_property_border_radius_t css_initial_border_radius = {corner_zero(), corner_zero(),
                                                              corner_zero(), corner_zero()};
// The single corners use the same helper as the shorthand, which keeps them equal to it.
lxb_css_property_border_top_left_radius_t css_initial_border_top_left_radius = corner_zero();
lxb_css_property_border_top_right_radius_t css_initial_border_top_right_radius = corner_zero();
lxb_css_property_border_bottom_right_radius_t css_initial_border_bottom_right_radius =
    corner_zero();
lxb_css_property_border_bottom_left_radius_t css_initial_border_bottom_left_radius =
    corner_zero();

// Colours and backgrounds.
lxb_css_property_color_t css_initial_color = color_keyword(LXB_CSS_VALUE_CURRENTCOLOR);
// Decoration lines follow the text colour until a colour of their own is given; the
// text-decoration shorthand below repeats this value.
lxb_css_property_text_decoration_color_t css_initial_text_decoration_color =
    color_keyword(LXB_CSS_VALUE_CURRENTCOLOR);
// Transparent is named explicitly, since a zeroed colour would have the undefined type instead.
lxb_css_property_background_color_t css_initial_background_color =
    color_keyword(LXB_CSS_VALUE_TRANSPARENT);
// Only the colour is filled in and the other members stay zero. It has to agree with the
// background-color record above.
lxb_css_property_background_t css_initial_background = record<lxb_css_property_background_t>(
    [](auto& v) { v.color = color_keyword(LXB_CSS_VALUE_TRANSPARENT); });
// background-image is stored in the same record type as background, so its initial value needs the
// transparent colour too.
lxb_css_property_background_t css_initial_background_image =
    record<lxb_css_property_background_t>(
        [](auto& v) { v.color = color_keyword(LXB_CSS_VALUE_TRANSPARENT); });
lxb_css_property_background_size_t css_initial_background_size = background_size_initial();

// The type alone says that there is no shadow; the remaining members stay zero.
lxb_css_property_box_shadow_t css_initial_box_shadow =
    record<lxb_css_property_box_shadow_t>([](auto& v) { v.type = LXB_CSS_VALUE_NONE; });

// Numbers.
lxb_css_property_flex_grow_t css_initial_flex_grow = number_type(0);
// Together with a grow factor of 0, a flex item may shrink to fit but does not grow. The flex
// shorthand below repeats both numbers.
lxb_css_property_flex_shrink_t css_initial_flex_shrink = number_type(1);
// 1 is fully opaque. The type and the designated union member must name the same kind of value, as
// the opacity parser does when it stores one.
lxb_css_property_opacity_t css_initial_opacity = {
    .type = LXB_CSS_VALUE__NUMBER, .u = {.number = {.num = 1, .is_float = false}}};
// A plain number counts spaces, so a tab is eight spaces wide; a length would need another type
// and union member.
lxb_css_property_tab_size_t css_initial_tab_size = {
    .type = LXB_CSS_VALUE__NUMBER, .u = {.number = {.num = 8, .is_float = false}}};
// Order starts as a real integer 0, while the two records below start as keywords and only fill
// their integer with 0.
lxb_css_property_order_t css_initial_order = {.type = LXB_CSS_VALUE__INTEGER, .integer = {0}};
// auto is not the same as 0: in CSS a positioned box with z-index 0 opens a stacking context and
// one with auto does not. Check the type before reading the integer.
lxb_css_property_z_index_t css_initial_z_index = {.type = LXB_CSS_VALUE_AUTO, .integer = {0}};
lxb_css_property_float_defer_t css_initial_float_defer = {.type = LXB_CSS_VALUE_NONE,
                                                          .integer = {0}};

// Gaps.
lxb_css_property_gap_t css_initial_gap = {lp_keyword(LXB_CSS_VALUE_NORMAL),
                                          lp_keyword(LXB_CSS_VALUE_NORMAL)};
// Kept as the keyword, because normal depends on the layout: it is 0 in flex and grid containers
// but 1em between the columns of multi-column text. The gap shorthand above holds the same keyword
// twice.
lxb_css_property_row_gap_t css_initial_row_gap = lp_keyword(LXB_CSS_VALUE_NORMAL);
lxb_css_property_column_gap_t css_initial_column_gap = lp_keyword(LXB_CSS_VALUE_NORMAL);

// Flex and float.
lxb_css_property_flex_t css_initial_flex = {.type = 0,
                                            .grow = number_type(0),
                                            .shrink = number_type(1),
                                            .basis = lp_keyword(LXB_CSS_VALUE_AUTO)};
// Direction first, then wrapping; the pair repeats the flex_direction and flex_wrap rows of the
// keyword list above.
lxb_css_property_flex_flow_t css_initial_flex_flow = {LXB_CSS_VALUE_ROW, LXB_CSS_VALUE_NOWRAP};
// Built through record() so that the members other than the type are zeroed.
lxb_css_property_float_t css_initial_float =
    record<lxb_css_property_float_t>([](auto& v) { v.type = LXB_CSS_VALUE_NONE; });

// Text and font.
lxb_css_property_font_size_t css_initial_font_size =
    record<lxb_css_property_font_size_t>([](auto& v) { v.type = LXB_CSS_VALUE_MEDIUM; });
// The font and line-height records here store a keyword in their type and leave the value members
// zero, so those members mean nothing until the type changes.
lxb_css_property_font_stretch_t css_initial_font_stretch =
    record<lxb_css_property_font_stretch_t>([](auto& v) { v.type = LXB_CSS_VALUE_NORMAL; });
lxb_css_property_font_style_t css_initial_font_style =
    record<lxb_css_property_font_style_t>([](auto& v) { v.type = LXB_CSS_VALUE_NORMAL; });
// Stored as the keyword normal and not as the number 400, so code that needs a numeric weight has
// to map it.
lxb_css_property_font_weight_t css_initial_font_weight =
    record<lxb_css_property_font_weight_t>([](auto& v) { v.type = LXB_CSS_VALUE_NORMAL; });
// normal is a keyword of its own here, not a length of 0, so readers must handle it before they
// use the length.
lxb_css_property_letter_spacing_t css_initial_letter_spacing =
    length_type_keyword(LXB_CSS_VALUE_NORMAL);
lxb_css_property_word_spacing_t css_initial_word_spacing =
    length_type_keyword(LXB_CSS_VALUE_NORMAL);
// normal leaves the line height to the font; it is not a multiplier of 1.
lxb_css_property_line_height_t css_initial_line_height =
    record<lxb_css_property_line_height_t>([](auto& v) { v.type = LXB_CSS_VALUE_NORMAL; });
// Only the length is set. The other members stay zero, so no further keyword is switched on.
lxb_css_property_text_indent_t css_initial_text_indent =
    record<lxb_css_property_text_indent_t>([](auto& v) { v.length = lp_zero_length(); });
// This record has no single type member to set; none goes into its first keyword slot and the rest
// stay zero.
lxb_css_property_hanging_punctuation_t css_initial_hanging_punctuation =
    record<lxb_css_property_hanging_punctuation_t>(
        [](auto& v) { v.type_first = LXB_CSS_VALUE_NONE; });
// none is stored in the case slot alone, and the other members keep zero.
lxb_css_property_text_transform_t css_initial_text_transform =
    record<lxb_css_property_text_transform_t>([](auto& v) { v.type_case = LXB_CSS_VALUE_NONE; });
lxb_css_property_text_combine_upright_t css_initial_text_combine_upright =
    record<lxb_css_property_text_combine_upright_t>([](auto& v) { v.type = LXB_CSS_VALUE_NONE; });
lxb_css_property_text_decoration_line_t css_initial_text_decoration_line =
    record<lxb_css_property_text_decoration_line_t>([](auto& v) { v.type = LXB_CSS_VALUE_NONE; });
// The shorthand nests one record for each part, and its values must equal those of the separate
// line, style and colour records.
lxb_css_property_text_decoration_t css_initial_text_decoration =
    record<lxb_css_property_text_decoration_t>([](auto& v) {
        v.line.type = LXB_CSS_VALUE_NONE;
        v.style.type = LXB_CSS_VALUE_SOLID;
        v.color = color_keyword(LXB_CSS_VALUE_CURRENTCOLOR);
    });
// Initial alignment is on the baseline, given as a keyword with no length beside it.
lxb_css_property_vertical_align_t css_initial_vertical_align =
    record<lxb_css_property_vertical_align_t>([](auto& v) { v.type = LXB_CSS_VALUE_BASELINE; });

// Added properties.
lxb_css_property_list_style_type_t css_initial_list_style_type = {ORV_CSS_LIST_MARKER_DISC};
// list-style shares the list-style-type record and so starts with the same marker. The id lies
// outside lexbor's keyword table, so it cannot be looked up there.
lxb_css_property_list_style_type_t css_initial_list_style = {ORV_CSS_LIST_MARKER_DISC};
lxb_css_property_content_t css_initial_content =
    record<lxb_css_property_content_t>([](auto& v) { v.type = LXB_CSS_VALUE_NORMAL; });
lxb_css_property_transform_t css_initial_transform = {};
// 50% on both axes puts the origin at the centre of the box.
lxb_css_property_transform_origin_t css_initial_transform_origin = {lp_percentage(50),
                                                                    lp_percentage(50)};

lxb_css_property_animation_t css_initial_animation = animation_initial();
// The animation longhands share the shorthand's record type, so each starts as the same full
// record, whichever part it is named after. Build a new row with animation_initial() as well;
// empty braces would leave its iteration count at 0.
lxb_css_property_animation_t css_initial_animation_name = animation_initial();
lxb_css_property_animation_t css_initial_animation_duration = animation_initial();
lxb_css_property_animation_t css_initial_animation_timing_function = animation_initial();
lxb_css_property_animation_t css_initial_animation_delay = animation_initial();
lxb_css_property_animation_t css_initial_animation_iteration_count = animation_initial();
lxb_css_property_animation_t css_initial_animation_direction = animation_initial();
lxb_css_property_animation_t css_initial_animation_fill_mode = animation_initial();
lxb_css_property_animation_t css_initial_animation_play_state = animation_initial();

} // namespace orvaneui::detail
