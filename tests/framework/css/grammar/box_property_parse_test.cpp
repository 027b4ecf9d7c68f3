// Value parsers of the box, layout, flex, float and colour properties and the
// marker rows, through lexbor's declaration parser; records and text.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "support/css_parse_fixture.hpp"

namespace {

using orvaneui::test::css_expect::ExpectPrinted;
using orvaneui::test::css_expect::ExpectRefused;
using orvaneui::test::css_expect::Refused;
using orvaneui::test::css_expect::RoundTrip;

using orvaneui::test::CssDeclaration;
using orvaneui::test::CssParse;
using orvaneui::test::css_serialize_declaration;
using orvaneui::test::css_serialize_value;

// One table row, checked in two steps: the declaration must parse to the given property id, and
// the parsed record must then print as the given text. The text often differs from the source,
// because it is built from the record: "border: red thick" prints "thick red", and "z-index: 3.0"
// prints "3".
struct Accepted {
    // Name and value as they would stand in a style block. It also labels the row in failure
    // output, so it should be unique enough to find.
    const char* declaration;
    // Expected property id. Names without a row of their own, such as "--brand" or "-moz-thing",
    // expect ORV_CSS_PROPERTY__CUSTOM, and their value is then kept as raw text.
    std::uintptr_t row;
    const char* text; // the value as the row serializes it
};

// Declarations that parse, and how they print back.
constexpr Accepted kAccepted[] = {
    {"visibility: collapse", ORV_CSS_PROPERTY_VISIBILITY, "collapse"},
    {"visibility: INHERIT", ORV_CSS_PROPERTY_VISIBILITY, "inherit"},
    {"box-sizing: border-box", ORV_CSS_PROPERTY_BOX_SIZING, "border-box"},
    {"position: sticky", ORV_CSS_PROPERTY_POSITION, "sticky"},
    {"order: -2", ORV_CSS_PROPERTY_ORDER, "-2"},
    {"order: revert", ORV_CSS_PROPERTY_ORDER, "revert"},
    {"z-index: auto", ORV_CSS_PROPERTY_Z_INDEX, "auto"},
    {"z-index: 3.0", ORV_CSS_PROPERTY_Z_INDEX, "3"},
    {"width: 10px", ORV_CSS_PROPERTY_WIDTH, "10px"},
    {"width: -5px", ORV_CSS_PROPERTY_WIDTH, "-5px"},
    {"width: 0", ORV_CSS_PROPERTY_WIDTH, "0"},
    {"width: 50%", ORV_CSS_PROPERTY_WIDTH, "50%"},
    {"width: max-content", ORV_CSS_PROPERTY_WIDTH, "max-content"},
    {"height: 2.5em", ORV_CSS_PROPERTY_HEIGHT, "2.5em"},
    {"min-width: auto", ORV_CSS_PROPERTY_MIN_WIDTH, "auto"},
    {"min-height: unset", ORV_CSS_PROPERTY_MIN_HEIGHT, "unset"},
    {"max-width: none", ORV_CSS_PROPERTY_MAX_WIDTH, "none"},
    {"max-height: min-content", ORV_CSS_PROPERTY_MAX_HEIGHT, "min-content"},
    {"margin-top: auto", ORV_CSS_PROPERTY_MARGIN_TOP, "auto"},
    {"margin-left: -4px", ORV_CSS_PROPERTY_MARGIN_LEFT, "-4px"},
    {"padding-top: 3%", ORV_CSS_PROPERTY_PADDING_TOP, "3%"},
    {"padding-right: -1px", ORV_CSS_PROPERTY_PADDING_RIGHT, "-1px"},
    {"top: 0", ORV_CSS_PROPERTY_TOP, "0"},
    {"inset-inline-end: auto", ORV_CSS_PROPERTY_INSET_INLINE_END, "auto"},
    {"margin: 1px", ORV_CSS_PROPERTY_MARGIN, "1px"},
    {"margin: 1px 2px auto", ORV_CSS_PROPERTY_MARGIN, "1px 2px auto"},
    {"margin: 1px 2px 3px 4px", ORV_CSS_PROPERTY_MARGIN, "1px 2px 3px 4px"},
    {"margin: inherit 1px", ORV_CSS_PROPERTY_MARGIN, "inherit 1px"},
    {"padding: 0 5%", ORV_CSS_PROPERTY_PADDING, "0 5%"},
    {"color: red", ORV_CSS_PROPERTY_COLOR, "red"},
    {"border-top-color: #0f08", ORV_CSS_PROPERTY_BORDER_TOP_COLOR, "#0f08"},
    {"border-left-color: initial", ORV_CSS_PROPERTY_BORDER_LEFT_COLOR, "initial"},
    {"border-color: red", ORV_CSS_PROPERTY_BORDER_COLOR, "red red red red"},
    {"border-color: red blue green", ORV_CSS_PROPERTY_BORDER_COLOR, "red blue green blue"},
    {"border-color: inherit", ORV_CSS_PROPERTY_BORDER_COLOR, "inherit inherit inherit inherit"},
    {"flex-direction: column-reverse", ORV_CSS_PROPERTY_FLEX_DIRECTION, "column-reverse"},
    {"flex-wrap: wrap-reverse", ORV_CSS_PROPERTY_FLEX_WRAP, "wrap-reverse"},
    {"flex-grow: 2", ORV_CSS_PROPERTY_FLEX_GROW, "2"},
    {"flex-shrink: 0", ORV_CSS_PROPERTY_FLEX_SHRINK, "0"},
    {"flex-basis: content", ORV_CSS_PROPERTY_FLEX_BASIS, "content"},
    {"flex-basis: 20%", ORV_CSS_PROPERTY_FLEX_BASIS, "20%"},
    {"justify-content: space-between", ORV_CSS_PROPERTY_JUSTIFY_CONTENT, "space-between"},
    {"justify-content: space-evenly", ORV_CSS_PROPERTY_JUSTIFY_CONTENT, "space-evenly"},
    {"align-content: SPACE-EVENLY", ORV_CSS_PROPERTY_ALIGN_CONTENT, "space-evenly"},
    {"align-content: stretch", ORV_CSS_PROPERTY_ALIGN_CONTENT, "stretch"},
    {"align-items: baseline", ORV_CSS_PROPERTY_ALIGN_ITEMS, "baseline"},
    {"align-self: auto", ORV_CSS_PROPERTY_ALIGN_SELF, "auto"},
    {"clear: inline-start", ORV_CSS_PROPERTY_CLEAR, "inline-start"},
    {"float-defer: last", ORV_CSS_PROPERTY_FLOAT_DEFER, "last"},
    {"float-defer: 7", ORV_CSS_PROPERTY_FLOAT_DEFER, "7"},
    {"float-offset: 2em", ORV_CSS_PROPERTY_FLOAT_OFFSET, "2em"},
    {"float-reference: page", ORV_CSS_PROPERTY_FLOAT_REFERENCE, "page"},
    {"wrap-flow: maximum", ORV_CSS_PROPERTY_WRAP_FLOW, "maximum"},
    {"wrap-through: none", ORV_CSS_PROPERTY_WRAP_THROUGH, "none"},
    {"overflow-x: clip", ORV_CSS_PROPERTY_OVERFLOW_X, "clip"},
    {"overflow-y: scroll", ORV_CSS_PROPERTY_OVERFLOW_Y, "scroll"},
    {"overflow-block: hidden", ORV_CSS_PROPERTY_OVERFLOW_BLOCK, "hidden"},
    {"overflow-inline: auto", ORV_CSS_PROPERTY_OVERFLOW_INLINE, "auto"},
    {"display: inline flex", ORV_CSS_PROPERTY_DISPLAY, "inline flex"},
    {"display: flex inline", ORV_CSS_PROPERTY_DISPLAY, "flex inline"},
    {"display: block flow-root list-item", ORV_CSS_PROPERTY_DISPLAY, "block flow-root list-item"},
    {"display: list-item inline flow", ORV_CSS_PROPERTY_DISPLAY, "list-item inline flow"},
    {"display: flow list-item run-in", ORV_CSS_PROPERTY_DISPLAY, "flow list-item run-in"},
    {"display: none", ORV_CSS_PROPERTY_DISPLAY, "none"},
    {"display: inline-grid", ORV_CSS_PROPERTY_DISPLAY, "inline-grid"},
    {"display: table-caption", ORV_CSS_PROPERTY_DISPLAY, "table-caption"},
    {"border: 1px solid red", ORV_CSS_PROPERTY_BORDER, "1px solid red"},
    {"border: red thick", ORV_CSS_PROPERTY_BORDER, "thick red"},
    {"border-top: dashed", ORV_CSS_PROPERTY_BORDER_TOP, "dashed"},
    {"border-bottom: 2 red", ORV_CSS_PROPERTY_BORDER_BOTTOM, "2 red"},
    {"border-left: inherit", ORV_CSS_PROPERTY_BORDER_LEFT, "inherit"},
    {"border-right: rgb(1 2 3) 0 none", ORV_CSS_PROPERTY_BORDER_RIGHT, "0 none rgb(1 2 3)"},
    {"flex-flow: column wrap", ORV_CSS_PROPERTY_FLEX_FLOW, "column wrap"},
    {"flex-flow: wrap column", ORV_CSS_PROPERTY_FLEX_FLOW, "column wrap"},
    {"flex-flow: initial wrap", ORV_CSS_PROPERTY_FLEX_FLOW, "initial wrap"},
    {"flex-flow: nowrap", ORV_CSS_PROPERTY_FLEX_FLOW, "nowrap"},
    {"flex: none", ORV_CSS_PROPERTY_FLEX, "none"},
    {"flex: auto", ORV_CSS_PROPERTY_FLEX, "1 1 auto"},
    {"flex: 1", ORV_CSS_PROPERTY_FLEX, "1 0%"},
    {"flex: 2 3", ORV_CSS_PROPERTY_FLEX, "2 3 0%"},
    {"flex: 2 10px", ORV_CSS_PROPERTY_FLEX, "2 10px"},
    {"flex: 1 2 3", ORV_CSS_PROPERTY_FLEX, "2 3 1"},
    {"flex: 1 1 0", ORV_CSS_PROPERTY_FLEX, "1 1 0"},
    {"flex: 10px 2 3", ORV_CSS_PROPERTY_FLEX, "2 3 10px"},
    {"flex: content 2", ORV_CSS_PROPERTY_FLEX, "2 1 content"},
    {"flex: 1 content", ORV_CSS_PROPERTY_FLEX, "1 content"},
    {"flex: inherit", ORV_CSS_PROPERTY_FLEX, "inherit"},
    {"float: left", ORV_CSS_PROPERTY_FLOAT, "left"},
    {"float: snap-block", ORV_CSS_PROPERTY_FLOAT, "snap-block"},
    {"float: snap-block(1em, end)", ORV_CSS_PROPERTY_FLOAT, "snap-block(1em, end)"},
    {"float: snap-inline(0)", ORV_CSS_PROPERTY_FLOAT, "snap-inline(0)"},
    {"float: snap-inline(2px, near)", ORV_CSS_PROPERTY_FLOAT, "snap-inline(2px, near)"},
    {"--brand: 1px  solid\tred", ORV_CSS_PROPERTY__CUSTOM, "1px  solid\tred"},
    {"--empty:;", ORV_CSS_PROPERTY__CUSTOM, ""},
    {"-moz-thing: a(b, c)", ORV_CSS_PROPERTY__CUSTOM, "a(b, c)"},
};

// Parses and prints back each row of kAccepted. A new rule about defaults or ordering in a
// serializer shows up here first, since rows such as "flex: auto" to "1 1 auto" fix both what the
// parser fills in and what the printer leaves out.
TEST(BoxPropertyParse, AcceptedValuesAndTheirText) {
    for (const Accepted& c : kAccepted) {
        // All rows fail on the same source lines, so the trace is what tells which declaration
        // went wrong.
        SCOPED_TRACE(c.declaration);
        // A new parser per row keeps one declaration from influencing the next.
        CssParse css;
        CssDeclaration d = css.declaration(c.declaration);
        // A fatal check: on a wrong id the test returns here, so the value is not printed under
        // the wrong property, and the rows after it are not run.
        ASSERT_EQ(d.type, c.row);
        EXPECT_EQ(css_serialize_value(d), c.text);
    }
}

// Values that the named property must turn down; the id is that of the property in the
// declaration. Many rows sit right beside an accepted one and mark the border: "width: 10" fails
// while "width: 0" passes, "z-index: 1.5" fails while "3.0" passes, and "border-color: inherit
// red" fails while "margin: inherit 1px" passes. When a grammar is widened, the matching row has
// to move to kAccepted with its printed text.
constexpr Refused kRefused[] = {
    {"visibility: none", ORV_CSS_PROPERTY_VISIBILITY},
    {"visibility: hidden hidden", ORV_CSS_PROPERTY_VISIBILITY},
    {"position: 5", ORV_CSS_PROPERTY_POSITION},
    {"order: 1.5", ORV_CSS_PROPERTY_ORDER},
    {"order: auto", ORV_CSS_PROPERTY_ORDER},
    {"z-index: 1.5", ORV_CSS_PROPERTY_Z_INDEX},
    {"z-index: 1px", ORV_CSS_PROPERTY_Z_INDEX},
    {"width: 10", ORV_CSS_PROPERTY_WIDTH},
    {"width: 10deg", ORV_CSS_PROPERTY_WIDTH},
    {"width: none", ORV_CSS_PROPERTY_WIDTH},
    {"width: 10px 20px", ORV_CSS_PROPERTY_WIDTH},
    {"max-width: auto", ORV_CSS_PROPERTY_MAX_WIDTH},
    {"margin-top: 1", ORV_CSS_PROPERTY_MARGIN_TOP},
    {"padding-top: auto", ORV_CSS_PROPERTY_PADDING_TOP},
    {"top: 1px 2px", ORV_CSS_PROPERTY_TOP},
    {"margin: 1px 2px 3px 4px 5px", ORV_CSS_PROPERTY_MARGIN},
    {"margin: 1px, 2px", ORV_CSS_PROPERTY_MARGIN},
    {"padding: auto", ORV_CSS_PROPERTY_PADDING},
    {"padding: 1px auto", ORV_CSS_PROPERTY_PADDING},
    {"color: inherit red", ORV_CSS_PROPERTY_COLOR},
    {"color: rgb(1, 2%, 3)", ORV_CSS_PROPERTY_COLOR},
    {"border-color: red 1px", ORV_CSS_PROPERTY_BORDER_COLOR},
    {"border-color: red red red red red", ORV_CSS_PROPERTY_BORDER_COLOR},
    {"border-color: inherit red", ORV_CSS_PROPERTY_BORDER_COLOR},
    {"flex-grow: -1", ORV_CSS_PROPERTY_FLEX_GROW},
    {"flex-shrink: auto", ORV_CSS_PROPERTY_FLEX_SHRINK},
    {"justify-content: stretch", ORV_CSS_PROPERTY_JUSTIFY_CONTENT},
    {"align-items: auto", ORV_CSS_PROPERTY_ALIGN_ITEMS},
    {"align-items: space-evenly", ORV_CSS_PROPERTY_ALIGN_ITEMS},
    {"justify-content: space-evenly-ish", ORV_CSS_PROPERTY_JUSTIFY_CONTENT},
    {"float-defer: 1.5", ORV_CSS_PROPERTY_FLOAT_DEFER},
    {"float-offset: auto", ORV_CSS_PROPERTY_FLOAT_OFFSET},
    {"display: inline-block flex", ORV_CSS_PROPERTY_DISPLAY},
    {"display: block 5px", ORV_CSS_PROPERTY_DISPLAY},
    {"display: block inline", ORV_CSS_PROPERTY_DISPLAY},
    {"display: flex grid", ORV_CSS_PROPERTY_DISPLAY},
    {"display: inline flex list-item", ORV_CSS_PROPERTY_DISPLAY},
    {"display: block flow list-item flow", ORV_CSS_PROPERTY_DISPLAY},
    {"display: 5px", ORV_CSS_PROPERTY_DISPLAY},
    {"display: banana", ORV_CSS_PROPERTY_DISPLAY},
    {"border: solid solid", ORV_CSS_PROPERTY_BORDER},
    {"border: inherit red", ORV_CSS_PROPERTY_BORDER},
    {"border: 1px 2px", ORV_CSS_PROPERTY_BORDER},
    {"border: red blue", ORV_CSS_PROPERTY_BORDER},
    {"border: 1px solid red blue", ORV_CSS_PROPERTY_BORDER},
    {"border-top: 10deg", ORV_CSS_PROPERTY_BORDER_TOP},
    {"border-left: rgb(1, 2%, 3)", ORV_CSS_PROPERTY_BORDER_LEFT},
    {"flex-flow: row column", ORV_CSS_PROPERTY_FLEX_FLOW},
    {"flex-flow: wrap nowrap", ORV_CSS_PROPERTY_FLEX_FLOW},
    {"flex-flow: 1px", ORV_CSS_PROPERTY_FLEX_FLOW},
    {"flex: 1 2 3 4", ORV_CSS_PROPERTY_FLEX},
    {"flex: 1 red", ORV_CSS_PROPERTY_FLEX},
    {"flex: none 1", ORV_CSS_PROPERTY_FLEX},
    {"flex: red", ORV_CSS_PROPERTY_FLEX},
    {"float: snap-block(1em, left)", ORV_CSS_PROPERTY_FLOAT},
    {"float: snap-inline(1em, end)", ORV_CSS_PROPERTY_FLOAT},
    {"float: snap-block(5%)", ORV_CSS_PROPERTY_FLOAT},
    {"float: snap-block(1em end)", ORV_CSS_PROPERTY_FLOAT},
    {"float: snap-block(1em, end", ORV_CSS_PROPERTY_FLOAT},
    {"float: center", ORV_CSS_PROPERTY_FLOAT},
    {"float: rotate(1em)", ORV_CSS_PROPERTY_FLOAT},
};

TEST(BoxPropertyParse, RefusedValuesBecomeUndef) { ExpectRefused(kRefused); }

// Good and bad declarations are mixed in one list to show that the parser picks up again at the
// next declaration after a refusal.
TEST(BoxPropertyParse, FailureFailsOnlyItsDeclaration) {
    CssParse css;
    auto decls = css.declarations("width: 10; height: 1px; margin: 1 2; color: blue");
    // A refused declaration still takes its place in the list, so four are expected although two
    // fail. The check is fatal because the lines below index into the result.
    ASSERT_EQ(decls.size(), 4u);
    // "10" has no unit and is not zero, so width refuses it and the type becomes undefined instead
    // of ORV_CSS_PROPERTY_WIDTH.
    EXPECT_EQ(decls[0].type, ORV_CSS_PROPERTY__UNDEF);
    EXPECT_EQ(decls[1].type, ORV_CSS_PROPERTY_HEIGHT);
    EXPECT_EQ(decls[2].type, ORV_CSS_PROPERTY__UNDEF);
    EXPECT_EQ(decls[3].type, ORV_CSS_PROPERTY_COLOR);
    // A refused declaration keeps its name and source text, so it can still be printed in full
    // even though it has no usable record.
    EXPECT_EQ(css_serialize_declaration(decls[2]), "margin: 1 2");

    // Failing inside a function leaves the following declarations intact.
    decls = css.declarations("color: rgb(1, 2%, 3); float: snap-block(1em, left); width: 1px");
    // Both failures happen after a function has been opened: rgb() mixes a percentage with plain
    // numbers, and snap-block() gets a second argument it does not take. The rest of each function
    // must be skipped, or its tail would spill into the following declaration.
    ASSERT_EQ(decls.size(), 3u);
    EXPECT_EQ(decls[0].type, ORV_CSS_PROPERTY__UNDEF);
    // The text runs to the closing parenthesis, past the "2%" that made the value fail.
    EXPECT_EQ(css_serialize_declaration(decls[0]), "color: rgb(1, 2%, 3)");
    EXPECT_EQ(decls[1].type, ORV_CSS_PROPERTY__UNDEF);
    // Reaching width with its proper id shows that two failures in a row leave nothing behind.
    EXPECT_EQ(decls[2].type, ORV_CSS_PROPERTY_WIDTH);
}

// The margin and padding records hold just the sides that were written. The CSS rule that a
// missing side copies another one is not applied at parse time, so code that reads these records
// has to apply it.
TEST(BoxPropertyParse, SidesStayUnsetWhenNotWritten) {
    CssParse css;
    const auto& m = css.declaration("margin: 1px 2px auto").as<lxb_css_property_margin_t>();
    EXPECT_EQ(m.top.type, LXB_CSS_VALUE__LENGTH);
    EXPECT_EQ(m.right.u.length.num, 2);
    EXPECT_EQ(m.bottom.type, LXB_CSS_VALUE_AUTO);
    // Type 0 marks a side that was not written. CSS would give left the value of right, here 2px,
    // but the record leaves it open, which is why the value prints back as three parts and not
    // four.
    EXPECT_EQ(m.left.type, 0u);

    // With one value, top is set and right stays 0; the 1px is not copied round.
    const auto& p = css.declaration("padding: 1px").as<lxb_css_property_padding_t>();
    EXPECT_EQ(p.top.type, LXB_CSS_VALUE__LENGTH);
    EXPECT_EQ(p.right.type, 0u);
}

TEST(BoxPropertyParse, ZeroIsANumberAndLengthsKeepTheirUnit) {
    CssParse css;
    const auto& zero = css.declaration("width: 0").as<lxb_css_property_width_t>();
    // A bare 0 is stored as a number and not as a length, so code that looks for lengths alone
    // would miss it.
    EXPECT_EQ(zero.type, LXB_CSS_VALUE__NUMBER);
    // The value is read through the length member even though the type says number; the undefined
    // unit below is what shows that none was written.
    EXPECT_EQ(zero.u.length.num, 0);
    EXPECT_EQ(zero.u.length.unit, LXB_CSS_UNIT__UNDEF);

    const auto& rem = css.declaration("width: 1.5rem").as<lxb_css_property_width_t>();
    EXPECT_EQ(rem.type, LXB_CSS_VALUE__LENGTH);
    // 1.5 has an exact binary form, so comparing with plain equality is fine here.
    EXPECT_EQ(rem.u.length.num, 1.5);
    EXPECT_TRUE(rem.u.length.is_float);
    EXPECT_EQ(rem.u.length.unit, LXB_CSS_UNIT_REM);
}

TEST(BoxPropertyParse, BorderComponents) {
    CssParse css;
    // Border width takes a bare non-zero number, unlike the width property, which refuses "10".
    const auto& b = css.declaration("border: 2 red").as<lxb_css_property_border_t>();
    EXPECT_EQ(b.width.type, LXB_CSS_VALUE__NUMBER);
    EXPECT_EQ(b.width.length.num, 2);
    EXPECT_EQ(b.color.type, LXB_CSS_VALUE_RED);
    // No style was written, so the slot stays 0 and the serializer passes over it; the same value
    // on border-bottom prints as "2 red".
    EXPECT_EQ(b.style, 0u);

    const auto& w = css.declaration("border: inherit").as<lxb_css_property_border_t>();
    // A keyword for the whole property lands in the style slot. Code that reads a border has to
    // look there for inherit before it treats the record as separate width, style and colour.
    EXPECT_EQ(w.style, LXB_CSS_VALUE_INHERIT);
}

// Unlike margin and padding, border-color is filled out to four sides while parsing. Two values go
// to top and bottom, then right and left; with three, left copies right, so "red blue green"
// prints "red blue green blue".
TEST(BoxPropertyParse, BorderColorSides) {
    CssParse css;
    const auto& c = css.declaration("border-color: red blue").as<lxb_css_property_border_color_t>();
    EXPECT_EQ(c.top.type, LXB_CSS_VALUE_RED);
    EXPECT_EQ(c.bottom.type, LXB_CSS_VALUE_RED);
    EXPECT_EQ(c.right.type, LXB_CSS_VALUE_BLUE);
    EXPECT_EQ(c.left.type, LXB_CSS_VALUE_BLUE);
}

// Display keywords are stored in the order of the source and not sorted into outer and inner type.
// "inline flex" and "flex inline" mean the same in CSS but give different records, so a reader
// must accept both orders.
TEST(BoxPropertyParse, DisplaySlotsInOrderWritten) {
    CssParse css;
    const auto& a = css.declaration("display: inline flex").as<lxb_css_property_display_t>();
    EXPECT_EQ(a.a, LXB_CSS_VALUE_INLINE);
    EXPECT_EQ(a.b, LXB_CSS_VALUE_FLEX);
    // A slot that was not used stays 0.
    EXPECT_EQ(a.c, 0u);
    const auto& b = css.declaration("display: flex inline").as<lxb_css_property_display_t>();
    EXPECT_EQ(b.a, LXB_CSS_VALUE_FLEX);
    EXPECT_EQ(b.b, LXB_CSS_VALUE_INLINE);
}

TEST(BoxPropertyParse, FlexRecords) {
    CssParse css;
    const auto& autos = css.declaration("flex: auto").as<lxb_css_property_flex_t>();
    // Type 0 means that the value is held in grow, shrink and basis. Here auto has been expanded
    // into 1, 1 and auto, so the keyword itself is not kept in the type.
    EXPECT_EQ(autos.type, 0u);
    EXPECT_EQ(autos.grow.type, LXB_CSS_VALUE__NUMBER);
    EXPECT_EQ(autos.grow.number.num, 1);
    EXPECT_EQ(autos.shrink.number.num, 1);
    EXPECT_EQ(autos.basis.type, LXB_CSS_VALUE_AUTO);

    const auto& none = css.declaration("flex: none").as<lxb_css_property_flex_t>();
    // none is not expanded: it is stored in the type and the three parts stay 0. The type must
    // therefore be tested before the parts are read.
    EXPECT_EQ(none.type, LXB_CSS_VALUE_NONE);
    EXPECT_EQ(none.grow.type, 0u);
    EXPECT_EQ(none.basis.type, 0u);

    // Three bare numbers are read with the first as basis, so 1 is the basis, 2 the grow factor
    // and 3 the shrink factor, and the value prints as "2 3 1".
    const auto& three = css.declaration("flex: 1 2 3").as<lxb_css_property_flex_t>();
    EXPECT_EQ(three.basis.type, LXB_CSS_VALUE__NUMBER);
    EXPECT_EQ(three.basis.u.length.num, 1);
    EXPECT_EQ(three.basis.u.length.unit, LXB_CSS_UNIT__UNDEF);
    EXPECT_EQ(three.grow.number.num, 2);
    EXPECT_EQ(three.shrink.number.num, 3);

    // A zero in last place is a valid basis without a unit, so here the order is grow, shrink,
    // basis, unlike "1 2 3" above.
    const auto& zero = css.declaration("flex: 1 1 0").as<lxb_css_property_flex_t>();
    EXPECT_EQ(zero.basis.type, LXB_CSS_VALUE__NUMBER);
    EXPECT_EQ(zero.basis.u.length.num, 0);

    const auto& one = css.declaration("flex: 1").as<lxb_css_property_flex_t>();
    EXPECT_EQ(one.grow.number.num, 1);
    // Shrink was not written and stays unset, although CSS takes it as 1. The basis does get its
    // default of 0%, so the value prints as "1 0%".
    EXPECT_EQ(one.shrink.type, 0u);
    EXPECT_EQ(one.basis.type, LXB_CSS_VALUE__PERCENTAGE);
    EXPECT_EQ(one.basis.u.percentage.num, 0);
}

TEST(BoxPropertyParse, FloatSnapRecord) {
    CssParse css;
    const auto& f = css.declaration("float: snap-block(1em, end)").as<lxb_css_property_float_t>();
    EXPECT_EQ(f.type, LXB_CSS_VALUE_SNAP_BLOCK);
    EXPECT_EQ(f.length.type, LXB_CSS_VALUE__LENGTH);
    EXPECT_EQ(f.length.length.unit, LXB_CSS_UNIT_EM);
    // The keyword after the comma has its own field; which ones are allowed depends on the
    // function, as "end" passes for snap-block and is refused for snap-inline.
    EXPECT_EQ(f.snap_type, LXB_CSS_VALUE_END);

    const auto& z = css.declaration("float: snap-inline(0)").as<lxb_css_property_float_t>();
    // Inside a snap function a bare 0 is stored as a length with no unit, whereas "width: 0" is
    // stored as a number. Code shared between the two has to handle both forms.
    EXPECT_EQ(z.length.type, LXB_CSS_VALUE__LENGTH);
    EXPECT_EQ(z.length.length.unit, LXB_CSS_UNIT__UNDEF);
    // Without a second argument the snap type is 0, and the printed text has no comma.
    EXPECT_EQ(z.snap_type, 0u);
}

TEST(BoxPropertyParse, IntegerRecords) {
    CssParse css;
    // What counts is whether the value is whole, not how it is written: 3.0 becomes the integer 3,
    // while 1.5 is refused.
    const auto& z = css.declaration("z-index: 3.0").as<lxb_css_property_z_index_t>();
    EXPECT_EQ(z.type, LXB_CSS_VALUE__INTEGER);
    EXPECT_EQ(z.integer.num, 3);
    // The conversion saturates instead of overflowing; 1e30 is then no
    // longer equal to the saturated integer.
    EXPECT_EQ(css.declaration("order: 1e30").type, ORV_CSS_PROPERTY__UNDEF);
    // This is -2^63, the smallest 64-bit value. A double holds it exactly, so it survives the
    // comparison after conversion, where 1e30 does not.
    const auto& low = css.declaration("order: -9223372036854775808").as<lxb_css_property_order_t>();
    EXPECT_EQ(low.type, LXB_CSS_VALUE__INTEGER);
    EXPECT_EQ(low.integer.num, std::numeric_limits<long>::min());
}

TEST(BoxPropertyParse, CustomPropertyKeepsNameAndText) {
    CssParse css;
    // The odd spacing and capitals are the point of the input: blanks before the colon belong to
    // neither name nor value, blanks right after it are dropped, and those further in are kept.
    CssDeclaration d = css.declaration("--Space-Between :  a   b ( c , d )  ");
    ASSERT_EQ(d.type, ORV_CSS_PROPERTY__CUSTOM);
    const auto& custom = d.as<lxb_css_property__custom_t>();
    // The string is built from pointer and length, so the check covers the stored length too. The
    // capitals must survive, since custom property names are case-sensitive.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(custom.name.data), custom.name.length),
              "--Space-Between");
    // The name also ends in a zero byte that its length does not count, so it can be passed on as
    // a C string.
    EXPECT_EQ(custom.name.data[custom.name.length], '\0');
    // Every token up to the end is kept, trailing blanks included.
    EXPECT_EQ(css_serialize_value(d), "a   b ( c , d )  ");
    // The serializer writes its own colon and single space, so the " :  " of the source is not
    // reproduced.
    EXPECT_EQ(css_serialize_declaration(d), "--Space-Between: a   b ( c , d )  ");
}

TEST(BoxPropertyParse, UnknownNameIsCustomAndImportanceIsKept) {
    CssParse css;
    auto decls = css.declarations("foo: bar !important; width: 1px !important");
    ASSERT_EQ(decls.size(), 2u);
    EXPECT_EQ(decls[0].type, ORV_CSS_PROPERTY__CUSTOM);
    EXPECT_TRUE(decls[0].important);
    // The importance mark is taken off the raw text together with the blank before it and is held
    // in the flag alone.
    EXPECT_EQ(css_serialize_value(decls[0]), "bar");
    EXPECT_EQ(decls[1].type, ORV_CSS_PROPERTY_WIDTH);
    EXPECT_TRUE(decls[1].important);
    // Printing the whole declaration puts the mark back from the flag.
    EXPECT_EQ(css_serialize_declaration(decls[1]), "width: 1px !important");
}

// Fills records by hand and prints them without the parser, which reaches states that parsing
// would not produce, such as a gap between sides or an unknown keyword id.
TEST(BoxPropertyParse, SerializersOfHandBuiltRecords) {
    // The empty braces set every field to zero, and the serializers depend on that: a side with
    // type 0 counts as not written.
    lxb_css_property_margin_t margin{};
    margin.top.type = LXB_CSS_VALUE__LENGTH;
    margin.top.u.length.num = 1;
    margin.top.u.length.unit = static_cast<lxb_css_unit_t>(LXB_CSS_UNIT_PX);
    EXPECT_EQ(orvaneui::test::css_serialize_record(&margin, ORV_CSS_PROPERTY_MARGIN), "1px");
    margin.right.type = LXB_CSS_VALUE__PERCENTAGE;
    margin.right.u.percentage = {5, false};
    EXPECT_EQ(orvaneui::test::css_serialize_record(&margin, ORV_CSS_PROPERTY_MARGIN), "1px 5%");
    margin.left.type = LXB_CSS_VALUE_AUTO; // bottom unset: printing stops there
    // Left is set but never reached. Printing it after the gap would give "1px 5% auto", where
    // auto would be read back as the bottom side.
    EXPECT_EQ(orvaneui::test::css_serialize_record(&margin, ORV_CSS_PROPERTY_MARGIN), "1px 5%");

    lxb_css_property_flex_t flex{};
    flex.grow = {LXB_CSS_VALUE__NUMBER, {2, false}};
    flex.basis.type = LXB_CSS_VALUE__PERCENTAGE;
    // Shrink is still 0 and is left out, while the basis prints as 0% because its type is set and
    // its number is zero. This is the same shape that parsing "flex: 2" should give.
    EXPECT_EQ(orvaneui::test::css_serialize_record(&flex, ORV_CSS_PROPERTY_FLEX), "2 0%");

    lxb_css_property_display_t display{};
    display.a = LXB_CSS_VALUE_BLOCK;
    display.b = 999; // no keyword with that id
    std::string out;
    // The serializer is called directly because the status is what matters here; the callback
    // appends the text to the string passed as its context. An unknown id must be reported as an
    // error and not skipped silently.
    EXPECT_EQ(lxb_css_property_serialize(&display, ORV_CSS_PROPERTY_DISPLAY,
                                         orvaneui::test::css_append_text, &out),
              LXB_STATUS_ERROR_NOT_EXISTS);
}

} // namespace
