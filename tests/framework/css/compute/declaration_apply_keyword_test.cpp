// Keyword fields and plain numbers applied to the style. Each table starts
// from the seeded style, so a keyword a table does not list must leave the
// field as seeded.
#include <gtest/gtest.h>

#include "support/declaration_apply_fixture.hpp"

namespace detail = orvaneui::detail;

namespace {

using orvaneui::detail::ResolvedStyle;
using orvaneui::test::apply_css;
using orvaneui::test::ApplyCase;
using orvaneui::test::run_apply_cases;
using orvaneui::test::seeded_style;

// Each row pairs CSS text with the changes it should make to the seeded style, and an empty change
// list means the style ends where it began. Rows with two declarations need that form when the
// tested keyword equals the seeded value. For example, content-box sets border_box to 0 and the
// border-box after it must bring back the seeded 1, which proves that border-box is written and
// not merely ignored. Several keywords share one enum value: table-header-group and
// table-footer-group become TableRowGroup, sticky becomes Relative, and start and flex-start are
// the same.
const ApplyCase kLayoutKeywords[] = {
    APPLY_CASE("display: block", c.display = detail::ComputedStyle::Display::Block),
    APPLY_CASE("display: inline", c.display = detail::ComputedStyle::Display::Inline),
    APPLY_CASE("display: flex", c.display = detail::ComputedStyle::Display::Flex),
    APPLY_CASE("display: inline-flex", c.display = detail::ComputedStyle::Display::InlineFlex),
    APPLY_CASE("display: grid", c.display = detail::ComputedStyle::Display::Grid),
    APPLY_CASE("display: inline-grid", c.display = detail::ComputedStyle::Display::InlineGrid),
    APPLY_CASE("display: none", c.display = detail::ComputedStyle::Display::None),
    APPLY_CASE("display: table", c.display = detail::ComputedStyle::Display::Table),
    APPLY_CASE("display: table-row-group", c.display = detail::ComputedStyle::Display::TableRowGroup),
    APPLY_CASE("display: table-header-group", c.display = detail::ComputedStyle::Display::TableRowGroup),
    APPLY_CASE("display: table-footer-group", c.display = detail::ComputedStyle::Display::TableRowGroup),
    APPLY_CASE("display: table-row", c.display = detail::ComputedStyle::Display::TableRow),
    APPLY_CASE("display: table-cell", c.display = detail::ComputedStyle::Display::TableCell),
    APPLY_CASE("display: list-item", c.display = detail::ComputedStyle::Display::ListItem),
    APPLY_UNCHANGED("display: contents"),
    APPLY_UNCHANGED("display: inherit"),
    APPLY_UNCHANGED("display: initial"),
    APPLY_CASE("position: static", c.position = detail::ComputedStyle::Position::Static),
    APPLY_CASE("position: relative", c.position = detail::ComputedStyle::Position::Relative),
    APPLY_CASE("position: sticky", c.position = detail::ComputedStyle::Position::Relative),
    APPLY_CASE("position: fixed", c.position = detail::ComputedStyle::Position::Fixed),
    APPLY_UNCHANGED("position: inherit"),
    APPLY_CASE("visibility: visible", c.visibility = detail::ComputedStyle::Visibility::Visible),
    APPLY_CASE("visibility: collapse", c.visibility = detail::ComputedStyle::Visibility::Collapse),
    APPLY_UNCHANGED("visibility: unset"),
    APPLY_CASE("flex-direction: row", c.flex_direction = detail::ComputedStyle::FlexDirection::Row),
    APPLY_CASE("flex-direction: column", c.flex_direction = detail::ComputedStyle::FlexDirection::Column),
    APPLY_CASE("flex-direction: column-reverse", c.flex_direction = detail::ComputedStyle::FlexDirection::ColumnReverse),
    APPLY_CASE("flex-wrap: nowrap", c.flex_wrap = detail::ComputedStyle::FlexWrap::Nowrap),
    APPLY_CASE("flex-wrap: wrap-reverse", c.flex_wrap = detail::ComputedStyle::FlexWrap::WrapReverse),
    APPLY_CASE("justify-content: start", c.justify_content = detail::ComputedStyle::JustifyContent::Start),
    APPLY_CASE("justify-content: flex-start", c.justify_content = detail::ComputedStyle::JustifyContent::Start),
    APPLY_CASE("justify-content: flex-end", c.justify_content = detail::ComputedStyle::JustifyContent::End),
    APPLY_CASE("justify-content: end", c.justify_content = detail::ComputedStyle::JustifyContent::End),
    APPLY_CASE("justify-content: space-between", c.justify_content = detail::ComputedStyle::JustifyContent::SpaceBetween),
    APPLY_CASE("justify-content: space-around", c.justify_content = detail::ComputedStyle::JustifyContent::SpaceAround),
    APPLY_CASE("justify-content: space-evenly", c.justify_content = detail::ComputedStyle::JustifyContent::SpaceEvenly),
    APPLY_UNCHANGED("justify-content: initial"),
    APPLY_CASE("align-items: stretch", c.align_items = detail::ComputedStyle::AlignItems::Stretch),
    APPLY_CASE("align-items: flex-start", c.align_items = detail::ComputedStyle::AlignItems::Start),
    APPLY_CASE("align-items: end", c.align_items = detail::ComputedStyle::AlignItems::End),
    APPLY_CASE("align-items: baseline", c.align_items = detail::ComputedStyle::AlignItems::Baseline),
    APPLY_CASE("align-self: auto", c.align_self = detail::ComputedStyle::AlignSelf::Auto),
    APPLY_CASE("align-self: stretch", c.align_self = detail::ComputedStyle::AlignSelf::Stretch),
    APPLY_CASE("align-self: start", c.align_self = detail::ComputedStyle::AlignSelf::Start),
    APPLY_CASE("align-self: flex-end", c.align_self = detail::ComputedStyle::AlignSelf::End),
    APPLY_CASE("align-self: baseline", c.align_self = detail::ComputedStyle::AlignSelf::Baseline),
    APPLY_CASE("box-sizing: content-box", c.border_box = 0),
    APPLY_CASE("box-sizing: content-box; box-sizing: border-box", ),
    APPLY_UNCHANGED("box-sizing: inherit"),
    APPLY_CASE("float: right", c.float_side = detail::ComputedStyle::FloatSide::Right),
    APPLY_CASE("float: inline-end", c.float_side = detail::ComputedStyle::FloatSide::Right),
    APPLY_CASE("float: none", c.float_side = detail::ComputedStyle::FloatSide::None),
    APPLY_CASE("float: inherit", c.float_side = detail::ComputedStyle::FloatSide::None),
    APPLY_CASE("float: none; float: inline-start", ),
    APPLY_CASE("overflow: visible", c.overflow = detail::ComputedStyle::Overflow::Visible),
    APPLY_CASE("overflow: clip", c.overflow = detail::ComputedStyle::Overflow::Clip),
    APPLY_CASE("overflow: scroll", c.overflow = detail::ComputedStyle::Overflow::Scroll),
    APPLY_CASE("overflow: auto", c.overflow = detail::ComputedStyle::Overflow::Auto),
    APPLY_UNCHANGED("overflow: inherit"),
    APPLY_CASE("overflow-y: auto", c.overflow = detail::ComputedStyle::Overflow::Auto),
    APPLY_UNCHANGED("overflow-x: auto"),
    APPLY_CASE("border-collapse: collapse; border-collapse: separate", c.border_collapse = 0),
    APPLY_CASE("border-collapse: inherit", c.border_collapse = 0),
    APPLY_CASE("border-collapse: separate; border-collapse: collapse", ),
};

// The CSS-wide keywords have no common result here, so a change to their handling must be checked
// property by property. inherit leaves display, position, box-sizing and overflow as seeded, yet
// float: inherit writes None and border-collapse: inherit writes 0. There is a single overflow
// field, and only the vertical axis feeds it: overflow-y: auto sets Auto, while overflow-x: auto
// changes nothing. display: contents is not mapped either and must keep the earlier display value.
TEST(DeclarationApplyKeyword, Layout) { run_apply_cases(kLayoutKeywords); }

// text-align, font-style and font-weight each have a companion flag that records that the property
// was declared. The flag is set even when the value is not understood as a change: text-align:
// inherit keeps the seeded alignment but still sets text_align_set to 1. The relative weights are
// fixed numbers that do not depend on the current weight, so bolder is 700 and lighter is 300.
// Numeric weights are rounded and then capped, which turns 650.5 into 651 and 1000 into 999.
const ApplyCase kTextKeywords[] = {
    APPLY_CASE("white-space: normal", c.white_space = detail::ComputedStyle::WhiteSpace::Normal),
    APPLY_CASE("white-space: pre", c.white_space = detail::ComputedStyle::WhiteSpace::Pre),
    APPLY_CASE("white-space: nowrap", c.white_space = detail::ComputedStyle::WhiteSpace::Nowrap),
    APPLY_CASE("white-space: pre-line", c.white_space = detail::ComputedStyle::WhiteSpace::PreLine),
    APPLY_UNCHANGED("white-space: inherit"),
    APPLY_CASE("text-transform: none", c.text_transform = detail::ComputedStyle::TextTransform::None),
    APPLY_CASE("text-transform: uppercase", c.text_transform = detail::ComputedStyle::TextTransform::Uppercase),
    APPLY_CASE("text-transform: capitalize full-width", c.text_transform = detail::ComputedStyle::TextTransform::Capitalize),
    APPLY_UNCHANGED("text-transform: full-width"),
    APPLY_CASE("text-align: start", c.text_align = detail::ComputedStyle::TextAlign::Left; c.text_align_set = 1),
    APPLY_CASE("text-align: left", c.text_align = detail::ComputedStyle::TextAlign::Left; c.text_align_set = 1),
    APPLY_CASE("text-align: right", c.text_align = detail::ComputedStyle::TextAlign::Right; c.text_align_set = 1),
    APPLY_CASE("text-align: end", c.text_align = detail::ComputedStyle::TextAlign::Right; c.text_align_set = 1),
    APPLY_CASE("text-align: justify-all", c.text_align = detail::ComputedStyle::TextAlign::Justify; c.text_align_set = 1),
    APPLY_CASE("text-align: inherit", c.text_align_set = 1),
    APPLY_CASE("font-style: italic", c.font_style = detail::ComputedStyle::FontStyle::Italic; c.font_style_set = 1),
    APPLY_CASE("font-style: normal", c.font_style = detail::ComputedStyle::FontStyle::Normal; c.font_style_set = 1),
    APPLY_CASE("font-style: oblique 10deg", c.font_style = detail::ComputedStyle::FontStyle::Oblique; c.font_style_set = 1),
    APPLY_CASE("font-style: inherit", c.font_style_set = 1),
    APPLY_CASE("font-weight: bold", c.font_weight = 700; c.font_weight_set = 1),
    APPLY_CASE("font-weight: bolder", c.font_weight = 700; c.font_weight_set = 1),
    APPLY_CASE("font-weight: lighter", c.font_weight = 300; c.font_weight_set = 1),
    APPLY_CASE("font-weight: normal", c.font_weight = 400; c.font_weight_set = 1),
    APPLY_CASE("font-weight: 650.5", c.font_weight = 651; c.font_weight_set = 1),
    APPLY_CASE("font-weight: 1000", c.font_weight = 999; c.font_weight_set = 1),
    APPLY_CASE("font-weight: inherit", c.font_weight_set = 1),
    APPLY_CASE("list-style-type: circle", c.list_style_type = detail::ComputedStyle::ListStyleType::Circle),
    APPLY_CASE("list-style-type: decimal", c.list_style_type = detail::ComputedStyle::ListStyleType::Decimal),
    APPLY_CASE("list-style-type: none", c.list_style_type = detail::ComputedStyle::ListStyleType::None),
    APPLY_CASE("list-style-type: disc", c.list_style_type = detail::ComputedStyle::ListStyleType::Disc),
    APPLY_CASE("list-style-type: initial", c.list_style_type = detail::ComputedStyle::ListStyleType::Disc),
    APPLY_CASE("list-style-type: revert", c.list_style_type = detail::ComputedStyle::ListStyleType::Disc),
    APPLY_UNCHANGED("list-style-type: inherit"),
    APPLY_CASE("list-style: none", c.list_style_type = detail::ComputedStyle::ListStyleType::None),
    APPLY_CASE("list-style: decimal; list-style: square", ),
    APPLY_CASE("vertical-align: baseline", c.vertical_align = detail::ComputedStyle::VerticalAlign::Baseline),
    APPLY_CASE("vertical-align: middle", c.vertical_align = detail::ComputedStyle::VerticalAlign::Middle),
    APPLY_CASE("vertical-align: central", c.vertical_align = detail::ComputedStyle::VerticalAlign::Middle),
    APPLY_CASE("vertical-align: text-top", c.vertical_align = detail::ComputedStyle::VerticalAlign::TextTop),
    APPLY_CASE("vertical-align: text-bottom", c.vertical_align = detail::ComputedStyle::VerticalAlign::TextBottom),
    APPLY_CASE("vertical-align: center", c.vertical_align = detail::ComputedStyle::VerticalAlign::Middle),
    APPLY_CASE("vertical-align: top", c.vertical_align = detail::ComputedStyle::VerticalAlign::Top),
    APPLY_CASE("vertical-align: middle; vertical-align: bottom", ),
    APPLY_CASE("vertical-align: initial", c.vertical_align = detail::ComputedStyle::VerticalAlign::Baseline),
    APPLY_CASE("vertical-align: first middle", c.vertical_align = detail::ComputedStyle::VerticalAlign::Middle),
    // The shift keyword comes last and wins.
    APPLY_CASE("vertical-align: text-top top", c.vertical_align = detail::ComputedStyle::VerticalAlign::Top),
    APPLY_UNCHANGED("vertical-align: inherit"),
    APPLY_UNCHANGED("vertical-align: 10px"),
};

// Values with several words are covered as well. full-width alone leaves text-transform as seeded,
// but next to capitalize it is skipped and Capitalize is applied. In vertical-align, first middle
// gives Middle, and both central and center are accepted as Middle, while a length such as 10px
// changes nothing. initial and revert reset list-style-type to Disc, whereas inherit keeps the
// seeded marker. The empty rows end on the seeded values, Square and Bottom, after another keyword
// has moved the field away.
TEST(DeclarationApplyKeyword, Text) { run_apply_cases(kTextKeywords); }

const ApplyCase kNumbers[] = {
    APPLY_CASE("opacity: 150%", a.opacity = 1.0f),
    APPLY_CASE("opacity: inherit", a.opacity = 1.0f),
    APPLY_CASE("opacity: 0.25", a.opacity = 0.25f),
    APPLY_CASE("opacity: 30%", a.opacity = 0.3f),
    APPLY_CASE("opacity: -1", a.opacity = 0.0f),
    APPLY_CASE("opacity: 7", a.opacity = 1.0f),
    APPLY_CASE("flex-grow: 0.4", c.flex_grow = 0),
    APPLY_CASE("flex-grow: 0.5", c.flex_grow = 1),
    APPLY_CASE("flex-grow: 7", c.flex_grow = 7),
    APPLY_CASE("flex-grow: 300", c.flex_grow = 255),
    APPLY_UNCHANGED("flex-grow: inherit"),
    APPLY_CASE("flex-shrink: 0", c.flex_shrink = 0),
    APPLY_CASE("flex-shrink: 2.5", c.flex_shrink = 3),
    APPLY_CASE("flex: none", c.flex_grow = 0; c.flex_shrink = 0; c.flex_basis = -1),
    APPLY_CASE("flex: 1 2 10px", c.flex_grow = 1; c.flex_shrink = 2; c.flex_basis = 10; c.flex_basis_percent = 255),
    APPLY_CASE("flex: 4 20%", c.flex_grow = 4; c.flex_basis = -1; c.flex_basis_percent = 20),
    APPLY_CASE("flex: 0 0 auto", c.flex_grow = 0; c.flex_shrink = 0; c.flex_basis = -1; c.flex_basis_percent = 255),
    APPLY_UNCHANGED("flex: inherit"),
    APPLY_CASE("z-index: auto", c.z_index = 0),
    APPLY_CASE("z-index: 40000", c.z_index = 32767),
    APPLY_CASE("z-index: -40000", c.z_index = -32768),
    APPLY_CASE("z-index: 7", c.z_index = 7),
    APPLY_CASE("z-index: inherit", c.z_index = 0),
};

// The flex basis is spread over a pixel field and a percentage field, and setting one resets the
// other. 10px stores 10 with a percentage of 255, 20% stores 20 with a pixel value of -1, and auto
// stores -1 and 255 together. The row for flex: none lists only the pixel field, so the percentage
// must end at its seeded value. inherit differs between these properties too: z-index goes to 0
// and opacity to 1, while flex-grow and flex keep what was seeded.
TEST(DeclarationApplyKeyword, Numbers) { run_apply_cases(kNumbers); }

// flex: 2 sets the grow factor, and whatever the parser keeps for the basis
// goes through the flex-basis rule.
TEST(DeclarationApplyKeyword, FlexWithOnlyAGrowFactor) {
    ResolvedStyle s = seeded_style();
    apply_css("flex: 2", s);
    // Only the grow factor is checked. A table row would also pin the shrink factor and both basis
    // fields, and those depend on what the parser reports for a basis that was not written.
    EXPECT_EQ(s.computed.flex_grow, 2);
}

} // namespace
