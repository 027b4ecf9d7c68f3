/*
 * Checks quote stripping, ASCII lowercasing and var() expansion on raw CSS text, comparing exact
 * output strings wherever the result is small enough to write down. Quote stripping and the basic
 * expansion rules run from tables, while the recursive cases build their property maps in code.
 * Two separate limits on expansion are pinned: nesting depth, which ends self-references, and
 * output size, which ends wide fan-out. At either limit the reference that was not expanded stays
 * in the result as text.
 */
#include "css/text/raw_css_value.hpp"
#include "css/compute/style_var_expansion.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace orvaneui::detail {
namespace {

struct TextCase {
    std::string_view text;
    std::string_view result;
};

// A pair goes only when the text has at least two characters and starts and ends with the same
// quote. The length matters for a lone quote, which is its own first and last character.
TEST(UnquoteCssString, Table) {
    const TextCase cases[] = {
        {"'a\"", "'a\""},       // opens with ' and closes with "
        {"\"", "\""},           // a lone quote
        {"\"\"", ""},           // two quotes and nothing else
        {"''", ""},
        {"'x'", "x"},
        {"\"a b\"", "a b"},
        {"\"\"x\"\"", "\"x\""}, // only the outer pair goes
        {"'\\''", "\\'"},       // nothing unescaped
        {"", ""},
        {"'", "'"},
        {" 'a' ", " 'a' "},     // not trimmed first
        {"x'", "x'"},
        {"`a`", "`a`"},
    };
    for (const TextCase& c : cases) {
        // The rows share one expectation line, so the trace is what tells which input failed.
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(unquote_css_string(std::string(c.text)), c.result);
    }
}

TEST(LowercaseCopy, AsciiOnlyAndBothOverloads) {
    // '@', '[', '`' and '{' are the direct neighbours of the two ASCII letter ranges, so a range
    // check that is off by one shows here. The escaped bytes are UTF-8 for a capital U with umlaut
    // and the euro sign, and must pass unchanged.
    const std::string text = "AbC-Z_@[`{\xc3\x9c\xe2\x82\xac";
    EXPECT_EQ(lowercase_copy(text.data(), text.size()), "abc-z_@[`{\xc3\x9c\xe2\x82\xac");
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    EXPECT_EQ(lowercase_copy(bytes, 3), "abc");
    // The cast picks the overload, since a bare nullptr would fit both pointer types. A null
    // pointer is accepted with length 0.
    EXPECT_EQ(lowercase_copy(static_cast<const char*>(nullptr), 0), "");
    // The explicit length keeps the NUL in the string; built from the literal alone it would end
    // after "A".
    const std::string with_nul("A\0B", 3);
    EXPECT_EQ(lowercase_copy(with_nul.data(), with_nul.size()), std::string("a\0b", 3));
}

struct ExpandCase {
    const char* what;
    std::string_view text;
    CustomPropertyMap props;
    std::string_view result;
    // Depth at which the expansion starts. Rows that omit it begin at 0, and 12 is the last depth
    // that still expands.
    int depth = 0;
};

TEST(ExpandStyleVars, Table) {
    const ExpandCase cases[] = {
        {"one reference", "1px var(--gap) 2px", {{"--gap", "4px"}}, "1px 4px 2px"},
        {"empty map", "1px var(--gap) 2px", {}, "1px var(--gap) 2px"},
        {"fallback", "var(--x, red)", {}, "red"},
        {"empty fallback", "var(--x,)", {}, ""},
        {"unterminated reference", "var(--x", {{"--x", "5"}}, "5"},
        {"unterminated with fallback", "a var(--x, 3", {}, "a 3"},
        {"unterminated unknown", "a var(--nope", {}, "a var(--nope"},
        {"reference in the fallback", "var(--a, var(--b, 3px))", {{"--b", "1px"}}, "1px"},
        {"fallback of the fallback", "var(--a, var(--b, 3px))", {}, "3px"},
        {"upper-case VAR", "VAR(--x)", {{"--x", "1"}}, "VAR(--x)"},
        {"blank before '('", "var (--x)", {{"--x", "1"}}, "var (--x)"},
        {"names are case-sensitive", "var(--Accent)", {{"--accent", "red"}}, "var(--Accent)"},
        {"unknown without fallback", "a var(--nope) b", {}, "a var(--nope) b"},
        {"blanks around the name", "var( \t--gap\n)", {{"--gap", "4px"}}, "4px"},
        {"several references", "var(--a)var(--b) var(--a)", {{"--a", "1"}, {"--b", "2"}}, "12 1"},
        {"value with references", "var(--a)", {{"--a", "var(--b) var(--b)"}, {"--b", "7"}}, "7 7"},
        {"comma in a quoted fallback", "var(--x, \"a,b\")", {}, "\"a,b\""},
        {"comma in a function fallback", "var(--x, f(a,b))", {}, "f(a,b)"},
        {"only the first comma splits", "var(--x, a, b)", {}, "a, b"},
        {"')' inside quotes", "var(--x, ')') z", {}, "')' z"},
        {"stray ')' before", ") var(--x)", {{"--x", "1"}}, ") 1"},
        {"stray ')' in the fallback", "var(--x, a)b)", {}, "ab)"},
        {"map value kept raw", "var(--s)", {{"--s", "  'q'  "}}, "  'q'  "},
        {"name holds the value, fallback unused", "var(--x, 9)", {{"--x", ""}}, ""},
        {"no reference at all", "calc(1px + 2px)", {{"--x", "1"}}, "calc(1px + 2px)"},
        {"depth 12 still expands", "var(--x)", {{"--x", "1"}}, "1", 12},
        {"depth 13 does not", "var(--x)", {{"--x", "1"}}, "var(--x)", 13},
    };
    for (const ExpandCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(expand_style_vars(c.text, c.props, c.depth), c.result);
    }
}

TEST(ExpandStyleVars, SelfReferenceStopsAfterThirteenSubstitutions) {
    // Here the output looks like the input however many rounds ran, so the next check adds a
    // marker to count them.
    EXPECT_EQ(expand_style_vars("var(--a)", {{"--a", "var(--a)"}}, 0), "var(--a)");
    // Each substitution leaves one "x" behind: 13 of them, then the reference.
    std::string golden;
    // Depths 0 to 12 each substitute once, which makes 13 markers; the reference met at depth 13
    // is kept.
    for (int i = 0; i < 13; ++i) golden += "x ";
    golden += "var(--a)";
    EXPECT_EQ(expand_style_vars("var(--a)", {{"--a", "x var(--a)"}}, 0), golden);
    // A cycle through two names ends at the innermost unexpanded reference:
    // the 13th substitution is --a's value.
    EXPECT_EQ(expand_style_vars("var(--a)", {{"--a", "var(--b)"}, {"--b", "var(--a)"}}, 0), "var(--b)");
}

// Ten properties that each name the next one twice: 2^10 copies at the end,
// all expanded.
TEST(ExpandStyleVars, WideButLegitimateExpansionIsComplete) {
    CustomPropertyMap props;
    // The reference to --p10 is met at depth 10, below the depth limit, so nothing may be left
    // unexpanded.
    for (int i = 0; i < 10; ++i) {
        const std::string next = "var(--p" + std::to_string(i + 1) + ")";
        props["--p" + std::to_string(i)] = next + next;
    }
    props["--p10"] = "x";
    EXPECT_EQ(expand_style_vars("var(--p0)", props, 0), std::string(1024, 'x'));
}

// Twelve properties that each name the next one eight times would give 8^12
// copies; the expansion stays bounded and leaves the rest as references.
TEST(ExpandStyleVars, ExponentialExpansionIsBounded) {
    CustomPropertyMap props;
    // The references to --p12 sit at depth 12, which still expands, so the depth limit cannot stop
    // this case and the size limit has to.
    for (int i = 0; i < 12; ++i) {
        std::string value;
        for (int k = 0; k < 8; ++k) value += "var(--p" + std::to_string(i + 1) + ") ";
        props["--p" + std::to_string(i)] = value;
    }
    props["--p12"] = "0123456789";
    const std::string out = expand_style_vars("var(--p0)", props, 0);
    EXPECT_LE(out.size(), std::size_t{2} << 20);
    // The digits prove that some chains ran to their end, and the leftover reference below proves
    // that others were cut.
    EXPECT_NE(out.find("0123456789"), std::string::npos);
    EXPECT_NE(out.find("var(--p"), std::string::npos);
}

TEST(SubstituteStyleVars, UsesTheStyleMapOrNone) {
    ResolvedStyle style;
    // A style without a map acts like an empty map: the first reference takes its fallback, the
    // second stays as written.
    EXPECT_EQ(substitute_style_vars("var(--fg, blue) var(--fg)", style), "blue var(--fg)");
    style.custom_properties = std::make_shared<const CustomPropertyMap>(CustomPropertyMap{{"--fg", "#000"}});
    EXPECT_EQ(substitute_style_vars("var(--fg, blue) var(--fg)", style), "#000 #000");
}

} // namespace
} // namespace orvaneui::detail
