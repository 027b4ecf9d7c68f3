// Empty values: lexbor 3.0.1 would loop forever on a style attribute such as
// "color:;x" (an empty value followed by a malformed declaration). Each must
// finish and keep the empty declaration as #undef with its property id.
#include "support/css_parse_fixture.hpp"

#include "css/grammar/property_ids.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui {
namespace {

struct EmptyCase {
    const char* text;
    std::uintptr_t stored_id;  // the #undef record's property id
    const char* serialized;    // the whole list as lexbor prints it
};

std::string serialize_all(const std::vector<test::CssDeclaration>& decls) {
    std::string out;
    for (const auto& d : decls) {
        if (!out.empty()) out += "; ";
        out += test::css_serialize_declaration(d);
    }
    return out;
}

TEST(EmptyValue, EndsAndBecomesUndef) {
    const EmptyCase cases[] = {
        {"color:;x", ORV_CSS_PROPERTY_COLOR, "color: ; x"},
        {"color: ;}", ORV_CSS_PROPERTY_COLOR, "color: ; }"},
        {"z-index:!important;x", ORV_CSS_PROPERTY_Z_INDEX, "z-index: ; x"},
        {"margin:;;x", ORV_CSS_PROPERTY_MARGIN, "margin: ; x"},
        {"box-shadow:;x)", ORV_CSS_PROPERTY_BOX_SHADOW, "box-shadow: ; x)"},
        {"animation-name: ;width:1px", ORV_CSS_PROPERTY_ANIMATION_NAME, "animation-name: ; width: 1px"},
    };
    for (const auto& c : cases) {
        // A hang here fails the run by the test timeout.
        test::CssParse parse;
        auto decls = parse.declarations(c.text);
        std::vector<std::uintptr_t> types;
        for (const auto& d : decls) {
            types.push_back(d.type);
            if (d.type == ORV_CSS_PROPERTY__UNDEF) types.push_back(d.as<lxb_css_property__undef_t>().type);
        }
        const std::string text = serialize_all(decls);
        ASSERT_GE(types.size(), 2u) << c.text;
        EXPECT_EQ(types[0], ORV_CSS_PROPERTY__UNDEF) << c.text;
        EXPECT_EQ(types[1], c.stored_id) << c.text;
        EXPECT_EQ(text, c.serialized) << c.text;
    }
}

// Every row, with an empty value followed by malformed declarations: each
// list ends, and the empty declaration keeps its property (as an accepted
// empty value or as #undef with the row's id). background, background-image,
// background-size and animation once asked for a token after the end token.
TEST(EmptyValue, EveryRowEndsBeforeMalformedDeclarations) {
    const char* const tails[] = {":;k", ":;;k", ": ;1", ":;x 2s", ": !important;k", ":;}", ":;k:"};
    for (std::uintptr_t id = ORV_CSS_PROPERTY__CUSTOM + 1; id < ORV_CSS_PROPERTY__LAST_ENTRY; ++id) {
        const lxb_css_entry_data_t* row = lxb_css_property_by_id(id);
        ASSERT_NE(row, nullptr) << id;
        for (const char* tail : tails) {
            const std::string text = std::string(reinterpret_cast<const char*>(row->name), row->length) + tail;
            test::CssParse parse;
            const auto decls = parse.declarations(text); // a hang fails by the test timeout
            ASSERT_FALSE(decls.empty()) << text;
            const auto& first = decls.front();
            const std::uintptr_t kept =
                first.type == ORV_CSS_PROPERTY__UNDEF ? first.as<lxb_css_property__undef_t>().type : first.type;
            EXPECT_EQ(kept, id) << text;
        }
    }
}

// Every row, with a short value that may end where a second part could
// follow, then malformed declarations: each list ends. background-size once
// asked for a token after an end that stood in place of its height.
TEST(EmptyValue, EveryRowEndsAfterAShortValue) {
    const char* const values[] = {"0", "1", "auto", "1px", "50%", "red", "none", "0 0", "1px solid", "a b"};
    const char* const tails[] = {";1~", ";x", ";k:", ";;1"};
    for (std::uintptr_t id = ORV_CSS_PROPERTY__CUSTOM + 1; id < ORV_CSS_PROPERTY__LAST_ENTRY; ++id) {
        const lxb_css_entry_data_t* row = lxb_css_property_by_id(id);
        ASSERT_NE(row, nullptr) << id;
        for (const char* value : values) {
            for (const char* tail : tails) {
                const std::string text =
                    std::string(reinterpret_cast<const char*>(row->name), row->length) + ":" + value + tail;
                test::CssParse parse;
                EXPECT_FALSE(parse.declarations(text).empty()) << text; // a hang fails by the test timeout
            }
        }
    }
}

TEST(EmptyValue, CustomPropertiesKeepEmptyValues) {
    test::CssParse parse;
    auto decls = parse.declarations("--gap:;x");
    ASSERT_FALSE(decls.empty());
    EXPECT_EQ(decls[0].type, ORV_CSS_PROPERTY__CUSTOM);
}

} // namespace
} // namespace orvaneui
