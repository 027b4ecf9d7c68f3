// Layout with a painter: image sizes, textarea cells and lines from the
// font, text measured through the painter and minimum widths of row items.
// The call-log painter's font advances half its pixel size per code point
// and spaces lines 1.2 times its size.
#include "support/layout_fixture.hpp"

#include "support/call_log_painter.hpp"
#include "document/block_rects.hpp"

#include <gtest/gtest.h>

namespace orvaneui {
namespace {

class PainterMeasuring : public test::LaidOutDocument {
protected:
    test::CallLogPainter painter;
};

TEST_F(PainterMeasuring, ImagesTakeTheirSizeOrKeepTheirAspect) {
    painter.loaded_image_size = {40, 20};
    painter.missing_files = {"gone.png"};
    load("<img id=natural src=a.png><img id=wide src=b.png style='width:80px'>"
         "<img id=tall src=c.png style='height:60px'><img id=gone src=gone.png>",
         800, 600, &painter);
    EXPECT_EQ(rect("natural").w, 40);
    EXPECT_EQ(rect("natural").h, 20);
    EXPECT_EQ(rect("wide").h, 40);
    EXPECT_EQ(rect("tall").w, 120);
    EXPECT_EQ(rect("gone").w, 0);
    // Without a painter nothing is loaded.
    load("<img id=natural src=a.png>");
    EXPECT_EQ(rect("natural").w, 0);
}

TEST_F(PainterMeasuring, TextareaCellsAndLinesComeFromTheFont) {
    load("<textarea id=t rows=2 cols=10 style='font-size:20px;padding:0;border:0'></textarea>"
         "<textarea id=lh rows=2 cols=10 style='font-size:20px;line-height:1.5;padding:0;border:0'></textarea>",
         800, 600, &painter);
    EXPECT_EQ(rect("t").w, 100);
    EXPECT_EQ(rect("t").h, 48); // the font's 24 px lines
    EXPECT_EQ(rect("lh").h, 60);
}

TEST_F(PainterMeasuring, TextIsMeasuredThroughThePainter) {
    load("<div id=d style='font-size:16px'>Hello</div>", 800, 600, &painter);
    const int text = int(doc().blocks.size()) - 1;
    EXPECT_EQ(doc().blocks[std::size_t(text)].tag, "#text");
    EXPECT_EQ(detail::block_rect(doc(), std::size_t(text)).w, 40);
    EXPECT_EQ(rect("d").h, 20); // one 19.2 px line, whole px from the painter
}

TEST_F(PainterMeasuring, RowItemsDoNotShrinkBelowTheirLongestLine) {
    load("<div style='display:flex;width:50px;font-size:16px'><div id=a>Hello world</div><div id=b>abc</div></div>",
         800, 600, &painter);
    EXPECT_EQ(rect("a").w, 88);
    EXPECT_EQ(rect("b").x, 88);
    EXPECT_EQ(rect("b").w, 24);
}

} // namespace
} // namespace orvaneui
