/*
 * Pins down, mostly in tables, how style text is trimmed, searched and rewritten, and which cursor
 * words have a code. Each row passes literal text to a function and compares the exact result,
 * with a trace that names the row on failure. The finder and the rewriter cut declarations
 * differently: the finder keeps a ';' inside quotes or parentheses as part of the value, while the
 * rewriter splits at it. One test feeds the rewriter's output back to the finder, so the two have
 * to agree on ordinary declarations.
 */
#include "css/grammar/cursor_keyword.hpp"
#include "css/text/declaration_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace orvaneui::detail {
namespace {

struct TrimCase {
    std::string_view text;
    std::string_view trimmed;
};

// The last row is a NUL byte and a space, given with an explicit length because a plain literal
// would end at the NUL. Only the space may go, since NUL does not count as whitespace.
TEST(TrimCssWs, RemovesTheFiveWhitespaceBytesAtBothEnds) {
    const TrimCase cases[] = {
        {"", ""},
        {" \t\n\f\r", ""},
        {"  a b  ", "a b"},
        {"\f\r\nx\t", "x"},
        {"\vx\v", "\vx\v"}, // vertical tab is not CSS whitespace
        {"a", "a"},
        {std::string_view("\0 ", 2), std::string_view("\0", 1)},
    };
    for (const TrimCase& c : cases) {
        // PrintToString escapes control characters, so a failing row made of tabs and line feeds
        // can be read in the trace.
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        const std::string_view got = trim_css_ws(c.text);
        EXPECT_EQ(got, c.trimmed);
        // A view into the same text, not a copy.
        if (!got.empty()) {
            // Checked for non-empty results only, as an empty view need not point into the text.
            EXPECT_GE(got.data(), c.text.data());
            EXPECT_LE(got.data() + got.size(), c.text.data() + c.text.size());
        }
    }
}

// An empty value is expected both for a declaration with nothing in it and for a name that is not
// declared, so the result alone cannot tell the two apart.
struct DeclCase {
    const char* what;
    std::string_view text;
    std::string_view name;
    std::string_view value;
};

// A name counts only where a declaration starts: in "background-color: red; color : blue" the
// search for "color" must pass over the tail of the longer name and give "blue". In "a: calc(1px +
// (2px;3px));b:1" the first ';' lies two parentheses deep and belongs to the value; the one after
// the closing parentheses ends it. An unclosed quote or parenthesis takes the rest of the text.
TEST(FindDeclValue, Table) {
    const DeclCase cases[] = {
        {"shorter name after a longer one", "background-color: red; color : blue", "color", "blue"},
        {"longer name taken first", "background-color: red; color : blue", "background-color", "red"},
        {"quoted family with ';'", "font-family: \"A;B\", serif; color: red", "font-family", "\"A;B\", serif"},
        {"single-quoted family with ';'", "font-family:'A;B';x:1", "font-family", "'A;B'"},
        {"url() with ';'", "background: url(data:image/png;base64,AAA) no-repeat; x: 1", "background",
         "url(data:image/png;base64,AAA) no-repeat"},
        {"nothing between ':' and ';'", "color:;width:1px", "color", ""},
        {"blanks between ':' and ';'", "color:  ;width:1px", "color", ""},
        {"not declared", "width: 1px; height: 2px", "color", ""},
        {"empty text", "", "color", ""},
        {"empty name", "a:1; :2", "", ""},
        {"nothing after ':'", "color:", "color", ""},
        {"only blanks after ':'", "color: \t\n", "color", ""},
        {"first declaration wins", "color: red; color: blue", "color", "red"},
        {"!important kept", "color: red !important ;", "color", "red !important"},
        {"longer name that begins with the name", "colorx: 1; color: 2", "color", "2"},
        {"name without ':'", "color red; color: 3", "color", "3"},
        {"name at a tab", "a:1;\tcolor:\tgreen\t", "color", "green"},
        {"name after form feed and CR", "a:1\f\rcolor:x", "color", "x"},
        {"vertical tab is not a separator", "\vcolor: red", "color", ""},
        {"vertical tab stays in the value", "color:\vred\v", "color", "\vred\v"},
        {"line feed before ':'", "color\n:\nred\n;", "color", "red"},
        {"value runs to the end", "width: 10px", "width", "10px"},
        {"unterminated quote runs to the end", "content: \"a;b; x: 1", "content", "\"a;b; x: 1"},
        {"unclosed parenthesis runs to the end", "a: f(x;y", "a", "f(x;y"},
        {"stray ')' does not go below zero", "a: x);b:1", "a", "x)"},
        {"parenthesis inside quotes is text", "a: '(';b:1", "a", "'('"},
        {"other quote inside quotes", "a: \"it's\";b:1", "a", "\"it's\""},
        {"nested parentheses", "a: calc(1px + (2px;3px));b:1", "a", "calc(1px + (2px;3px))"},
        {"custom property", "--depth: 3; --depth2: 4", "--depth", "3"},
        {"case-sensitive", "Color: red", "color", ""},
        {"inner spacing kept", "margin:  1px   2px ", "margin", "1px   2px"},
    };
    for (const DeclCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(find_decl_value(c.text, c.name), c.value);
    }
}

struct RewriteCase {
    const char* what;
    std::string_view style;
    std::string golden;
};

// The pairs are written in the order given, with ';' between them and none at the end.
TEST(StyleWithProperties, EmptyStyleGetsThePairsWithoutSpaces) {
    EXPECT_EQ(style_with_properties("", {{"flex", "0 0 120px"}, {"min-width", "0"}}),
              "flex:0 0 120px;min-width:0");
}

// The old width is removed and the new one goes to the end, not into the old place.
TEST(StyleWithProperties, ReplacesWidthKeepsInnerSpacing) {
    EXPECT_EQ(style_with_properties("color: red; width:10px", {{"width", "20px"}}), "color: red;width:20px");
}

// In "width:3px;top:0;width:4px" both widths go, "top:0" stays, and the two pairs follow it. The
// quoted "a;b" is cut in two at its ';', but both pieces are kept and joined with ';' again, so
// the text comes out unchanged.
TEST(StyleWithProperties, Table) {
    // Each rewritten with (width, 1px) and (left, 2px).
    const RewriteCase cases[] = {
        {"only separators", " ;; ;\t", "width:1px;left:2px"},
        {"every declaration of a name dropped", "width:3px;top:0;width:4px", "top:0;width:1px;left:2px"},
        {"name trimmed before comparing", " width \t: 9px ;left:1px", "width:1px;left:2px"},
        {"comparison is exact", "Width:9px;min-width:3px;width-x:1", "Width:9px;min-width:3px;width-x:1;width:1px;left:2px"},
        {"piece without ':' kept", "garbage ; top:1", "garbage;top:1;width:1px;left:2px"},
        {"trailing ';' not written", "top:1;", "top:1;width:1px;left:2px"},
        {"split ignores quotes", "content:\"a;b\";width:0", "content:\"a;b\";width:1px;left:2px"},
        {"name before the first ':' only", "top:a:width;x", "top:a:width;x;width:1px;left:2px"},
        {"CSS whitespace trimmed, vertical tab kept", "\f\r top:1 \n;\v", "top:1;\v;width:1px;left:2px"},
    };
    for (const RewriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Both pairs are appended in every row, whether or not the style had these names before.
        EXPECT_EQ(style_with_properties(c.style, {{"width", "1px"}, {"left", "2px"}}), c.golden);
    }
}

// Blank pieces vanish and the ends of each piece are trimmed, but the spaces around the ':' in "b
// : 2" stay.
TEST(StyleWithProperties, NoPairsOnlyNormalises) {
    EXPECT_EQ(style_with_properties(" a:1 ;; b : 2 ;", {}), "a:1;b : 2");
    EXPECT_EQ(style_with_properties("", {}), "");
}

// The finder returns the first declaration of a name, so the old "flex:1 1 0" has to be removed:
// if it stayed in front, the finder would still read "1 1 0" and not the new size.
TEST(StyleWithProperties, PaneSizeStyleReadsBack) {
    const std::string style =
        style_with_properties("flex:1 1 0;color:red", {{"flex", "0 0 240px"}, {"min-width", "0"}, {"min-height", "0"}});
    EXPECT_EQ(style, "color:red;flex:0 0 240px;min-width:0;min-height:0");
    EXPECT_EQ(find_decl_value(style, "flex"), "0 0 240px");
    EXPECT_EQ(find_decl_value(style, "min-height"), "0");
}

// Code 0 is the answer for a word without a code of its own, which includes "default" and "auto".
struct CursorCase {
    std::string_view word;
    unsigned code;
};

// Some words share a code: "ew-resize" and "col-resize" give 6, "ns-resize" and "row-resize" give
// 7. The match is exact, so "Pointer" and "pointer " give 0, and a caller has to trim the word
// first.
TEST(ParseCursorKeyword, Table) {
    const CursorCase cases[] = {
        {"pointer", 1},     {"text", 2},        {"crosshair", 3},   {"move", 4},
        {"not-allowed", 5}, {"ew-resize", 6},   {"col-resize", 6},  {"ns-resize", 7},
        {"row-resize", 7},  {"Pointer", 0},     {"", 0},            {"default", 0},
        {"auto", 0},        {"nwse-resize", 0}, {"nesw-resize", 0}, {"pointer ", 0},
        {" pointer", 0},    {"TEXT", 0},        {"grab", 0},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(std::string(c.word));
        EXPECT_EQ(parse_cursor_keyword(c.word), c.code);
    }
}

} // namespace
} // namespace orvaneui::detail
