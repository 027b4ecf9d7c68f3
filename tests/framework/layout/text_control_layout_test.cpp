// Text-control geometry and line layouts on real documents laid out with the
// call-log painter (a font of size s advances s/2 per code point).
#include "framework/layout/layout_fixture.hpp"

#include "support/call_log_painter.hpp"
#include "document/layout/text_control_geometry.hpp"
#include "document/layout/text_line_layout.hpp"
#include "interaction/text_control_value.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui::test {
namespace {

using detail::TextControlGeometry;
using detail::TextLayoutEntry;

// A textarea whose text box is `width` px wide at 16 px (8 px per character).
std::string textarea_page(const std::string& value, int width, const std::string& extra_style = "") {
    return "<html><body style='margin:0;padding:0'><textarea id='t' style='font-size:16px;width:" +
           std::to_string(width) + "px;height:200px;padding:0;border:0;" + extra_style + "'>" + value +
           "</textarea></body></html>";
}

class TextControlLayout : public LaidOutDocument {
protected:
    // The textarea page with the value stored as the user would have typed it.
    void load_value(const std::string& value, int width, const std::string& extra_style = "") {
        load(textarea_page("", width, extra_style), 800, 600, &painter);
        detail::set_live_text_value(doc(), index("t"), block("t"), value);
        document.layout(800, 600, &painter);
    }
    const TextLayoutEntry& layout_of(const std::string& id) {
        const TextLayoutEntry* entry = detail::find_text_layout_entry(doc(), index(id));
        EXPECT_NE(entry, nullptr);
        static const TextLayoutEntry none;
        return entry != nullptr ? *entry : none;
    }
    // Lines as the byte ranges between the first stops of consecutive lines.
    static std::vector<int> line_starts(const TextLayoutEntry& e) {
        std::vector<int> starts;
        int line = -1;
        for (std::size_t i = 0; i < e.stop_offsets.size(); ++i) {
            if (int(e.stop_lines[i]) != line) {
                line = e.stop_lines[i];
                starts.push_back(int(e.stop_offsets[i]));
            }
        }
        return starts;
    }
    CallLogPainter painter;
};

TEST_F(TextControlLayout, EmptyValueHasOneLineAndOneStop) {
    load(textarea_page("", 100), 800, 600, &painter);
    const TextLayoutEntry& e = layout_of("t");
    ASSERT_EQ(e.line_count(), 1u);
    ASSERT_EQ(e.stop_offsets.size(), 1u);
    EXPECT_EQ(e.stop_offsets[0], 0u);
    EXPECT_EQ(e.stop_x[0], 0.0f);
}

TEST_F(TextControlLayout, SoftBreakAfterSpaceStartsNextLineAtSecondWord) {
    // "aaaa bbbb" is 72 px; the box holds 6 characters.
    load(textarea_page("aaaa bbbb", 48), 800, 600, &painter);
    const TextLayoutEntry& e = layout_of("t");
    EXPECT_EQ(line_starts(e), (std::vector<int>{0, 5}));
    EXPECT_EQ(e.line_widths, (std::vector<float>{32, 32}));
}

TEST_F(TextControlLayout, LineBreakingCases) {
    struct Case {
        const char* name;
        std::string value;
        int width;
        std::vector<int> starts;
    };
    // U+3042 (3 bytes) is CJK; U+3002 must not start a line; U+300C must not end one.
    const std::string a = "\xe3\x81\x82", stop = "\xe3\x80\x82", open = "\xe3\x80\x8c";
    const Case cases[] = {
        {"line feed at the end gives an empty last line", "ab\n", 100, {0, 3}},
        {"a wide word breaks between characters", "abcdefgh", 24, {0, 3, 6}},
        {"a first character too wide stays", "ab", 4, {0, 1}},
        {"spaces at a soft break belong to no line", "aa   bb", 24, {0, 5}},
        {"CJK breaks between characters", a + a + a + a, 16, {0, 6}},
        {"a closing mark never starts a line", a + a + stop + a, 16, {0, 3, 9}},
        {"an opening bracket never ends a line", a + open + a + a, 16, {0, 3, 9}},
    };
    for (const Case& c : cases) {
        load_value(c.value, c.width);
        EXPECT_EQ(line_starts(layout_of("t")), c.starts) << c.name;
    }
    load_value("ab\n", 100);
    const TextLayoutEntry& e = layout_of("t");
    EXPECT_EQ(e.stop_offsets.back(), 3u);
    EXPECT_EQ(e.stop_x.back(), 0.0f) << "the last empty line's only stop";
}

TEST_F(TextControlLayout, SharedOffsetAtASoftBreakBelongsToTheNextLine) {
    load(textarea_page("abcdef", 24), 800, 600, &painter);
    const TextLayoutEntry& e = layout_of("t");
    // Stops 0..3 on line 0 would end with 3; it starts line 1 instead.
    ASSERT_EQ(e.stop_offsets.size(), 7u);
    EXPECT_EQ(e.stop_offsets[3], 3u);
    EXPECT_EQ(e.stop_lines[3], 1);
    EXPECT_EQ(e.stop_x[3], 0.0f);
}

TEST_F(TextControlLayout, NowrapBreaksOnlyAtLineFeedsAndCentresByShifting) {
    load_value("aaaa bbbb\ncc", 24, "white-space:nowrap");
    EXPECT_EQ(line_starts(layout_of("t")), (std::vector<int>{0, 10}));
    load("<html><body style='margin:0'><input id=i value='abcd' style='font-size:16px;width:100px;height:40px;"
         "padding:0;border:0;text-align:center;white-space:nowrap'></body></html>",
         800, 600, &painter);
    const TextControlGeometry g = detail::text_control_geometry(doc(), index("i"), painter);
    EXPECT_EQ(g.align, 0);
    EXPECT_EQ(g.x, rect("i").x + 34) << "(100 - 32) / 2";
    // Single-line inputs centre vertically: (40 - 19.2) / 2 rounds to 10.
    EXPECT_EQ(g.y, rect("i").y + 10);
}

TEST_F(TextControlLayout, TextareaScrollMovesTheTextUpAndTheCacheIsBounded) {
    load(textarea_page("x", 100), 800, 600, &painter);
    const int t = index("t");
    const int top = detail::text_control_geometry(doc(), t, painter).y;
    doc().blocks[std::size_t(t)].scroll_y = 7;
    EXPECT_EQ(detail::text_control_geometry(doc(), t, painter).y, top - 7);
    EXPECT_EQ(top, rect("t").y) << "a textarea is not centred";

    // Every scroll offset is a new layout; past 256 entries the cache is cleared.
    for (int y = 0; y <= 256; ++y) {
        doc().blocks[std::size_t(t)].scroll_y = y;
        const TextControlGeometry g = detail::text_control_geometry(doc(), t, painter);
        detail::ensure_text_layout_entry(doc(), t, g, doc().blocks[std::size_t(t)], painter);
    }
    EXPECT_EQ(doc().text_layout_cache.entries.size(), 257u);
    doc().blocks[std::size_t(t)].scroll_y = 1000;
    const TextControlGeometry g = detail::text_control_geometry(doc(), t, painter);
    detail::ensure_text_layout_entry(doc(), t, g, doc().blocks[std::size_t(t)], painter);
    EXPECT_EQ(doc().text_layout_cache.entries.size(), 1u);
    EXPECT_NE(detail::find_text_layout_entry(doc(), t), nullptr);
}

TEST_F(TextControlLayout, AlignedLineOrigins) {
    TextLayoutEntry e;
    e.origin_x = 10;
    e.width = 100;
    e.line_widths = {40, 100};
    const std::pair<std::uint8_t, std::vector<float>> cases[] = {{0, {10, 10, 10}}, {1, {40, 10, 60}}, {2, {70, 10, 110}}};
    for (const auto& [align, xs] : cases) {
        e.align = align;
        for (std::size_t line = 0; line < 3; ++line) {
            EXPECT_EQ(detail::aligned_line_origin_x(e, line), xs[line]) << int(align) << " line " << line;
        }
    }
}

TEST_F(TextControlLayout, LongLinesMeasureInChunksAndMatchTheWholeMeasureForAdditiveFonts) {
    const std::string value(1000, 'a');
    load(textarea_page(value, 100000, "white-space:nowrap"), 800, 600, &painter);
    const TextLayoutEntry& e = layout_of("t");
    ASSERT_EQ(e.stop_offsets.size(), 1001u);
    for (std::size_t i = 0; i <= 1000; i += 97) EXPECT_EQ(e.stop_x[i], float(8 * i));
    EXPECT_EQ(e.line_widths[0], 8000.0f);
}

} // namespace
} // namespace orvaneui::test
