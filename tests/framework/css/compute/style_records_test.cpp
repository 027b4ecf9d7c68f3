/*
 * Pins the contract of the style records: default values, field widths, bit positions, enum codes,
 * comparisons, the animation name hash and the sharing of immutable parts between copies. Defaults
 * are checked from tables that widen fields to a common number type, while the packed groups are
 * checked by reading and writing raw bytes of the object. Later tests cover how a copied style
 * shares its maps and vectors through reference-counted pointers, and how the separate public
 * record deletes itself on its last release.
 */
#include "css/compute/animated_style.hpp"
#include "css/compute/computed_style.hpp"
#include "css/compute/resolved_style.hpp"
#include "orvaneui/computed_style.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace orvaneui::detail {
namespace {

// One row per field: the value is converted on construction, so fields of different widths,
// bit-fields and enums fit one table and one comparison loop.
struct FieldCase {
    // A code set's field reads as its stored code.
    template <class T>
    FieldCase(const char* n, T a, long long e) : name(n), actual(as_number(a)), expected(e) {}

    // long long holds the whole range of both the 32-bit colours and the signed sizes, so
    // 0xffffffff stays positive and -1 stays negative.
    template <class T>
    static long long as_number(T v) {
        if constexpr (std::is_enum_v<T>) {
            return (long long)(std::underlying_type_t<T>(v));
        } else {
            return (long long)(v);
        }
    }

    const char* name;
    long long actual;
    long long expected;
};

// Several defaults are not zero: sizes such as width use -1 for none and the byte percentages use
// 255, so a record cleared to zero bytes would not be a default style. Note that min_width starts
// at -1 but min_height at 0.
TEST(ComputedStyleDefaults, EveryField) {
    const ComputedStyle s;
    const FieldCase cases[] = {
        {"margin_top", s.margin_top, 0},
        {"margin_right", s.margin_right, 0},
        {"margin_bottom", s.margin_bottom, 0},
        {"margin_left", s.margin_left, 0},
        {"padding_top", s.padding_top, 0},
        {"padding_right", s.padding_right, 0},
        {"padding_bottom", s.padding_bottom, 0},
        {"padding_left", s.padding_left, 0},
        {"border_top_width", s.border_top_width, 0},
        {"border_right_width", s.border_right_width, 0},
        {"border_bottom_width", s.border_bottom_width, 0},
        {"border_left_width", s.border_left_width, 0},
        {"border_style", s.border_style, 0},
        {"border_collapse", s.border_collapse, 0},
        {"background_clip", s.background_clip, 0},
        {"align_self", s.align_self, 0},
        {"height_percent", s.height_percent, 255},
        {"visibility", s.visibility, 0},
        {"radius_top_left", s.radius_top_left, 0},
        {"radius_top_right", s.radius_top_right, 0},
        {"radius_bottom_right", s.radius_bottom_right, 0},
        {"radius_bottom_left", s.radius_bottom_left, 0},
        {"width", s.width, -1},
        {"height", s.height, -1},
        {"min_width", s.min_width, -1},
        {"max_width", s.max_width, -1},
        {"min_height", s.min_height, 0},
        {"max_height", s.max_height, -1},
        {"inset_top", s.inset_top, 0},
        {"inset_right", s.inset_right, 0},
        {"inset_bottom", s.inset_bottom, 0},
        {"inset_left", s.inset_left, 0},
        {"font_size", s.font_size, 16},
        {"font_weight", s.font_weight, 400},
        {"line_height", s.line_height, 0},
        {"letter_spacing", s.letter_spacing, 0},
        {"text_indent", s.text_indent, 0},
        {"white_space", s.white_space, 0},
        {"text_transform", s.text_transform, 0},
        {"display", s.display, 0},
        {"position", s.position, 0},
        {"flex_direction", s.flex_direction, 0},
        {"font_style", s.font_style, 0},
        {"cursor", s.cursor, 0},
        {"resize", s.resize, 0},
        {"text_align", s.text_align, 0},
        {"list_style_type", s.list_style_type, 0},
        {"overflow", s.overflow, 0},
        {"vertical_align", s.vertical_align, 0},
        {"border_box", s.border_box, 0},
        {"text_decoration_line", s.text_decoration_line, 0},
        {"float_side", s.float_side, 0},
        {"text_indent_percent", s.text_indent_percent, 0},
        {"border_style_sides", s.border_style_sides, 0},
        {"inset_set", s.inset_set, 0},
        {"inset_percent", s.inset_percent, 0},
        {"margin_left_auto", s.margin_left_auto, 0},
        {"margin_right_auto", s.margin_right_auto, 0},
        {"justify_content", s.justify_content, 0},
        {"align_items", s.align_items, 0},
        {"flex_wrap", s.flex_wrap, 0},
        {"flex_basis_percent", s.flex_basis_percent, 255},
        {"font_weight_set", s.font_weight_set, 0},
        {"font_style_set", s.font_style_set, 0},
        {"text_align_set", s.text_align_set, 0},
        {"row_gap", s.row_gap, 0},
        {"column_gap", s.column_gap, 0},
        {"flex_grow", s.flex_grow, 0},
        {"flex_shrink", s.flex_shrink, 1},
        {"flex_basis", s.flex_basis, -1},
        {"font_family", s.font_family, 0},
        {"z_index", s.z_index, 0},
        {"width_percent", s.width_percent, -1},
    };
    // EXPECT lets the loop go on, so one run reports every field with a wrong default.
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
    // The table saw these as bare codes; here the named values are tied to the defaults.
    EXPECT_EQ(s.display, ComputedStyle::Display::Block);
    EXPECT_EQ(s.white_space, ComputedStyle::WhiteSpace::Normal);
    EXPECT_EQ(s.text_transform, ComputedStyle::TextTransform::None);
}

// Signed and unsigned widths decide which encodings fit (px up to 32767,
// -1 for none, 255 for "no percent", hundredths of a percent up to 10000).
TEST(ComputedStyleFields, WidthsAndSignedness) {
    // Several values sit at the end of a range: 65535 needs an unsigned 16-bit field, -32768 a
    // signed one, and 2'000'000 needs more than 16 bits. A narrower or differently signed field
    // would read back another number.
    ComputedStyle s;
    s.font_size = 65535;
    s.line_height = -32768;
    s.width = 2'000'000;
    s.height_percent = 255;
    s.width_percent = 10000;
    s.radius_top_left = -5000;
    s.flex_grow = 255;
    EXPECT_EQ(s.font_size, 65535);
    EXPECT_EQ(s.line_height, -32768);
    EXPECT_EQ(s.width, 2'000'000);
    EXPECT_EQ(s.width_percent, 10000);
    EXPECT_EQ(s.radius_top_left, -5000);
    EXPECT_EQ(s.flex_grow, 255);
    // sizeof and decltype do not evaluate s, so these checks run at compile time and a changed
    // field type stops the build.
    static_assert(sizeof(s.margin_top) == 2 && std::is_signed_v<decltype(s.margin_top)>);
    static_assert(sizeof(s.width) == 4 && std::is_signed_v<decltype(s.width)>);
    static_assert(sizeof(s.font_size) == 2 && std::is_unsigned_v<decltype(s.font_size)>);
    static_assert(sizeof(s.height_percent) == 1 && std::is_unsigned_v<decltype(s.height_percent)>);
    static_assert(sizeof(s.flex_basis) == 2 && std::is_signed_v<decltype(s.flex_basis)>);
    static_assert(sizeof(s.width_percent) == 2 && std::is_signed_v<decltype(s.width_percent)>);
    static_assert(sizeof(s.z_index) == 2 && std::is_signed_v<decltype(s.z_index)>);
}

// A bit-field has no address, so a packed group has to be read as a byte of the object. memcpy
// copies that byte without forming a reference to the field.
std::uint8_t byte_at(const ComputedStyle& s, std::size_t offset) {
    std::uint8_t b;
    std::memcpy(&b, reinterpret_cast<const unsigned char*>(&s) + offset, 1);
    return b;
}

// Writes one raw byte, which lets a test clear or fill a whole group at once, including bits that
// no field uses.
void set_byte(ComputedStyle& s, std::size_t offset, std::uint8_t b) {
    std::memcpy(reinterpret_cast<unsigned char*>(&s) + offset, &b, 1);
}

// Each bit group is a single byte filled from the lowest bit in field order.
TEST(ComputedStyleBitGroups, PackedFromLowestBit) {
    // offsetof cannot name a bit-field, so each group is found from the plain field in front of
    // it.
    constexpr std::size_t g1 = offsetof(ComputedStyle, border_style) + 1;
    constexpr std::size_t g2 = offsetof(ComputedStyle, flex_direction) + 1;
    constexpr std::size_t g8 = offsetof(ComputedStyle, flex_basis_percent) + 1;
    // The plain fields behind the groups fix their sizes: one byte from g1, six from g2 and one
    // from g8. A bit-field that spills into a further byte breaks these before the byte checks
    // run.
    static_assert(offsetof(ComputedStyle, height_percent) == g1 + 1);
    static_assert(offsetof(ComputedStyle, justify_content) == g2 + 6);
    static_assert(offsetof(ComputedStyle, row_gap) == g8 + 1);

    ComputedStyle s;
    // Starts from zero so that defaults and unused bits do not show up in the byte.
    set_byte(s, g1, 0);
    s.border_collapse = 1;
    s.background_clip = detail::ComputedStyle::BackgroundClip::ContentBox;
    s.align_self = detail::ComputedStyle::AlignSelf::Baseline;
    // border_collapse is bit 0, background_clip bits 1 and 2, align_self bits 3 to 5: 1 + 4 + 40 =
    // 0x2d. The mask leaves out the two high bits, which these fields do not occupy.
    EXPECT_EQ(byte_at(s, g1) & 0x3f, 0x01 | (2 << 1) | (5 << 3));

    for (std::size_t g = g2; g < g2 + 6; ++g) set_byte(s, g, 0);
    s.font_style = detail::ComputedStyle::FontStyle::Oblique;
    s.cursor = detail::ComputedStyle::Cursor::EwResize;
    s.resize = detail::ComputedStyle::Resize::Vertical;
    // Widths of 2, 3 and 2 bits put the fields at bits 0, 2 and 5: 2 + 24 + 96 = 0x7a.
    EXPECT_EQ(byte_at(s, g2) & 0x7f, 2 | (6 << 2) | (3 << 5));
    s.text_align = detail::ComputedStyle::TextAlign::Justify;
    s.list_style_type = detail::ComputedStyle::ListStyleType::None;
    s.overflow = detail::ComputedStyle::Overflow::Scroll;
    // Widths of 2, 3 and 3 bits fill the byte, so no mask is needed: 3 + 16 + 96 = 0x73.
    EXPECT_EQ(byte_at(s, g2 + 1), 3 | (4 << 2) | (3 << 5));
    s.vertical_align = detail::ComputedStyle::VerticalAlign::TextBottom;
    s.border_box = 1;
    s.text_decoration_line = 4 | 1;
    // border_box sits alone at bit 3, between two three-bit fields: 5 + 8 + 80 = 0x5d.
    EXPECT_EQ(byte_at(s, g2 + 2) & 0x7f, 5 | (1 << 3) | (5 << 4));
    s.float_side = detail::ComputedStyle::FloatSide::Right;
    s.text_indent_percent = 1;
    s.border_style_sides = 0b1001;
    // The four side bits start at bit 3: 2 + 4 + 72 = 0x4e.
    EXPECT_EQ(byte_at(s, g2 + 3) & 0x7f, 2 | (1 << 2) | (0b1001 << 3));
    s.inset_set = 0b0101;
    s.inset_percent = 0b1100;
    // Two four-bit sets share the byte, inset_set in the low half and inset_percent in the high
    // half: 0x05 | 0xc0 = 0xc5.
    EXPECT_EQ(byte_at(s, g2 + 4), 0b0101 | (0b1100 << 4));
    s.margin_left_auto = 0;
    s.margin_right_auto = 1;
    // Left is 0 and right is 1, so a swap of the two bits would give 0b01 and be noticed.
    EXPECT_EQ(byte_at(s, g2 + 5) & 0x03, 0b10);

    set_byte(s, g8, 0);
    s.font_weight_set = 0;
    s.font_style_set = 1;
    s.text_align_set = 1;
    // font_weight_set is the lowest bit; leaving it 0 while the other two are 1 shows which end
    // the group starts from.
    EXPECT_EQ(byte_at(s, g8) & 0x07, 0b110);
}

// An all-ones byte decodes to each field's maximum: the field widths.
TEST(ComputedStyleBitGroups, FieldWidths) {
    constexpr std::size_t g1 = offsetof(ComputedStyle, border_style) + 1;
    constexpr std::size_t g2 = offsetof(ComputedStyle, flex_direction) + 1;
    constexpr std::size_t g8 = offsetof(ComputedStyle, flex_basis_percent) + 1;
    ComputedStyle s;
    // An unsigned field of n bits reads 2^n - 1 when its bits are set, so 7 in the table means
    // three bits and 15 means four. A wider field would read more and a narrower one less.
    set_byte(s, g1, 0xff);
    for (std::size_t g = g2; g < g2 + 6; ++g) set_byte(s, g, 0xff);
    set_byte(s, g8, 0xff);
    const FieldCase cases[] = {
        {"border_collapse", s.border_collapse, 1},
        {"background_clip", s.background_clip, 3},
        {"align_self", s.align_self, 7},
        {"font_style", s.font_style, 3},
        {"cursor", s.cursor, 7},
        {"resize", s.resize, 3},
        {"text_align", s.text_align, 3},
        {"list_style_type", s.list_style_type, 7},
        {"overflow", s.overflow, 7},
        {"vertical_align", s.vertical_align, 7},
        {"border_box", s.border_box, 1},
        {"text_decoration_line", s.text_decoration_line, 7},
        {"float_side", s.float_side, 3},
        {"text_indent_percent", s.text_indent_percent, 1},
        {"border_style_sides", s.border_style_sides, 15},
        {"inset_set", s.inset_set, 15},
        {"inset_percent", s.inset_percent, 15},
        {"margin_left_auto", s.margin_left_auto, 1},
        {"margin_right_auto", s.margin_right_auto, 1},
        {"font_weight_set", s.font_weight_set, 1},
        {"font_style_set", s.font_style_set, 1},
        {"text_align_set", s.text_align_set, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
    // Neighbouring plain bytes are untouched by the groups.
    EXPECT_EQ(int(s.border_style), 0);
    EXPECT_EQ(s.height_percent, 255);
    EXPECT_EQ(int(s.flex_direction), 0);
    EXPECT_EQ(int(s.justify_content), 0);
    EXPECT_EQ(s.flex_basis_percent, 255);
    EXPECT_EQ(s.row_gap, 0);
}

// The records store these numbers, and the packing test above relies on several more like them.
// Reordering an enum or inserting a value in the middle would change what a stored code means.
TEST(ComputedStyleCodes, EnumValues) {
    using D = ComputedStyle::Display;
    const std::pair<D, int> display[] = {
        {D::Block, 0},     {D::Inline, 1},         {D::InlineBlock, 2}, {D::Flex, 3},      {D::InlineFlex, 4},
        {D::Grid, 5},      {D::InlineGrid, 6},     {D::None, 7},        {D::Table, 8},     {D::TableRowGroup, 9},
        {D::TableRow, 10}, {D::TableCell, 11},     {D::ListItem, 12},
    };
    for (auto [d, code] : display) EXPECT_EQ(int(d), code);
    using W = ComputedStyle::WhiteSpace;
    EXPECT_EQ(int(W::Normal), 0);
    EXPECT_EQ(int(W::Pre), 1);
    EXPECT_EQ(int(W::Nowrap), 2);
    EXPECT_EQ(int(W::PreWrap), 3);
    EXPECT_EQ(int(W::PreLine), 4);
    using T = ComputedStyle::TextTransform;
    EXPECT_EQ(int(T::None), 0);
    EXPECT_EQ(int(T::Uppercase), 1);
    EXPECT_EQ(int(T::Lowercase), 2);
    EXPECT_EQ(int(T::Capitalize), 3);
    using Tm = ResolvedStyle::CssAnimation::Timing;
    // The timing codes belong to the nested animation record; Ease as 0 matches that record's
    // default.
    EXPECT_EQ(int(Tm::Ease), 0);
    EXPECT_EQ(int(Tm::Linear), 1);
    EXPECT_EQ(int(Tm::EaseIn), 2);
    EXPECT_EQ(int(Tm::EaseOut), 3);
    EXPECT_EQ(int(Tm::EaseInOut), 4);
    EXPECT_EQ(int(Tm::StepStart), 5);
    EXPECT_EQ(int(Tm::StepEnd), 6);
}

// One difference is in a bit-field and one in a plain 16-bit field, so the comparison must notice
// both kinds.
TEST(ComputedStyleCompare, FieldByField) {
    ComputedStyle a, b;
    EXPECT_EQ(a, b);
    b.cursor = detail::ComputedStyle::Cursor::Pointer;
    EXPECT_NE(a, b);
    // Makes the records equal again, so that the next difference comes from width_percent alone.
    b = a;
    b.width_percent = 5000;
    EXPECT_NE(a, b);
}

// Floats get their own row type because FieldCase would cut a value such as 0.5 down to 0 and hide
// a wrong default.
struct FloatCase {
    const char* name;
    float actual;
    float expected;
};

// The text colour starts as opaque white while the other colours start at 0. Scale and opacity
// start at 1 and the origin percentages at 50, so zero-filling this record would not give a
// default either.
TEST(AnimatedStyleDefaults, EveryField) {
    const AnimatedStyle s;
    const FieldCase ints[] = {
        {"color", s.color, 0xffffffffLL},
        {"background_color", s.background_color, 0},
        {"border_color", s.border_color, 0},
        {"box_shadow_color", s.box_shadow_color, 0},
        {"border_top_color", s.border_top_color, 0},
        {"border_right_color", s.border_right_color, 0},
        {"border_bottom_color", s.border_bottom_color, 0},
        {"border_left_color", s.border_left_color, 0},
        {"border_side_colors", s.border_side_colors, 0},
        {"text_decoration_color", s.text_decoration_color, 0},
        {"box_shadow_x", s.box_shadow_x, 0},
        {"box_shadow_y", s.box_shadow_y, 0},
        {"box_shadow_blur", s.box_shadow_blur, 0},
        {"box_shadow_spread", s.box_shadow_spread, 0},
        {"box_shadow_inset", s.box_shadow_inset, 0},
        {"gradient_kind", int(s.gradient_kind), 0},
        {"gradient_center_x", s.gradient_center_x, 50},
        {"gradient_center_y", s.gradient_center_y, 50},
        {"gradient_radius", s.gradient_radius, 100},
        {"gradient_angle", s.gradient_angle, 0},
        {"gradient_start_color", s.gradient_start_color, 0},
        {"gradient_end_color", s.gradient_end_color, 0},
        {"grid_pattern_color", s.grid_pattern_color, 0},
        {"background_size", s.background_size, 0},
        {"grid_line_width", s.grid_line_width, 1},
    };
    for (const auto& c : ints) EXPECT_EQ(c.actual, c.expected) << c.name;
    const FloatCase floats[] = {
        {"translate_x", s.translate_x, 0},
        {"translate_y", s.translate_y, 0},
        {"translate_x_percent", s.translate_x_percent, 0},
        {"translate_y_percent", s.translate_y_percent, 0},
        {"scale_x", s.scale_x, 1},
        {"scale_y", s.scale_y, 1},
        {"rotate", s.rotate, 0},
        {"origin_x", s.origin_x, 0},
        {"origin_y", s.origin_y, 0},
        {"origin_x_percent", s.origin_x_percent, 50},
        {"origin_y_percent", s.origin_y_percent, 50},
        {"opacity", s.opacity, 1},
    };
    // Exact comparison works here because 0, 1 and 50 are represented exactly in a float.
    for (const auto& c : floats) EXPECT_EQ(c.actual, c.expected) << c.name;
    static_assert(sizeof(s.color) == 4 && std::is_unsigned_v<decltype(s.color)>);
    static_assert(sizeof(s.gradient_angle) == 2 && std::is_signed_v<decltype(s.gradient_angle)>);
    static_assert(std::is_same_v<decltype(s.rotate), float>);
}

TEST(CssAnimationDefaults, EveryField) {
    // The default is one iteration of zero length; runs() is false because the name flag and the
    // hash are both 0.
    const ResolvedStyle::CssAnimation a;
    EXPECT_EQ(a.name_hash, 0u);
    EXPECT_EQ(a.duration, 0.0f);
    EXPECT_EQ(a.delay, 0.0f);
    EXPECT_EQ(a.iteration_count, 1.0f);
    EXPECT_EQ(int(a.timing), 0);
    EXPECT_EQ(int(a.direction), 0);
    EXPECT_EQ(int(a.fill_mode), 0);
    EXPECT_EQ(a.paused, 0);
    EXPECT_EQ(a.has_name, 0);
    EXPECT_FALSE(a.runs());
}

// A zero hash counts as no animation even with the flag set, and a hash without the flag does not
// run either. Assigning a nonzero flag is not enough in itself: 2 with hash 7 must still not run.
TEST(CssAnimationRuns, NeedsNameFlagAndHash) {
    struct Case {
        std::uint8_t has_name;
        std::uint32_t name_hash;
        bool runs;
    } cases[] = {{0, 0, false}, {1, 0, false}, {0, 0x0914d819u, false}, {1, 0x0914d819u, true}, {2, 7, false}};
    for (auto c : cases) {
        ResolvedStyle::CssAnimation a;
        a.has_name = c.has_name;
        a.name_hash = c.name_hash;
        // has_name is a byte, so it is cast to int to print as a number and not as a character.
        EXPECT_EQ(a.runs(), c.runs) << int(c.has_name) << " " << c.name_hash;
    }
}

TEST(CssAnimationCompare, NanAlwaysDiffers) {
    ResolvedStyle::CssAnimation a, b;
    EXPECT_EQ(a, b);
    b.paused = 1;
    EXPECT_NE(a, b);
    b = a;
    // NaN is unequal to itself, so a record holding one differs even from its own copy. Code that
    // skips work when two records are equal will see such a record as changed.
    b.delay = std::numeric_limits<float>::quiet_NaN();
    ResolvedStyle::CssAnimation c = b;
    EXPECT_NE(b, c);
}

// Expected values computed with a separate FNV-1a implementation.
TEST(AnimationNameHash, KnownNames) {
    // FNV-1a starts at 0x811c9dc5, then for each byte xors it in and multiplies by 16777619 modulo
    // 2^32. For "a" the xor with 0x61 gives 0x811c9da4 and the product is 0xe40c292c. The empty
    // name takes no step and returns the start value. A result of 0 has to be moved to 1 because
    // runs() reads a zero hash as no animation.
    struct Case {
        std::string_view name;
        std::uint32_t hash;
    } cases[] = {
        {"a", 0xe40c292cu},
        {"spin", 0x0914d819u},
        {"Spin", 0x8bbb8d39u}, // names keep their case
        {"fade-in", 0xb71e3aa5u},
        {"pulse", 0x550bfe9eu},
        {"orv-blink", 0xefef422du},
        {"none", 0xada7afdbu},
        {"", 0x811c9dc5u},               // the offset basis
        {"\xff", 0x7a0b824eu},           // bytes above 0x7f count as unsigned
        {"\xc3\xa9", 0x1e9de8c1u},       // UTF-8 "é"
        {std::string_view("a\0b", 3), 0x10f3abd2u},
        {"ak4md*", 1u},                  // hashes to 0, stored as 1
        {"bfsYl+", 1u},
    };
    for (const auto& c : cases) EXPECT_EQ(animation_name_hash(c.name), c.hash) << c.name;
    // Compiles only if the hash can be computed in a constant expression.
    static_assert(animation_name_hash("spin") == 0x0914d819u);
}

// The shared members start as null pointers and not as empty containers, so a reader has to test
// for null before looking inside.
TEST(ResolvedStyleDefaults, PlainPartsAndNoSharedMembers) {
    const ResolvedStyle r;
    EXPECT_EQ(r.computed, ComputedStyle{});
    EXPECT_EQ(r.animated, AnimatedStyle{});
    EXPECT_EQ(r.animation, ResolvedStyle::CssAnimation{});
    EXPECT_EQ(r.custom_properties, nullptr);
    EXPECT_EQ(r.box_shadows, nullptr);
    EXPECT_EQ(r.gradient_stops, nullptr);
    EXPECT_EQ(r.background_layers, nullptr);
}

TEST(ResolvedStyleCopy, CopiesPlainPartsAndSharesTheRest) {
    ResolvedStyle a;
    a.computed.width = 120;
    a.animated.opacity = 0.5f;
    a.animation.name_hash = animation_name_hash("spin");
    a.custom_properties = std::make_shared<CustomPropertyMap>(CustomPropertyMap{{"--gap", "4px"}});
    a.box_shadows = std::make_shared<std::vector<BoxShadowLayer>>(2);
    a.gradient_stops = std::make_shared<std::vector<GradientStop>>(3);
    a.background_layers = std::make_shared<std::vector<BackgroundLayer>>(1);

    // Copying takes the plain records by value and adds one owner to each shared object; no map or
    // vector is duplicated.
    ResolvedStyle b = a;
    EXPECT_EQ(b.custom_properties.get(), a.custom_properties.get());
    EXPECT_EQ(b.box_shadows.get(), a.box_shadows.get());
    EXPECT_EQ(b.gradient_stops.get(), a.gradient_stops.get());
    EXPECT_EQ(b.background_layers.get(), a.background_layers.get());
    EXPECT_EQ(a.custom_properties.use_count(), 2);

    // Writes to b must not reach a, which shows that the plain parts have separate storage.
    b.computed.width = 40;
    b.animated.opacity = 1;
    b.animation.name_hash = 0;
    EXPECT_EQ(a.computed.width, 120);
    EXPECT_EQ(a.animated.opacity, 0.5f);
    EXPECT_EQ(a.animation.name_hash, 0x0914d819u);

    // A style that needs a different map makes a new one; the other keeps its own.
    auto changed = std::make_shared<CustomPropertyMap>(*b.custom_properties);
    (*changed)["--gap"] = "8px";
    // The new map is edited before it is installed, because the member points to const and cannot
    // be changed through the style. The assignment also gives up b's share of the old map.
    b.custom_properties = changed;
    EXPECT_EQ(a.custom_properties->at("--gap"), "4px");
    EXPECT_EQ(b.custom_properties->at("--gap"), "8px");
    // b has let go of the old map, so a is its one remaining owner.
    EXPECT_EQ(a.custom_properties.use_count(), 1);

    {
        // Covers assignment to an existing style, where b above was copy-constructed. The owners
        // are then a, b and c, which makes 3.
        ResolvedStyle c;
        c = a;
        EXPECT_EQ(a.box_shadows.use_count(), 3);
    }
    EXPECT_EQ(a.box_shadows.use_count(), 2); // destroying a style releases its shares
}

// The shared members are read-only through the style.
TEST(ResolvedStyleShared, ImmutableThroughTheStyle) {
    // Checked at compile time: without const on the pointed-to type, one style could change data
    // that its copies share.
    static_assert(std::is_const_v<decltype(ResolvedStyle::custom_properties)::element_type>);
    static_assert(std::is_const_v<decltype(ResolvedStyle::box_shadows)::element_type>);
    static_assert(std::is_const_v<decltype(ResolvedStyle::gradient_stops)::element_type>);
    static_assert(std::is_const_v<decltype(ResolvedStyle::background_layers)::element_type>);
}

TEST(LayerRecords, Defaults) {
    const BoxShadowLayer s;
    EXPECT_EQ(s.color, 0u);
    // Tuples compare the five members in one expectation, and a mismatch still prints their
    // values.
    EXPECT_EQ(std::make_tuple(s.x, s.y, s.blur, s.spread, s.inset), std::make_tuple(0, 0, 0, 0, 0));
    const GradientStop g;
    EXPECT_EQ(g.position, 0.0f);
    EXPECT_EQ(g.color, 0u);
    const BackgroundLayer l;
    // kind is cast to int so that it compares with the plain 0 in the expected tuple.
    EXPECT_EQ(std::make_tuple(int(l.kind), l.angle, l.x, l.y, l.width, l.height), std::make_tuple(0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(l.stops.empty());
    // Pins the layer and stop limits, so changing either one also needs an edit here.
    EXPECT_EQ(kMaxBoxShadowLayers, 4u);
    EXPECT_EQ(kMaxGradientStops, 8u);
}

} // namespace
} // namespace orvaneui::detail

namespace orvaneui {
namespace {

// The record has to come from new, because release() deletes it when the last reference goes.
TEST(PublicComputedStyle, ReleaseDeletesOnLastReference) {
    // Leaks and use-after-free surface under the sanitizer build.
    auto* style = new ComputedStyle;
    EXPECT_EQ(style->ref_count.load(), 1u);
    // Adds two more holders to the one that creation counts: 1 + 2 = 3, so three releases are
    // needed.
    style->ref_count.fetch_add(2);
    style->release();
    EXPECT_EQ(style->ref_count.load(), 2u);
    style->release();
    EXPECT_EQ(style->ref_count.load(), 1u);
    // No expectation may follow, since reading ref_count now would touch freed memory.
    style->release(); // count was 1: gone
}

} // namespace
} // namespace orvaneui
