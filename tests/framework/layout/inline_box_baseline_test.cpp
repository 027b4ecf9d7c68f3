// Where inline boxes sit in a line of text measured through the embedded
// Roboto: the line's height from its strut and its boxes' baselines.
#include "paint/font_registry.hpp"
#include "paint/nanovg_painter.hpp"
#include "support/layout_fixture.hpp"
#include "support/null_nanovg.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvaneui {
namespace {

class InlineBoxBaseline : public test::LaidOutDocument {
protected:
    InlineBoxBaseline() { detail::register_default_font(vg.get()); }
    // The height of the line `before <box> after` in a 16 px Roboto block
    // with the given line height.
    int line_height(const std::string& box, const char* line_height) {
        load(std::string("<style>body{margin:0;font:16px Roboto} .inf{display:inline-flex;padding:3px}</style>"
                         "<div id=line style='line-height:") +
                 line_height + "'>before " + box + " after</div>",
             800, 600, &measuring);
        return rect("line").h;
    }

    test::NullNanoVG vg;
    detail::NanoVGPainter measuring{vg.get()};
};

// Roboto at 16 px as NanoVG measures it: a normal line of 16 px, ascent 13,
// descent 3. A box with no line in it sits on its bottom margin edge; a
// flex box takes its first item's baseline, synthesized from the item's
// bottom edge when the item has no line; a box holding a line takes that
// line's baseline.
TEST_F(InlineBoxBaseline, TheLineIsAsTallAsItsBoxesStandAboveAndBelowTheBaseline) {
    const std::string empty_block = "<div style='display:inline-block;width:36px;height:20px'></div>";
    const std::string flex_box = "<div class=inf><div style='width:30px;height:14px'></div></div>";
    const std::string flex_text = "<div class=inf><div>x</div></div>";
    const std::string block_text = "<div style='display:inline-block;padding:6px'>x</div>";
    struct Case {
        const std::string& box;
        const char* line_height;
        int height;
    };
    const Case cases[] = {
        {empty_block, "normal", 23}, // 20 above the baseline, the strut's 3 below
        {empty_block, "20px", 25},   // and 2 of half-leading
        {flex_box, "normal", 20},    // 3 + 14 above, the strut's 3 below
        {flex_box, "20px", 22},
        {flex_text, "normal", 22},   // the text's line inside 3 px of padding
        {block_text, "normal", 28},  // and inside 6 px
    };
    for (const Case& c : cases) {
        EXPECT_EQ(line_height(c.box, c.line_height), c.height) << c.box << " line-height:" << c.line_height;
    }
}

} // namespace
} // namespace orvaneui
