// Text metrics, single lines and text boxes measured and drawn on a real
// NanoVG context with the embedded Roboto face; drawn glyphs are checked
// through the quads NanoVG emits.
#include "paint/nanovg_text.hpp"

#include "paint/font_registry.hpp"
#include "support/child_process.hpp"
#include "support/null_nanovg.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace orvaneui::detail {
namespace {

using Quad = test::NullNanoVG::Quad;

class NanoVGTextTest : public ::testing::Test {
protected:
    NanoVGTextTest() { nvgBeginFrame(vg_.get(), 800, 600, 1.0f); }
    ~NanoVGTextTest() override { nvgEndFrame(vg_.get()); }

    std::uint32_t sans(int px = 16) { return fonts_.resolve_font("sans", px, 400, false); }
    float advance(std::string_view text, int px = 16) {
        nvgFontFaceId(vg_.get(), fonts_.default_regular());
        nvgFontSize(vg_.get(), float(px));
        return nvgTextBounds(vg_.get(), 0, 0, text.data(), text.data() + text.size(), nullptr);
    }
    // Glyph quads of each draw call of `draw`.
    template <typename Draw>
    std::vector<std::vector<Quad>> drawn(Draw&& draw) {
        vg_.clear_calls();
        draw();
        return vg_.text_calls();
    }

    test::NullNanoVG vg_;
    std::string_view registered_ = register_default_font(vg_.get()); // before the registry looks faces up
    FontRegistry fonts_{vg_.get()};
};

TEST_F(NanoVGTextTest, MetricsOfRoboto) {
    const FontLineMetrics m = font_line_metrics(fonts_, sans(16));
    // Roboto: ascent 1900, descent -500 units, no line gap; NanoVG scales by
    // ascent - descent, so at 16 px: 12.67 and -3.33, line height 16.
    EXPECT_EQ(m.ascender, 13.0f);
    EXPECT_EQ(m.descender, 3.0f);
    EXPECT_EQ(m.line_height, 16.0f);
    EXPECT_EQ(m.gap, 0.0f);
    const FontLineMetrics none = font_line_metrics(fonts_, 0);
    EXPECT_EQ(none.ascender + none.descender + none.line_height, 0.0f);
    // A face at px 0 reports nothing; the line height falls back to 1.
    const FontLineMetrics zero = font_line_metrics(fonts_, std::uint32_t(fonts_.default_regular()) << 16 | 0x10000u);
    EXPECT_EQ(zero.line_height, 1.0f);
}

TEST_F(NanoVGTextTest, MeasureTextIsTheRoundedUpAdvance) {
    EXPECT_EQ(measure_text(fonts_, sans(), "Hello, world"), int(std::ceil(advance("Hello, world"))));
    EXPECT_GT(measure_text(fonts_, sans(32), "Hello"), measure_text(fonts_, sans(16), "Hello"));
    EXPECT_EQ(measure_text(fonts_, 0, "Hello"), 0);
    EXPECT_EQ(measure_text(fonts_, sans(), ""), 0);
}

TEST_F(NanoVGTextTest, SizesPastTheCapMeasureAtTheCap) {
    const int capped = measure_text(fonts_, sans(kMaxFontPx), "Hello");
    EXPECT_GT(capped, 100 * measure_text(fonts_, sans(16), "Hello"));
    for (const int px : {kMaxFontPx + 1, 3277, 8000, 70000}) {
        EXPECT_EQ(sans(px), sans(kMaxFontPx)) << px;
        EXPECT_EQ(measure_text(fonts_, sans(px), "Hello"), capped) << px;
    }
    EXPECT_EQ(measure_text(fonts_, sans(-5), "Hello"), 0);
}

TEST_F(NanoVGTextTest, MeasureTextBox) {
    const FontLineMetrics m = font_line_metrics(fonts_, sans());
    const int h = int(m.line_height);
    const int label = int(std::ceil(advance("Label text")));
    const int spaces = int(std::ceil(advance("   ")));
    ASSERT_GT(spaces, 0);
    struct Case {
        const char* what;
        std::string text;
        float max_width, factor, spacing;
        Size expected;
    } cases[] = {
        {"one line, unbounded", "Label text", 60000, 0, 0, {label, h}},
        {"60000 exactly is unbounded", "ab\n", 60000, 0, 0, {-1, 2 * h}},  // trailing newline: a final empty line
        {"59999.9 wraps through NanoVG", "ab\n", 59999.9f, 0, 0, {-1, h}},
        {"newlines, unbounded", "a\nbb\n", 60000, 0, 0, {-1, 3 * h}},
        {"three spaces, bounded", "   ", 100, 0, 0, {spaces, h}},
        {"factor 1.5 at 16 px", "Label text", 60000, 1.5f, 0, {label, 24}},
        {"tiny factor gives 1 px rows", "Label text", 60000, 0.01f, 0, {label, 1}},
        {"fits at its own rounded width", "Label text", float(label), 0, 0, {label, h}},
        {"wraps at words", "Label text", float(label) - 8, 0, 0, {-1, 2 * h}},
        {"letter spacing widens", "Label text", 60000, 0, 2, {-1, h}},
        {"empty", "", 100, 0, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        const Size s = measure_text_box(fonts_, sans(), c.text, c.max_width, c.factor, c.spacing);
        if (c.expected.width >= 0) {
            EXPECT_EQ(s.width, c.expected.width) << c.what;
        }
        EXPECT_EQ(s.height, c.expected.height) << c.what;
    }
    // Newline lines are measured by their ink bounds, the widest wins.
    const Size lines = measure_text_box(fonts_, sans(), "a\nbbbb\nc", 60000, 0, 0);
    EXPECT_NEAR(lines.width, advance("bbbb"), 2.0f);
    // Letter spacing is set back to 0 afterwards.
    EXPECT_GT(measure_text_box(fonts_, sans(), "Label text", 60000, 0, 2).width, label);
    EXPECT_EQ(measure_text(fonts_, sans(), "Label text"), label);
    EXPECT_EQ(measure_text_box(fonts_, 0, "x", 100, 0, 0).width, 0);
}

// The first baseline is centred in the row: glyphs move down by half the
// extra leading.
TEST_F(NanoVGTextTest, FirstBaselineCentresTheLineBox) {
    const FontLineMetrics m = font_line_metrics(fonts_, sans());
    auto glyph_top = [&](float factor) {
        auto calls = drawn([&] { draw_text_box(fonts_, sans(), "x", {}, TextAlign::Left, 10, 20, 60000, factor, 0); });
        EXPECT_EQ(calls.size(), 1u);
        return calls.at(0).at(0).y0;
    };
    const float natural = glyph_top(m.line_height / 16.0f);
    // Glyph quads snap to whole pixels.
    EXPECT_NEAR(glyph_top(m.line_height / 16.0f + 0.5f) - natural, 4.0f, 1.0f);
    EXPECT_NEAR(glyph_top(0.01f) - natural, (1.0f - m.line_height) * 0.5f, 1.0f);
}

TEST_F(NanoVGTextTest, BoxRowsAndAlignment) {
    const std::string text = "one two three four five six";
    const float width = advance("one two three") + 1;
    auto lefts = drawn([&] { draw_text_box(fonts_, sans(), text, {}, TextAlign::Left, 10, 0, width, 0, 0); });
    ASSERT_EQ(lefts.size(), 2u); // nvgTextBox draws each row
    EXPECT_EQ(measure_text_box(fonts_, sans(), text, width, 0, 0).height, 2 * 16);
    // An alignment value of 7 draws like Left.
    auto sevens = drawn([&] { draw_text_box(fonts_, sans(), text, {}, TextAlign(7), 10, 0, width, 0, 0); });
    ASSERT_EQ(sevens.size(), lefts.size());
    EXPECT_EQ(sevens[1][0].x0, lefts[1][0].x0);
    // Right alignment ends rows at the box's right edge (plus the slack).
    auto rights = drawn([&] { draw_text_box(fonts_, sans(), text, {}, TextAlign::Right, 10, 0, width, 0, 0); });
    ASSERT_EQ(rights.size(), 2u);
    EXPECT_NEAR(rights[0].back().x1, 10 + width + 0.75f, 2.0f);
    // Rows advance by the line height.
    // Rows advance by the line height ("o" and "f" share their baseline).
    EXPECT_NEAR(lefts[1][0].y1 - lefts[0][0].y1, 16.0f, 1.0f);
}

TEST_F(NanoVGTextTest, JustifySpreadsAllButLastAndHardBrokenRows) {
    const float x = 10, width = 120;
    // Letters without descenders, so glyph bottoms mark the baseline. The row
    // ending at "rr" breaks hard, "ss tt" too, and "uu vv" is the last row:
    // those three are drawn as is, in one call each; the rows before them
    // word by word, stretched to the full width.
    const std::string text = "aa bb cc dd ee ff hh ii kk ll mm nn oo rr\nss tt\nuu vv";
    auto calls = drawn([&] { draw_text_box(fonts_, sans(), text, {}, TextAlign::Justify, x, 0, width, 0, 0); });
    std::size_t words = 0;
    while (words < calls.size() && calls[words].size() == 2) ++words;
    ASSERT_GE(words, 4u);
    ASSERT_EQ(calls.size() - words, 3u);
    EXPECT_EQ(calls[words + 1].size(), 5u);
    EXPECT_EQ(calls[words + 2].size(), 5u);
    // Each stretched row starts at x and its last word ends at x + width; a
    // row starts where a word lies left of the one before.
    const float space = advance(" ");
    int rows = 0;
    for (std::size_t i = 0; i < words; ++i) {
        const bool row_start = i == 0 || calls[i][0].x0 < calls[i - 1][0].x0;
        const bool row_end = i + 1 == words || calls[i + 1][0].x0 < calls[i][0].x0;
        if (row_start) {
            ++rows;
            EXPECT_NEAR(calls[i][0].x0, calls[0][0].x0, 1.0f) << i;
        }
        if (row_end) {
            EXPECT_NEAR(calls[i][1].x1, x + width, 2.0f) << i;
        }
    }
    EXPECT_GE(rows, 1);
    // The hard-broken row keeps its natural spacing.
    EXPECT_LT(calls[words].back().x1, x + width - space);
    // A single word on a row starts at x, as it would left-aligned.
    auto single = drawn([&] { draw_text_box(fonts_, sans(), "Supercalifragilistic tail", {}, TextAlign::Justify, x, 0, 60, 0, 0); });
    auto left = drawn([&] { draw_text_box(fonts_, sans(), "Supercalifragilistic tail", {}, TextAlign::Left, x, 0, 60, 0, 0); });
    ASSERT_FALSE(single.empty());
    ASSERT_FALSE(left.empty());
    EXPECT_EQ(single[0][0].x0, left[0][0].x0);
}

TEST_F(NanoVGTextTest, UnboundedLinesAlignAroundX) {
    auto calls = drawn([&] { draw_text_box(fonts_, sans(), "abc\nx", {}, TextAlign::Center, 100, 0, 60000, 0, 0); });
    ASSERT_EQ(calls.size(), 2u);
    const float mid0 = (calls[0].front().x0 + calls[0].back().x1) * 0.5f;
    EXPECT_NEAR(mid0, 100.0f, 1.5f);
    EXPECT_NEAR(calls[1][0].y0 - calls[0][0].y0, 16.0f, 1.0f);
}

TEST_F(NanoVGTextTest, HandleZeroAndEmptyTextDrawNothing) {
    auto calls = drawn([&] {
        draw_text_box(fonts_, 0, "x", {}, TextAlign::Left, 0, 0, 100, 0, 0);
        draw_text_box(fonts_, sans(), "", {}, TextAlign::Left, 0, 0, 100, 0, 0);
        draw_text(fonts_, 0, {0, 0}, "x", {});
        draw_text(fonts_, sans(), {0, 0}, "", {});
    });
    EXPECT_TRUE(calls.empty());
    calls = drawn([&] { draw_text(fonts_, sans(), {5, 7}, "Hi", {}); });
    ASSERT_EQ(calls.size(), 1u);
    auto moved = drawn([&] { draw_text(fonts_, sans(), {15, 27}, "Hi", {}); });
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0][0].x0 - calls[0][0].x0, 10.0f);
    EXPECT_EQ(moved[0][0].y0 - calls[0][0].y0, 20.0f);
    // Top-aligned: the glyph sits where a box row of the font's own height puts it.
    auto boxed = drawn([&] { draw_text_box(fonts_, sans(), "Hi", {}, TextAlign::Left, 5, 7, 60000, 0, 0); });
    EXPECT_NEAR(boxed[0][0].y0, calls[0][0].y0, 1.0f);
}

// The trace switch is read once per process, so the drawing runs in a fresh
// copy of this program with the variable set (to the empty string).
TEST(TextTrace, LineForEachDrawnBox) {
    const std::string path = test::make_temp_dir() + "/trace";
    const int status =
        test::run_filtered_in_fresh_process("ORVANEUI_TEXT_TRACE", "", "DISABLED_TextTraceChild.*", path);
    ASSERT_EQ(status, 0);
    std::string lines;
    std::istringstream in(test::read_file(path));
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("[text]")) lines += line + "\n";
    }
    EXPECT_EQ(lines,
              "[text] fs=16 asc=13.0 desc=3.0 gap=0.0 css_lh=24.00 pos.y=10.2 baseline=27.2 'abcdefghijkl'\n"
              "[text] fs=16 asc=13.0 desc=3.0 gap=0.0 css_lh=16.00 pos.y=0.0 baseline=13.0 'short'\n");
}

TEST(DISABLED_TextTraceChild, DrawTwoBoxes) {
    test::NullNanoVG vg;
    register_default_font(vg.get());
    FontRegistry fonts(vg.get());
    const std::uint32_t sans = fonts.resolve_font("sans", 16, 400, false);
    nvgBeginFrame(vg.get(), 100, 100, 1);
    draw_text_box(fonts, sans, "abcdefghijklmnopqrstuvwxyz0123", {}, TextAlign::Left, 4, 10.25f, 60000, 1.5f, 0);
    draw_text_box(fonts, sans, "short", {}, TextAlign::Left, 4, 0, 60000, 0, 0);
    measure_text_box(fonts, sans, "measuring traces nothing", 100, 0, 0);
    nvgEndFrame(vg.get());
}

} // namespace
} // namespace orvaneui::detail
