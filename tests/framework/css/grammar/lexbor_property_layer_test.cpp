// lexbor's parser runs our property table: through its public stylesheet and
// declaration-list API, declarations come back with our row ids and records.
#include <gtest/gtest.h>

#include <lexbor/html/html.h>
#include <lexbor/style/dom/interfaces/document.h>
#include <lexbor/style/style.h>

#include "support/css_parse_fixture.hpp"

namespace {

using orvaneui::test::CssDeclaration;
using orvaneui::test::CssParse;
using orvaneui::test::css_serialize_declaration;
using orvaneui::test::css_serialize_value;

TEST(LexborPropertyLayer, StylesheetDeclarationsCarryOurRowsAndRecords) {
    CssParse css;
    auto decls = css.stylesheet("div { margin: 1px 2px; box-shadow: 2px 3px red }\n"
                                "p { color: #abc !important; --gap: 4px }");
    ASSERT_EQ(css.status(), LXB_STATUS_OK);
    ASSERT_EQ(decls.size(), 4u);

    // margin is row 63 here (lexbor's own table has it elsewhere).
    EXPECT_EQ(decls[0].type, 63u);
    EXPECT_EQ(decls[0].type, ORV_CSS_PROPERTY_MARGIN);
    const auto& margin = decls[0].as<lxb_css_property_margin_t>();
    EXPECT_EQ(margin.top.type, LXB_CSS_VALUE__LENGTH);
    EXPECT_EQ(margin.top.u.length.num, 1);
    EXPECT_EQ(margin.top.u.length.unit, LXB_CSS_UNIT_PX);
    EXPECT_EQ(margin.right.type, LXB_CSS_VALUE__LENGTH);
    EXPECT_EQ(margin.right.u.length.num, 2);
    EXPECT_EQ(margin.bottom.type, 0u);
    EXPECT_EQ(margin.left.type, 0u);
    EXPECT_EQ(css_serialize_value(decls[0]), "1px 2px");
    EXPECT_EQ(css_serialize_declaration(decls[0]), "margin: 1px 2px");

    // box-shadow, unknown to stock lexbor, is found in our table: either our
    // parser's record, or (while its parser is pending) an #undef record that
    // remembers row 26.
    if (decls[1].type == ORV_CSS_PROPERTY__UNDEF) {
        EXPECT_EQ(decls[1].as<lxb_css_property__undef_t>().type, 26u);
    } else {
        EXPECT_EQ(decls[1].type, 26u);
        EXPECT_EQ(decls[1].as<lxb_css_property_box_shadow_t>().count, 1u);
    }

    EXPECT_EQ(decls[2].type, ORV_CSS_PROPERTY_COLOR);
    EXPECT_TRUE(decls[2].important);
    EXPECT_EQ(decls[2].as<lxb_css_value_color_t>().type, LXB_CSS_VALUE_HEX);
    EXPECT_EQ(css_serialize_declaration(decls[2]), "color: #abc !important");

    EXPECT_EQ(decls[3].type, ORV_CSS_PROPERTY__CUSTOM);
    const auto& custom = decls[3].as<lxb_css_property__custom_t>();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(custom.name.data), custom.name.length),
              "--gap");
}

TEST(LexborPropertyLayer, FailedValueBecomesUndefWithPropertyIdAndText) {
    CssParse css;
    auto decls = css.declarations("width: 10deg; height: 5px");
    ASSERT_EQ(decls.size(), 2u);
    EXPECT_EQ(decls[0].type, ORV_CSS_PROPERTY__UNDEF);
    const auto& undef = decls[0].as<lxb_css_property__undef_t>();
    EXPECT_EQ(undef.type, ORV_CSS_PROPERTY_WIDTH);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(undef.value.data), undef.value.length),
              "10deg");
    EXPECT_EQ(css_serialize_declaration(decls[0]), "width: 10deg");
    EXPECT_EQ(decls[1].type, ORV_CSS_PROPERTY_HEIGHT);
}

TEST(LexborPropertyLayer, RowsPastLexborsOwnCountParse) {
    CssParse css;
    // Rows 103 and up are past the 103 rows of lexbor's table.
    auto decls = css.declarations("vertical-align: middle; z-index: 3; border-color: red blue");
    ASSERT_EQ(decls.size(), 3u);
    EXPECT_EQ(decls[1].type, ORV_CSS_PROPERTY_Z_INDEX);
    EXPECT_EQ(decls[1].as<lxb_css_property_z_index_t>().integer.num, 3);
    EXPECT_EQ(decls[2].type, ORV_CSS_PROPERTY_BORDER_COLOR);
    EXPECT_EQ(css_serialize_value(decls[2]), "red blue red blue");
}

// The style module numbers custom properties after the table's rows; with
// lexbor's own count they would collide with rows 103 to 139.
TEST(LexborPropertyLayer, CustomPropertyIdsStartAfterOurRows) {
    lxb_html_document_t* document = lxb_html_document_create();
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(lxb_style_init(document), LXB_STATUS_OK);
    lxb_dom_document_t* dom = lxb_dom_interface_document(document);
    ASSERT_NE(dom->css, nullptr);
    EXPECT_EQ(dom->css->customs_id, ORV_CSS_PROPERTY__LAST_ENTRY);

    const lxb_char_t name[] = "--accent";
    const uintptr_t id = lxb_dom_document_css_customs_id(dom, name, sizeof(name) - 1);
    EXPECT_GE(id, ORV_CSS_PROPERTY__LAST_ENTRY);
    EXPECT_EQ(lxb_style_id_by_name(dom, name, sizeof(name) - 1), id);

    const lxb_char_t known[] = "transform-origin";
    EXPECT_EQ(lxb_style_id_by_name(dom, known, sizeof(known) - 1),
              ORV_CSS_PROPERTY_TRANSFORM_ORIGIN);
    lxb_style_destroy(document);
    lxb_html_document_destroy(document);
}

} // namespace
