// Boxes a new user's first plain page gets, laid out at 800 x 600 without a
// painter: floats carry their content, fixed boxes sit against the viewport
// by all four insets, sizes arrive clamped by their minimum and maximum, grid
// columns are border boxes, table columns are one width in every row, and an
// empty text input is one line tall.
#include "support/layout_fixture.hpp"
#include "support/param_name.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvaneui {
namespace {

struct BoxCase {
    const char* what;
    const char* html;
    const char* id;
    Rect rect;
};

class FirstPageBox : public test::LaidOutDocument, public testing::WithParamInterface<BoxCase> {};

TEST_P(FirstPageBox, LandsWhereABrowserPutsIt) {
    const BoxCase& c = GetParam();
    load(c.html);
    EXPECT_EQ(rect(c.id), c.rect) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstPageBox,
    testing::Values(
        // A float's subtree moves with it.
        BoxCase{"content of a right float",
                "<div style='width:400px;height:40px'><div style='float:right;width:120px'>"
                "<div id=fc style='height:10px'></div></div></div>",
                "fc", {280, 0, 120, 10}},
        BoxCase{"grandchild of a left float in a padded parent",
                "<div style='width:400px;padding:10px'><div style='float:left;width:100px;margin-left:5px'>"
                "<div><div id=fc style='width:20px;height:10px'></div></div></div></div>",
                "fc", {15, 10, 20, 10}},
        // Fixed boxes against the viewport, whatever their parent.
        BoxCase{"fixed at the bottom of a short page",
                "<div style='height:50px'></div>"
                "<div id=f style='position:fixed;bottom:0;left:0;width:100px;height:20px'></div>",
                "f", {0, 580, 100, 20}},
        BoxCase{"fixed at the right inside a narrow div",
                "<div style='width:300px'><div id=f style='position:fixed;top:0;right:0;width:50px;height:20px'>"
                "</div></div>",
                "f", {750, 0, 50, 20}},
        BoxCase{"fixed with percent insets and a margin",
                "<div id=f style='position:fixed;right:10%;bottom:10%;margin:0 5px 5px 0;width:50px;height:20px'>"
                "</div>",
                "f", {665, 515, 50, 20}},
        BoxCase{"child of a fixed box moves with it",
                "<div style='height:50px'></div><div style='position:fixed;bottom:10px;right:20px;width:100px;"
                "height:40px'><div id=c style='height:5px'></div></div>",
                "c", {680, 550, 100, 5}},
        BoxCase{"fixed top left in a padded body",
                "<body style='padding:24px'><div id=f style='position:fixed;top:0;left:0;width:10px;height:10px'>"
                "</div></body>",
                "f", {0, 0, 10, 10}},
        // Parents sized by content see the clamped size.
        BoxCase{"parent of a max-height child",
                "<div id=p><div style='height:100px;max-height:30px'></div></div>", "p", {0, 0, 800, 30}},
        BoxCase{"sibling after a min-height child",
                "<div><div style='height:10px;min-height:40px'></div></div><div id=n style='height:5px'></div>", "n",
                {0, 40, 800, 5}},
        BoxCase{"min-width wins over max-width",
                "<div id=w style='width:10px;min-width:40px;max-width:20px;height:5px'></div>", "w", {0, 0, 40, 5}},
        // The track is the item's border box.
        BoxCase{"bordered item of a fixed column",
                "<div style='display:grid;grid-template-columns:100px 100px'><div style='border:2px solid;"
                "height:20px'></div><div id=g style='border:2px solid;height:20px'></div></div>",
                "g", {100, 0, 100, 24}},
        BoxCase{"bordered item of a fraction column",
                "<div style='display:grid;grid-template-columns:100px 1fr 1fr;gap:10px;width:380px'>"
                "<div style='border:2px solid'></div><div style='border:2px solid'></div>"
                "<div id=g style='border:2px solid;padding:0 9px;height:10px'></div></div>",
                "g", {250, 0, 130, 14}},
        // One line tall before the first character; no intrinsic width while
        // value and placeholder are empty.
        BoxCase{"empty text input", "<input id=i style='padding:7px'>", "i", {0, 0, 14, 35}},
        BoxCase{"empty text input beside a filled one",
                "<input style='padding:7px' value=x><input id=i style='padding:7px'>", "i", {180, 0, 14, 35}}),
    test::NameFrom<&BoxCase::what>{});

// Every row has the same columns: a cell's CSS width only counts towards its
// column's widest cell.
TEST_F(FirstPageBox, TableCellWidthsAreTheirColumns) {
    load("<table style='border-collapse:collapse'><tr><td id=a style='width:100px'>a</td><td id=b>b</td></tr>"
         "<tr><td id=c>c</td><td id=d>d</td></tr></table>");
    EXPECT_EQ(rect("a").w, rect("c").w);
    EXPECT_EQ(rect("b").x, rect("d").x);
    EXPECT_EQ(rect("b").w, rect("d").w);
    EXPECT_EQ(rect("a").w + rect("b").w, 800);
}

TEST_F(FirstPageBox, FirstCharacterMovesNothingBelowAnInput) {
    load("<input id=i style='padding:7px'><div id=below style='height:5px'></div>");
    const Rect empty = rect("below");
    document.set_attribute_by_id("i", "value", "x");
    document.layout(800, 600, nullptr);
    EXPECT_EQ(rect("below").y, empty.y);
}

} // namespace
} // namespace orvaneui
