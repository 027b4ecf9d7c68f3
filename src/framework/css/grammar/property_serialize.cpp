// Serializers of the property records: each prints a record back as CSS
// text through the callback, blank-separated unless noted, and stops at the
// first non-zero status.
#include <algorithm>
#include <initializer_list>

#include <lexbor/css/syntax/syntax.h>

#include "css/grammar/property_functions.hpp"
#include "css/grammar/keyword_ids.hpp"
#include "css/grammar/serialize_support.hpp"

using orvaneui::detail::css_blank;
using orvaneui::detail::css_length_percentage;
using orvaneui::detail::css_length_type;
using orvaneui::detail::css_same_length_percentage;
using orvaneui::detail::css_write;

namespace {

// Turns parsed property records back into CSS text, passing each piece to the caller's callback as
// it is produced. The exported functions receive an untyped pointer, view it through record_of as
// the record their property uses, and hand its fields to the shared helpers or to lexbor's value
// serializers. Nothing checks that the pointer matches the function, so the caller must pair them
// correctly. A type word of 0 mostly decides which parts and separators are left out. No state is
// kept between calls, and text already sent stays sent when a later piece fails.
template <typename Record>
const Record& record_of(const void* style) {
    return *static_cast<const Record*>(style);
}

// The space-evenly id is answered here, before lexbor's table is consulted; all other ids get
// their text from that table. There is no filter for 0, so callers that want silence for an unset
// keyword must test it themselves.
lxb_status_t keyword(lxb_css_value_type_t type, lexbor_serialize_cb_f cb, void* ctx) {
    if (type == ORV_CSS_VALUE_SPACE_EVENLY) return css_write(cb, ctx, "space-evenly");
    return lxb_css_value_serialize(type, cb, ctx);
}

// Sizing: nothing when unset; `_length`/`_number` the length, `_percentage`
// the percentage, else the keyword.
lxb_status_t sizing(const lxb_css_value_length_percentage_t& v, lexbor_serialize_cb_f cb,
                    void* ctx) {
    return css_length_percentage(v, cb, ctx);
}

lxb_status_t color(const lxb_css_value_color_t& c, lexbor_serialize_cb_f cb, void* ctx) {
    return lxb_css_value_color_serialize(&c, cb, ctx);
}

// Top, then right, bottom and left while each is set.
template <typename Sides>
lxb_status_t four_sides(const Sides& sides, lexbor_serialize_cb_f cb, void* ctx) {
    // Works for any record whose four sides are length-percentages. The top is handed over without
    // a test because the other sides only have meaning after it.
    ORV_CSS_TRY(css_length_percentage(sides.top, cb, ctx));
    const lxb_css_value_length_percentage_t* rest[] = {&sides.right, &sides.bottom, &sides.left};
    for (const auto* side : rest) {
        // Stops rather than skips, because CSS assigns the values by position. With top 1px, right
        // 2px and bottom unset the result is "1px 2px"; printing a left value after the gap would
        // make it read as the bottom.
        if (side->type == 0) break;
        ORV_CSS_TRY(css_blank(cb, ctx));
        ORV_CSS_TRY(css_length_percentage(*side, cb, ctx));
    }
    return LXB_STATUS_OK;
}

// Writes each set keyword, blank-separated.
lxb_status_t set_keywords(std::initializer_list<lxb_css_value_type_t> keywords,
                          lexbor_serialize_cb_f cb, void* ctx) {
    bool first = true;
    for (lxb_css_value_type_t k : keywords) {
        // Skips rather than stops, unlike four_sides: these keywords are recognised by name, so a
        // gap in the list does not change the meaning of those after it.
        if (k == 0) continue;
        if (!first) ORV_CSS_TRY(css_blank(cb, ctx));
        ORV_CSS_TRY(keyword(k, cb, ctx));
        // Cleared only after something was written, so leading zeros bring no blank. For {0, a, b}
        // the output is "a b", and a list of zeros writes nothing and succeeds.
        first = false;
    }
    return LXB_STATUS_OK;
}

// Radii of the four corners in shortest form.
lxb_status_t radii(const lxb_css_value_length_percentage_t* const (&r)[4],
                   lexbor_serialize_cb_f cb, void* ctx) {
    // The four entries run top-left, top-right, bottom-right, bottom-left. CSS fills a missing
    // bottom-left from the top-right and a missing bottom-right from the top-left, so a value may
    // be dropped only when it equals the one that would replace it.
    std::size_t count = 4;
    // The tests go from shortest to longest form, since four equal radii would also pass both
    // later tests and print more values than needed.
    if (css_same_length_percentage(*r[0], *r[1]) && css_same_length_percentage(*r[0], *r[2]) &&
        css_same_length_percentage(*r[0], *r[3])) {
        count = 1;
    } else if (css_same_length_percentage(*r[0], *r[2]) &&
               css_same_length_percentage(*r[1], *r[3])) {
        // Opposite corners match in both pairs: 1px 2px 1px 2px becomes "1px 2px".
        count = 2;
    } else if (css_same_length_percentage(*r[1], *r[3])) {
        // Only the bottom-left can be dropped: 1px 2px 3px 2px becomes "1px 2px 3px". With 1px 2px
        // 1px 3px none of the tests holds and all four values stay, as equality of the first and
        // third alone does not allow shortening.
        count = 3;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (i != 0) ORV_CSS_TRY(css_blank(cb, ctx));
        ORV_CSS_TRY(css_length_percentage(*r[i], cb, ctx));
    }
    return LXB_STATUS_OK;
}

// A corner or a gap: the first value, then the second unless equal.
lxb_status_t pair(const lxb_css_value_length_percentage_t& first,
                  const lxb_css_value_length_percentage_t& second, lexbor_serialize_cb_f cb,
                  void* ctx) {
    ORV_CSS_TRY(css_length_percentage(first, cb, ctx));
    // A single value stands for both when read back, so 10px and 10px give "10px" while 10px and
    // 20px give "10px 20px".
    if (css_same_length_percentage(first, second)) return LXB_STATUS_OK;
    ORV_CSS_TRY(css_blank(cb, ctx));
    return css_length_percentage(second, cb, ctx);
}

lxb_status_t box_shadow_layer(const lxb_css_property_box_shadow_layer_t& layer,
                              lexbor_serialize_cb_f cb, void* ctx) {
    // The blank is part of the text, so the offsets follow directly and a layer without inset
    // starts with its horizontal offset.
    if (layer.inset == 1) ORV_CSS_TRY(css_write(cb, ctx, "inset "));
    ORV_CSS_TRY(css_length_percentage(layer.offset_x, cb, ctx));
    ORV_CSS_TRY(css_blank(cb, ctx));
    ORV_CSS_TRY(css_length_percentage(layer.offset_y, cb, ctx));
    // Blur and spread are optional in CSS. A type of 0 leaves out the value together with its
    // blank, whereas a given length of zero has a non-zero type and is still printed.
    for (const auto* length : {&layer.blur, &layer.spread}) {
        if (length->type == 0) continue;
        ORV_CSS_TRY(css_blank(cb, ctx));
        ORV_CSS_TRY(css_length_percentage(*length, cb, ctx));
    }
    // An unset colour is left out instead of being replaced, which keeps the CSS default for a
    // shadow without a colour.
    if (layer.color.type != 0) {
        ORV_CSS_TRY(css_blank(cb, ctx));
        ORV_CSS_TRY(color(layer.color, cb, ctx));
    }
    return LXB_STATUS_OK;
}

// The range test relies on lexbor numbering the CSS-wide keywords consecutively from initial to
// revert. An unset type of 0 lies below the range and gives false.
bool is_css_wide(lxb_css_value_type_t type) {
    return type >= LXB_CSS_VALUE_INITIAL && type <= LXB_CSS_VALUE_REVERT;
}

} // namespace

extern "C" {

// Markers

lxb_status_t lxb_css_property__undef_serialize(const void* style, lexbor_serialize_cb_f cb,
                                               void* ctx) {
    const auto& undef = record_of<lxb_css_property__undef_t>(style);
    // Prints the stored value whatever type the record carries; a record without text counts as
    // success with nothing written.
    if (undef.value.data == nullptr) return LXB_STATUS_OK;
    return cb(undef.value.data, undef.value.length, ctx);
}

lxb_status_t lxb_css_property__undef_serialize_value(const void* style, lexbor_serialize_cb_f cb,
                                                     void* ctx) {
    const auto& undef = record_of<lxb_css_property__undef_t>(style);
    // Stricter than the serializer above: a record whose type names another property writes
    // nothing even if it holds text. The status is OK in that case too, so the caller cannot tell
    // the two outcomes apart by it.
    if (undef.type != ORV_CSS_PROPERTY__UNDEF || undef.value.data == nullptr) {
        return LXB_STATUS_OK;
    }
    return cb(undef.value.data, undef.value.length, ctx);
}

lxb_status_t lxb_css_property__custom_serialize(const void* style, lexbor_serialize_cb_f cb,
                                                void* ctx) {
    // Both custom-property serializers give the same output, the stored value without the
    // property's name.
    return lxb_css_property__custom_serialize_value(style, cb, ctx);
}

lxb_status_t lxb_css_property__custom_serialize_value(const void* style, lexbor_serialize_cb_f cb,
                                                      void* ctx) {
    const auto& custom = record_of<lxb_css_property__custom_t>(style);
    // A missing value is not an error; the callback is simply not called, so it never sees this
    // null pointer.
    if (custom.value.data == nullptr) return LXB_STATUS_OK;
    return cb(custom.value.data, custom.value.length, ctx);
}

// Single keywords

#define ORV_KEYWORD_SERIALIZER(stem)                                                               \
    lxb_status_t lxb_css_property_##stem##_serialize(const void* style, lexbor_serialize_cb_f cb,  \
                                                     void* ctx) {                                  \
        return keyword(record_of<lxb_css_property_##stem##_t>(style).type, cb, ctx);               \
    }

// The stem is pasted into both the function name and the record type, so a property can be listed
// here only if a record of that name exists with a type member holding a keyword id. That id goes
// to keyword as it is, including 0, so these functions suit records whose type has been filled in.
ORV_KEYWORD_SERIALIZER(align_content)
ORV_KEYWORD_SERIALIZER(align_items)
ORV_KEYWORD_SERIALIZER(align_self)
ORV_KEYWORD_SERIALIZER(alignment_baseline)
ORV_KEYWORD_SERIALIZER(baseline_source)
ORV_KEYWORD_SERIALIZER(box_sizing)
ORV_KEYWORD_SERIALIZER(clear)
ORV_KEYWORD_SERIALIZER(direction)
ORV_KEYWORD_SERIALIZER(dominant_baseline)
ORV_KEYWORD_SERIALIZER(flex_direction)
ORV_KEYWORD_SERIALIZER(flex_wrap)
ORV_KEYWORD_SERIALIZER(float_reference)
ORV_KEYWORD_SERIALIZER(hyphens)
ORV_KEYWORD_SERIALIZER(justify_content)
ORV_KEYWORD_SERIALIZER(line_break)
ORV_KEYWORD_SERIALIZER(overflow_block)
ORV_KEYWORD_SERIALIZER(overflow_inline)
ORV_KEYWORD_SERIALIZER(overflow_wrap)
ORV_KEYWORD_SERIALIZER(overflow_x)
ORV_KEYWORD_SERIALIZER(overflow_y)
ORV_KEYWORD_SERIALIZER(position)
ORV_KEYWORD_SERIALIZER(text_align)
ORV_KEYWORD_SERIALIZER(text_align_all)
ORV_KEYWORD_SERIALIZER(text_align_last)
ORV_KEYWORD_SERIALIZER(text_decoration_style)
ORV_KEYWORD_SERIALIZER(text_justify)
ORV_KEYWORD_SERIALIZER(text_orientation)
ORV_KEYWORD_SERIALIZER(text_overflow)
ORV_KEYWORD_SERIALIZER(unicode_bidi)
ORV_KEYWORD_SERIALIZER(visibility)
ORV_KEYWORD_SERIALIZER(white_space)
ORV_KEYWORD_SERIALIZER(word_break)
ORV_KEYWORD_SERIALIZER(word_wrap)
ORV_KEYWORD_SERIALIZER(wrap_flow)
ORV_KEYWORD_SERIALIZER(wrap_through)
ORV_KEYWORD_SERIALIZER(writing_mode)
ORV_KEYWORD_SERIALIZER(overflow)

#undef ORV_KEYWORD_SERIALIZER

// 0 stands for the keyword separate, which has no id of its own.
lxb_status_t lxb_css_property_border_collapse_serialize(const void* style,
                                                        lexbor_serialize_cb_f cb, void* ctx) {
    lxb_css_value_type_t type = record_of<lxb_css_property_border_collapse_t>(style).type;
    // Has to be tested before the call to keyword, which would look 0 up like any other id. The
    // value collapse and the CSS-wide keywords take the shared path.
    if (type == 0) return css_write(cb, ctx, "separate");
    return keyword(type, cb, ctx);
}

lxb_status_t lxb_css_property_display_serialize(const void* style, lexbor_serialize_cb_f cb,
                                                void* ctx) {
    const auto& display = record_of<lxb_css_property_display_t>(style);
    const lxb_css_value_type_t slots[] = {display.a, display.b, display.c};
    for (std::size_t i = 0; i < 3; ++i) {
        // The slots fill from the front, so the first empty one after slot a ends the value: with
        // b at 0, c is not looked at. Slot a is exempt from this test and always goes through the
        // lookup below.
        if (i != 0 && slots[i] == 0) break;
        // Checked before the blank is written, so an unknown id in a later slot does not leave a
        // dangling blank behind the slots already printed.
        if (lxb_css_value_by_id(slots[i]) == nullptr) return LXB_STATUS_ERROR_NOT_EXISTS;
        if (i != 0) ORV_CSS_TRY(css_blank(cb, ctx));
        ORV_CSS_TRY(keyword(slots[i], cb, ctx));
    }
    return LXB_STATUS_OK;
}

// Sizing and length-percentage records

#define ORV_LENGTH_PERCENTAGE_SERIALIZER(stem)                                                     \
    lxb_status_t lxb_css_property_##stem##_serialize(const void* style, lexbor_serialize_cb_f cb,  \
                                                     void* ctx) {                                  \
        return sizing(record_of<lxb_css_value_length_percentage_t>(style), cb, ctx);               \
    }

// These functions view the record directly as a length-percentage instead of using the property's
// own record type, so a property belongs in this list only if its record has exactly that layout.
// The row and column gap records are typedefs of it. An unset value writes nothing and succeeds.
ORV_LENGTH_PERCENTAGE_SERIALIZER(width)
ORV_LENGTH_PERCENTAGE_SERIALIZER(height)
ORV_LENGTH_PERCENTAGE_SERIALIZER(min_width)
ORV_LENGTH_PERCENTAGE_SERIALIZER(min_height)
ORV_LENGTH_PERCENTAGE_SERIALIZER(max_width)
ORV_LENGTH_PERCENTAGE_SERIALIZER(max_height)
ORV_LENGTH_PERCENTAGE_SERIALIZER(flex_basis)
ORV_LENGTH_PERCENTAGE_SERIALIZER(margin_top)
ORV_LENGTH_PERCENTAGE_SERIALIZER(margin_right)
ORV_LENGTH_PERCENTAGE_SERIALIZER(margin_bottom)
ORV_LENGTH_PERCENTAGE_SERIALIZER(margin_left)
ORV_LENGTH_PERCENTAGE_SERIALIZER(padding_top)
ORV_LENGTH_PERCENTAGE_SERIALIZER(padding_right)
ORV_LENGTH_PERCENTAGE_SERIALIZER(padding_bottom)
ORV_LENGTH_PERCENTAGE_SERIALIZER(padding_left)
ORV_LENGTH_PERCENTAGE_SERIALIZER(top)
ORV_LENGTH_PERCENTAGE_SERIALIZER(right)
ORV_LENGTH_PERCENTAGE_SERIALIZER(bottom)
ORV_LENGTH_PERCENTAGE_SERIALIZER(left)
ORV_LENGTH_PERCENTAGE_SERIALIZER(inset_block_start)
ORV_LENGTH_PERCENTAGE_SERIALIZER(inset_block_end)
ORV_LENGTH_PERCENTAGE_SERIALIZER(inset_inline_start)
ORV_LENGTH_PERCENTAGE_SERIALIZER(inset_inline_end)
ORV_LENGTH_PERCENTAGE_SERIALIZER(baseline_shift)
ORV_LENGTH_PERCENTAGE_SERIALIZER(float_offset)
ORV_LENGTH_PERCENTAGE_SERIALIZER(row_gap)
ORV_LENGTH_PERCENTAGE_SERIALIZER(column_gap)

#undef ORV_LENGTH_PERCENTAGE_SERIALIZER

#define ORV_LENGTH_TYPE_SERIALIZER(stem)                                                           \
    lxb_status_t lxb_css_property_##stem##_serialize(const void* style, lexbor_serialize_cb_f cb,  \
                                                     void* ctx) {                                  \
        return css_length_type(record_of<lxb_css_value_length_type_t>(style), cb, ctx);            \
    }

ORV_LENGTH_TYPE_SERIALIZER(word_spacing)
ORV_LENGTH_TYPE_SERIALIZER(letter_spacing)
ORV_LENGTH_TYPE_SERIALIZER(border_top_width)
ORV_LENGTH_TYPE_SERIALIZER(border_right_width)
ORV_LENGTH_TYPE_SERIALIZER(border_bottom_width)
ORV_LENGTH_TYPE_SERIALIZER(border_left_width)

#undef ORV_LENGTH_TYPE_SERIALIZER

lxb_status_t lxb_css_property_margin_serialize(const void* style, lexbor_serialize_cb_f cb,
                                               void* ctx) {
    // Trailing sides that were not given stay out of the text, so a margin with only its top set
    // prints one value, which CSS applies to all four sides.
    return four_sides(record_of<lxb_css_property_margin_t>(style), cb, ctx);
}

lxb_status_t lxb_css_property_padding_serialize(const void* style, lexbor_serialize_cb_f cb,
                                                void* ctx) {
    return four_sides(record_of<lxb_css_property_padding_t>(style), cb, ctx);
}

lxb_status_t lxb_css_property_inset_serialize(const void* style, lexbor_serialize_cb_f cb,
                                              void* ctx) {
    // The inset record has the same four members as margin and padding, in the order the CSS
    // shorthand uses, which is what lets it share four_sides.
    return four_sides(record_of<lxb_css_property_inset_t>(style), cb, ctx);
}

// Borders

#define ORV_BORDER_SERIALIZER(stem)                                                                \
    lxb_status_t lxb_css_property_##stem##_serialize(const void* style, lexbor_serialize_cb_f cb,  \
                                                     void* ctx) {                                  \
        const auto& border = record_of<lxb_css_property_border_t>(style);                          \
        bool printed = false;                                                                      \
        if (border.width.type != 0) {                                                              \
            ORV_CSS_TRY(css_length_type(border.width, cb, ctx));                                   \
            printed = true;                                                                        \
        }                                                                                          \
        if (border.style != 0) {                                                                   \
            if (printed) ORV_CSS_TRY(css_blank(cb, ctx));                                          \
            ORV_CSS_TRY(keyword(border.style, cb, ctx));                                           \
            printed = true;                                                                        \
        }                                                                                          \
        if (border.color.type != 0) {                                                              \
            if (printed) ORV_CSS_TRY(css_blank(cb, ctx));                                          \
            ORV_CSS_TRY(color(border.color, cb, ctx));                                             \
        }                                                                                          \
        return LXB_STATUS_OK;                                                                      \
    }

// The whole border and its four sides are all read as the same border record, so their layouts
// must stay identical. Width, style and colour are each optional, and the printed flag puts a
// blank only between parts that were written: with no width, a solid style and a colour, the text
// starts at "solid". Colour comes last and so does not need to set the flag.
ORV_BORDER_SERIALIZER(border)
ORV_BORDER_SERIALIZER(border_top)
ORV_BORDER_SERIALIZER(border_right)
ORV_BORDER_SERIALIZER(border_bottom)
ORV_BORDER_SERIALIZER(border_left)

#undef ORV_BORDER_SERIALIZER

#define ORV_COLOR_SERIALIZER(stem)                                                                 \
    lxb_status_t lxb_css_property_##stem##_serialize(const void* style, lexbor_serialize_cb_f cb,  \
                                                     void* ctx) {                                  \
        return color(record_of<lxb_css_value_color_t>(style), cb, ctx);                            \
    }

ORV_COLOR_SERIALIZER(color)
ORV_COLOR_SERIALIZER(border_top_color)
ORV_COLOR_SERIALIZER(border_right_color)
ORV_COLOR_SERIALIZER(border_bottom_color)
ORV_COLOR_SERIALIZER(border_left_color)
ORV_COLOR_SERIALIZER(text_decoration_color)
ORV_COLOR_SERIALIZER(background_color)

#undef ORV_COLOR_SERIALIZER

lxb_status_t lxb_css_property_border_color_serialize(const void* style, lexbor_serialize_cb_f cb,
                                                     void* ctx) {
    const auto& colors = record_of<lxb_css_property_border_color_t>(style);
    // All four colours are written every time, without shortening and without stopping at an unset
    // one as four_sides does. Four equal colours therefore give four values, which reads back as
    // the same border.
    ORV_CSS_TRY(color(colors.top, cb, ctx));
    for (const auto* c : {&colors.right, &colors.bottom, &colors.left}) {
        ORV_CSS_TRY(css_blank(cb, ctx));
        ORV_CSS_TRY(color(*c, cb, ctx));
    }
    return LXB_STATUS_OK;
}

lxb_status_t lxb_css_property_border_style_serialize(const void* style, lexbor_serialize_cb_f cb,
                                                     void* ctx) {
    const auto& styles = record_of<lxb_css_property_border_style_t>(style);
    ORV_CSS_TRY(keyword(styles.top, cb, ctx));
    // As with the colours, the sides are not collapsed: one style on all sides comes out as "solid
    // solid solid solid".
    for (lxb_css_value_type_t k : {styles.right, styles.bottom, styles.left}) {
        ORV_CSS_TRY(css_blank(cb, ctx));
        ORV_CSS_TRY(keyword(k, cb, ctx));
    }
    return LXB_STATUS_OK;
}

lxb_status_t lxb_css_property_border_width_serialize(const void* style, lexbor_serialize_cb_f cb,
                                                     void* ctx) {
    const auto& widths = record_of<lxb_css_property_border_width_t>(style);
    // Widths use the length-or-keyword form, not the length-percentage one, because CSS border
    // widths take no percentages but do allow keywords such as thin.
    ORV_CSS_TRY(css_length_type(widths.top, cb, ctx));
    for (const auto* w : {&widths.right, &widths.bottom, &widths.left}) {
        ORV_CSS_TRY(css_blank(cb, ctx));
        ORV_CSS_TRY(css_length_type(*w, cb, ctx));
    }
    return LXB_STATUS_OK;
}

lxb_status_t lxb_css_property_border_radius_serialize(const void* style, lexbor_serialize_cb_f cb,
                                                      void* ctx) {
    const auto& r = record_of<lxb_css_property_border_radius_t>(style);
    // Both arrays list the corners clockwise from the top left, the order radii assumes for its
    // shortening. They must also agree with each other, since the loop below compares them index
    // by index.
    const lxb_css_value_length_percentage_t* const horizontal[4] = {
        &r.top_left.horizontal, &r.top_right.horizontal, &r.bottom_right.horizontal,
        &r.bottom_left.horizontal};
    const lxb_css_value_length_percentage_t* const vertical[4] = {
        &r.top_left.vertical, &r.top_right.vertical, &r.bottom_right.vertical,
        &r.bottom_left.vertical};
    // Each axis is shortened on its own, so the two halves may have different numbers of values,
    // as in "10px / 20px 5px".
    ORV_CSS_TRY(radii(horizontal, cb, ctx));
    bool same = true;
    // The comparison uses the full records, not the shortened text, so the second half is dropped
    // only if every corner has equal radii on both axes.
    for (std::size_t i = 0; i < 4; ++i) {
        same = same && css_same_length_percentage(*horizontal[i], *vertical[i]);
    }
    // Without a slash CSS uses the horizontal radii for both axes, so the equal vertical ones can
    // go: 10px everywhere prints "10px", while 10px across and 20px down prints "10px / 20px".
    if (same) return LXB_STATUS_OK;
    ORV_CSS_TRY(css_write(cb, ctx, " / "));
    return radii(vertical, cb, ctx);
}

#define ORV_CORNER_SERIALIZER(stem)                                                                \
    lxb_status_t lxb_css_property_##stem##_serialize(const void* style, lexbor_serialize_cb_f cb,  \
                                                     void* ctx) {                                  \
        const auto& corner = record_of<lxb_css_property_border_corner_radius_t>(style);            \
        return pair(corner.horizontal, corner.vertical, cb, ctx);                                  \
    }

// The four corner records are typedefs of one struct, so a single body serves them. A longhand
// separates its two radii with a blank, where the shorthand above needs a slash: 10px across and
// 20px down is "10px 20px" here.
ORV_CORNER_SERIALIZER(border_top_left_radius)
ORV_CORNER_SERIALIZER(border_top_right_radius)
ORV_CORNER_SERIALIZER(border_bottom_right_radius)
ORV_CORNER_SERIALIZER(border_bottom_left_radius)

#undef ORV_CORNER_SERIALIZER

lxb_status_t lxb_css_property_gap_serialize(const void* style, lexbor_serialize_cb_f cb,
                                            void* ctx) {
    const auto& gap = record_of<lxb_css_property_gap_t>(style);
    // Row comes before column, as CSS expects; swapping the arguments would exchange the gaps when
    // the text is read back.
    return pair(gap.row, gap.column, cb, ctx);
}

lxb_status_t lxb_css_property_box_shadow_serialize(const void* style, lexbor_serialize_cb_f cb,
                                                   void* ctx) {
    const auto& shadow = record_of<lxb_css_property_box_shadow_t>(style);
    // A keyword stands for the whole value, so the layers are not consulted at all, whatever count
    // says.
    if (is_css_wide(shadow.type) || shadow.type == LXB_CSS_VALUE_NONE) {
        return keyword(shadow.type, cb, ctx);
    }
    // The array has four layers, so count is capped to keep the loop inside it: a count of 6 would
    // still print 4. A count of 0 writes nothing and succeeds.
    const std::size_t count = std::min<std::size_t>(shadow.count, 4);
    for (std::size_t i = 0; i < count; ++i) {
        // Layers are separated by commas because blanks already separate the lengths within a
        // layer.
        if (i != 0) ORV_CSS_TRY(css_write(cb, ctx, ", "));
        ORV_CSS_TRY(box_shadow_layer(shadow.layers[i], cb, ctx));
    }
    return LXB_STATUS_OK;
}

// Keyword groups

lxb_status_t lxb_css_property_text_transform_serialize(const void* style,
                                                       lexbor_serialize_cb_f cb, void* ctx) {
    const auto& t = record_of<lxb_css_property_text_transform_t>(style);
    // The case keyword and the two width and kana keywords are independent, so any one may be
    // missing; the list order fixes the order in the text.
    return set_keywords({t.type_case, t.full_width, t.full_size_kana}, cb, ctx);
}

lxb_status_t lxb_css_property_hanging_punctuation_serialize(const void* style,
                                                            lexbor_serialize_cb_f cb, void* ctx) {
    const auto& h = record_of<lxb_css_property_hanging_punctuation_t>(style);
    // Each member holds the id of its own keyword or 0, so the values can be passed on directly
    // without translating flags into names.
    return set_keywords({h.type_first, h.force_allow, h.last}, cb, ctx);
}

lxb_status_t lxb_css_property_flex_flow_serialize(const void* style, lexbor_serialize_cb_f cb,
                                                  void* ctx) {
    const auto& f = record_of<lxb_css_property_flex_flow_t>(style);
    // Either half may be missing. With only the wrap keyword set, the text is that keyword alone,
    // with no leading blank.
    return set_keywords({f.type_direction, f.wrap}, cb, ctx);
}

lxb_status_t lxb_css_property_text_indent_serialize(const void* style, lexbor_serialize_cb_f cb,
                                                    void* ctx) {
    const auto& indent = record_of<lxb_css_property_text_indent_t>(style);
    // This type marks that the length member holds the value. That member is a length-percentage,
    // so an indent in percent takes this branch as well; other non-zero types are keywords.
    if (indent.type == LXB_CSS_VALUE__LENGTH) {
        ORV_CSS_TRY(css_length_percentage(indent.length, cb, ctx));
    } else if (indent.type != 0) {
        ORV_CSS_TRY(keyword(indent.type, cb, ctx));
    }
    for (lxb_css_value_type_t k : {indent.hanging, indent.each_line}) {
        if (k == 0) continue;
        // The blank is written without checking for earlier output, so the loop counts on the
        // indent itself having been printed above: a 2em indent with hanging gives "2em hanging".
        ORV_CSS_TRY(css_blank(cb, ctx));
        ORV_CSS_TRY(keyword(k, cb, ctx));
    }
    return LXB_STATUS_OK;
}

// Numbers

#define ORV_INTEGER_TYPE_SERIALIZER(stem)                                                          \
    lxb_status_t lxb_css_property_##stem##_serialize(const void* style, lexbor_serialize_cb_f cb,  \
                                                     void* ctx) {                                  \
        const auto& v = record_of<lxb_css_value_integer_type_t>(style);                            \
        if (v.type == LXB_CSS_VALUE__INTEGER) return lxb_css_value_integer_sr(&v.integer, cb, ctx);\
        return keyword(v.type, cb, ctx);                                                           \
    }

// These records hold either a keyword such as auto or a number, and the type decides which. The
// integer member is meaningful only for the integer type, so the test must come first; a z-index
// of 0 has that type and prints as a number, not as unset.
ORV_INTEGER_TYPE_SERIALIZER(order)
ORV_INTEGER_TYPE_SERIALIZER(z_index)
ORV_INTEGER_TYPE_SERIALIZER(float_defer)

#undef ORV_INTEGER_TYPE_SERIALIZER

#define ORV_NUMBER_TYPE_SERIALIZER(stem)                                                           \
    lxb_status_t lxb_css_property_##stem##_serialize(const void* style, lexbor_serialize_cb_f cb,  \
                                                     void* ctx) {                                  \
        return lxb_css_value_number_type_sr(&record_of<lxb_css_value_number_type_t>(style), cb,    \
                                            ctx);                                                  \
    }

ORV_NUMBER_TYPE_SERIALIZER(flex_grow)
ORV_NUMBER_TYPE_SERIALIZER(flex_shrink)
ORV_NUMBER_TYPE_SERIALIZER(font_weight)

#undef ORV_NUMBER_TYPE_SERIALIZER

lxb_status_t lxb_css_property_font_stretch_serialize(const void* style, lexbor_serialize_cb_f cb,
                                                     void* ctx) {
    const auto& v = record_of<lxb_css_property_font_stretch_t>(style);
    // Stops an unset value before it reaches lexbor's serializer, which would otherwise have to
    // render a type that stands for nothing.
    if (v.type == 0) return LXB_STATUS_OK;
    return lxb_css_value_percentage_type_sr(&v, cb, ctx);
}

lxb_status_t lxb_css_property_tab_size_serialize(const void* style, lexbor_serialize_cb_f cb,
                                                 void* ctx) {
    // The type inside the record tells lexbor whether to print a plain number or a length with its
    // unit, so the two cases need no branch here.
    return lxb_css_value_number_length_sr(&record_of<lxb_css_property_tab_size_t>(style), cb, ctx);
}

lxb_status_t lxb_css_property_line_height_serialize(const void* style, lexbor_serialize_cb_f cb,
                                                    void* ctx) {
    return lxb_css_value_number_length_percentage_type_sr(
        &record_of<lxb_css_property_line_height_t>(style), cb, ctx);
}

lxb_status_t lxb_css_property_opacity_serialize(const void* style, lexbor_serialize_cb_f cb,
                                                void* ctx) {
    // A number and a percentage are kept apart by the record's type, so an opacity given as 50% is
    // not turned into 0.5 on the way out.
    return lxb_css_value_number_percentage_sr(&record_of<lxb_css_property_opacity_t>(style), cb,
                                              ctx);
}

// Fonts

lxb_status_t lxb_css_property_font_size_serialize(const void* style, lexbor_serialize_cb_f cb,
                                                  void* ctx) {
    return lxb_css_value_length_percentage_type_sr(&record_of<lxb_css_property_font_size_t>(style),
                                                   cb, ctx);
}

lxb_status_t lxb_css_property_font_style_serialize(const void* style, lexbor_serialize_cb_f cb,
                                                   void* ctx) {
    const auto& v = record_of<lxb_css_property_font_style_t>(style);
    ORV_CSS_TRY(keyword(v.type, cb, ctx));
    // The unit, not the number, shows whether an angle was given. An oblique style with 0deg
    // therefore keeps its angle, while a bare italic or oblique ends here.
    if (v.angle.unit == 0) return LXB_STATUS_OK;
    ORV_CSS_TRY(css_blank(cb, ctx));
    return lxb_css_value_angle_sr(&v.angle, cb, ctx);
}

lxb_status_t lxb_css_property_font_family_serialize(const void* style, lexbor_serialize_cb_f cb,
                                                    void* ctx) {
    const auto& family = record_of<lxb_css_property_font_family_t>(style);
    // The list is walked from first to last, which is the fallback order and must survive in the
    // text. An empty list writes nothing and succeeds.
    for (const lxb_css_property_family_name_t* entry = family.first; entry != nullptr;
         entry = entry->next) {
        if (entry != family.first) ORV_CSS_TRY(css_write(cb, ctx, ", "));
        // The flag selects the live member of the union: a keyword id for generic families, a
        // string otherwise. Reading the wrong one would treat a pointer as an id or an id as a
        // pointer.
        if (entry->generic) {
            ORV_CSS_TRY(keyword(entry->u.type, cb, ctx));
        } else {
            // A name that can stand as an identifier is written bare and others are quoted, so
            // Arial stays as it is while Times New Roman gets quotes.
            ORV_CSS_TRY(lxb_css_syntax_ident_or_string_serialize(entry->u.str.data,
                                                                 entry->u.str.length, cb, ctx));
        }
    }
    return LXB_STATUS_OK;
}

lxb_status_t lxb_css_property_font_serialize(const void* style, lexbor_serialize_cb_f cb,
                                             void* ctx) {
    const auto& font = record_of<lxb_css_property_font_t>(style);
    // "font: inherit" has no size; printing the unset size would give "_undef".
    if (font.size.type == 0) {
        // With neither a size nor a keyword there is nothing to print, and the zero type must not
        // reach keyword.
        if (font.type == 0) return LXB_STATUS_OK;
        return keyword(font.type, cb, ctx);
    }
    return lxb_css_value_length_percentage_type_sr(&font.size, cb, ctx);
}

// Float and flex

lxb_status_t lxb_css_property_float_serialize(const void* style, lexbor_serialize_cb_f cb,
                                              void* ctx) {
    const auto& f = record_of<lxb_css_property_float_t>(style);
    ORV_CSS_TRY(keyword(f.type, cb, ctx));
    // The length is present only for the functional forms; a plain left or right ends after its
    // keyword.
    if (f.length.type != LXB_CSS_VALUE__LENGTH) return LXB_STATUS_OK;
    // The parenthesis follows the keyword without a blank, since CSS reads a name as a function
    // only when the two touch.
    ORV_CSS_TRY(css_write(cb, ctx, "("));
    ORV_CSS_TRY(lxb_css_value_length_sr(&f.length.length, cb, ctx));
    // The snap keyword is optional and brings its own comma, so the result is either one argument
    // or two, as in "(10px, near)" after the function name.
    if (f.snap_type != 0) {
        ORV_CSS_TRY(css_write(cb, ctx, ", "));
        ORV_CSS_TRY(keyword(f.snap_type, cb, ctx));
    }
    return css_write(cb, ctx, ")");
}

lxb_status_t lxb_css_property_flex_serialize(const void* style, lexbor_serialize_cb_f cb,
                                             void* ctx) {
    const auto& flex = record_of<lxb_css_property_flex_t>(style);
    // A keyword replaces the whole shorthand, so grow, shrink and basis are ignored when it is
    // set.
    if (flex.type != 0) return keyword(flex.type, cb, ctx);
    const bool grow = flex.grow.type != 0;
    if (grow) ORV_CSS_TRY(lxb_css_value_number_sr(&flex.grow.number, cb, ctx));
    // Shrink is printed only after grow, because a lone number in the flex shorthand is read as
    // grow. The test is on the type, so a shrink of 0 that was given is kept, as in "1 0 auto".
    if (grow && flex.shrink.type != 0) {
        ORV_CSS_TRY(css_blank(cb, ctx));
        ORV_CSS_TRY(lxb_css_value_number_sr(&flex.shrink.number, cb, ctx));
    }
    if (flex.basis.type != 0) {
        // Testing grow alone is enough, since shrink never appears without it. A basis on its own
        // starts the text without a blank.
        if (grow) ORV_CSS_TRY(css_blank(cb, ctx));
        ORV_CSS_TRY(sizing(flex.basis, cb, ctx));
    }
    return LXB_STATUS_OK;
}

// Text alignment and decoration

lxb_status_t lxb_css_property_vertical_align_serialize(const void* style,
                                                       lexbor_serialize_cb_f cb, void* ctx) {
    const auto& v = record_of<lxb_css_property_vertical_align_t>(style);
    // Set once a part has been written, so each later part knows whether it needs a blank. Each of
    // the three parts can appear alone; with only a shift given, the text is just that length or
    // percentage.
    bool printed = false;
    if (v.type != 0) {
        ORV_CSS_TRY(keyword(v.type, cb, ctx));
        printed = true;
    }
    // The alignment is a nested record with its own type, separate from the leading keyword tested
    // above, so one can be set without the other.
    if (v.alignment.type != 0) {
        if (printed) ORV_CSS_TRY(css_blank(cb, ctx));
        ORV_CSS_TRY(keyword(v.alignment.type, cb, ctx));
        printed = true;
    }
    if (v.shift.type != 0) {
        if (printed) ORV_CSS_TRY(css_blank(cb, ctx));
        // The shift may be a keyword as well as a length or percentage, which is why it goes
        // through the length-percentage helper and not straight to a number.
        ORV_CSS_TRY(css_length_percentage(v.shift, cb, ctx));
    }
    return LXB_STATUS_OK;
}

lxb_status_t lxb_css_property_text_combine_upright_serialize(const void* style,
                                                             lexbor_serialize_cb_f cb, void* ctx) {
    const auto& v = record_of<lxb_css_property_text_combine_upright_t>(style);
    // Only digits can carry a number, so every other keyword is complete by itself.
    if (v.type != LXB_CSS_VALUE_DIGITS) return keyword(v.type, cb, ctx);
    ORV_CSS_TRY(css_write(cb, ctx, "digits"));
    // Zero means no count was given. It cannot clash with a real one, as CSS allows only 2 to 4
    // here: a count of 3 prints "digits 3", and 0 prints "digits".
    if (v.digits.num == 0) return LXB_STATUS_OK;
    ORV_CSS_TRY(css_blank(cb, ctx));
    return lxb_css_value_integer_sr(&v.digits, cb, ctx);
}

lxb_status_t lxb_css_property_text_decoration_line_serialize(const void* style,
                                                             lexbor_serialize_cb_f cb, void* ctx) {
    const auto& line = record_of<lxb_css_property_text_decoration_line_t>(style);
    // The type is used only when no line is set, for a value such as none. Once any line is
    // present the type is ignored, so the two forms cannot be mixed in one text.
    if (line.underline == 0 && line.overline == 0 && line.line_through == 0 && line.blink == 0) {
        if (line.type == 0) return LXB_STATUS_OK;
        return keyword(line.type, cb, ctx);
    }
    // The order is fixed here and not taken from the source: "overline underline" comes back as
    // "underline overline", which means the same in CSS.
    return set_keywords({line.underline, line.overline, line.line_through, line.blink}, cb, ctx);
}

lxb_status_t lxb_css_property_text_decoration_serialize(const void* style,
                                                        lexbor_serialize_cb_f cb, void* ctx) {
    const auto& d = record_of<lxb_css_property_text_decoration_t>(style);
    bool printed = false;
    // Repeats the tests of the line serializer because that function returns OK even when it
    // writes nothing. Its status cannot tell whether a blank is due before the style, so the
    // caller has to find out for itself. A line member added there must be added here too.
    if (d.line.type != 0 || d.line.underline != 0 || d.line.overline != 0 ||
        d.line.line_through != 0 || d.line.blink != 0) {
        // The nested line record is passed as an untyped pointer, so it has to remain the same
        // type that the longhand serializer reads.
        ORV_CSS_TRY(lxb_css_property_text_decoration_line_serialize(&d.line, cb, ctx));
        printed = true;
    }
    if (d.style.type != 0) {
        if (printed) ORV_CSS_TRY(css_blank(cb, ctx));
        ORV_CSS_TRY(keyword(d.style.type, cb, ctx));
        printed = true;
    }
    // The same 0 test as for the style keeps an unset colour out. As the last part, it leaves the
    // printed flag alone.
    if (d.color.type != 0) {
        if (printed) ORV_CSS_TRY(css_blank(cb, ctx));
        ORV_CSS_TRY(color(d.color, cb, ctx));
    }
    return LXB_STATUS_OK;
}

// Lists, content, backgrounds, transforms, animations

lxb_status_t lxb_css_property_list_style_type_serialize(const void* style,
                                                        lexbor_serialize_cb_f cb, void* ctx) {
    // The marker ids get their names here instead of from lexbor's table. What reaches the default
    // is a CSS-wide keyword, so a new marker id needs its own case before it can be printed.
    switch (record_of<lxb_css_property_list_style_type_t>(style).type) {
    case LXB_CSS_VALUE_NONE: return css_write(cb, ctx, "none");
    case ORV_CSS_LIST_MARKER_DISC: return css_write(cb, ctx, "disc");
    case ORV_CSS_LIST_MARKER_CIRCLE: return css_write(cb, ctx, "circle");
    case ORV_CSS_LIST_MARKER_SQUARE: return css_write(cb, ctx, "square");
    case ORV_CSS_LIST_MARKER_DECIMAL: return css_write(cb, ctx, "decimal");
    default: return keyword(record_of<lxb_css_property_list_style_type_t>(style).type, cb, ctx);
    }
}

lxb_status_t lxb_css_property_content_serialize(const void* style, lexbor_serialize_cb_f cb,
                                                void* ctx) {
    const auto& content = record_of<lxb_css_property_content_t>(style);
    // This type says that the value lives in str and is not the name of a keyword, so it must be
    // sorted out before keyword is called. The keywords none and normal and the CSS-wide ones
    // leave str unused.
    if (content.type != ORV_CSS_CONTENT_STRING) return keyword(content.type, cb, ctx);
    // A string value without data writes nothing and succeeds.
    if (content.str.data == nullptr) return LXB_STATUS_OK;
    return cb(content.str.data, content.str.length, ctx);
}

// Only the leading colour; gradients have no text form here.
lxb_status_t lxb_css_property_background_serialize(const void* style, lexbor_serialize_cb_f cb,
                                                   void* ctx) {
    const auto& background = record_of<lxb_css_property_background_t>(style);
    // A background without a colour, such as one made only of gradient layers, gives empty text
    // and an OK status.
    if (background.color.type == 0) return LXB_STATUS_OK;
    return color(background.color, cb, ctx);
}

lxb_status_t lxb_css_property_background_size_serialize(const void* style,
                                                        lexbor_serialize_cb_f cb, void* ctx) {
    const auto& size = record_of<lxb_css_property_background_size_t>(style);
    // An empty list means no size was given, for which auto is the CSS initial value. Testing
    // count first also keeps the zero-filled first entry from being taken for a real size.
    if (size.count == 0) return css_write(cb, ctx, "auto");
    return sizing(size.entries[0].width, cb, ctx);
}

lxb_status_t lxb_css_property_transform_serialize(const void* style, lexbor_serialize_cb_f cb,
                                                  void* ctx) {
    const auto* transform = static_cast<const lxb_css_property_transform_t*>(style);
    // A null style is accepted here and treated like none, which is why the pointer is cast by
    // hand: record_of returns a reference and would have to dereference it. Type 0 covers the
    // CSS-wide keywords as well, so those also print as "none".
    if (transform == nullptr || transform->type == 0) return css_write(cb, ctx, "none");
    return css_write(cb, ctx, "transform-list");
}

lxb_status_t lxb_css_property_transform_origin_serialize(const void* style,
                                                         lexbor_serialize_cb_f cb, void* ctx) {
    const auto& origin = record_of<lxb_css_property_transform_origin_t>(style);
    // Both values are written even when they are equal, unlike in pair. A single value would leave
    // the vertical origin at its default of center, so 10px and 10px must stay "10px 10px".
    ORV_CSS_TRY(css_length_percentage(origin.x, cb, ctx));
    ORV_CSS_TRY(css_blank(cb, ctx));
    return css_length_percentage(origin.y, cb, ctx);
}

lxb_status_t lxb_css_property_animation_serialize(const void* style, lexbor_serialize_cb_f cb,
                                                  void* ctx) {
    const auto& animation = record_of<lxb_css_property_animation_t>(style);
    // Both the flag and the string data are needed, so a freshly created record, which has
    // neither, prints "none", the CSS initial animation name. The data test also keeps a null
    // pointer from reaching the callback.
    if (animation.name_set != 1 || animation.name.data == nullptr) {
        return css_write(cb, ctx, "none");
    }
    return cb(animation.name.data, animation.name.length, ctx);
}

} // extern "C"
