// Placement that keeps the last pass's: after a change, the blocks hold the
// rects, content heights and scroll offsets a fresh load of the changed
// markup gives (offsets: the clamp of the kept ones), whether placement wrote
// only what moved or every block, and it writes only what moved where it may.
#include "document/block_rects.hpp"
#include "document/document_impl.hpp"
#include "document/settle.hpp"
#include "layout/layout_work.hpp"
#include "layout/scroll_geometry.hpp"
#include "orvaneui/document.hpp"
#include "paint/font_registry.hpp"
#include "paint/nanovg_painter.hpp"
#include "support/null_nanovg.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui {
namespace {

// Each case loads one document with the old markup, lays it out, changes it through the document's
// own setters and lays it out again, then loads a second document with the new markup and compares
// the two block by block. The rise of the blocks_placed counter over the second pass tells which
// road it took. The order matters: a scroll offset is set between the first pass and the change,
// and the counter is read after the change. Both documents get the same sheet, viewport and
// painter, so a difference comes from the kept placement. The last test bounds the counter on a
// long page.
constexpr const char* kSheet =
    "<style>body{margin:0;font-size:14px} .f{display:flex} .p{padding:4px 6px} .h{height:40px}"
    " .fix{position:fixed;width:30%;right:5px;bottom:5px} .fl{float:left;width:50px}"
    " .abs{position:absolute;left:3px;top:4px} .bt{padding-top:9px} .sc{height:100px;overflow:auto}"
    " .col{display:flex;flex-direction:column;height:20px} .col>p{margin:0;flex-shrink:0} .w{line-height:20px}</style>";

// These blocks raise the total that the counter is compared with. A case where nearly all of its
// own blocks move can then still write fewer than blocks.size(). Markup that starts with its own
// body tag is loaded without them.
constexpr const char* kHead = "<div><p>1</p><p>2</p><p>3</p><p>4</p><p>5</p><p>6</p><p>7</p><p>8</p></div>"
                              "<div class=f><p>9</p><p>10</p><p>11</p><p>12</p><p>13</p><p>14</p></div>";

// Which placement the pass after the change must take.
enum class Road { Kept, Full };

// The cases fill this by position, so a new member belongs at the end with a default, or every
// case has to change. The last three members are left out by cases that scroll nothing.
struct Case {
    const char* name;
    const char* before; // body markup
    std::function<void(Document&)> change;
    // Written by hand, so it has to match what `change` does, attribute for attribute. A slip here
    // shows up as a placement difference.
    const char* after; // the markup the change leads to
    Road road;
    // A scroll container scrolled to `scroll_to` before the change, and the
    // offset it holds after it.
    const char* scrolled = nullptr;
    // Has to lie within the range of the first layout. Content 400 high in a container 100 high
    // scrolls from 0 to 300, so 300 is the furthest that case can go.
    int scroll_to = 0;
    // The kept offset clamped to the new range. When content shrinks from 400 to 200 the furthest
    // offset is 200 - 100 = 100, so 300 becomes 100. When it grows to 500 the limit is 400 and 250
    // stays.
    int scroll_after = 0;
};

// Takes the first block with the id. A missing id fails the test but does not stop it, and the 0
// returned lets the caller go on with the first block, so later failures may concern the wrong
// one.
int index_of(const detail::DocumentImpl& doc, std::string_view id) {
    for (std::size_t i = 0; i < doc.blocks.size(); ++i) {
        if (doc.blocks[i].id == id) return static_cast<int>(i);
    }
    ADD_FAILURE() << "no block with id " << id;
    return 0;
}

// Pairs blocks by index, which works because a change and its `after` markup give the same blocks
// in the same order. Every message names the case, the index and the tag.
void expect_same_placement(const Case& c, const Document& changed, const Document& fresh) {
    const detail::DocumentImpl& a = *detail::document_impl(changed);
    const detail::DocumentImpl& b = *detail::document_impl(fresh);
    // Has to be fatal, since the loop uses one index for both lists. It leaves only this function,
    // and the caller goes on with its next check.
    ASSERT_EQ(a.blocks.size(), b.blocks.size()) << c.name;
    EXPECT_EQ(a.content_size.width, b.content_size.width) << c.name;
    EXPECT_EQ(a.content_size.height, b.content_size.height) << c.name;
    for (std::size_t i = 0; i < a.blocks.size(); ++i) {
        const Block& x = a.blocks[i];
        const Block& y = b.blocks[i];
        const std::string at = std::string(c.name) + " block " + std::to_string(i) + " <" + x.tag + ">";
        // The whole-pixel rects have to match exactly. Only the float rects below get a tolerance.
        const Rect& rx = detail::block_rect(a, i);
        const Rect& ry = detail::block_rect(b, i);
        EXPECT_EQ(rx.x, ry.x) << at;
        EXPECT_EQ(rx.y, ry.y) << at;
        EXPECT_EQ(rx.w, ry.w) << at;
        EXPECT_EQ(rx.h, ry.h) << at;
        // Yoga's cached measurements may differ from fresh ones in the last
        // bits, never by a visible amount.
        constexpr float kSlack = 1e-3f;
        const RectF& fx = detail::block_rectf(a, i);
        const RectF& fy = detail::block_rectf(b, i);
        EXPECT_NEAR(fx.x, fy.x, kSlack) << at;
        EXPECT_NEAR(fx.y, fy.y, kSlack) << at;
        EXPECT_NEAR(fx.w, fy.w, kSlack) << at;
        EXPECT_NEAR(fx.h, fy.h, kSlack) << at;
        EXPECT_EQ(x.content_h, y.content_h) << at;
        // The fresh document was never scrolled, so the scrolled block is left out here and the
        // caller checks it against scroll_after. The null test comes first because comparing a
        // string with a null pointer is undefined.
        if (c.scrolled == nullptr || x.id != c.scrolled) {
            EXPECT_EQ(x.scroll_y, 0) << at;
        }
    }
}

TEST(KeptPlacement, APassAfterAChangeEqualsAFreshLoad) {
    // The returned function runs later, in the loop, and holds copies of the two pointers. That
    // works for string literals; the buffer of a temporary string would be gone by then.
    auto cls = [](const char* id, const char* value) {
        return [=](Document& d) { d.set_attribute_by_id(id, "class", value); };
    };
    auto style = [](const char* id, const char* value) {
        return [=](Document& d) { d.set_attribute_by_id(id, "style", value); };
    };
    const std::vector<Case> cases = {
        {"a kept subtree under a moved parent",
         "<div id=a>x</div><div class=p><div class=f><p>deep</p><span>t</span></div></div><p>end</p>", cls("a", "h"),
         "<div id=a class=h>x</div><div class=p><div class=f><p>deep</p><span>t</span></div></div><p>end</p>",
         Road::Kept},
        {"a float whose container moved", "<div id=a>x</div><div class=p><div class=fl><p>in</p></div><p>t</p></div>",
         cls("a", "h"), "<div id=a class=h>x</div><div class=p><div class=fl><p>in</p></div><p>t</p></div>",
         Road::Kept},
        {"a fixed box whose container moved", "<div id=a>x</div><div class=p><div class=fix><p>in</p></div><p>y</p></div>",
         cls("a", "h"), "<div id=a class=h>x</div><div class=p><div class=fix><p>in</p></div><p>y</p></div>",
         Road::Kept},
        {"text inside a fixed box", "<div class=fix><p id=a>f</p><p>g</p></div><p>x</p>",
         [](Document& d) { d.set_text_by_id("a", "a fixed box with more text in it"); },
         "<div class=fix><p id=a>a fixed box with more text in it</p><p>g</p></div><p>x</p>", Road::Kept},
        {"a float in a fixed box under a moved block", "<div id=a>x</div><div class=fix><div class=fl>f</div><p>y</p></div>",
         cls("a", "h"), "<div id=a class=h>x</div><div class=fix><div class=fl>f</div><p>y</p></div>", Road::Kept},
        // A fixed box adds nothing to its parent's content or the document's.
        {"a tall fixed box beside a change", "<div id=w><div class=fix style='height:500px;top:0'><p>f</p></div><p id=a>x</p></div>",
         [](Document& d) { d.set_text_by_id("a", "more words beside the fixed box"); },
         "<div id=w><div class=fix style='height:500px;top:0'><p>f</p></div><p id=a>more words beside the fixed box</p></div>",
         Road::Kept},
        {"a tall fixed box at the top level", "<div class=fix style='height:500px;top:0'><p>f</p></div><p id=a>x</p>",
         [](Document& d) { d.set_text_by_id("a", "more words after the fixed box"); },
         "<div class=fix style='height:500px;top:0'><p>f</p></div><p id=a>more words after the fixed box</p>", Road::Kept},
        {"a float that grows", "<div class=p><div class=fl><p id=a>x</p></div><p>t</p></div><p>end</p>",
         [](Document& d) { d.set_text_by_id("a", "words that wrap in the float's narrow column"); },
         "<div class=p><div class=fl><p id=a>words that wrap in the float's narrow column</p></div><p>t</p></div>"
         "<p>end</p>",
         Road::Kept},
        // #b moves down with its parent while its wrapped first line, wider
        // now, leaves #c where it was.
        {"a child that kept its place under a moved parent",
         "<div id=a style='height:10px'></div><div id=q style='width:100px'><div id=b class=col><p class=w>wwwwww "
         "wwwwww wwwwww</p><p id=c style='height:50px;width:50px'>in</p></div></div>",
         [](Document& d) {
             // Both changes fall into one pass and have to cancel out for #c. The taller #a pushes
             // #b down by 30 - 10 = 20, and the wider #q has to save the text exactly one line of
             // 20 to lift #c back.
             d.set_attribute_by_id("a", "style", "height:30px");
             d.set_attribute_by_id("q", "style", "width:200px");
         },
         "<div id=a style='height:30px'></div><div id=q style='width:200px'><div id=b class=col><p class=w>wwwwww "
         "wwwwww wwwwww</p><p id=c style='height:50px;width:50px'>in</p></div></div>",
         Road::Kept},
        {"a scroll container whose content shrank", "<div id=s class=sc><div id=c style='height:400px'></div></div><p>x</p>",
         style("c", "height:200px"), "<div id=s class=sc><div id=c style='height:200px'></div></div><p>x</p>", Road::Kept,
         "s", 300, 100},
        {"a scroll container whose content grew", "<div id=s class=sc><div id=c style='height:400px'></div></div><p>x</p>",
         style("c", "height:500px"), "<div id=s class=sc><div id=c style='height:500px'></div></div><p>x</p>", Road::Kept,
         "s", 250, 250},
        {"a block that stops scrolling", "<div id=s class=sc><div style='height:400px'></div></div><p>x</p>",
         style("s", "overflow:visible"),
         "<div id=s class=sc style='overflow:visible'><div style='height:400px'></div></div><p>x</p>", Road::Full, "s",
         120, 0},
        {"an absolute box moved in place, and text after it",
         "<div style='position:relative' class=h><div id=a class=abs style='width:30px;height:10px'><p>i</p></div></div>"
         "<p id=b>x</p>",
         [](Document& d) {
             // The inline left of 20px overrides the 3px of .abs, so the box moves by 17. Width
             // and height are repeated unchanged to keep this a move without a resize.
             d.set_attribute_by_id("a", "style", "width:30px;height:10px;left:20px");
             d.set_text_by_id("b", "more words after the box");
         },
         "<div style='position:relative' class=h><div id=a class=abs style='width:30px;height:10px;left:20px'><p>i</p>"
         "</div></div><p id=b>more words after the box</p>",
         Road::Kept},
        // A restyle resizes the box in place to whole pixels, then back to
        // the size Yoga gave it last, which its read rects keep.
        {"an absolute box resized in place and back",
         "<div style='position:relative;width:100px' class=h><div id=a class=abs style='width:33.3%;height:10px'></div>"
         "</div><p id=b>x</p>",
         [](Document& d) {
             // Half of the 100px parent is exactly 50, while 33.3% is 33.3, which no whole-pixel
             // rect can hold. The float comparison therefore shows whether the fraction survived
             // the way there and back.
             d.set_attribute_by_id("a", "style", "width:50%;height:10px");
             detail::settle(*detail::document_impl(d));
             d.set_attribute_by_id("a", "style", "width:33.3%;height:10px");
             d.set_text_by_id("b", "more words after the box");
         },
         "<div style='position:relative;width:100px' class=h><div id=a class=abs style='width:33.3%;height:10px'></div>"
         "</div><p id=b>more words after the box</p>",
         Road::Kept},
        // The body's top padding moves every block though no Yoga rect
        // changes: no place changes either, only the origin they count from.
        {"the body's top padding", "<body id=bd><div class=f><p>one</p><p>two</p></div></body>", cls("bd", "bt"),
         "<body id=bd class=bt><div class=f><p>one</p><p>two</p></div></body>", Road::Kept},
        {"a table under a moved block", "<div id=a>x</div><table><tr><td>1</td><td>two</td></tr></table>",
         cls("a", "h"), "<div id=a class=h>x</div><table><tr><td>1</td><td>two</td></tr></table>", Road::Full},
    };
    // Declared before the painter that uses its context, so it is destroyed after it. The font is
    // registered on that context before a layout measures text with it.
    test::NullNanoVG vg;
    detail::register_default_font(vg.get());
    detail::NanoVGPainter measuring(vg.get());
    // The casts give both list elements one type, without which the loop's list would not compile.
    // A null painter makes the layout estimate text sizes.
    for (Painter* painter : {static_cast<Painter*>(nullptr), static_cast<Painter*>(&measuring)}) {
        SCOPED_TRACE(painter != nullptr ? "measured" : "estimated");
        for (const Case& c : cases) {
            // Blocks ahead of the change, which no case moves.
            const std::string head = std::string_view(c.before).starts_with("<body") ? "" : kHead;
            Document changed;
            changed.set_html(std::string(kSheet) + head + c.before);
            changed.layout(300, 200, painter);
            detail::DocumentImpl& impl = *detail::document_impl(changed);
            if (c.scrolled != nullptr) {
                // An offset that is refused ends the whole test, because the case would otherwise
                // check the clamp of a scroll that never took place.
                ASSERT_TRUE(detail::set_block_scroll_y(impl, index_of(impl, c.scrolled), c.scroll_to)) << c.name;
            }
            c.change(changed);
            // The counter runs on over the document's life, so only a difference means anything.
            // Reading it after the change leaves out blocks placed by the change itself, as in the
            // case that settles between two restyles.
            const std::uint64_t placed_before = detail::layout_work(impl).blocks_placed;
            changed.layout(300, 200, painter);
            const std::uint64_t placed = detail::layout_work(impl).blocks_placed - placed_before;
            if (c.road == Road::Kept) {
                EXPECT_LT(placed, impl.blocks.size()) << c.name;
            } else {
                // Equality also catches a pass that writes some block twice, which a lower bound
                // would let through.
                EXPECT_EQ(placed, impl.blocks.size()) << c.name;
            }

            // Never laid out before, so it has no earlier placement to keep and can serve as the
            // reference.
            Document fresh;
            fresh.set_html(std::string(kSheet) + head + c.after);
            fresh.layout(300, 200, painter);
            expect_same_placement(c, changed, fresh);
            if (c.scrolled != nullptr) {
                EXPECT_EQ(impl.blocks[std::size_t(index_of(impl, c.scrolled))].scroll_y, c.scroll_after) << c.name;
            }
        }
    }
}

// A change inside an absolutely positioned box moves nothing outside it:
// placement writes the blocks of the box alone, not the page after it.
TEST(KeptPlacement, AChangeInsideAnAbsoluteBoxPlacesOnlyTheBox) {
    std::string html = std::string(kSheet) +
                       "<div style='position:relative'><div class=abs style='width:200px'><p id=in>text</p></div></div>";
    // Each row adds at least three elements, so a pass that wrote the rows too would count 600 or
    // more, far above the bound of 4.
    for (int i = 0; i < 200; ++i) html += "<div class=f><p>row " + std::to_string(i) + "</p><span>v</span></div>";
    Document d;
    d.set_html(html);
    d.layout(640, 480, nullptr);
    detail::DocumentImpl& impl = *detail::document_impl(d);
    const std::uint64_t before = detail::layout_work(impl).blocks_placed;
    d.set_text_by_id("in", "a text long enough to wrap inside the box, twice or more");
    d.layout(640, 480, nullptr);
    EXPECT_LE(detail::layout_work(impl).blocks_placed - before, 4u);
    // Shows that the second pass did its work: the text now wraps to more than 40px. Without this,
    // a pass that did nothing would meet the bound above as well.
    EXPECT_GT(detail::block_rect(impl, std::size_t(index_of(impl, "in"))).h, 40);
}

} // namespace
} // namespace orvaneui
