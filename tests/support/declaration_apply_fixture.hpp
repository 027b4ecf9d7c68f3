// Applies declarations parsed through lexbor to a style and compares whole
// styles, naming every field that differs.
//
//   ResolvedStyle s = seeded_style();
//   apply_css("margin: 1px", s);                // every declaration, in order
//   expect_same_style(expected, s);
//
// Table cases start from seeded_style(), whose fields hold values that no
// default and no case writes by accident, so "left unchanged" is checked by
// the same whole-style comparison as every write.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>

#include "css/compute/declaration_apply.hpp"
#include "support/css_parse_fixture.hpp"

namespace orvaneui::test {

using detail::AnimatedStyle;
using detail::ComputedStyle;
using detail::ResolvedStyle;

// Inputs that apply_css hands to apply_lexbor_declaration for every declaration of one call. Each
// member has a default, so a test sets just the ones its case depends on. The pointers are
// borrowed: whatever they point to must outlive the call.
struct ApplyEnv {
    double font_size = 16;
    double viewport_width = 800;
    double viewport_height = 600;
    const ResolvedStyle* parent = nullptr;
    bool apply_font_size = true;
    // Non-const, so the applying code can write through it. apply_css neither reads nor clears the
    // target, so a test that wants an answer for one call alone must reset its variable first.
    char* viewport_use = nullptr;
    bool allow_unparsed = false; // an #undef declaration is a test failure unless set
};

// Parses `css` as a declaration list and applies each declaration in turn.
inline void apply_css(std::string_view css, ResolvedStyle& style, const ApplyEnv& env = {}) {
    // Must stay alive until the loop ends: the declarations in `decls` hold raw pointers into
    // lexbor memory that this object's destructor frees.
    CssParse parse;
    const std::vector<CssDeclaration> decls = parse.declarations(css);
    // Without this check, text that yields no declaration would leave the style untouched, and a
    // row expecting "nothing changes" would pass without testing anything. allow_unparsed does not
    // lift it.
    if (decls.empty()) ADD_FAILURE() << "no declaration parsed from: " << css;
    for (const CssDeclaration& d : decls) {
        // The failure is non-fatal and does not skip the declaration: an #undef one still goes to
        // the apply call below, with or without allow_unparsed. The flag silences the report only.
        if (d.type == ORV_CSS_PROPERTY__UNDEF && !env.allow_unparsed) {
            ADD_FAILURE() << "declaration did not parse: " << css;
        }
        // Declarations go in source order onto the same style, with no sorting by `important`. The
        // environment stays fixed throughout: after "font-size: 20px" the next declaration still
        // receives env.font_size, 16 by default, and not the size just applied.
        detail::apply_lexbor_declaration(d.rule, style, env.parent, env.apply_font_size, env.viewport_use,
                                         env.font_size, env.viewport_width, env.viewport_height);
    }
}

// Whether lexbor parses `declaration` into its property's row; false when
// the property's grammar is not built in (the value ends as #undef).
inline bool grammar_parses(std::string_view declaration) {
    // The parser dies on return and takes the record with it, which is why only a bool leaves this
    // function.
    CssParse parse;
    const CssDeclaration d = parse.declaration(declaration);
    // declaration() gives type ~0 and a null record unless the text holds exactly one declaration,
    // so "margin: 1px; color: red" returns false here even if both values parse.
    return d.record != nullptr && d.type != ORV_CSS_PROPERTY__UNDEF && d.type != ~std::uintptr_t{0};
}

// Every field away from its default and from the values the cases write.
inline ResolvedStyle seeded_style() {
    // Members not assigned below keep the defaults of ResolvedStyle. Among them are
    // margin_left_auto, margin_right_auto, the font_weight_set, font_style_set and text_align_set
    // flags, and the shared lists box_shadows, gradient_stops and background_layers. Changing any
    // seed changes the starting point of every table row.
    ResolvedStyle s;
    ComputedStyle& c = s.computed;
    // The four sides share one seed, while margin (7), padding (6) and border width (9) differ, so
    // a value written to or copied from the wrong group shows up in the comparison.
    c.margin_top = c.margin_right = c.margin_bottom = c.margin_left = 7;
    c.padding_top = c.padding_right = c.padding_bottom = c.padding_left = 6;
    c.border_top_width = c.border_right_width = c.border_bottom_width = c.border_left_width = 9;
    c.border_style = detail::ComputedStyle::BorderStyle::Dashed;
    c.border_collapse = 1;
    c.background_clip = detail::ComputedStyle::BackgroundClip::PaddingBox;
    c.align_self = detail::ComputedStyle::AlignSelf::Center;
    c.height_percent = 33;
    c.visibility = detail::ComputedStyle::Visibility::Hidden;
    c.radius_top_left = c.radius_top_right = c.radius_bottom_right = c.radius_bottom_left = 3;
    // Six different numbers, so a mix-up between width and height, or between a minimum and a
    // maximum, cannot cancel out.
    c.width = 111;
    c.height = 112;
    c.min_width = 113;
    c.max_width = 114;
    c.min_height = 115;
    c.max_height = 116;
    c.inset_top = c.inset_right = c.inset_bottom = c.inset_left = 17;
    c.font_size = 20;
    c.font_weight = 500;
    c.line_height = 123;
    c.letter_spacing = 11;
    c.text_indent = 12;
    c.white_space = detail::ComputedStyle::WhiteSpace::PreWrap;
    c.text_transform = detail::ComputedStyle::TextTransform::Lowercase;
    c.display = detail::ComputedStyle::Display::InlineBlock;
    c.position = detail::ComputedStyle::Position::Absolute;
    c.flex_direction = detail::ComputedStyle::FlexDirection::RowReverse;
    c.font_style = detail::ComputedStyle::FontStyle::Oblique;
    c.cursor = detail::ComputedStyle::Cursor::Crosshair;
    c.resize = detail::ComputedStyle::Resize::Both;
    c.text_align = detail::ComputedStyle::TextAlign::Center;
    c.list_style_type = detail::ComputedStyle::ListStyleType::Square;
    c.overflow = detail::ComputedStyle::Overflow::Hidden;
    c.vertical_align = detail::ComputedStyle::VerticalAlign::Bottom;
    c.border_box = 1;
    c.text_decoration_line = 2;
    c.float_side = detail::ComputedStyle::FloatSide::Left;
    c.text_indent_percent = 0;
    c.border_style_sides = 5;
    c.inset_set = 3;
    c.inset_percent = 1;
    c.justify_content = detail::ComputedStyle::JustifyContent::Center;
    c.align_items = detail::ComputedStyle::AlignItems::Center;
    c.flex_wrap = detail::ComputedStyle::FlexWrap::Wrap;
    c.flex_basis_percent = 40;
    c.row_gap = 4;
    c.column_gap = 5;
    c.flex_grow = 3;
    c.flex_shrink = 2;
    c.flex_basis = 50;
    c.font_family = 2;
    c.z_index = 5;
    c.width_percent = 1234;

    AnimatedStyle& a = s.animated;
    a.color = 0x112233ffu;
    a.background_color = 0x445566ffu;
    a.border_color = 0x778899ffu;
    a.box_shadow_color = 0x10203040u;
    // Each side has its own colour, so a write that lands on the wrong side is reported under that
    // side's name.
    a.border_top_color = 0x01010101u;
    a.border_right_color = 0x02020202u;
    a.border_bottom_color = 0x03030303u;
    a.border_left_color = 0x04040404u;
    a.border_side_colors = 6;
    a.text_decoration_color = 0xabcdefffu;
    a.box_shadow_x = 1;
    a.box_shadow_y = 2;
    a.box_shadow_blur = 3;
    a.box_shadow_spread = 4;
    a.box_shadow_inset = 1;
    a.translate_x = 5;
    a.translate_y = 6;
    a.translate_x_percent = 7;
    a.translate_y_percent = 8;
    a.scale_x = 2;
    a.scale_y = 3;
    // 0.25 here and 0.5 for opacity are exact in binary, so they survive the exact comparison and
    // print without rounding digits.
    a.rotate = 0.25f;
    a.origin_x = 9;
    a.origin_y = 10;
    a.origin_x_percent = 11;
    a.origin_y_percent = 12;
    a.opacity = 0.5f;
    // Built from the stored code and not from an enumerator's name, so reordering the enum changes
    // what this seed means. The animation's timing, direction and fill_mode below are built the
    // same way.
    a.gradient_kind = detail::GradientKind(2);
    a.gradient_center_x = 20;
    a.gradient_center_y = 30;
    a.gradient_radius = 40;
    a.gradient_angle = 45;
    a.gradient_start_color = 0x0000ffffu;
    a.gradient_end_color = 0x00ff00ffu;
    a.grid_pattern_color = 0x000000ffu;
    a.background_size = 8;
    a.grid_line_width = 2;

    ResolvedStyle::CssAnimation& n = s.animation;
    // A plain literal, not computed from a name here; has_name is set beside it so that the seed
    // describes an animation that has a name.
    n.name_hash = 77;
    n.has_name = 1;
    n.duration = 3;
    n.delay = 4;
    n.iteration_count = 5;
    n.timing = ResolvedStyle::CssAnimation::Timing(2);
    n.direction = ResolvedStyle::CssAnimation::Direction(1);
    n.fill_mode = ResolvedStyle::CssAnimation::FillMode(2);
    n.paused = 1;
    return s;
}

namespace apply_detail {

inline std::string number_text(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// A field's value as a number: code sets print their stored code.
template <class T>
double field_number(T v) {
    // A scoped enum has no implicit conversion to a number, so it goes through its underlying
    // type. `if constexpr` is needed because underlying_type_t is only valid for enums, and the
    // branch not taken is never instantiated.
    if constexpr (std::is_enum_v<T>) {
        return double(std::underlying_type_t<T>(v));
    } else {
        // Colours therefore print in decimal: 0x112233ff appears as 287454207. An integer above
        // 2^53 may print rounded, but the comparison itself uses the original values.
        return double(v);
    }
}

} // namespace apply_detail

// Names each differing field with both values ("expected vs actual"); empty
// when the two styles agree. Shared members are compared by identity of
// presence and by their sizes.
inline std::string style_differences(const ResolvedStyle& e, const ResolvedStyle& a) {
    // Collects one line per difference, in the order of the lists below; an empty string is the
    // signal for equality that expect_same_style tests.
    std::string out;
// #path turns the member path into the label, so an expected width of 10 against an actual 111
// adds "computed.width: 10 vs 111". The comparison is an exact != with no tolerance, floats
// included. The macro relies on the local names e, a and out, so it is undefined again right after
// the list.
#define ORV_FIELD(path)                                                                                \
    if (e.path != a.path) {                                                                            \
        out += #path ": " + apply_detail::number_text(apply_detail::field_number(e.path)) + " vs " +                              \
               apply_detail::number_text(apply_detail::field_number(a.path)) + "\n";                         \
    }
    // The list also holds the flags that seeded_style leaves at their defaults, so a declaration
    // that sets one of them unexpectedly is still reported.
    ORV_FIELD(computed.margin_top) ORV_FIELD(computed.margin_right) ORV_FIELD(computed.margin_bottom)
    ORV_FIELD(computed.margin_left) ORV_FIELD(computed.padding_top) ORV_FIELD(computed.padding_right)
    ORV_FIELD(computed.padding_bottom) ORV_FIELD(computed.padding_left)
    ORV_FIELD(computed.border_top_width) ORV_FIELD(computed.border_right_width)
    ORV_FIELD(computed.border_bottom_width) ORV_FIELD(computed.border_left_width)
    ORV_FIELD(computed.border_style) ORV_FIELD(computed.border_collapse) ORV_FIELD(computed.background_clip)
    ORV_FIELD(computed.align_self) ORV_FIELD(computed.height_percent) ORV_FIELD(computed.visibility)
    ORV_FIELD(computed.radius_top_left) ORV_FIELD(computed.radius_top_right)
    ORV_FIELD(computed.radius_bottom_right) ORV_FIELD(computed.radius_bottom_left)
    ORV_FIELD(computed.width) ORV_FIELD(computed.height) ORV_FIELD(computed.min_width)
    ORV_FIELD(computed.max_width) ORV_FIELD(computed.min_height) ORV_FIELD(computed.max_height)
    ORV_FIELD(computed.inset_top) ORV_FIELD(computed.inset_right) ORV_FIELD(computed.inset_bottom)
    ORV_FIELD(computed.inset_left) ORV_FIELD(computed.font_size) ORV_FIELD(computed.font_weight)
    ORV_FIELD(computed.line_height) ORV_FIELD(computed.letter_spacing) ORV_FIELD(computed.text_indent)
    ORV_FIELD(computed.white_space) ORV_FIELD(computed.text_transform) ORV_FIELD(computed.display)
    ORV_FIELD(computed.position) ORV_FIELD(computed.flex_direction) ORV_FIELD(computed.font_style)
    ORV_FIELD(computed.cursor) ORV_FIELD(computed.resize) ORV_FIELD(computed.text_align)
    ORV_FIELD(computed.list_style_type) ORV_FIELD(computed.overflow) ORV_FIELD(computed.vertical_align)
    ORV_FIELD(computed.border_box) ORV_FIELD(computed.text_decoration_line) ORV_FIELD(computed.float_side)
    ORV_FIELD(computed.text_indent_percent) ORV_FIELD(computed.border_style_sides)
    ORV_FIELD(computed.inset_set) ORV_FIELD(computed.inset_percent) ORV_FIELD(computed.margin_left_auto)
    ORV_FIELD(computed.margin_right_auto) ORV_FIELD(computed.justify_content)
    ORV_FIELD(computed.align_items) ORV_FIELD(computed.flex_wrap) ORV_FIELD(computed.flex_basis_percent)
    ORV_FIELD(computed.font_weight_set) ORV_FIELD(computed.font_style_set)
    ORV_FIELD(computed.text_align_set) ORV_FIELD(computed.row_gap) ORV_FIELD(computed.column_gap)
    ORV_FIELD(computed.flex_grow) ORV_FIELD(computed.flex_shrink) ORV_FIELD(computed.flex_basis)
    ORV_FIELD(computed.font_family) ORV_FIELD(computed.z_index) ORV_FIELD(computed.width_percent)
    ORV_FIELD(animated.color) ORV_FIELD(animated.background_color) ORV_FIELD(animated.border_color)
    ORV_FIELD(animated.box_shadow_color) ORV_FIELD(animated.border_top_color)
    ORV_FIELD(animated.border_right_color) ORV_FIELD(animated.border_bottom_color)
    ORV_FIELD(animated.border_left_color) ORV_FIELD(animated.border_side_colors)
    ORV_FIELD(animated.text_decoration_color) ORV_FIELD(animated.box_shadow_x)
    ORV_FIELD(animated.box_shadow_y) ORV_FIELD(animated.box_shadow_blur)
    ORV_FIELD(animated.box_shadow_spread) ORV_FIELD(animated.box_shadow_inset)
    ORV_FIELD(animated.translate_x) ORV_FIELD(animated.translate_y) ORV_FIELD(animated.translate_x_percent)
    ORV_FIELD(animated.translate_y_percent) ORV_FIELD(animated.scale_x) ORV_FIELD(animated.scale_y)
    ORV_FIELD(animated.rotate) ORV_FIELD(animated.origin_x) ORV_FIELD(animated.origin_y)
    ORV_FIELD(animated.origin_x_percent) ORV_FIELD(animated.origin_y_percent) ORV_FIELD(animated.opacity)
    ORV_FIELD(animated.gradient_kind) ORV_FIELD(animated.gradient_center_x)
    ORV_FIELD(animated.gradient_center_y) ORV_FIELD(animated.gradient_radius)
    ORV_FIELD(animated.gradient_angle) ORV_FIELD(animated.gradient_start_color)
    ORV_FIELD(animated.gradient_end_color) ORV_FIELD(animated.grid_pattern_color)
    ORV_FIELD(animated.background_size) ORV_FIELD(animated.grid_line_width)
    ORV_FIELD(animation.name_hash) ORV_FIELD(animation.duration) ORV_FIELD(animation.delay)
    ORV_FIELD(animation.iteration_count) ORV_FIELD(animation.timing) ORV_FIELD(animation.direction)
    ORV_FIELD(animation.fill_mode) ORV_FIELD(animation.paused) ORV_FIELD(animation.has_name)
#undef ORV_FIELD
    const auto size_of = [](const auto& shared) -> double { return shared ? double(shared->size()) : -1.0; };
// A missing list counts as size -1, which keeps it apart from an empty one at 0: no list against
// two entries prints "box_shadows size: -1 vs 2". Entries are not compared, so a case that cares
// about the contents of a list must check them itself.
#define ORV_SHARED(member)                                                                             \
    if (size_of(e.member) != size_of(a.member)) {                                                      \
        out += #member " size: " + apply_detail::number_text(size_of(e.member)) + " vs " +             \
               apply_detail::number_text(size_of(a.member)) + "\n";                                    \
    }
    ORV_SHARED(box_shadows) ORV_SHARED(gradient_stops) ORV_SHARED(background_layers)
#undef ORV_SHARED
    // The field list above must name every field; the records' own
    // comparison catches one that was added later.
    if (out.empty() && !(e.computed == a.computed && e.animated == a.animated && e.animation == a.animation)) {
        // Reached only when every listed field and list size agreed, so an unlisted field stays
        // unmentioned while another difference is being reported. When this text appears, add the
        // new field to the ORV_FIELD list. The shared lists are not part of this fallback.
        out = "a field missing from style_differences differs\n";
    }
    return out;
}

// The argument order matters for the report: the first style is printed on the left as the
// expected one.
inline void expect_same_style(const ResolvedStyle& expected, const ResolvedStyle& actual) {
    const std::string diff = style_differences(expected, actual);
    // EXPECT and not ASSERT, so run_apply_cases goes on to its remaining rows after a mismatch.
    EXPECT_TRUE(diff.empty()) << "fields (expected vs actual):\n" << diff;
}

// One table row: a declaration list and the changes it makes to the seeded
// style (a null change means "nothing changes").
struct ApplyCase {
    const char* css;
    // A plain function pointer, so a lambda used here must not capture: expected values have to be
    // constants or computed inside its body.
    void (*change)(ResolvedStyle&);
};

// Applies each case to a fresh seeded style under `env` and compares.
template <std::size_t N>
void run_apply_cases(const ApplyCase (&cases)[N], const ApplyEnv& env = {}) {
    for (const ApplyCase& k : cases) {
        // Attaches the row's CSS text to every failure raised below, including those from within
        // apply_css.
        SCOPED_TRACE(k.css);
        // The change edits only this copy, while the parsed CSS edits only `actual`. For "width:
        // 10px" with the change c.width = 10, both must end with width 10 and every other compared
        // field at its seed; a stray write to height would show as "computed.height: 112 vs" the
        // value written.
        ResolvedStyle expected = seeded_style();
        if (k.change != nullptr) k.change(expected);
        // Seeded anew for each row, so no row sees what an earlier one wrote and rows can be
        // reordered freely.
        ResolvedStyle actual = seeded_style();
        // All rows share one `env`, so whatever is written through viewport_use carries over from
        // row to row.
        apply_css(k.css, actual, env);
        expect_same_style(expected, actual);
    }
}

} // namespace orvaneui::test

// A table row whose change is written as statements on `c` (computed), `a`
// (animated), `n` (animation) and `s` (the whole style).
#define APPLY_CASE(css, ...)                                                                           \
    orvaneui::test::ApplyCase {                                                                        \
        css, [](orvaneui::detail::ResolvedStyle& s) {                                                  \
            [[maybe_unused]] orvaneui::detail::ComputedStyle& c = s.computed;                          \
            [[maybe_unused]] orvaneui::detail::AnimatedStyle& a = s.animated;                          \
            [[maybe_unused]] orvaneui::detail::ResolvedStyle::CssAnimation& n = s.animation;           \
            __VA_ARGS__;                                                                               \
        }                                                                                              \
    }

// The null change leaves the expected style at its seeds. The text must still yield at least one
// declaration, and a value that ends as #undef also needs allow_unparsed in the environment.
#define APPLY_UNCHANGED(css) orvaneui::test::ApplyCase{css, nullptr}
