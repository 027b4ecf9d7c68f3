// The Yoga tree the layout keeps between passes: after a change, a layout
// over the kept nodes gives every block the rect a fresh load of the changed
// markup gives, for each way a node's description can reach another node
// (parent and grandparent styles, the body, the viewport, measured text,
// child lists); and its nodes follow the block list.
#include "document/block_rects.hpp"
#include "document/document_impl.hpp"
#include "layout/kept_yoga_tree.hpp"
#include "layout/layout_work.hpp"
#include "orvaneui/document.hpp"
#include "paint/font_registry.hpp"
#include "paint/nanovg_painter.hpp"
#include "support/null_nanovg.hpp"

#include <gtest/gtest.h>
#include <yoga/event/event.h>

#include <functional>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

constexpr const char* kSheet =
    "<style>body{margin:0;font-size:14px} .f{display:flex} .c{flex-direction:column} .w50{width:50%}"
    " .w{width:120px} .p{padding:4px 6px} .h{height:40px} .hp{height:50%} .n{display:none}"
    " .fix{position:fixed;width:30%;right:5px;bottom:5px} .abs{position:absolute;left:3px;top:4px}"
    " .b8{border:2px solid #000} .big{font-size:24px} .fh{position:fixed;height:25%;top:0}"
    " .bp{padding:7px 11px} .g{display:grid;grid-template-columns:40px 1fr} .fl{float:left;width:50px}"
    " .m{margin:10px 0} .pa{position:absolute} .pf{position:fixed}</style>";

struct Case {
    const char* name;
    const char* before; // body markup
    std::function<void(Document&)> change;
    const char* after; // the markup the change leads to
    int width_before = 300;
    int width_after = 300;
    int height_after = 200;
};

std::vector<Block> blocks_of(const Document& d) { return detail::document_impl(d)->blocks; }

void expect_same_rects(const Case& c, const Document& changed, const Document& fresh) {
    const detail::DocumentImpl& da = *detail::document_impl(changed);
    const detail::DocumentImpl& db = *detail::document_impl(fresh);
    const std::vector<Block>& a = da.blocks;
    const std::vector<Block>& b = db.blocks;
    ASSERT_EQ(a.size(), b.size()) << c.name;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Rect& ra = detail::block_rect(da, i);
        const Rect& rb = detail::block_rect(db, i);
        EXPECT_EQ(ra.x, rb.x) << c.name << " block " << i << " <" << a[i].tag << ">";
        EXPECT_EQ(ra.y, rb.y) << c.name << " block " << i << " <" << a[i].tag << ">";
        EXPECT_EQ(ra.w, rb.w) << c.name << " block " << i << " <" << a[i].tag << ">";
        EXPECT_EQ(ra.h, rb.h) << c.name << " block " << i << " <" << a[i].tag << ">";
        // The float rects too: kept subtrees are placed from the layouts
        // read last time. Yoga's cached measurements may differ from fresh
        // ones in the last bits, never by a visible amount.
        constexpr float kSlack = 1e-3f;
        const RectF& fa = detail::block_rectf(da, i);
        const RectF& fb = detail::block_rectf(db, i);
        EXPECT_NEAR(fa.x, fb.x, kSlack) << c.name << " block " << i << " <" << a[i].tag << ">";
        EXPECT_NEAR(fa.y, fb.y, kSlack) << c.name << " block " << i << " <" << a[i].tag << ">";
        EXPECT_NEAR(fa.w, fb.w, kSlack) << c.name << " block " << i << " <" << a[i].tag << ">";
        EXPECT_NEAR(fa.h, fb.h, kSlack) << c.name << " block " << i << " <" << a[i].tag << ">";
    }
}

TEST(KeptLayoutTree, RelayoutAfterAChangeEqualsAFreshLoad) {
    auto cls = [](const char* id, const char* value) {
        return [=](Document& d) { d.set_attribute_by_id(id, "class", value); };
    };
    const std::vector<Case> cases = {
        {"own style", "<div id=a class=w>x</div><div id=b>y</div>", cls("a", "w p"),
         "<div id=a class='w p'>x</div><div id=b>y</div>"},
        {"parent becomes a flex row", "<div id=a><div id=b class=w50>one</div><div id=c>two</div></div>",
         cls("a", "f"), "<div id=a class=f><div id=b class=w50>one</div><div id=c>two</div></div>"},
        {"parent height reaches a percentage", "<div id=a><div id=b class=hp>one</div></div>", cls("a", "h"),
         "<div id=a class=h><div id=b class=hp>one</div></div>"},
        {"grandparent becomes flex",
         "<div id=g><div id=a class=f><div id=b class=w50>one</div></div></div>", cls("g", "f"),
         "<div id=g class=f><div id=a class=f><div id=b class=w50>one</div></div></div>"},
        {"measured text", "<div class=f><span id=a>short</span><span>b</span></div>",
         [](Document& d) { d.set_text_by_id("a", "a much longer text that wraps around the row"); },
         "<div class=f><span id=a>a much longer text that wraps around the row</span><span>b</span></div>"},
        // Row items' minimum widths: same length, other glyphs; other font.
        {"glyphs of a row item", "<div class=f style='width:40px'><span id=a>iiii</span><span>b</span></div>",
         [](Document& d) { d.set_text_by_id("a", "WWWW"); },
         "<div class=f style='width:40px'><span id=a>WWWW</span><span>b</span></div>"},
        {"font of a row item", "<div class=f style='width:40px'><span id=a>word</span><span>b</span></div>",
         cls("a", "big"), "<div class=f style='width:40px'><span id=a class=big>word</span><span>b</span></div>"},
        {"font of measured text", "<p id=a>some words here</p>", cls("a", "big"),
         "<p id=a class=big>some words here</p>"},
        {"display none and back", "<div id=a class=n><p>in</p></div><p>after</p>", cls("a", "p"),
         "<div id=a class=p><p>in</p></div><p>after</p>"},
        {"hidden", "<div id=a class=p><p>in</p></div><p>after</p>", cls("a", "n"),
         "<div id=a class=n><p>in</p></div><p>after</p>"},
        {"fixed box against a new viewport", "<div id=a class=fix>fixed</div><p>x</p>", [](Document&) {},
         "<div id=a class=fix>fixed</div><p>x</p>", 300, 200},
        {"fixed height against a new viewport height", "<div id=a class=fh>fixed</div><p>x</p>",
         [](Document&) {}, "<div id=a class=fh>fixed</div><p>x</p>", 300, 300},
        {"absolute box in a relative parent", "<div style='position:relative' class=h><div id=a class=abs>a</div></div>",
         cls("a", "abs w b8"), "<div style='position:relative' class=h><div id=a class='abs w b8'>a</div></div>"},
        // A positioned box moves nothing else, yet what is inside it is laid
        // out again.
        {"text in an absolute box", "<div style='position:relative' class=h><div id=a class='abs w'>a</div></div>",
         [](Document& d) { d.set_text_by_id("a", "several words that wrap in the box"); },
         "<div style='position:relative' class=h><div id=a class='abs w'>several words that wrap in the box</div></div>"},
        {"text in a fixed box", "<div id=a class=fix>fixed</div><p>x</p>",
         [](Document& d) { d.set_text_by_id("a", "a fixed box with more text"); },
         "<div id=a class=fix>a fixed box with more text</div><p>x</p>"},
        {"absolute box with text narrowed",
         "<div style='position:relative' class=h><div id=a class=abs style='width:80px'>two words</div></div>",
         [](Document& d) { d.set_attribute_by_id("a", "style", "width:31px"); },
         "<div style='position:relative' class=h><div id=a class=abs style='width:31px'>two words</div></div>"},
        // Flex items shrink to fit the body's row; blocks of a block body do not.
        {"the body's style", "<body id=bd><div style='width:200px'>one</div><div style='width:200px'>two</div></body>",
         cls("bd", "f"),
         "<body id=bd class=f><div style='width:200px'>one</div><div style='width:200px'>two</div></body>"},
        {"children removed and added",
         "<div id=a class=f><div id=x>1</div><div id=y>2</div><div id=z>3</div></div>",
         [](Document& d) { d.set_html(std::string(kSheet) + "<div id=a class=f><div id=z>3</div><div>4</div></div>"); },
         "<div id=a class=f><div id=z>3</div><div>4</div></div>"},
        // Blocks Yoga does not lay out again keep the layout read last time,
        // placed under wherever their parent went.
        {"an earlier sibling grows", "<div id=a class=w>x</div><div><div class=f><p>deep</p><span>t</span></div></div>",
         cls("a", "w p h"), "<div id=a class='w p h'>x</div><div><div class=f><p>deep</p><span>t</span></div></div>"},
        {"grid cells under a moved grid", "<div id=a>x</div><div class=g><p>1</p><p>2</p><p>3</p></div>", cls("a", "h"),
         "<div id=a class=h>x</div><div class=g><p>1</p><p>2</p><p>3</p></div>"},
        {"a fixed box under a moved parent", "<div id=a>x</div><div><div class=fix>f</div><p>y</p></div>",
         cls("a", "h"), "<div id=a class=h>x</div><div><div class=fix>f</div><p>y</p></div>"},
        {"an absolute box under a moved parent",
         "<div id=a>x</div><div style='position:relative'><div class=abs>a</div><p>y</p></div>", cls("a", "h"),
         "<div id=a class=h>x</div><div style='position:relative'><div class=abs>a</div><p>y</p></div>"},
        {"a float beside a moved block", "<div id=a>x</div><div><div class=fl>fl</div><p>text</p></div>",
         cls("a", "h"), "<div id=a class=h>x</div><div><div class=fl>fl</div><p>text</p></div>"},
        {"margins collapsing through a changed block", "<div id=a><p class=m>in</p></div><p class=m>after</p>",
         cls("a", "p"), "<div id=a class=p><p class=m>in</p></div><p class=m>after</p>"},
        {"a table under a moved block", "<div id=a>x</div><table><tr><td>1</td><td>two</td></tr></table>",
         cls("a", "h"), "<div id=a class=h>x</div><table><tr><td>1</td><td>two</td></tr></table>"},
        {"a nested subtree whose own parent shrinks",
         "<div class=f><div id=a class='w p'><div><p>one</p><p>two</p></div></div><p>side</p></div>", cls("a", "w"),
         "<div class=f><div id=a class=w><div><p>one</p><p>two</p></div></div><p>side</p></div>"},
        // Rects of blocks whose parent did not move are kept from the last
        // pass: a box that turns fixed with the same Yoga style, blocks after
        // a change inside an absolute box, grid cells whose row moved.
        {"an absolute box turns fixed", "<div style='position:relative' class=m><div id=a class='pa w'>a</div></div>",
         cls("a", "pf w"), "<div style='position:relative' class=m><div id=a class='pf w'>a</div></div>"},
        {"a change inside an absolute box",
         "<div style='position:relative'><div class='abs w'><p id=a>in</p></div></div><div class=f><p>1</p></div>",
         [](Document& d) { d.set_text_by_id("a", "a text long enough to wrap in the box"); },
         "<div style='position:relative'><div class='abs w'><p id=a>a text long enough to wrap in the box</p></div>"
         "</div><div class=f><p>1</p></div>"},
        // A pass makes the grid arrays only once it meets a grid: a grid
        // that appears, and one that goes.
        {"a block becomes a grid", "<div id=a><p>1</p><p>2</p><p>3</p></div><p>after</p>", cls("a", "g"),
         "<div id=a class=g><p>1</p><p>2</p><p>3</p></div><p>after</p>"},
        {"a grid becomes a block", "<p>x</p><div id=a class=g><p>1</p><p>2</p><p>3</p></div>", cls("a", "p"),
         "<p>x</p><div id=a class=p><p>1</p><p>2</p><p>3</p></div>"},
        {"a grid row moved by the row above", "<div class=g><p id=a>1</p><p>2</p><p>3</p><p>4</p></div><p>after</p>",
         [](Document& d) { d.set_text_by_id("a", "words that wrap in a narrow column"); },
         "<div class=g><p id=a>words that wrap in a narrow column</p><p>2</p><p>3</p><p>4</p></div><p>after</p>"},
        // Yoga reads the baseline of a box in a line from its children's
        // layout, which a fixed size spares it from making first.
        {"a fixed-size box alone in its line", "<div><div style='display:inline-block;width:44px;height:17px'>al</div></div>",
         [](Document&) {}, "<div><div style='display:inline-block;width:44px;height:17px'>al</div></div>", 300, 301},
        {"an inline box of blocks in a line", "<p>a <span id=a style='display:inline-block;height:30px'><b>x</b><div>y z</div></span></p>",
         cls("a", "p"), "<p>a <span id=a class=p style='display:inline-block;height:30px'><b>x</b><div>y z</div></span></p>"},
        // The working vectors of a pass are those of the last one: nothing
        // read from them may outlive the pass that wrote it.
        {"the body's paddings go", "<body id=bd class=bp><div class=f><p>one</p><p>two</p></div></body>",
         cls("bd", ""), "<body id=bd><div class=f><p>one</p><p>two</p></div></body>"},
        // Yoga kept a given basis resolved against the old width.
        {"a 20 % basis follows its container's resize",
         "<div class=f><p style='flex:1 1 20%'>a</p><p style='flex:2 1 20%'>b</p><p style='flex:3 1 20%'>c</p></div>",
         [](Document&) {},
         "<div class=f><p style='flex:1 1 20%'>a</p><p style='flex:2 1 20%'>b</p><p style='flex:3 1 20%'>c</p></div>",
         800, 500},
        {"a child list shrinks and another grows",
         "<div class=f><p>1</p><p>2</p><p>3</p></div><div class=c><p>4</p></div>",
         [](Document& d) {
             d.set_html(std::string(kSheet) + "<div class=f><p>1</p></div><div class=c><p>4</p><p>5</p><p>6</p></div>");
         },
         "<div class=f><p>1</p></div><div class=c><p>4</p><p>5</p><p>6</p></div>"},
        // As many blocks as before under other parents: which blocks have
        // children, and so which measure their text, is derived again.
        {"blocks change parents, their count stays", "<div class=p><p>1</p></div><div>two</div>",
         [](Document& d) { d.set_html(std::string(kSheet) + "<div>one</div><div class=p><p>1</p></div>"); },
         "<div>one</div><div class=p><p>1</p></div>"},
        // Inputs a pass writes again for blocks the change did not name: a
        // collapsed margin that comes or goes with a sibling's, a baseline
        // read from a descendant.
        {"a sibling's margin stops collapsing", "<p id=a class=m>one</p><p class=m>two</p><p>three</p>", cls("a", ""),
         "<p id=a>one</p><p class=m>two</p><p>three</p>"},
        {"a sibling's margin starts collapsing", "<p id=a>one</p><p class=m>two</p><p>three</p>", cls("a", "m"),
         "<p id=a class=m>one</p><p class=m>two</p><p>three</p>"},
        {"a baseline read from a child's padding",
         "<div class=f style='align-items:baseline'><div style='display:inline-block'><div id=a>x</div></div>"
         "<span>c</span></div>",
         cls("a", "bp"),
         "<div class=f style='align-items:baseline'><div style='display:inline-block'><div id=a class=bp>x</div></div>"
         "<span>c</span></div>"},
        // A row item's minimum width raised from a grandchild's text that
        // was hidden.
        {"a row item's minimum width first raised", "<div class=f style='width:40px'><div><p id=a class=n>WWWW</p></div><span>b</span></div>",
         cls("a", ""), "<div class=f style='width:40px'><div><p id=a>WWWW</p></div><span>b</span></div>"},
        {"a deep subtree under a moved parent, a fixed box in it",
         "<div id=a>x</div><div class=p><div class=f><div class=c><p>deep</p><div class=fix>f</div>"
         "<span>t</span></div></div></div><p>end</p>",
         cls("a", "h bp"),
         "<div id=a class='h bp'>x</div><div class=p><div class=f><div class=c><p>deep</p><div class=fix>f</div>"
         "<span>t</span></div></div></div><p>end</p>"},
    };
    // Without a painter text is estimated; with one it is measured through
    // the real fonts, and measured widths are kept between passes.
    test::NullNanoVG vg;
    detail::register_default_font(vg.get());
    detail::NanoVGPainter measuring(vg.get());
    for (Painter* painter : {static_cast<Painter*>(nullptr), static_cast<Painter*>(&measuring)}) {
        for (const Case& c : cases) {
            Document changed;
            changed.set_html(std::string(kSheet) + c.before);
            changed.layout(c.width_before, 200, painter);
            c.change(changed);
            changed.layout(c.width_after, c.height_after, painter);

            Document fresh;
            fresh.set_html(std::string(kSheet) + c.after);
            fresh.layout(c.width_after, c.height_after, painter);
            SCOPED_TRACE(painter != nullptr ? "measured" : "estimated");
            expect_same_rects(c, changed, fresh);
        }
    }
}

// An absolutely positioned box whose insets change, by its own style or a
// custom property its rule reads, lands where a fresh layout puts it, bit
// for bit: its margins and its container's borders counted, fractions of a
// pixel kept, whether it is moved in place (no layout) or laid out (a
// vertical margin the block flow may merge).
TEST(KeptLayoutTree, AnAbsoluteBoxMovedByItsInsetsLandsWhereAFreshLayoutPutsIt) {
    constexpr const char* kThumbSheet =
        "<style>body{margin:0} .t{position:relative;height:40px} .r{display:flex;align-items:center;height:20px}"
        " .tr{position:relative;flex:1 1 auto;height:4px;border:2px solid #000}"
        " .th{position:absolute;top:50%;left:var(--x,50%);width:12px;height:12px;margin-left:-6px;margin-top:-6px}"
        " .eb{position:absolute;bottom:30%;right:var(--x,50%);width:12px;height:12px;margin:0 -5px 0 3px}</style>";
    struct Move {
        const char* name;
        const char* before; // body markup; the box is #m
        const char* id;     // the element whose style changes
        const char* style;  // to this
        const char* after;  // the markup the change leads to
        bool in_place;      // moved without a layout
    };
    const Move moves[] = {
        {"its own left inset", "<div class=t><div id=m class=th style='left:50%'></div></div>", "m", "left:25%",
         "<div class=t><div id=m class=th style='left:25%'></div></div>", false},
        {"a px left inset", "<div class=t><div id=m class=th style='left:10px'></div></div>", "m", "left:37px",
         "<div class=t><div id=m class=th style='left:37px'></div></div>", false},
        {"a custom property its left reads", "<div id=p class=t style='--x:50%'><div id=m class=th></div></div>", "p",
         "--x:10%", "<div id=p class=t style='--x:10%'><div id=m class=th></div></div>", false},
        {"in a bordered flex item", "<div class=r><div id=p class=tr style='--x:50%'><div id=m class=th></div></div></div>",
         "p", "--x:33.3%", "<div class=r><div id=p class=tr style='--x:33.3%'><div id=m class=th></div></div></div>",
         false},
        {"from the bottom right corner", "<div id=p class=t style='--x:50%'><div id=m class=eb></div></div>", "p",
         "--x:12.7%", "<div id=p class=t style='--x:12.7%'><div id=m class=eb></div></div>", true},
        {"from the right of a bordered flex item, by fractions of a pixel",
         "<div class=r><div id=p class=tr style='--x:50%'><div id=m class=eb></div></div></div>", "p", "--x:33.3%",
         "<div class=r><div id=p class=tr style='--x:33.3%'><div id=m class=eb></div></div></div>", true},
        {"its own px right inset", "<div class=t><div id=m class=eb style='right:9px'></div></div>", "m", "right:41px",
         "<div class=t><div id=m class=eb style='right:41px'></div></div>", true},
    };
    for (const Move& m : moves) {
        Document changed;
        changed.set_html(std::string(kThumbSheet) + m.before);
        changed.layout(301, 200, nullptr);
        changed.set_attribute_by_id(m.id, "style", m.style);
        changed.layout(301, 200, nullptr);
        Document fresh;
        fresh.set_html(std::string(kThumbSheet) + m.after);
        fresh.layout(301, 200, nullptr);
        const detail::DocumentImpl& a = *detail::document_impl(changed);
        const detail::DocumentImpl& b = *detail::document_impl(fresh);
        ASSERT_EQ(a.blocks.size(), b.blocks.size()) << m.name;
        for (std::size_t i = 0; i < a.blocks.size(); ++i) {
            if (a.blocks[i].id == "m") {
                EXPECT_EQ((a.positions.origin[i] & detail::block_origin::kPlaced) != 0, m.in_place) << m.name;
            }
            const Rect ra = detail::block_rect(a, i), rb = detail::block_rect(b, i);
            const RectF fa = detail::block_rectf(a, i), fb = detail::block_rectf(b, i);
            EXPECT_TRUE(ra.x == rb.x && ra.y == rb.y && ra.w == rb.w && ra.h == rb.h)
                << m.name << " block " << i << ": " << ra.x << "," << ra.y << " " << ra.w << "x" << ra.h
                << " against " << rb.x << "," << rb.y << " " << rb.w << "x" << rb.h;
            EXPECT_TRUE(fa.x == fb.x && fa.y == fb.y && fa.w == fb.w && fa.h == fb.h)
                << m.name << " block " << i << ": " << fa.x << "," << fa.y << " " << fa.w << "x" << fa.h
                << " against " << fb.x << "," << fb.y << " " << fb.w << "x" << fb.h;
        }
    }
}

// A layout with nothing changed asks Yoga to lay out and measure nothing and
// runs no step, on a page whose items give a flex basis too.
TEST(KeptLayoutTree, AnUnchangedLayoutLaysOutNoNode) {
    static int yoga_visits = 0;
    static const bool subscribed = [] {
        facebook::yoga::Event::subscribe([](YGNodeConstRef, facebook::yoga::Event::Type type,
                                            facebook::yoga::Event::Data data) {
            if (type != facebook::yoga::Event::NodeLayout) return;
            const auto t = data.get<facebook::yoga::Event::NodeLayout>().layoutType;
            if (t == facebook::yoga::LayoutType::kLayout || t == facebook::yoga::LayoutType::kMeasure) ++yoga_visits;
        });
        return true;
    }();
    ASSERT_TRUE(subscribed);
    std::string html = "<style>.row{display:flex}.row>*{flex:1 1 0}.g>*{flex:1 1 20%}</style>";
    for (int i = 0; i < 50; ++i) {
        html += "<div class=row><label>Setting " + std::to_string(i) + "</label><span>v</span><input value=" +
                std::to_string(i) + "></div><div class='row g'><p>a</p><p>b</p></div>";
    }
    test::NullNanoVG vg;
    detail::register_default_font(vg.get());
    detail::NanoVGPainter measuring(vg.get());
    for (Painter* painter : {static_cast<Painter*>(nullptr), static_cast<Painter*>(&measuring)}) {
        Document d;
        d.set_html(html);
        d.layout(640, 480, painter);
        yoga_visits = 0;
        const detail::LayoutWork before = detail::layout_work(*detail::document_impl(d));
        d.layout(640, 480, painter);
        EXPECT_EQ(yoga_visits, 0) << (painter != nullptr ? "measured" : "estimated");
        // Nor does any step of the pass walk the blocks.
        const detail::LayoutWork after = detail::layout_work(*detail::document_impl(d));
        EXPECT_EQ(after.steps_run, before.steps_run);
        EXPECT_EQ(after.passes_run, before.passes_run);
        EXPECT_EQ(after.passes_skipped, before.passes_skipped + 1);
        d.layout(500, 480, painter);
        EXPECT_GT(yoga_visits, 0);
    }
}

// After one row's class changes, the Yoga sync visits that row and what
// reads it (its children and theirs), not the page, measured text and row
// items' minimum widths included; the rects are a fresh load's.
TEST(KeptLayoutTree, AClassChangeVisitsOnlyTheNodesThatReadIt) {
    std::string rows;
    for (int i = 0; i < 60; ++i) {
        rows += "<div class=f id=r" + std::to_string(i) + "><label>Setting " + std::to_string(i) +
                "</label><span class=m>v</span></div>";
    }
    auto with_row_class = [&](const char* cls) {
        std::string html = rows;
        const std::string from = "<div class=f id=r7>";
        html.replace(html.find(from), from.size(), "<div class='" + std::string(cls) + "' id=r7>");
        return html;
    };
    test::NullNanoVG vg;
    detail::register_default_font(vg.get());
    detail::NanoVGPainter measuring(vg.get());
    for (Painter* painter : {static_cast<Painter*>(nullptr), static_cast<Painter*>(&measuring)}) {
        SCOPED_TRACE(painter != nullptr ? "measured" : "estimated");
        Document d;
        d.set_html(std::string(kSheet) + rows);
        d.layout(300, 200, painter);
        const char* classes[] = {"f bp", "f", "f c", "f"};
        for (const char* cls : classes) {
            d.set_attribute_by_id("r7", "class", cls);
            d.layout(300, 200, painter);
            // The row and the blocks below it (its cells and their texts'
            // runs), of the page's 420.
            const std::size_t visits = detail::document_impl(d)->layout_tree->bridge_buffers().synced_visits;
            EXPECT_LE(visits, 7u) << cls;
            EXPECT_EQ(detail::document_impl(d)->blocks.size(), 420u);
            Document fresh;
            fresh.set_html(std::string(kSheet) + with_row_class(cls));
            fresh.layout(300, 200, painter);
            expect_same_rects(Case{cls, "", {}, ""}, d, fresh);
        }
    }
}

// A box of fixed size alone in its line gives the line its height on the
// first layout, not only on later ones.
TEST(KeptLayoutTree, AFixedSizeBoxInALineHoldsItsLineOpenAtOnce) {
    test::NullNanoVG vg;
    detail::register_default_font(vg.get());
    detail::NanoVGPainter measuring(vg.get());
    for (Painter* painter : {static_cast<Painter*>(nullptr), static_cast<Painter*>(&measuring)}) {
        Document d;
        d.set_html(std::string(kSheet) + "<div id=a><div style='display:inline-block;width:44px;height:17px'>al</div></div>");
        d.layout(300, 200, painter);
        EXPECT_EQ(d.find_element_rect("#a").h, 17) << (painter != nullptr ? "measured" : "estimated");
    }
}

std::size_t kept_nodes(const Document& d) { return detail::document_impl(d)->layout_tree->node_count(); }

TEST(KeptLayoutTree, NodesFollowTheBlockList) {
    Document d;
    std::string many = kSheet;
    for (int i = 0; i < 40; ++i) many += "<div class=p>row</div>";
    d.set_html(many);
    d.layout(300, 200, nullptr);
    // One node per block and the root, but none for a text alone in its run.
    const std::size_t before = kept_nodes(d);
    EXPECT_EQ(before, blocks_of(d).size() + 1 - 40);
    d.set_html(std::string(kSheet) + "<div>one</div><div>two <b>2</b></div>");
    d.layout(300, 200, nullptr);
    EXPECT_EQ(kept_nodes(d), blocks_of(d).size() + 1 - 1);
    EXPECT_LT(kept_nodes(d), before);
}

// A text alone in its run is measured by the run's node and has no node of
// its own, and every block keeps the rect it had with a node per block: the
// text at the start, centre or end of its run, past a narrow run, in a run
// stretched, shrunk or aligned on baselines, with an indent, under display:
// none. A run that is a flex or grid item keeps its text's node.
TEST(KeptLayoutTree, ALoneTextIsMeasuredByItsRunsNode) {
    struct Fold {
        const char* name;
        const char* body;
        std::size_t folded; // texts without a node
        const char* estimated; // every block's rect, as x,y,w,h; ...
        const char* measured;
    };
    const Fold cases[] = {
        {"start, centre and end", "<div class=f><div>one</div><div style='text-align:center;width:120px'>two</div>"
                                  "<div style='text-align:right;width:120px'>three</div></div>", 3, 
         "0,0,300,18;0,0,22,18;0,0,22,18;0,0,22,18;22,0,120,18;22,0,120,18;71,0,22,18;142,0,120,18;142,0,120,18;226,0,37,18;",
         "0,0,300,14;0,0,23,14;0,0,23,14;0,0,23,14;23,0,120,14;23,0,120,14;71,0,24,14;143,0,120,14;143,0,120,14;231,0,32,14;"},
        {"a word wider than its run", "<div style='width:30px'>Averyveryverylongword</div>"
                                      "<div style='width:60px;text-align:center'>Averyveryverylongword</div>"
                                      "<div style='width:60px;text-align:right'>Averyveryverylongword</div>", 3, 
         "0,0,30,111;0,0,30,111;0,0,30,111;0,111,60,55;0,111,60,55;0,111,60,55;0,166,60,55;0,166,60,55;0,166,60,55;",
         "0,0,30,84;0,0,30,84;0,0,30,84;0,84,60,42;0,84,60,42;0,84,60,42;0,126,60,42;0,126,60,42;0,126,60,42;"},
        {"a shrink-wrapped box in a line", "<div style='display:inline-block;text-align:right'>shrink</div> and "
                                           "<div style='display:inline-block' class=p>wrap</div>", 2, 
         "0,0,300,26;0,8,44,18;0,8,44,18;0,8,44,18;44,8,7,18;51,8,22,18;73,8,7,18;80,0,41,26;86,4,29,18;86,4,29,18;",
         "0,0,300,22;0,4,38,14;0,4,38,14;0,4,38,14;38,4,3,14;41,4,24,14;65,4,3,14;68,0,44,22;74,4,32,14;74,4,32,14;"},
        {"a row aligned on baselines", "<div class=f style='align-items:baseline'><div class=big>A</div>"
                                       "<div class=p>b</div><div class=b8>c</div></div>", 3, 
         "0,0,300,36;0,0,13,32;0,0,13,32;0,0,13,32;13,9,19,26;19,13,7,18;19,13,7,18;32,11,11,22;34,13,7,18;34,13,7,18;",
         "0,0,300,26;0,0,16,24;0,0,16,24;0,0,16,24;16,4,20,22;22,8,8,14;22,8,8,14;36,6,11,18;38,8,7,14;38,8,7,14;"},
        {"stretched and shrunk", "<div class=f style='height:60px'><div style='text-align:center'>stretched</div></div>"
                                 "<div class='f c' style='height:20px'><div>shrinks in a short column of words</div></div>"
                                 "<div class=f><div class=f style='width:90px;text-align:right'>flex cell text</div></div>",
         2, 
         "0,0,300,60;0,0,66,60;0,0,66,18;0,0,66,18;0,60,300,20;0,60,300,18;0,60,300,18;0,60,248,18;0,80,300,37;0,80,90,37;0,80,90,37;0,80,90,37;",
         "0,0,300,60;0,0,59,60;0,0,59,14;0,0,59,14;0,60,300,20;0,60,300,14;0,60,300,14;0,60,213,14;0,80,300,14;0,80,90,14;0,80,72,14;0,80,72,14;"},
        {"an indent and wrapped lines", "<p style='text-indent:10px;width:80px;text-align:center'>some indented words</p>"
                                        "<p style='width:50px;text-align:right'>a few more words to wrap</p>", 2, 
         "0,14,80,37;0,14,80,37;0,14,80,37;0,65,50,74;0,65,50,74;0,65,50,74;",
         "0,14,80,42;0,14,80,42;8,14,64,42;0,70,50,56;0,70,50,56;2,70,48,56;"},
        {"under display: none", "<div class=n><div>hidden</div></div><div>shown</div>", 2,
         "0,0,0,0;0,0,0,0;0,0,0,0;0,0,0,0;0,0,300,18;0,0,300,18;0,0,37,18;",
         "0,0,0,0;0,0,0,0;0,0,0,0;0,0,0,0;0,0,300,14;0,0,300,14;0,0,42,14;"},
        {"two texts, a padded box whose text folds, an image", "<p>one <b>two</b></p><p><span class=p>x</span></p>"
                                                     "<div><img style='width:10px;height:10px'></div>", 1, 
         "0,14,300,18;0,14,300,18;0,14,22,18;22,14,7,18;29,14,22,18;0,46,300,26;0,46,300,26;0,46,19,26;6,50,7,18;6,50,7,18;0,87,300,10;0,87,300,10;0,87,10,10;",
         "0,14,300,14;0,14,300,14;0,14,23,14;23,14,3,14;26,14,23,14;0,42,300,22;0,42,300,22;0,42,19,22;6,46,7,14;6,46,7,14;0,78,300,10;0,78,300,10;0,78,10,10;"},
    };
    test::NullNanoVG vg;
    detail::register_default_font(vg.get());
    detail::NanoVGPainter measuring(vg.get());
    for (Painter* painter : {static_cast<Painter*>(nullptr), static_cast<Painter*>(&measuring)}) {
        for (const Fold& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (painter != nullptr ? ", measured" : ", estimated"));
            Document d;
            d.set_html(std::string(kSheet) + c.body);
            d.layout(300, 200, painter);
            const detail::DocumentImpl& doc = *detail::document_impl(d);
            std::string rects;
            for (std::size_t i = 0; i < doc.blocks.size(); ++i) {
                const Rect& r = detail::block_rect(doc, i);
                rects += std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
                         std::to_string(r.h) + ";";
            }
            EXPECT_EQ(rects, painter != nullptr ? c.measured : c.estimated);
            EXPECT_EQ(kept_nodes(d), doc.blocks.size() + 1 - c.folded);
        }
    }
}

std::size_t shared_styles(const Document& d) { return detail::document_impl(d)->layout_tree->shared_style_count(); }

// Nodes of equal styles share one copy of it, whatever their number; a copy
// no node describes any more is let go.
TEST(KeptLayoutTree, EqualStylesShareOneCopy) {
    auto rows = [](int n) {
        std::string html = kSheet;
        for (int i = 0; i < n; ++i) html += "<div class=p>row <b>" + std::to_string(i) + "</b></div>";
        return html + "<div id=odd>odd</div>";
    };
    Document d;
    d.set_html(rows(10));
    d.layout(300, 200, nullptr);
    const std::size_t ten = shared_styles(d);
    d.set_html(rows(50));
    d.layout(300, 200, nullptr);
    EXPECT_EQ(shared_styles(d), ten);
    EXPECT_LT(ten, blocks_of(d).size() / 10);
    d.set_attribute_by_id("odd", "class", "big bp");
    d.layout(300, 200, nullptr);
    EXPECT_GT(shared_styles(d), ten);
    d.set_attribute_by_id("odd", "class", "");
    d.layout(300, 200, nullptr);
    EXPECT_EQ(shared_styles(d), ten);
}

YGSize fixed_measure(YGNodeConstRef, float, YGMeasureMode, float, YGMeasureMode) { return YGSize{40, 10}; }
float bottom_baseline(YGNodeConstRef, float, float height) { return height; }

// A pass compares measure data with the copy each slot keeps, which speaks
// for the node that held the slot: another node in the slot, or the same
// node after a pass without data, gets its callbacks anew.
TEST(KeptLayoutTree, MeasureDataFollowsTheNodeNotTheSlot) {
    detail::KeptYogaTree tree;
    const detail::MeasureParams params;
    auto pass = [&](detail::ElementId element, bool measured) {
        tree.begin();
        const int slot = tree.add_slot(detail::KeptNodeKey{element, 0, false}, 0);
        if (measured) tree.set_measure(slot, params, "text", true, false);
        tree.commit(fixed_measure, bottom_baseline);
        YGNodeCalculateLayout(tree.root(), 100, YGUndefined, YGDirectionLTR);
        return tree.node(slot);
    };
    struct Step {
        detail::ElementId element;
        bool measured;
    };
    const Step steps[] = {{1, true}, {2, true}, {2, true}, {2, false}, {2, true}, {1, true}};
    for (const Step& step : steps) {
        YGNodeRef node = pass(step.element, step.measured);
        SCOPED_TRACE(testing::Message() << "element " << step.element << (step.measured ? " measured" : " bare"));
        EXPECT_EQ(YGNodeHasMeasureFunc(node), step.measured);
        EXPECT_EQ(YGNodeLayoutGetHeight(node), step.measured ? 10.0f : 0.0f);
        // Only a node with a callback holds measure data.
        EXPECT_EQ(tree.memory_split().measure_data != 0, step.measured);
    }
}


// Measure data lies in pass order, so a text that changes length, a slot
// that drops its data and nodes that move to other slots shift the data of
// the later nodes: each node still measures its own text and params, and
// only a node whose data changed is measured again.
std::vector<std::string> measured_texts;
YGSize text_measure(YGNodeConstRef node, float, YGMeasureMode, float, YGMeasureMode) {
    std::string_view text;
    const detail::MeasureParams* params = detail::KeptYogaTree::measure_data(node, text);
    if (params == nullptr) return YGSize{-1, -1};
    measured_texts.emplace_back(text);
    return YGSize{static_cast<float>(text.size()), params->font_size};
}

TEST(KeptLayoutTree, ShiftedMeasureDataStaysWithItsNode) {
    struct Leaf {
        detail::ElementId element;
        const char* text; // null: no measure data
        float size = 13;
    };
    struct Step {
        const char* name;
        std::vector<Leaf> leaves;
        std::vector<std::string> measured; // in slot order
        // Yoga drops the layouts of reordered children, which then measure
        // again whatever their data.
        bool reordered = false;
    };
    const std::vector<Step> steps = {
        {"first", {{1, "a"}, {2, "bb"}, {3, "ccc"}, {4, nullptr}, {5, "eeeee"}}, {"a", "bb", "ccc", "eeeee"}},
        {"unchanged", {{1, "a"}, {2, "bb"}, {3, "ccc"}, {4, nullptr}, {5, "eeeee"}}, {}},
        {"longer text", {{1, "a"}, {2, "bbbb"}, {3, "ccc"}, {4, nullptr}, {5, "eeeee"}}, {"bbbb"}},
        {"same length", {{1, "a"}, {2, "bbbb"}, {3, "cxc"}, {4, nullptr}, {5, "eeeee"}}, {"cxc"}},
        {"first gone", {{2, "bbbb"}, {3, "cxc"}, {4, nullptr}, {5, "eeeee"}}, {}},
        {"data lost", {{2, nullptr}, {3, "cxc"}, {4, nullptr}, {5, "eeeee"}}, {}},
        {"inserted", {{6, "ff"}, {2, nullptr}, {3, "cxc"}, {4, "dddd"}, {5, "eeeee"}}, {"ff", "dddd"}},
        {"params", {{6, "ff"}, {2, nullptr}, {3, "cxc", 20}, {4, "dddd"}, {5, "eeeee"}}, {"cxc"}},
        {"swapped", {{6, "ff"}, {2, nullptr}, {4, "dddd"}, {3, "cxc", 20}, {5, "eeeee"}}, {}, true},
        {"empty text", {{6, ""}, {2, nullptr}, {4, "dddd"}, {3, "cxc", 20}, {5, "eeeee"}}, {""}},
        {"none", {{6, nullptr}, {2, nullptr}, {4, nullptr}, {3, nullptr}, {5, nullptr}}, {}},
        {"back", {{6, "ff"}, {2, "bb"}, {4, "dddd"}, {3, "cxc", 20}, {5, "eeeee"}}, {"ff", "bb", "dddd", "cxc", "eeeee"}},
    };
    detail::KeptYogaTree tree;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        tree.begin();
        YGNodeStyleSetAlignItems(tree.scratch(0), YGAlignFlexStart);
        std::vector<int> slots;
        for (const Leaf& leaf : step.leaves) {
            const int slot = tree.add_slot(detail::KeptNodeKey{leaf.element, 0, false}, 0);
            slots.push_back(slot);
            tree.finish(slot);
            detail::MeasureParams params;
            params.font_size = leaf.size;
            if (leaf.text != nullptr) tree.set_measure(slot, params, leaf.text, true, false);
        }
        tree.commit(text_measure, bottom_baseline);
        measured_texts.clear();
        YGNodeCalculateLayout(tree.root(), 100, YGUndefined, YGDirectionLTR);
        if (!step.reordered) {
            EXPECT_EQ(measured_texts, step.measured);
        }
        for (std::size_t k = 0; k < slots.size(); ++k) {
            const Leaf& leaf = step.leaves[k];
            YGNodeRef node = tree.node(slots[k]);
            SCOPED_TRACE(testing::Message() << "element " << leaf.element);
            EXPECT_EQ(YGNodeHasMeasureFunc(node), leaf.text != nullptr);
            EXPECT_EQ(YGNodeLayoutGetWidth(node), leaf.text != nullptr ? float(std::string_view(leaf.text).size()) : 0.0f);
            EXPECT_EQ(YGNodeLayoutGetHeight(node), leaf.text != nullptr ? leaf.size : 0.0f);
        }
    }
}

// Texts updated in place between whole passes, growing, shrinking and
// growing again at the buffer's end: each node measures its own text, a
// whole pass after them finds them all, and texts that keep growing do
// not grow the buffer without bound.
TEST(KeptLayoutTree, TextsUpdatedInPlaceStayWithTheirNodes) {
    detail::KeptYogaTree tree;
    std::vector<std::string> texts = {"a", "bb", "ccc", "dddd", "eeeee"};
    std::vector<int> slots;
    auto whole_pass = [&] {
        tree.begin();
        YGNodeStyleSetAlignItems(tree.scratch(0), YGAlignFlexStart);
        slots.clear();
        for (std::size_t k = 0; k < texts.size(); ++k) {
            const int slot = tree.add_slot(detail::KeptNodeKey{detail::ElementId(k + 1), 0, false}, 0);
            slots.push_back(slot);
            tree.finish(slot);
            tree.set_measure(slot, detail::MeasureParams{}, texts[k], true, false);
        }
        tree.commit(text_measure, bottom_baseline);
    };
    auto update = [&](std::size_t k, std::string text) {
        texts[k] = std::move(text);
        tree.begin_update();
        ASSERT_TRUE(tree.measure_fits(slots[k], true, false));
        tree.update_measure(slots[k], detail::MeasureParams{}, texts[k], true, false);
        tree.commit_update(text_measure, bottom_baseline);
    };
    auto expect_texts = [&](const char* when) {
        YGNodeCalculateLayout(tree.root(), 1000, YGUndefined, YGDirectionLTR);
        for (std::size_t k = 0; k < texts.size(); ++k) {
            std::string_view text;
            ASSERT_NE(detail::KeptYogaTree::measure_data(tree.node(slots[k]), text), nullptr) << when;
            EXPECT_EQ(text, texts[k]) << when << " node " << k;
            EXPECT_EQ(YGNodeLayoutGetWidth(tree.node(slots[k])), float(texts[k].size())) << when << " node " << k;
        }
    };
    auto text_at = [&](std::size_t k) {
        std::string_view text;
        (void)detail::KeptYogaTree::measure_data(tree.node(slots[k]), text);
        return text.data();
    };
    whole_pass();
    expect_texts("first pass");
    // An update writes its own text alone: the texts after it stay where
    // they were in the buffer.
    const std::ptrdiff_t third = text_at(2) - text_at(0);
    const std::ptrdiff_t last = text_at(4) - text_at(0);
    update(1, "bbbbbbbbbb");
    expect_texts("a text grown");
    EXPECT_EQ(text_at(2) - text_at(0), third);
    EXPECT_EQ(text_at(4) - text_at(0), last);
    update(3, "d");
    expect_texts("a text shrunk");
    update(4, "eeeeeeeeeeeeeeeeeeeeeeeee");
    expect_texts("the last text grown");
    update(1, "b");
    expect_texts("a moved text shrunk");
    whole_pass();
    expect_texts("a whole pass after updates");
    const std::size_t bytes = tree.memory_split().measure_data;
    for (int i = 0; i < 400; ++i) {
        update(std::size_t(i) % 2 == 0 ? 0 : 2, std::string(std::size_t(40 + i % 7), char('p' + i % 5)));
    }
    expect_texts("after many updates");
    EXPECT_LT(tree.memory_split().measure_data, bytes + 4096);
    whole_pass();
    expect_texts("a whole pass after many updates");
}

} // namespace
} // namespace orvaneui
