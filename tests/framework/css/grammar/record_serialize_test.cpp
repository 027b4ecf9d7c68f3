// Serializers of the added properties' records, on records built by hand.
#include <gtest/gtest.h>

#include <cstring>

#include "support/css_parse_fixture.hpp"

namespace {

using orvaneui::test::css_serialize_record;

// Pins the text each serializer prints, from shortened lists to records of which just a part is
// printed. The builders px, percent and text make field values, set_radii fills all four corners,
// and the tests pass a record with a row id to css_serialize_record. The id picks the serializer,
// so the record's type must fit it; rows that share a layout are fed the same record. Fields left
// at zero after {} count as unset in many of these records.
lxb_css_value_length_percentage_t px(double num) {
    lxb_css_value_length_percentage_t v{};
    v.type = LXB_CSS_VALUE__LENGTH;
    v.u.length.num = num;
    v.u.length.unit = static_cast<lxb_css_unit_t>(LXB_CSS_UNIT_PX);
    return v;
}

lxb_css_value_length_percentage_t percent(double num) {
    lxb_css_value_length_percentage_t v{};
    v.type = LXB_CSS_VALUE__PERCENTAGE;
    v.u.percentage.num = num;
    return v;
}

// Borrows s without copying, so s must outlive the result, and the result must not be written to
// or freed.
lexbor_str_t text(const char* s) {
    lexbor_str_t str{};
    str.data = reinterpret_cast<lxb_char_t*>(const_cast<char*>(s));
    str.length = std::strlen(s);
    return str;
}

// Both arrays run top-left, top-right, bottom-right, bottom-left. The references can bind to
// braced lists at the call, since the values are copied into the record before those temporaries
// end.
void set_radii(lxb_css_property_border_radius_t* r,
               const lxb_css_value_length_percentage_t (&h)[4],
               const lxb_css_value_length_percentage_t (&v)[4]) {
    lxb_css_property_border_corner_radius_t* corners[] = {&r->top_left, &r->top_right,
                                                          &r->bottom_right, &r->bottom_left};
    for (int i = 0; i < 4; ++i) {
        corners[i]->horizontal = h[i];
        corners[i]->vertical = v[i];
    }
}

TEST(RecordSerialize, BorderRadiusShortestForms) {
    lxb_css_property_border_radius_t r{};
    set_radii(&r, {px(4), px(4), px(4), px(4)}, {px(4), px(4), px(4), px(4)});
    // Equal horizontal and vertical radii drop the part after the slash, and four equal values
    // shrink to one.
    EXPECT_EQ(css_serialize_record(&r, ORV_CSS_PROPERTY_BORDER_RADIUS), "4px");

    set_radii(&r, {px(4), px(4), px(4), px(4)}, {px(2), px(2), px(2), px(2)});
    EXPECT_EQ(css_serialize_record(&r, ORV_CSS_PROPERTY_BORDER_RADIUS), "4px / 2px");

    // 10% and 10px differ; top-right equals bottom-left.
    set_radii(&r, {percent(10), px(10), px(10), px(10)},
              {percent(10), px(10), px(10), px(10)});
    // Values drop from the end. Bottom-left equals top-right (10px), so the fourth goes;
    // bottom-right is 10px but top-left is 10%, so the third has to stay.
    EXPECT_EQ(css_serialize_record(&r, ORV_CSS_PROPERTY_BORDER_RADIUS), "10% 10px 10px");

    set_radii(&r, {px(1), px(2), px(1), px(2)}, {px(1), px(2), px(3), px(4)});
    // Each side of the slash is shortened on its own: 1 2 1 2 becomes two values, while 1 2 3 4
    // keeps all four.
    EXPECT_EQ(css_serialize_record(&r, ORV_CSS_PROPERTY_BORDER_RADIUS), "1px 2px / 1px 2px 3px 4px");
}

TEST(RecordSerialize, CornersAndGap) {
    lxb_css_property_border_top_left_radius_t corner{px(10), percent(20)};
    EXPECT_EQ(css_serialize_record(&corner, ORV_CSS_PROPERTY_BORDER_TOP_LEFT_RADIUS), "10px 20%");
    corner.vertical = px(10);
    // The vertical radius is printed only when it differs from the horizontal one. The corners
    // share a layout, so the bottom-left row can print a top-left record.
    EXPECT_EQ(css_serialize_record(&corner, ORV_CSS_PROPERTY_BORDER_BOTTOM_LEFT_RADIUS), "10px");

    lxb_css_property_gap_t gap{px(10), percent(20)};
    EXPECT_EQ(css_serialize_record(&gap, ORV_CSS_PROPERTY_GAP), "10px 20%");
    gap.column = px(10);
    // With row and column both 10px the second value is dropped, as for the corners.
    EXPECT_EQ(css_serialize_record(&gap, ORV_CSS_PROPERTY_GAP), "10px");

    lxb_css_property_row_gap_t row = percent(5);
    EXPECT_EQ(css_serialize_record(&row, ORV_CSS_PROPERTY_ROW_GAP), "5%");
}

TEST(RecordSerialize, BoxShadow) {
    lxb_css_property_box_shadow_t shadow{};
    shadow.type = LXB_CSS_VALUE__LENGTH;
    // The type announces layers but count is 0, so there is nothing to print.
    EXPECT_EQ(css_serialize_record(&shadow, ORV_CSS_PROPERTY_BOX_SHADOW), "");

    shadow.count = 2;
    shadow.layers[0].offset_x = px(2);
    shadow.layers[0].offset_y = px(3);
    shadow.layers[1].inset = 1;
    shadow.layers[1].offset_x = px(0);
    shadow.layers[1].offset_y = px(1);
    shadow.layers[1].blur = px(4);
    shadow.layers[1].color.type = LXB_CSS_VALUE_RED;
    // The first layer's blur and colour have type 0 and are left out, whereas the second's px(0)
    // has a type and prints as 0px. Within a layer inset comes first and the colour last.
    EXPECT_EQ(css_serialize_record(&shadow, ORV_CSS_PROPERTY_BOX_SHADOW),
              "2px 3px, inset 0px 1px 4px red");

    shadow.type = LXB_CSS_VALUE_NONE;
    // A keyword type wins over the layers: count is still 2 here, yet no layer is printed.
    EXPECT_EQ(css_serialize_record(&shadow, ORV_CSS_PROPERTY_BOX_SHADOW), "none");
    shadow.type = LXB_CSS_VALUE_INHERIT;
    EXPECT_EQ(css_serialize_record(&shadow, ORV_CSS_PROPERTY_BOX_SHADOW), "inherit");
}

TEST(RecordSerialize, BorderWidthsStylesAndCollapse) {
    lxb_css_property_border_width_t widths{};
    widths.top.type = LXB_CSS_VALUE_THIN;
    widths.right.type = LXB_CSS_VALUE__NUMBER;
    widths.right.length.num = 2;
    widths.bottom.type = LXB_CSS_VALUE__LENGTH;
    widths.bottom.length.num = 3;
    widths.bottom.length.unit = static_cast<lxb_css_unit_t>(LXB_CSS_UNIT_PX);
    widths.left.type = LXB_CSS_VALUE_THICK;
    // A width of type number prints without a unit, so the right side gives 2 and the bottom 3px.
    EXPECT_EQ(css_serialize_record(&widths, ORV_CSS_PROPERTY_BORDER_WIDTH), "thin 2 3px thick");
    // One side of the four-sided record has the layout of a single border width record, so its
    // address can be passed with that row's id.
    EXPECT_EQ(css_serialize_record(&widths.bottom, ORV_CSS_PROPERTY_BORDER_TOP_WIDTH), "3px");

    lxb_css_property_border_style_t styles{LXB_CSS_VALUE_SOLID, LXB_CSS_VALUE_DASHED,
                                           LXB_CSS_VALUE_SOLID, LXB_CSS_VALUE_DASHED};
    // Unlike the radii, the four sides are not shortened, although two values would say the same.
    EXPECT_EQ(css_serialize_record(&styles, ORV_CSS_PROPERTY_BORDER_STYLE),
              "solid dashed solid dashed");

    lxb_css_property_border_collapse_t collapse{LXB_CSS_VALUE_COLLAPSE};
    EXPECT_EQ(css_serialize_record(&collapse, ORV_CSS_PROPERTY_BORDER_COLLAPSE), "collapse");
    collapse.type = 0; // separate has no keyword id of its own
    EXPECT_EQ(css_serialize_record(&collapse, ORV_CSS_PROPERTY_BORDER_COLLAPSE), "separate");
}

TEST(RecordSerialize, ListMarkersAndContent) {
    struct Marker {
        lxb_css_value_type_t type;
        const char* text;
    } markers[] = {{ORV_CSS_LIST_MARKER_DISC, "disc"},       {ORV_CSS_LIST_MARKER_CIRCLE, "circle"},
                   {ORV_CSS_LIST_MARKER_SQUARE, "square"},   {ORV_CSS_LIST_MARKER_DECIMAL, "decimal"},
                   {LXB_CSS_VALUE_NONE, "none"},             {LXB_CSS_VALUE_INHERIT, "inherit"}};
    for (const Marker& m : markers) {
        // The two rows share this record type, so each marker must print the same text under both
        // ids.
        lxb_css_property_list_style_type_t record{m.type};
        EXPECT_EQ(css_serialize_record(&record, ORV_CSS_PROPERTY_LIST_STYLE_TYPE), m.text);
        EXPECT_EQ(css_serialize_record(&record, ORV_CSS_PROPERTY_LIST_STYLE), m.text);
    }

    lxb_css_property_content_t content{ORV_CSS_CONTENT_STRING, text("a \"b\"")};
    // The string is printed as stored: no quotes are added around it and the inner ones are not
    // escaped.
    EXPECT_EQ(css_serialize_record(&content, ORV_CSS_PROPERTY_CONTENT), "a \"b\"");
    content.type = LXB_CSS_VALUE_NONE;
    // The type decides what is printed; str still holds its text at this point.
    EXPECT_EQ(css_serialize_record(&content, ORV_CSS_PROPERTY_CONTENT), "none");
}

TEST(RecordSerialize, BackgroundsPrintTheirColourAndFirstSize) {
    lxb_css_property_background_t background{};
    EXPECT_EQ(css_serialize_record(&background, ORV_CSS_PROPERTY_BACKGROUND), "");
    background.color.type = LXB_CSS_VALUE_HEX;
    background.color.u.hex.rgba = {0xff, 0xff, 0xff, 0xff};
    // The hex type sets the number of digits: six give #ffffff, leaving out the alpha byte
    // although it is filled in.
    background.color.u.hex.type = LXB_CSS_PROPERTY_COLOR_HEX_TYPE_6;
    background.count = 1;
    background.layers[0].kind = ORV_CSS_GRADIENT_LINEAR;
    // The gradient layer adds nothing to the text; only the colour is printed, under either id.
    EXPECT_EQ(css_serialize_record(&background, ORV_CSS_PROPERTY_BACKGROUND), "#ffffff");
    EXPECT_EQ(css_serialize_record(&background, ORV_CSS_PROPERTY_BACKGROUND_IMAGE), "#ffffff");

    lxb_css_property_background_size_t size{};
    EXPECT_EQ(css_serialize_record(&size, ORV_CSS_PROPERTY_BACKGROUND_SIZE), "auto");
    size.count = 2;
    size.entries[0].width = px(20);
    size.entries[0].height = px(30);
    // Only the first entry's width shows up: neither its 30px height nor the second entry is
    // printed.
    EXPECT_EQ(css_serialize_record(&size, ORV_CSS_PROPERTY_BACKGROUND_SIZE), "20px");
}

TEST(RecordSerialize, TransformAndOrigin) {
    lxb_css_property_transform_t transform{};
    EXPECT_EQ(css_serialize_record(&transform, ORV_CSS_PROPERTY_TRANSFORM), "none");
    // A null record is valid for this serializer and prints the same as a record of type 0.
    EXPECT_EQ(css_serialize_record(nullptr, ORV_CSS_PROPERTY_TRANSFORM), "none");
    transform.type = 1;
    transform.count = 1;
    transform.functions[0].kind = ORV_CSS_TRANSFORM_ROTATE;
    // A set transform prints this fixed word, not its functions, so the output cannot be parsed
    // back into the record.
    EXPECT_EQ(css_serialize_record(&transform, ORV_CSS_PROPERTY_TRANSFORM), "transform-list");

    lxb_css_property_transform_origin_t origin{percent(0), px(10)};
    EXPECT_EQ(css_serialize_record(&origin, ORV_CSS_PROPERTY_TRANSFORM_ORIGIN), "0% 10px");
}

TEST(RecordSerialize, AnimationPrintsItsNameOnlyWhenSet) {
    lxb_css_property_animation_t animation{};
    animation.name = text("spin");
    animation.iteration_count = 1;
    // The name is filled in but name_set is 0, so the flag decides and not the string.
    EXPECT_EQ(css_serialize_record(&animation, ORV_CSS_PROPERTY_ANIMATION), "none");
    animation.name_set = 1;
    // All nine animation rows print just the name, including longhands such as
    // animation-play-state.
    for (std::uintptr_t id = ORV_CSS_PROPERTY_ANIMATION; id <= ORV_CSS_PROPERTY_ANIMATION_PLAY_STATE;
         ++id) {
        EXPECT_EQ(css_serialize_record(&animation, id), "spin");
    }
}

TEST(RecordSerialize, FontPrintsItsSizeAndOpacityItsNumber) {
    lxb_css_property_font_t font{};
    font.style = LXB_CSS_VALUE_ITALIC;
    font.size.type = LXB_CSS_VALUE__LENGTH;
    font.size.length = px(12);
    // Just the size is printed; the italic style leaves no trace in the text.
    EXPECT_EQ(css_serialize_record(&font, ORV_CSS_PROPERTY_FONT), "12px");
    font.size.type = LXB_CSS_VALUE_LARGER;
    // The size type comes first: the 12px length is still stored but is ignored for a keyword.
    EXPECT_EQ(css_serialize_record(&font, ORV_CSS_PROPERTY_FONT), "larger");

    lxb_css_property_opacity_t opacity{};
    opacity.type = LXB_CSS_VALUE__PERCENTAGE;
    opacity.u.percentage.num = 50;
    EXPECT_EQ(css_serialize_record(&opacity, ORV_CSS_PROPERTY_OPACITY), "50%");
}

TEST(RecordSerialize, InsetPrintsSidesUntilTheFirstUnset) {
    lxb_css_property_inset_t inset{};
    inset.top = px(5);
    EXPECT_EQ(css_serialize_record(&inset, ORV_CSS_PROPERTY_INSET), "5px");
    inset.right.type = LXB_CSS_VALUE_AUTO;
    inset.left = px(1);
    // Sides print in the order top, right, bottom, left. Bottom has type 0, so printing stops
    // there and the left side's 1px is never reached.
    EXPECT_EQ(css_serialize_record(&inset, ORV_CSS_PROPERTY_INSET), "5px auto");
}

} // namespace
