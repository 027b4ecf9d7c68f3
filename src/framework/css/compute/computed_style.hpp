// The packed per-element style that layout, painting and interaction read.
//
// Lengths are whole CSS px; -1 stands for auto or none where a field allows it.
// Percentages sit in their own fields, mostly in hundredths (50 % is 5000).
// Each bit group below is one byte of bit fields filled from the lowest bit.
// A default-constructed record is the style of an element nothing applied to;
// the style store resets reused slots to exactly this.
#pragma once

#include <cstdint>
#include <type_traits>

namespace orvaneui::detail {

struct ComputedStyle {
    enum class Display : std::uint8_t {
        Block = 0,
        Inline = 1,
        InlineBlock = 2,
        Flex = 3,
        InlineFlex = 4,
        Grid = 5,
        InlineGrid = 6,
        None = 7,
        Table = 8,
        TableRowGroup = 9, // also table-header-group and table-footer-group
        TableRow = 10,
        TableCell = 11,
        ListItem = 12,
    };

    enum class WhiteSpace : std::uint8_t {
        Normal = 0,
        Pre = 1,
        Nowrap = 2,
        PreWrap = 3,
        PreLine = 4,
    };

    enum class TextTransform : std::uint8_t {
        None = 0,
        Uppercase = 1,
        Lowercase = 2,
        Capitalize = 3,
    };

    std::int16_t margin_top = 0;
    std::int16_t margin_right = 0;
    std::int16_t margin_bottom = 0;
    std::int16_t margin_left = 0;
    std::int16_t padding_top = 0;
    std::int16_t padding_right = 0;
    std::int16_t padding_bottom = 0;
    std::int16_t padding_left = 0;
    // thin 1, medium 3, thick 5
    std::int16_t border_top_width = 0;
    std::int16_t border_right_width = 0;
    std::int16_t border_bottom_width = 0;
    std::int16_t border_left_width = 0;
    // 0 none or other, 1 solid, 2 dashed, 3 dotted, 4 double
    std::uint8_t border_style = 0;

    // bit group 1
    std::uint8_t border_collapse : 1 = 0;
    std::uint8_t background_clip : 2 = 0; // 0 border-box, 1 padding-box, 2 content-box
    std::uint8_t align_self : 3 = 0;      // 0 auto, 1 stretch, 2 start, 3 end, 4 center, 5 baseline

    std::uint8_t height_percent = 255; // whole percent 0-100; 255 none
    std::uint8_t visibility = 0;       // 0 visible, 1 hidden, 2 collapse
    // >= 0 px; < 0 is minus the radius in hundredths of a percent
    std::int16_t radius_top_left = 0;
    std::int16_t radius_top_right = 0;
    std::int16_t radius_bottom_right = 0;
    std::int16_t radius_bottom_left = 0;
    std::int32_t width = -1;      // -1 auto
    std::int32_t height = -1;     // -1 auto
    std::int32_t min_width = -1;  // -1 none
    std::int32_t max_width = -1;  // -1 none
    std::int32_t min_height = 0;  // 0 when not given
    std::int32_t max_height = -1; // -1 none
    // px, or hundredths of a percent when the side's bit in inset_percent is set
    std::int16_t inset_top = 0;
    std::int16_t inset_right = 0;
    std::int16_t inset_bottom = 0;
    std::int16_t inset_left = 0;
    std::uint16_t font_size = 16; // 0 reads as 16
    std::int16_t font_weight = 400;
    // 0 normal; > 0 percent of the font size (1.5 is 150); < 0 is minus px
    std::int16_t line_height = 0;
    std::int16_t letter_spacing = 0; // hundredths of a px
    std::int16_t text_indent = 0;    // px, or hundredths of a percent with text_indent_percent
    std::uint8_t white_space = 0;    // WhiteSpace
    std::uint8_t text_transform = 0; // TextTransform
    std::uint8_t display = 0;        // Display
    std::uint8_t position = 0;       // 0 static, 1 relative (and sticky), 2 absolute, 3 fixed
    std::uint8_t flex_direction = 0; // 0 row, 1 column, 2 row-reverse, 3 column-reverse

    // bit group 2
    std::uint8_t font_style : 2 = 0; // 0 normal, 1 italic, 2 oblique
    // 0 default, 1 pointer, 2 text, 3 crosshair, 4 move, 5 not-allowed,
    // 6 ew-resize, 7 ns-resize
    std::uint8_t cursor : 3 = 0;
    std::uint8_t resize : 2 = 0; // 0 none, 1 both, 2 horizontal, 3 vertical

    // bit group 3
    std::uint8_t text_align : 2 = 0;      // 0 left/start, 1 center, 2 right/end, 3 justify
    std::uint8_t list_style_type : 3 = 0; // 0 disc, 1 circle, 2 square, 3 decimal, 4 none
    std::uint8_t overflow : 3 = 0;        // 0 visible, 1 hidden, 2 clip, 3 scroll, 4 auto

    // bit group 4
    // 0 baseline, 1 middle, 2 top, 3 bottom, 4 text-top, 5 text-bottom
    std::uint8_t vertical_align : 3 = 0;
    std::uint8_t border_box : 1 = 0;           // box-sizing: border-box
    std::uint8_t text_decoration_line : 3 = 0; // 1 underline | 2 overline | 4 line-through

    // bit group 5
    std::uint8_t float_side : 2 = 0; // 0 none, 1 left, 2 right
    std::uint8_t text_indent_percent : 1 = 0;
    std::uint8_t border_style_sides : 4 = 0; // top, right, bottom, left from bit 0

    // bit group 6 (sides top, right, bottom, left from bit 0)
    std::uint8_t inset_set : 4 = 0;
    std::uint8_t inset_percent : 4 = 0;

    // bit group 7
    std::uint8_t margin_left_auto : 1 = 0;
    std::uint8_t margin_right_auto : 1 = 0;

    std::uint8_t justify_content = 0; // 0 start, 1 end, 2 center, 3 space-between, 4 space-around, 5 space-evenly
    std::uint8_t align_items = 0;     // 0 stretch, 1 start, 2 end, 3 center, 4 baseline
    std::uint8_t flex_wrap = 0;       // 0 nowrap, 1 wrap, 2 wrap-reverse
    std::uint8_t flex_basis_percent = 255; // whole percent 0-100; 255 none

    // bit group 8: declared on the element or an ancestor
    std::uint8_t font_weight_set : 1 = 0;
    std::uint8_t font_style_set : 1 = 0;
    std::uint8_t text_align_set : 1 = 0;

    std::int16_t row_gap = 0;
    std::int16_t column_gap = 0;
    std::uint8_t flex_grow = 0;
    std::uint8_t flex_shrink = 1;
    std::int16_t flex_basis = -1;   // -1 auto, also when flex_basis_percent holds it
    std::uint8_t font_family = 0;   // index into the style store's family table; 0 "sans"
    std::int16_t z_index = 0;       // auto is 0
    std::int16_t width_percent = -1; // hundredths of a percent 0-10000; -1 none

    bool operator==(const ComputedStyle&) const = default;
};

// The store keeps these in contiguous arrays and copies them freely.
static_assert(std::is_trivially_copyable_v<ComputedStyle>);
static_assert(std::is_standard_layout_v<ComputedStyle>);

} // namespace orvaneui::detail
