// Text-control geometry and line layouts on real documents laid out with the
// call-log painter (a font of size s advances s/2 per code point).
#include "framework/layout/layout_fixture.hpp"

#include "support/call_log_painter.hpp"
#include "document/layout/text_control_geometry.hpp"
#include "document/layout/text_line_layout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui::test {
namespace {

using detail::TextLayoutEntry;

// A textarea whose text box is `width` px wide at 16 px (8 px per character).
std::string textarea_page(const std::string& value, int width, const std::string& extra_style = "") {
    return "<html><body style='margin:0;padding:0'><textarea id='t' style='font-size:16px;width:" +
           std::to_string(width) + "px;height:200px;padding:0;border:0;" + extra_style + "'>" + value +
           "</textarea></body></html>";
}

class TextControlLayout : public LaidOutDocument {
protected:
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

} // namespace
} // namespace orvaneui::test
