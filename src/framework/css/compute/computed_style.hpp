// The packed per-element style that layout, painting and interaction read.
//
// Lengths are whole CSS px; -1 stands for auto or none where a field allows it.
// Percentages sit in their own fields, mostly in hundredths (50 % is 5000).
// Each bit group below is one byte of bit fields filled from the lowest bit.
// A default-constructed record is the style of an element nothing applied to;
// the style store resets reused slots to exactly this.
#pragma once

#include "orvaneui/event.hpp"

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

    // None also stands for the styles that are not drawn (hidden, groove, ...).
    enum class BorderStyle : std::uint8_t { None = 0, Solid = 1, Dashed = 2, Dotted = 3, Double = 4 };
    enum class BackgroundClip : std::uint8_t { BorderBox = 0, PaddingBox = 1, ContentBox = 2 };
    enum class Visibility : std::uint8_t { Visible = 0, Hidden = 1, Collapse = 2 };
    // Sticky is stored as relative.
    enum class Position : std::uint8_t { Static = 0, Relative = 1, Absolute = 2, Fixed = 3 };
    enum class FloatSide : std::uint8_t { None = 0, Left = 1, Right = 2 };
    enum class FontStyle : std::uint8_t { Normal = 0, Italic = 1, Oblique = 2 };
    // The cursors a style can ask for, valued as the public cursor codes so
    // hovered_cursor hands them out unchanged; the diagonal resizes are the
    // dock's own and do not fit the three-bit field.
    enum class Cursor : std::uint8_t {
        Default = std::uint8_t(CursorCode::Default),
        Pointer = std::uint8_t(CursorCode::Pointer),
        Text = std::uint8_t(CursorCode::Text),
        Crosshair = std::uint8_t(CursorCode::Crosshair),
        Move = std::uint8_t(CursorCode::Move),
        NotAllowed = std::uint8_t(CursorCode::NotAllowed),
        EwResize = std::uint8_t(CursorCode::EwResize),
        NsResize = std::uint8_t(CursorCode::NsResize),
    };
    enum class Resize : std::uint8_t { None = 0, Both = 1, Horizontal = 2, Vertical = 3 };
    // Left also stands for start, Right for end.
    enum class TextAlign : std::uint8_t { Left = 0, Center = 1, Right = 2, Justify = 3 };
    enum class ListStyleType : std::uint8_t { Disc = 0, Circle = 1, Square = 2, Decimal = 3, None = 4 };
    enum class Overflow : std::uint8_t { Visible = 0, Hidden = 1, Clip = 2, Scroll = 3, Auto = 4 };
    enum class VerticalAlign : std::uint8_t {
        Baseline = 0,
        Middle = 1,
        Top = 2,
        Bottom = 3,
        TextTop = 4,
        TextBottom = 5,
    };
    enum class FlexDirection : std::uint8_t { Row = 0, Column = 1, RowReverse = 2, ColumnReverse = 3 };
    enum class FlexWrap : std::uint8_t { Nowrap = 0, Wrap = 1, WrapReverse = 2 };
    // Start also stands for flex-start, End for flex-end.
    enum class JustifyContent : std::uint8_t {
        Start = 0,
        End = 1,
        Center = 2,
        SpaceBetween = 3,
        SpaceAround = 4,
        SpaceEvenly = 5,
    };
    enum class AlignItems : std::uint8_t { Stretch = 0, Start = 1, End = 2, Center = 3, Baseline = 4 };
    enum class AlignSelf : std::uint8_t { Auto = 0, Stretch = 1, Start = 2, End = 3, Center = 4, Baseline = 5 };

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
    BorderStyle border_style = BorderStyle::None;

    // bit group 1
    std::uint8_t border_collapse : 1 = 0;
    BackgroundClip background_clip : 2 = BackgroundClip::BorderBox;
    AlignSelf align_self : 3 = AlignSelf::Auto;

    std::uint8_t height_percent = 255; // whole percent 0-100; 255 none
    Visibility visibility = Visibility::Visible;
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
    WhiteSpace white_space = WhiteSpace::Normal;
    TextTransform text_transform = TextTransform::None;
    Display display = Display::Block;
    Position position = Position::Static;
    FlexDirection flex_direction = FlexDirection::Row;

    // bit group 2
    FontStyle font_style : 2 = FontStyle::Normal;
    Cursor cursor : 3 = Cursor::Default;
    Resize resize : 2 = Resize::None;

    // bit group 3
    TextAlign text_align : 2 = TextAlign::Left;
    ListStyleType list_style_type : 3 = ListStyleType::Disc;
    Overflow overflow : 3 = Overflow::Visible;

    // bit group 4
    VerticalAlign vertical_align : 3 = VerticalAlign::Baseline;
    std::uint8_t border_box : 1 = 0;           // box-sizing: border-box
    std::uint8_t text_decoration_line : 3 = 0; // 1 underline | 2 overline | 4 line-through

    // bit group 5
    FloatSide float_side : 2 = FloatSide::None;
    std::uint8_t text_indent_percent : 1 = 0;
    std::uint8_t border_style_sides : 4 = 0; // top, right, bottom, left from bit 0

    // bit group 6 (sides top, right, bottom, left from bit 0)
    std::uint8_t inset_set : 4 = 0;
    std::uint8_t inset_percent : 4 = 0;

    // bit group 7
    std::uint8_t margin_left_auto : 1 = 0;
    std::uint8_t margin_right_auto : 1 = 0;

    JustifyContent justify_content = JustifyContent::Start;
    AlignItems align_items = AlignItems::Stretch;
    FlexWrap flex_wrap = FlexWrap::Nowrap;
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

// Scroll and auto make a scroll container.
constexpr bool overflow_scrolls(ComputedStyle::Overflow overflow) {
    return overflow == ComputedStyle::Overflow::Scroll || overflow == ComputedStyle::Overflow::Auto;
}

// How a flex row of inline content lines up to follow text-align.
constexpr ComputedStyle::JustifyContent justify_for_text_align(ComputedStyle::TextAlign align) {
    switch (align) {
    case ComputedStyle::TextAlign::Center: return ComputedStyle::JustifyContent::Center;
    case ComputedStyle::TextAlign::Right: return ComputedStyle::JustifyContent::End;
    default: return ComputedStyle::JustifyContent::Start;
    }
}

// The store keeps these in contiguous arrays and copies them freely; the
// code sets above keep their one-byte (or bit-field) storage.
static_assert(std::is_trivially_copyable_v<ComputedStyle>);
static_assert(sizeof(ComputedStyle) == 108);
static_assert(std::is_standard_layout_v<ComputedStyle>);

} // namespace orvaneui::detail
