// var() substitution and calc() evaluation of unparsed declaration values.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "css/text/calc_evaluation.hpp"
#include "css/text/css_function_name.hpp"
#include "css/text/var_substitution.hpp"
#include "support/child_process.hpp"
#include "support/param_name.hpp"

namespace {

using orvaneui::detail::CustomPropertyMap;
using orvaneui::detail::evaluate_calc;
using orvaneui::detail::kMaxSubstitutedBytes;
using orvaneui::detail::mentions_var_or_calc;
using orvaneui::detail::substitute_var_references;

struct SubstituteCase {
    const char* text;
    const char* expected;
};

// Read by the table and by DepthLimit. The entries cover a value that is itself a reference,
// blanks around a value, a property naming itself, a cycle of two, an empty value, a name with a
// capital and a value containing a comma.
const CustomPropertyMap kProps = {
    {"--a", "var(--b)"},     {"--b", "4px"},        {"--gap", "  4px\t"},
    {"--self", "var(--self)"}, {"--ping", "var(--pong)"}, {"--pong", "var(--ping)"},
    {"--empty", ""},         {"--Case", "upper"},   {"--pair", "1px, 2px"},
};

// Parameterized suites register under their instantiation prefix, here Cases/Substitute, so the
// plain tests named Substitute further down can use a different fixture class.
class Substitute : public testing::TestWithParam<SubstituteCase> {};

// The rules differ from those of expand_style_vars: the function name matches in any case, a
// missing property without a fallback yields nothing instead of staying as written, an
// unterminated reference is left untouched, and blanks around inserted values and fallbacks are
// trimmed. Property names remain case-sensitive, so --case does not find --Case.
TEST_P(Substitute, Expands) {
    const SubstituteCase& c = GetParam();
    EXPECT_EQ(substitute_var_references(c.text, kProps, 0), c.expected) << c.text;
}

// A name character right before "var(" makes it part of a longer name, as in xvar( or --my-var(,
// while an opening parenthesis does not. An empty value is still a value: "a var(--empty) b" keeps
// the blanks on both sides. The --ping cycle ends on --pong because 33 substitutions are made, an
// odd number, and the first one already turns --ping into --pong.
INSTANTIATE_TEST_SUITE_P(
    Cases, Substitute,
    testing::Values(
        SubstituteCase{"var(--a)", "4px"},
        SubstituteCase{"1px var(--gap) 2px", "1px 4px 2px"},
        SubstituteCase{"var(--missing, 10px)", "10px"},
        SubstituteCase{"var(--missing)", ""},
        SubstituteCase{"var(--missing,)", ""},
        SubstituteCase{"var(--missing,  8px  )", "8px"},
        SubstituteCase{"var( --gap )", "4px"},
        SubstituteCase{"VAR(--gap)", "4px"},
        SubstituteCase{"Var(--gap)", "4px"},
        SubstituteCase{"var (--gap)", "var (--gap)"},
        SubstituteCase{"--my-var(--gap)", "--my-var(--gap)"},
        SubstituteCase{"xvar(--gap)", "xvar(--gap)"},
        SubstituteCase{"_var(--gap)", "_var(--gap)"},
        SubstituteCase{"(var(--gap))", "(4px)"},
        SubstituteCase{"var(--gap", "var(--gap"},
        SubstituteCase{"1px var(--gap 2px", "1px var(--gap 2px"},
        SubstituteCase{"var(--missing, var(--b))", "4px"},
        SubstituteCase{"var(--missing, var(--none, 3px))", "3px"},
        SubstituteCase{"var(--missing, calc(1px, 2px))", "calc(1px, 2px)"},
        SubstituteCase{"var(--b, 9px)", "4px"},
        SubstituteCase{"var(--pair)", "1px, 2px"},
        SubstituteCase{"var(--case)", ""},
        SubstituteCase{"var(--Case)", "upper"},
        SubstituteCase{"a var(--empty) b", "a  b"},
        SubstituteCase{"var(--self)", "var(--self)"},
        SubstituteCase{"var(--ping)", "var(--pong)"},
        SubstituteCase{"", ""},
        SubstituteCase{"no references", "no references"}),
    orvaneui::test::NameFrom<&SubstituteCase::text>{});

TEST(Substitute, DepthLimit) {
    // The last argument is the starting depth; 32 is the last one at which a reference is
    // replaced.
    EXPECT_EQ(substitute_var_references("var(--b)", kProps, 32), "4px");
    EXPECT_EQ(substitute_var_references("var(--b)", kProps, 33), "var(--b)");
    // 33 levels of a chain still expand; the 34th level is kept as written.
    CustomPropertyMap chain;
    // The chain has 40 links, more than the limit allows, so expansion stops at the limit and not
    // at the end of the chain.
    for (int i = 0; i < 40; ++i) {
        chain["--c" + std::to_string(i)] = "var(--c" + std::to_string(i + 1) + ")";
    }
    // --c0 is replaced at depth 0 and --c32 at depth 32, which yields var(--c33); that reference
    // is met at depth 33 and kept.
    EXPECT_EQ(substitute_var_references("var(--c0)", chain, 0), "var(--c33)");
}

// --p0 names --p1 twice, --p1 names --p2 twice, ...: the expansion doubles
// per level.
CustomPropertyMap doubling_chain(int levels, const std::string& leaf, const char* joiner) {
    // Makes levels + 1 properties, the last holding the leaf. Fully expanded, --p0 gives 2^levels
    // leaves with a joiner between neighbours. With two levels, leaf "x" and a blank as joiner,
    // --p0 becomes "var(--p1) var(--p1)" and finally "x x x x".
    CustomPropertyMap props;
    for (int i = 0; i < levels; ++i) {
        const std::string next = "var(--p" + std::to_string(i + 1) + ")";
        props["--p" + std::to_string(i)] = next + joiner + next;
    }
    props["--p" + std::to_string(levels)] = leaf;
    return props;
}

TEST(Substitute, DoublingChainBelowTheCapExpandsFully) {
    // 2^15 copies of "x" with single spaces between: 65535 bytes.
    const std::string out = substitute_var_references("var(--p0)", doubling_chain(15, "x", " "), 0);
    // 2^15 leaves take 32768 bytes and the blanks between them 32767, together 65535.
    ASSERT_EQ(out.size(), 65535u);
    // Ties the example to the constant: if the cap is set lower than this size, the failure here
    // gives the reason.
    EXPECT_LE(out.size(), kMaxSubstitutedBytes);
    EXPECT_EQ(out.substr(0, 6), "x x x ");
    EXPECT_EQ(out.find("var("), std::string::npos);
}

TEST(Substitute, DoublingChainPastTheCapCountsAsMissing) {
    // One more level needs 65536 leaves and 65535 blanks, 131071 bytes in all.
    const CustomPropertyMap props = doubling_chain(16, "x", " ");
    // The result is not cut at the cap. The whole reference is dropped as if the property were
    // missing, which is why the fallback applies in the next check.
    EXPECT_EQ(substitute_var_references("var(--p0)", props, 0), "");
    EXPECT_EQ(substitute_var_references("var(--p0, 7px)", props, 0), "7px");
    // The other references of the value still expand.
    EXPECT_EQ(substitute_var_references("1px var(--p0) var(--p16)", props, 0), "1px  x");
}

TEST(Substitute, DeepDoublingChainEndsQuickly) {
    // 2^32 leaves: without a bound this would not finish.
    const CustomPropertyMap props = doubling_chain(40, "1px", " ");
    // The failure has to reach the outermost reference. If only the inner ones counted as missing,
    // the fallback of --p0 would not be used.
    EXPECT_EQ(substitute_var_references("a var(--p0, 2px) b", props, 0), "a 2px b");
}

TEST(Substitute, DeepChainOfEmptyValuesEndsQuickly) {
    // Expands to nothing at all, but would still take 2^32 lookups.
    const CustomPropertyMap props = doubling_chain(40, "", "");
    // The output does not grow here, so a limit on bytes alone would not end the work; the amount
    // of expansion has to be bounded as well.
    EXPECT_EQ(substitute_var_references("a var(--p0) b", props, 0), "a  b");
    // From --p30 only ten levels remain, so at most 1024 leaves are looked up, each of them empty.
    EXPECT_EQ(substitute_var_references("var(--p30)", props, 0), "");
}

TEST(FunctionName, MentionsVarOrCalc) {
    // A match needs the name in any case, an opening parenthesis directly after it, and no letter,
    // digit, '_' or '-' directly before it. That is the same boundary rule as in the substitution
    // table.
    EXPECT_TRUE(mentions_var_or_calc("var(--x)"));
    EXPECT_TRUE(mentions_var_or_calc("1px CALC(2px)"));
    EXPECT_TRUE(mentions_var_or_calc("(calc(1px))"));
    EXPECT_FALSE(mentions_var_or_calc("somecalc(1px)"));
    EXPECT_FALSE(mentions_var_or_calc("--my-var(x)"));
    EXPECT_FALSE(mentions_var_or_calc("a1calc(1px) b_var(x)"));
    EXPECT_FALSE(mentions_var_or_calc("calc (1px)"));
    EXPECT_FALSE(mentions_var_or_calc("var"));
    EXPECT_FALSE(mentions_var_or_calc(""));
}

struct CalcCase {
    const char* text;
    const char* expected;
    // Defaults for rows that name no sizes: 16 pixels per em and a viewport of 800 by 600. Rows
    // give their own values to show which input a unit depends on.
    double em = 16;
    double width = 800;
    double height = 600;
};

// Whatever cannot be computed comes back as written, including a division by zero, mixed units, an
// unknown unit, an overflow or a missing parenthesis. Inner calls are still replaced when the
// outer one fails: "calc(100% - calc(2px + 3px))" becomes "calc(100% - 5px)".
class Calc : public testing::TestWithParam<CalcCase> {};

// em uses the size passed in, while rem stays at 16: with an em of 10, 2em gives 20px and 2rem
// gives 32px. vmin and vmax take the smaller and larger viewport side, so 10vmin is 60px and
// 10vmax is 80px at 800 by 600. A side of 0 counts as unknown, and units that need it fail.
TEST_P(Calc, Evaluates) {
    const CalcCase& c = GetParam();
    // The flags pointer may be null when the caller does not need to know about viewport units.
    EXPECT_EQ(evaluate_calc(c.text, nullptr, c.em, c.width, c.height), c.expected) << c.text;
}

// Numbers are printed with six significant digits, so 1 / 3 gives 0.333333 and 2000000 gives
// 2e+06. Dividing equal units cancels them, as in 10px / 4px = 2.5, but multiplying two lengths
// fails. A sign may stand apart from a parenthesis, "- (2px + 3px)", but not from a number, "-
// 1px". Spellings that C number parsing would take, such as inf, nan and 0x10, are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, Calc,
    testing::Values(
        CalcCase{"calc(2 * 8px)", "16px"},
        CalcCase{"calc(10px / 4)", "2.5px"},
        CalcCase{"calc(1 / 3)", "0.333333"},
        CalcCase{"calc(-(2px + 3px))", "-5px"},
        CalcCase{"calc(- (2px + 3px))", "-5px"},
        CalcCase{"calc(+(2px))", "2px"},
        CalcCase{"calc(-calc(1px * 3))", "-3px"},
        CalcCase{"CALC(1px + 1px)", "2px"},
        CalcCase{"calc(1px+2px)", "3px"},
        CalcCase{"calc(5px-2px)", "3px"},
        CalcCase{"calc(1px - -2px)", "3px"},
        CalcCase{"calc( 1px )", "1px"},
        CalcCase{"calc(100% - 20px)", "calc(100% - 20px)"},
        CalcCase{"calc(10px / 0)", "calc(10px / 0)"},
        CalcCase{"calc(1000000px * 2)", "2e+06px"},
        CalcCase{"calc(0.0001px * 2)", "0.0002px"},
        CalcCase{"calc(1e3px)", "1000px"},
        CalcCase{"calc(.5px * 2)", "1px"},
        CalcCase{"calc(2em)", "20px", 10},
        CalcCase{"calc(2EM)", "20px", 10},
        CalcCase{"calc(2rem)", "32px", 10},
        CalcCase{"calc(50vw)", "400px"},
        CalcCase{"calc(50vi)", "400px"},
        CalcCase{"calc(10vh)", "60px"},
        CalcCase{"calc(10vb)", "60px"},
        CalcCase{"calc(10vmin)", "60px"},
        CalcCase{"calc(10vmax)", "80px"},
        CalcCase{"calc(50vw)", "calc(50vw)", 16, 0, 600},
        CalcCase{"calc(10vmin)", "calc(10vmin)", 16, 800, 0},
        CalcCase{"calc(10% * 2)", "20%"},
        CalcCase{"calc(2 * 10%)", "20%"},
        CalcCase{"calc(10% / 4%)", "2.5"},
        CalcCase{"calc(10px / 4px)", "2.5"},
        CalcCase{"calc(3 + 4 * 2)", "11"},
        CalcCase{"calc((3 + 4) * 2)", "14"},
        CalcCase{"calc(1px * 2px)", "calc(1px * 2px)"},
        CalcCase{"calc(2px / 1%)", "calc(2px / 1%)"},
        CalcCase{"calc(2 / 1px)", "calc(2 / 1px)"},
        CalcCase{"calc(1px + 2)", "calc(1px + 2)"},
        CalcCase{"calc(1px%)", "calc(1px%)"},
        CalcCase{"calc(1in)", "calc(1in)"},
        CalcCase{"calc(1ex)", "calc(1ex)"},
        CalcCase{"calc(px)", "calc(px)"},
        CalcCase{"calc()", "calc()"},
        CalcCase{"calc(1px", "calc(1px"},
        CalcCase{"calc(1px 2px)", "calc(1px 2px)"},
        CalcCase{"calc(- 1px)", "calc(- 1px)"},
        CalcCase{"calc(1e400px)", "calc(1e400px)"},
        CalcCase{"calc(inf * 1px)", "calc(inf * 1px)"},
        CalcCase{"calc(nan)", "calc(nan)"},
        CalcCase{"calc(0x10px)", "calc(0x10px)"},
        CalcCase{"calc(1e308px * 10)", "calc(1e308px * 10)"},
        CalcCase{"1px calc(2px * 3) 4px", "1px 6px 4px"},
        CalcCase{"calc(1px) calc(2px)", "1px 2px"},
        CalcCase{"calc(calc(1px) + 1px)", "2px"},
        CalcCase{"calc(100% - calc(2px + 3px))", "calc(100% - 5px)"},
        CalcCase{"calc(1px + calc(2px * x))", "calc(1px + calc(2px * x))"},
        CalcCase{"somecalc(1px)", "somecalc(1px)"},
        CalcCase{"--my-var(x)", "--my-var(x)"},
        CalcCase{"10px", "10px"},
        CalcCase{"", ""}),
    orvaneui::test::NameFrom<&CalcCase::text>{});

// The expected marks are 1 when the text uses a unit that depends on that viewport side, and 0
// otherwise.
struct FlagCase {
    const char* text;
    char width;
    char height;
};

class CalcViewportFlags : public testing::TestWithParam<FlagCase> {};

TEST_P(CalcViewportFlags, MarksUnits) {
    const FlagCase& c = GetParam();
    // Both marks start at 0, so a 1 can only come from the call below.
    char flags[2] = {0, 0};
    // The returned text does not matter here. Units are marked outside calc() too, so a plain
    // "10vw" counts although there is nothing to compute.
    evaluate_calc(c.text, flags, 16, 800, 600);
    EXPECT_EQ(flags[0], c.width) << c.text;
    EXPECT_EQ(flags[1], c.height) << c.text;
}

// The unit must stand as a whole word. Digits may come before it, but a letter, '-' or '_' may
// not, and no name character may follow, so "vw1" and "vh-x" mark nothing. vmin and vmax mark both
// sides, since which side is smaller depends on both.
INSTANTIATE_TEST_SUITE_P(Cases, CalcViewportFlags,
                         testing::Values(FlagCase{"10vw", 1, 0}, FlagCase{"10VI", 1, 0},
                                         FlagCase{"10vh", 0, 1}, FlagCase{"1vb", 0, 1},
                                         FlagCase{"1vmin", 1, 1}, FlagCase{"1vmax", 1, 1},
                                         FlagCase{"vw", 1, 0}, FlagCase{"calc(10vw + 1vh)", 1, 1},
                                         FlagCase{"avw", 0, 0}, FlagCase{"vwx", 0, 0},
                                         FlagCase{"vw1", 0, 0}, FlagCase{"-vw", 0, 0},
                                         FlagCase{"_vh", 0, 0}, FlagCase{"vh-x", 0, 0},
                                         FlagCase{"10px", 0, 0}, FlagCase{"", 0, 0},
                                         FlagCase{"calc(1vmix)", 0, 0}),
                         orvaneui::test::NameFrom<&FlagCase::text>{});

TEST(Calc, ViewportUnitWithoutViewportFailsButStillMarks) {
    char flags[2] = {0, 0};
    // With a viewport of 0 the unit has no value and the text stays, yet the mark tells the caller
    // that the result depends on the width. Once the width is 800, the same text gives 400px.
    EXPECT_EQ(evaluate_calc("calc(50vw)", flags, 16, 0, 0), "calc(50vw)");
    EXPECT_EQ(flags[0], 1);
    EXPECT_EQ(flags[1], 0);
    EXPECT_EQ(evaluate_calc("calc(50vw)", flags, 16, 800, 600), "400px");
}

TEST(Calc, DeepNestingFailsWithoutExhaustingTheStack) {
    std::string text = "calc(";
    // Parsing these parentheses by recursion with no limit could overflow the stack. Past the
    // limit the whole text comes back unchanged, like other input that cannot be computed.
    text.append(200000, '(');
    text += "1px";
    text.append(200000, ')');
    text += ")";
    EXPECT_EQ(evaluate_calc(text, nullptr, 16, 800, 600), text);
    // Nesting within the limit still evaluates.
    std::string shallow = "calc(" + std::string(30, '(') + "2px" + std::string(30, ')') + ")";
    EXPECT_EQ(evaluate_calc(shallow, nullptr, 16, 800, 600), "2px");
}

TEST(Calc, IndependentOfNumericLocale) {
    const std::string locpath = orvaneui::test::comma_locale_dir();
    ASSERT_FALSE(locpath.empty()) << "localedef could not build de_DE";
    // The environment and the locale belong to the whole process, so the change is made in a child
    // and cannot reach other tests. Each return code names the step that failed.
    const int rc = orvaneui::test::run_in_child([&] {
        // LOCPATH has to be set before setlocale, which uses it to find the locale that was just
        // built.
        setenv("LOCPATH", locpath.c_str(), 1);
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) return 2;
        // Proves that the comma locale is in force. Without this, the checks below could pass
        // under a locale that uses a point anyway.
        char probe[16];
        std::snprintf(probe, sizeof probe, "%g", 2.5);
        if (std::strcmp(probe, "2,5") != 0) return 3;
        // This covers writing a fraction. The next check covers reading one, where locale-aware
        // parsing would stop at the point in "1.5".
        if (evaluate_calc("calc(10px / 4)", nullptr, 16, 800, 600) != "2.5px") return 4;
        if (evaluate_calc("calc(1.5px * 2)", nullptr, 16, 800, 600) != "3px") return 5;
        if (evaluate_calc("calc(1 / 3)", nullptr, 16, 800, 600) != "0.333333") return 6;
        return 0;
    });
    EXPECT_EQ(rc, 0);
}

} // namespace
