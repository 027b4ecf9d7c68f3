// A live style change that skips the layout pass must leave every block where
// a full layout of the same final markup puts it, and mark old and new places dirty.
#include "support/document_probe.hpp"

#include "document/block_rects.hpp"
#include "orvaneui/document.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui {
namespace {

constexpr int kWidth = 800, kHeight = 600;

// Each block as "tag#id x,y wxh", so a mismatch names the block.
std::vector<std::string> block_rects(Document& document) {
    // The list keeps the order of the document's blocks, so comparing two of these lists fails on
    // a missing, extra or reordered block as well as on a moved one.
    std::vector<std::string> rects;
    for (const Block& b : probe::blocks(document)) {
        const Rect& r = detail::block_rect(*probe::record_of(document), b);
        rects.push_back(b.tag + "#" + b.id + " " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                        std::to_string(r.w) + "x" + std::to_string(r.h));
    }
    return rects;
}

// Gives the first block with this id. An id without a block gives a default Rect, so callers
// should name an id that the page really shows.
Rect rect_of(Document& document, std::string_view id) {
    for (const Block& b : probe::blocks(document)) {
        if (b.id == id) return detail::block_rect(*probe::record_of(document), b);
    }
    return {};
}

// One dirty rect has to hold the whole of r; two rects that cover it only together do not count.
// For an r at x 80 with width 8, a single rect must start at or before 80 and end at or after 88.
// An r without area needs no repaint and passes.
bool covers(const std::vector<Rect>& dirty, const Rect& r) {
    if (r.w <= 0 || r.h <= 0) return true;
    for (const Rect& d : dirty) {
        if (d.x <= r.x && d.y <= r.y && d.x + d.w >= r.x + r.w && d.y + d.h >= r.y + r.h) return true;
    }
    return false;
}

// The blocks around the child show whether its change reached the rest of the page. When the
// in-flow child grows from 4px to 14px in an auto box, both sibling and after must move down by
// 10px, while in a fixed box after must stay.
std::string page(const std::string& box_style, const std::string& child_style, const std::string& inner) {
    return "<div id=before style='height:30px'>b</div>"
           "<div id=box style='" + box_style + "'>"
           "<div id=child style='" + child_style + "'>" + inner + "</div>"
           "<div id=sibling style='height:6px'></div></div>"
           "<div id=after style='height:10px'>a</div>";
}

// The pointers are borrowed: box points into the strings fixed and grown of the test, which must
// outlive the cases. The default inner gives the child a block of its own, so a move has to carry
// descendants along; cases that pass an empty inner test the child alone.
struct MoveCase {
    const char* name;
    const char* box;
    const char* before;
    const char* after;
    const char* inner = "<div id=kid>k</div>";
};

TEST(InPlaceMove, LiveStyleChangeMatchesAFullLayout) {
    const std::string fixed = "position:relative;width:200px;height:20px";
    const std::string grown = "position:relative";
    // Percentages resolve against the box. In the fixed 200px box, left:40% puts the child 80px
    // in, and a width going from 10% to 60% grows from 20px to 120px, or stops at 50px where
    // max-width caps it.
    const MoveCase cases[] = {
        {"absolute moved in a fixed box", fixed.c_str(), "position:absolute;left:0%;width:8px;height:8px",
         "position:absolute;left:40%;width:8px;height:8px"},
        {"absolute resized in a fixed box", fixed.c_str(), "position:absolute;left:0;height:4px;width:10%",
         "position:absolute;left:0;height:4px;width:60%", ""},
        {"absolute moved in an auto box", grown.c_str(), "position:absolute;left:0%;width:8px;height:8px",
         "position:absolute;left:40%;width:8px;height:8px"},
        {"absolute resized in an auto box", grown.c_str(), "position:absolute;top:2px;height:4px;width:10%",
         "position:absolute;top:2px;height:4px;width:60%", ""},
        {"absolute resized past its max width", fixed.c_str(), "position:absolute;height:4px;width:10%;max-width:50px",
         "position:absolute;height:4px;width:60%;max-width:50px", ""},
        {"absolute set from the right", fixed.c_str(), "position:absolute;left:5px;width:8px;height:8px",
         "position:absolute;right:5px;width:8px;height:8px"},
        {"in-flow child resized in an auto box", grown.c_str(), "height:4px;width:10%", "height:14px;width:60%"},
        {"child leaves the flow", grown.c_str(), "height:8px;width:50%", "position:absolute;height:8px;width:50%"},
        // A float sits where its float rules put it, whatever its insets.
        {"fixed float given insets", grown.c_str(), "float:left;position:fixed;right:4px;bottom:3px;width:25px;height:12px",
         "float:left;position:fixed;right:4px;bottom:3px;width:25px;height:12px;left:11px;top:6px"},
        {"absolute float moved", fixed.c_str(), "float:right;position:absolute;left:0;width:8px;height:8px",
         "float:right;position:absolute;left:40%;width:8px;height:8px"},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Document live;
        live.set_html(page(c.box, c.before, c.inner));
        live.layout(kWidth, kHeight, nullptr);
        // Read before the change, because the live block holds only its newest place. Taking the
        // dirty rects next drops those of the load and first layout, so the later ones come from
        // the style change alone.
        const Rect old_child = rect_of(live, "child");
        live.take_dirty_rects();

        ASSERT_TRUE(live.set_attribute_by_id("child", "style", c.after));
        // As a dispatch would: a pass only when the change asked for one.
        if (live.content_size().width == 0) live.layout(kWidth, kHeight, nullptr);
        const std::vector<Rect> dirty = live.take_dirty_rects();

        Document fresh;
        fresh.set_html(page(c.box, c.after, c.inner));
        fresh.layout(kWidth, kHeight, nullptr);
        EXPECT_EQ(block_rects(live), block_rects(fresh));
        EXPECT_TRUE(covers(dirty, old_child)) << "old place";
        EXPECT_TRUE(covers(dirty, rect_of(fresh, "child"))) << "new place";
    }
}

} // namespace
} // namespace orvaneui
