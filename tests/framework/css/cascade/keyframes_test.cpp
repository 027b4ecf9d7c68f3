/*
 * Checks how @keyframes rules are read from stylesheet text into a document's list of named rules,
 * each holding steps sorted by offset that point to parsed declaration lists. The fixture keeps
 * one document per test: attach() adds a sheet to it, and rules() and offsets() read back what was
 * stored. Sheets attached one after another feed the same list, which is how the replacement cases
 * see an earlier rule kept or overwritten. One case calls the extraction directly to pass it a
 * null and an empty sheet.
 */
#include "css/cascade/keyframes.hpp"
#include "css/compute/resolved_style.hpp"
#include "css/cascade/stylesheet_collection.hpp"
#include "support/css_document_fixture.hpp"
#include "support/child_process.hpp"
#include "document/document_styles.hpp"

#include <lexbor/css/parser.h>
#include <lexbor/css/stylesheet.h>
#include <lexbor/style/dom/interfaces/document.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using detail::KeyframesRule;
using test::SheetDocument;

class KeyframesTest : public ::testing::Test {
protected:
    void attach(std::string_view css) { detail::attach_stylesheet(sheet.d(), css, {}); }
    const std::vector<KeyframesRule>& rules() { return sheet.d().styles.keyframes; }

    std::vector<float> offsets(std::size_t rule = 0) {
        std::vector<float> out;
        // A missing rule reads as an empty list, so a failed extraction shows up as a plain
        // mismatch and not as an out-of-range access.
        if (rule >= rules().size()) return out;
        for (const detail::KeyframeStep& step : rules()[rule].steps) out.push_back(step.offset);
        return out;
    }

    // Offsets of a single keyframes rule whose one block has `selector`.
    std::vector<float> offsets_of_selector(std::string_view selector) {
        // Each selector needs its own document: the rule name is the same each time, and a
        // selector without usable steps would otherwise leave the steps of the previous case in
        // place.
        SheetDocument fresh;
        detail::attach_stylesheet(fresh.d(), "@keyframes k { " + std::string(selector) + " { opacity: .5 } }", {});
        std::vector<float> out;
        for (const KeyframesRule& rule : fresh.d().styles.keyframes) {
            for (const detail::KeyframeStep& step : rule.steps) out.push_back(step.offset);
        }
        return out;
    }

    SheetDocument sheet;
};

TEST_F(KeyframesTest, FromHalfTo) {
    attach("@keyframes pulse { from { opacity: 0 } 50% { opacity: .5 } to { opacity: 1 } }");
    ASSERT_EQ(rules().size(), 1u);
    EXPECT_EQ(rules()[0].name_id, detail::animation_name_hash("pulse"));
    EXPECT_EQ(offsets(), (std::vector<float>{0.0f, 0.5f, 1.0f}));
    for (const detail::KeyframeStep& step : rules()[0].steps) {
        ASSERT_NE(step.declarations, nullptr);
        EXPECT_EQ(step.declarations->count, 1u);
    }
}

TEST_F(KeyframesTest, WebkitPrefixInAnyCaseButNotOthers) {
    attach("@-WEBKIT-KEYFRAMES pulse { to { opacity: 1 } } @-moz-keyframes other { to { opacity: 1 } }"
           "@KeyFrames third { to { opacity: 1 } }");
    // The -moz- rule sits between the two accepted ones, so this also shows that skipping it does
    // not swallow the rule that follows.
    ASSERT_EQ(rules().size(), 2u);
    EXPECT_EQ(rules()[0].name_id, detail::animation_name_hash("pulse"));
    EXPECT_EQ(rules()[1].name_id, detail::animation_name_hash("third"));
}

TEST_F(KeyframesTest, StepsAreSortedAndShareTheirBlock) {
    attach("@keyframes a { 100% { opacity: 1 } 0% { opacity: 0 } }"
           "@keyframes b { 0%, 100% { opacity: 1 } }");
    ASSERT_EQ(rules().size(), 2u);
    EXPECT_EQ(offsets(0), (std::vector<float>{0.0f, 1.0f}));
    ASSERT_EQ(rules()[1].steps.size(), 2u);
    // One block with two offsets gives two steps pointing to one declaration list, while separate
    // blocks have separate lists. Code that changes a list through one step would therefore change
    // it for the other.
    EXPECT_EQ(rules()[1].steps[0].declarations, rules()[1].steps[1].declarations);
    EXPECT_NE(rules()[0].steps[0].declarations, rules()[0].steps[1].declarations);
}

struct SelectorCase {
    const char* selector;
    std::vector<float> offsets;
};

TEST_F(KeyframesTest, StepSelectors) {
    // Offsets outside the range are clamped: 150% gives 1 and -20% gives 0. A space is accepted
    // before the percent sign but not inside the number, and the keywords match in lower case
    // only. A bad entry is dropped without its neighbours, so "from, abc%, to" still gives 0 and
    // 1.
    const SelectorCase cases[] = {
        {"150%", {1.0f}},
        {"-20%", {0.0f}},
        {"50 %", {0.5f}},
        {"25.5%", {0.255f}},
        {"+10%", {0.1f}},
        {"1e1%", {0.1f}},
        {"FROM", {}},
        {"TO", {}},
        {"50", {}},
        {"abc%", {}},
        {"%", {}},
        {"50%x", {}},
        {"5 0%", {}},
        {"+-5%", {}},
        {"nan%", {}},
        {"from, abc%, to", {0.0f, 1.0f}},
        {"to, from", {0.0f, 1.0f}},
        {" , 30% , ", {0.3f}},
    };
    for (const SelectorCase& c : cases) {
        EXPECT_EQ(offsets_of_selector(c.selector), c.offsets) << c.selector;
    }
}

TEST_F(KeyframesTest, NumbersIgnoreTheCLocale) {
    const std::string locpath = test::comma_locale_dir();
    if (locpath.empty()) GTEST_SKIP() << "localedef could not build de_DE";
    // setlocale changes the whole process, so the work runs in a child. Its exit code tells the
    // failures apart: 2 means the locale did not load, 3 that it does not print a decimal comma, 1
    // that the offset was wrong.
    const int rc = test::run_in_child([&] {
        setenv("LOCPATH", locpath.c_str(), 1);
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) return 2;
        char probe[16];
        // Without this probe the test could pass under a locale that still writes 1.5 with a
        // point, and so prove nothing.
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        if (std::strcmp(probe, "1,5") != 0) return 3;
        return offsets_of_selector("12.5%") == std::vector<float>{0.125f} ? 0 : 1;
    });
    EXPECT_EQ(rc, 0);
}

TEST_F(KeyframesTest, ARuleWithoutUsableStepsIsNotStoredAndReplacesNothing) {
    attach("@keyframes fade { from { opacity: 0 } }");
    // Both selectors here are unusable, so the second fade has no steps and the first one stays
    // with its offset 0.
    attach("@keyframes fade { FROM { opacity: 1 } abc% { opacity: 1 } }");
    ASSERT_EQ(rules().size(), 1u);
    EXPECT_EQ(offsets(), std::vector<float>{0.0f});
    attach("@keyframes only-bad { x { opacity: 1 } }");
    EXPECT_EQ(rules().size(), 1u);
}

TEST_F(KeyframesTest, ALaterDefinitionReplacesTheStepsWhole) {
    attach("@keyframes fade { from { opacity: 0 } 50% { opacity: .2 } }"
           "@keyframes fade { to { opacity: 1 } }");
    ASSERT_EQ(rules().size(), 1u);
    // The steps are not merged: offsets 0 and 0.5 of the first definition are gone.
    EXPECT_EQ(offsets(), std::vector<float>{1.0f});
    attach("@keyframes other { to { opacity: 1 } } @keyframes fade { 10%, 20% { opacity: 1 } }");
    ASSERT_EQ(rules().size(), 2u);
    EXPECT_EQ(rules()[0].name_id, detail::animation_name_hash("fade")); // keeps its place
    EXPECT_EQ(offsets(0), (std::vector<float>{0.1f, 0.2f}));
}

TEST_F(KeyframesTest, NamesAreUnquotedAndKeepTheirCase) {
    attach("@keyframes \"spin\" { to { opacity: 1 } } @keyframes spin { from { opacity: 0 } }"
           "@keyframes Spin { to { opacity: 1 } } @keyframes 'x y' { to { opacity: 1 } }");
    // Four rules leave three entries, because the quoted and the bare spin have the same name and
    // the later one replaces the first. Spin differs in case and stays separate.
    ASSERT_EQ(rules().size(), 3u);
    EXPECT_EQ(rules()[0].name_id, detail::animation_name_hash("spin"));
    EXPECT_EQ(offsets(0), std::vector<float>{0.0f});
    EXPECT_EQ(rules()[1].name_id, detail::animation_name_hash("Spin"));
    EXPECT_EQ(rules()[2].name_id, detail::animation_name_hash("x y"));
}

TEST_F(KeyframesTest, NoneAndEmptyNamesDefineNothing) {
    attach("@keyframes none { to { opacity: 1 } } @keyframes { to { opacity: 1 } } @keyframes \"\" { to { opacity: 1 } }"
           "@keyframes x {} @keyframes y;");
    EXPECT_TRUE(rules().empty());
    attach("@keyframes None { to { opacity: 1 } }"); // only "none" exactly is reserved
    EXPECT_EQ(rules().size(), 1u);
}

TEST_F(KeyframesTest, EqualOffsetsKeepTextOrder) {
    attach("@keyframes k { 50% { opacity: .1 } 50% { opacity: .2; color: red } }");
    ASSERT_EQ(rules().size(), 1u);
    ASSERT_EQ(rules()[0].steps.size(), 2u);
    // Both offsets are 0.5, so the declaration counts 1 and 2 tell which block came first. Sorting
    // has to be stable for this to hold.
    EXPECT_EQ(rules()[0].steps[0].declarations->count, 1u);
    EXPECT_EQ(rules()[0].steps[1].declarations->count, 2u);
}

TEST_F(KeyframesTest, ANameHashingToZeroIsStoredAsOne) {
    // FNV-1a of "ppkttia" is 0.
    attach("@keyframes ppkttia { to { opacity: 1 } }");
    ASSERT_EQ(rules().size(), 1u);
    // The stored rule and the lookup hash have to turn 0 into 1 in the same way, or an element
    // naming this animation would not find it.
    EXPECT_EQ(rules()[0].name_id, 1u);
    EXPECT_EQ(detail::animation_name_hash("ppkttia"), 1u); // what an element's animation-name gives
}

TEST_F(KeyframesTest, BlockTextIsReadAsWritten) {
    // The braces in the comment and in the quoted string must not count, or a 10% step would
    // appear or the from block would end early.
    attach("@keyframes k { /* 10% { } */ from { content: \"}\"; opacity: 0 } /**/ to { opacity: 1 } }");
    EXPECT_EQ(offsets(), (std::vector<float>{0.0f, 1.0f}));
}

TEST_F(KeyframesTest, AnUnterminatedCommentEndsTheWalk) {
    attach("@keyframes k { from { opacity: 0 } /* to { opacity: 1 } }");
    EXPECT_EQ(offsets(), std::vector<float>{0.0f});
}

TEST_F(KeyframesTest, AnUnclosedBlockTakesTheRestOfTheText) {
    attach("@keyframes k { from { opacity: 0 } to { opacity: 1");
    EXPECT_EQ(offsets(), (std::vector<float>{0.0f, 1.0f}));
}

TEST_F(KeyframesTest, RulesInsideMediaAreNotSeenByTheSheetsOwnPass) {
    attach("@media print { @keyframes k { to { opacity: 1 } } }");
    EXPECT_TRUE(rules().empty());
    ASSERT_EQ(sheet.d().styles.media_blocks.size(), 1u);
    // Attaching the sheet just collects the block. Its keyframes join the list when the block
    // itself is attached, done by hand here.
    detail::attach_media_block(sheet.d(), sheet.d().styles.media_blocks[0]);
    EXPECT_EQ(rules().size(), 1u);
}

TEST_F(KeyframesTest, NullArgumentsDoNothing) {
    std::vector<KeyframesRule> out;
    auto* css = lxb_dom_interface_document(sheet.d().html_document)->css;
    detail::extract_keyframes(nullptr, "x", css->parser, css->memory, out);
    lxb_css_stylesheet_t empty_sheet{};
    detail::extract_keyframes(&empty_sheet, "", css->parser, css->memory, out);
    EXPECT_TRUE(out.empty());
}

TEST_F(KeyframesTest, ListsGoToTheGivenMemoryAndTheParserKeepsItsOwn) {
    auto* css = lxb_dom_interface_document(sheet.d().html_document)->css;
    lxb_css_memory_t* before = lxb_css_parser_memory(css->parser);
    attach("@keyframes k { to { opacity: 1 } }");
    // The declarations have to be allocated in the document's memory, yet the parser must come
    // back with the memory it had before, since later parses go on using it.
    EXPECT_EQ(lxb_css_parser_memory(css->parser), before);
    ASSERT_EQ(rules().size(), 1u);
    EXPECT_EQ(rules()[0].steps[0].declarations->rule.memory, css->memory);
}

} // namespace
} // namespace orvaneui
