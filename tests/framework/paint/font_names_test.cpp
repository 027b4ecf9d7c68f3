// Face keys, generic family names and the reading of font-family lists.
#include "paint/font_names.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui::detail {
namespace {

TEST(FontNames, FaceKey) {
    EXPECT_EQ(font_face_name("Inter", 400, false), "Inter|400|n");
    EXPECT_EQ(font_face_name("My Font", 1000, true), "My Font|1000|i");
}

TEST(FontNames, GenericFamilies) {
    struct Case {
        const char* name;
        bool generic;
    } cases[] = {{"sans", true},           {"SANS-SERIF", true}, {"Ui-Sans-Serif", true}, {"system-UI", true},
                 {"monospace", false},     {"serif", false},     {"sans ", false},        {"Roboto", false},
                 {"sans-serif-bold", false}};
    for (const Case& c : cases) EXPECT_EQ(is_generic_font_family(c.name), c.generic) << c.name;
}

std::vector<std::string> families(std::string_view list) {
    std::vector<std::string> out;
    for_each_font_family(list, [&](std::string_view f) {
        out.emplace_back(f);
        return false;
    });
    return out;
}

TEST(FontNames, FamilyListPieces) {
    using V = std::vector<std::string>;
    struct Case {
        const char* list;
        V expected;
    } cases[] = {
        {"\"Nope Sans\", sans-serif", {"Nope Sans", "sans-serif"}},
        {"Arial, \"Foo", {"Arial"}},                      // unclosed quote drops the last piece
        {"\"A, B\", 'C,D' , E", {"A, B", "C,D", "E"}},  // commas inside quotes do not split
        {" , ,\t\n", {}},                                 // empty pieces dropped
        {"\"\", ''", {}},                                 // empty after unquoting
        {"'Mixed\", x", {}},                              // a quote is closed only by the same quote
        {"\"half' , y\"", {"half' , y"}},
        {"\" padded \"", {" padded "}},                  // unquoting keeps inner spaces
        {"'a''b', c", {"a''b", "c"}},                     // one pair of enclosing quotes only
        {"x", {"x"}},
        {"\"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(families(c.list), c.expected) << c.list;
}

TEST(FontNames, FamilyListStopsWhenVisitSaysSo) {
    int seen = 0;
    EXPECT_TRUE(for_each_font_family("a, b, c", [&](std::string_view f) {
        ++seen;
        return f == "b";
    }));
    EXPECT_EQ(seen, 2);
    EXPECT_FALSE(for_each_font_family("a, b", [](std::string_view) { return false; }));
}

} // namespace
} // namespace orvaneui::detail
