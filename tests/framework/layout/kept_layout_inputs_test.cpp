// The layout inputs a pass keeps from the last one: after a change, a pass
// that derives again only the blocks the changed-blocks record names (and
// those whose inputs read them) gives every block the rect a fresh load of
// the changed markup gives; and it derives only those.
#include "document/block_rects.hpp"
#include "document/document_impl.hpp"
#include "layout/layout_work.hpp"
#include "orvaneui/document.hpp"
#include "paint/font_registry.hpp"
#include "paint/nanovg_painter.hpp"
#include "support/null_nanovg.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

constexpr const char* kSheet =
    "<style>body{margin:0;font-size:14px} .f{display:flex} .big{font-size:24px} .p{padding:4px 6px}"
    " .w{width:40px} .base{align-items:baseline} .col{flex-direction:column}"
    " .fix{position:fixed;right:4px;bottom:3px;width:25px} .fl{float:right;width:33px;height:12px}"
    " .scroll{overflow:auto;height:20px} .clip{overflow:hidden;height:20px} .t{display:table}</style>";

struct Case {
    const char* name;
    const char* before; // body markup
    std::function<void(Document&, Painter*)> change;
    const char* after; // the markup the change leads to
};

std::function<void(Document&, Painter*)> set_class(const char* id, const char* value) {
    return [=](Document& d, Painter*) { d.set_attribute_by_id(id, "class", value); };
}

std::function<void(Document&, Painter*)> set_style(const char* id, const char* value) {
    return [=](Document& d, Painter*) { d.set_attribute_by_id(id, "style", value); };
}

std::function<void(Document&, Painter*)> set_text(const char* id, const char* value) {
    return [=](Document& d, Painter*) { d.set_text_by_id(id, value); };
}

const std::vector<Block>& blocks_of(const Document& d) { return detail::document_impl(d)->blocks; }

detail::LayoutWork work_of(const Document& d) { return detail::layout_work(*detail::document_impl(d)); }

TEST(KeptLayoutInputs, RelayoutAfterAChangeEqualsAFreshLoad) {
    const std::vector<Case> cases = {
        // A parent's style decides whether its text children get a minimum width.
        {"a parent turns into a row", "<div id=a style='width:30px'><span>longword</span><span>b</span></div>",
         set_class("a", "f"), "<div id=a class=f style='width:30px'><span>longword</span><span>b</span></div>"},
        {"a column turns into a row",
         "<div id=a class='f col' style='width:30px'><select><option>longword</option></select><span>b</span></div>",
         set_class("a", "f"),
         "<div id=a class=f style='width:30px'><select><option>longword</option></select><span>b</span></div>"},
        {"a row turns into a block", "<div id=a class=f style='width:30px'><span>longword</span><span>b</span></div>",
         set_class("a", ""), "<div id=a class='' style='width:30px'><span>longword</span><span>b</span></div>"},
        // The minimum width a row item took from its content's goes with it.
        {"a row item's content shrinks",
         "<div class='f w'><div><p id=t>averyveryverylongword</p></div><span>b</span></div>", set_text("t", "x"),
         "<div class='f w'><div><p id=t>x</p></div><span>b</span></div>"},
        {"a row item's content grows", "<div class='f w'><div><p id=t>x</p></div><span>b</span></div>",
         set_text("t", "averyveryverylongword"),
         "<div class='f w'><div><p id=t>averyveryverylongword</p></div><span>b</span></div>"},
        {"an inherited font reaches the text", "<div id=a><p>some words</p><div class=f><span>row</span></div></div>",
         set_class("a", "big"), "<div id=a class=big><p>some words</p><div class=f><span>row</span></div></div>"},
        // An empty input's line height lives in the pass's own style copy.
        {"an empty input beside a change", "<input id=i><p id=a>x</p>", set_class("a", "p"),
         "<input id=i><p id=a class=p>x</p>"},
        // A row item's minimum width is its content's, which flows up
        // through a row nested in it.
        {"a text in a nested row item shrinks its parent's minimum",
         "<div class='f w'><div class=f><span id=t>averyveryverylongword</span><span>b</span></div><i>c</i></div>",
         set_text("t", "x"),
         "<div class='f w'><div class=f><span id=t>x</span><span>b</span></div><i>c</i></div>"},
        {"a text in a nested row item grows its parent's minimum",
         "<div class='f w'><div class=f><span id=t>x</span><span>b</span></div><i>c</i></div>",
         set_text("t", "averyveryverylongword"),
         "<div class='f w'><div class=f><span id=t>averyveryverylongword</span><span>b</span></div><i>c</i></div>"},
        {"an item taken out of flow leaves its row's minimum",
         "<div class='f w'><div class=f><span id=t>averyveryverylongword</span><span>b</span></div><i>c</i></div>",
         set_style("t", "position:absolute"),
         "<div class='f w'><div class=f><span id=t style='position:absolute'>averyveryverylongword</span><span>b</span>"
         "</div><i>c</i></div>"},
        // A first baseline comes from the descendants.
        {"a baseline from a changed descendant",
         "<div class='f base'><div><p id=a>x</p></div><span>y</span></div>", set_class("a", "big"),
         "<div class='f base'><div><p id=a class=big>x</p></div><span>y</span></div>"},
        {"a baseline in a line from a changed descendant",
         "<p>a <span style='display:inline-block;padding-top:3px'><b id=a>x</b></span> c</p>", set_class("a", "big"),
         "<p>a <span style='display:inline-block;padding-top:3px'><b id=a class=big>x</b></span> c</p>"},
        {"a first child's baseline reaches an inline-block parent",
         "<div class='f base'><span style='display:inline-block;padding-top:3px'><b id=a>x</b>"
         "<div style='height:4px'></div></span><span>y</span></div>",
         set_class("a", "big"),
         "<div class='f base'><span style='display:inline-block;padding-top:3px'><b id=a class=big>x</b>"
         "<div style='height:4px'></div></span><span>y</span></div>"},
        {"a padding moves a first child's baseline inside an inline-block",
         "<div class='f base'><span style='display:inline-block'><b id=a style='display:inline-block'>x</b>"
         "<div style='height:4px'></div></span><span>y</span></div>",
         set_style("a", "display:inline-block;padding-top:9px"),
         "<div class='f base'><span style='display:inline-block'><b id=a style='display:inline-block;padding-top:9px'>"
         "x</b><div style='height:4px'></div></span><span>y</span></div>"},
        // The facts a pass keeps of each block: fixed, floated, a table, a
        // scroller, a clip; and the blocks placed by our own rules.
        {"a block turns fixed", "<div id=a>box</div><p>after</p>", set_class("a", "fix"),
         "<div id=a class=fix>box</div><p>after</p>"},
        {"a fixed block returns to flow", "<div id=a class=fix>box</div><p>after</p>", set_class("a", ""),
         "<div id=a class=''>box</div><p>after</p>"},
        {"a block floats", "<div><div id=a>fl</div><p>text beside</p></div>", set_class("a", "fl"),
         "<div><div id=a class=fl>fl</div><p>text beside</p></div>"},
        {"a block turns into a scroller", "<p>before</p><div id=a><div style='height:300px'>tall</div></div>",
         set_class("a", "scroll"), "<p>before</p><div id=a class=scroll><div style='height:300px'>tall</div></div>"},
        {"a block clips", "<p>before</p><div id=a><div style='height:300px'>tall</div></div>", set_class("a", "clip"),
         "<p>before</p><div id=a class=clip><div style='height:300px'>tall</div></div>"},
        {"a clip goes", "<p>before</p><div id=a class=clip><div style='height:300px'>tall</div></div>",
         set_class("a", ""), "<p>before</p><div id=a class=''><div style='height:300px'>tall</div></div>"},
        {"a block becomes a table", "<div id=a><div style='display:table-row'><div style='display:table-cell'>1</div>"
         "<div style='display:table-cell'>two</div></div></div><p>after</p>",
         set_class("a", "t"),
         "<div id=a class=t><div style='display:table-row'><div style='display:table-cell'>1</div>"
         "<div style='display:table-cell'>two</div></div></div><p>after</p>"},
        // Content heights and the document's height follow the boxes that
        // moved: the lowest box rises, a box grows at the end, inside a
        // scroller and deep inside blocks.
        {"the lowest box rises", "<p>a</p><div id=a style='height:300px'>x</div>",
         set_style("a", "height:50px"),
         "<p>a</p><div id=a style='height:50px'>x</div>"},
        {"a box grows at the end", "<p>a</p><div id=a style='height:50px'>x</div>",
         set_style("a", "height:300px"),
         "<p>a</p><div id=a style='height:300px'>x</div>"},
        {"content grows in a scroller", "<div class=scroll><div><p id=a style='height:10px'>x</p></div></div><p>b</p>",
         set_style("a", "height:90px"),
         "<div class=scroll><div><p id=a style='height:90px'>x</p></div></div><p>b</p>"},
        {"content shrinks deep inside", "<div><div><div><p id=a style='height:90px'>x</p></div></div></div><p>b</p>",
         set_style("a", "height:10px"),
         "<div><div><div><p id=a style='height:10px'>x</p></div></div></div><p>b</p>"},
        {"a change below a clip of tall content", "<div class=clip><div style='height:300px'>t</div></div><p id=a>x</p>",
         set_class("a", "p"), "<div class=clip><div style='height:300px'>t</div></div><p id=a class=p>x</p>"},
        // An input that turns into a text field takes a line's height and
        // its width with no restyle when no sheet reads its type.
        {"a checkbox turns into a text field beside a change", "<input id=c type=checkbox><p id=a>x</p>",
         [](Document& d, Painter*) {
             d.set_attribute_by_id("c", "type", "text");
             d.set_attribute_by_id("a", "class", "p");
         },
         "<input id=c type=text><p id=a class=p>x</p>"},
        // Turned into one on a kept pass, it keeps its line on the next.
        {"a text field made on a kept pass",
         "<style>input[type=checkbox]{width:13px}</style><input id=c type=checkbox><p id=a>x</p>",
         [](Document& d, Painter* painter) {
             d.set_attribute_by_id("c", "type", "text");
             // With the case's painter: another would derive every block.
             d.layout(300, 200, painter);
             d.set_attribute_by_id("a", "class", "p");
         },
         "<style>input[type=checkbox]{width:13px}</style><input id=c type=text><p id=a class=p>x</p>"},
        {"text written twice", "<div class=f><span id=a>one</span><span>b</span></div>",
         [](Document& d, Painter*) {
             d.set_text_by_id("a", "a longer text than before");
             d.layout(300, 200, nullptr);
             d.set_text_by_id("a", "two");
         },
         "<div class=f><span id=a>two</span><span>b</span></div>"},
        // Collapsed margins are kept where no changed style reaches them: a
        // first child's margin climbs through its parent (and falls back
        // below the parent's own), a last child's climbs two levels to the
        // gap before the next block, a parent stops letting it through or
        // turns into a row (its children's gaps no longer collapse), and a
        // block between two margins leaves the flow.
        {"a first child's margin climbs through its parent",
         "<p>a</p><div style='margin-top:5px'><div id=a style='margin-top:10px'>x</div><p>y</p></div><p>b</p>",
         set_style("a", "margin-top:30px"),
         "<p>a</p><div style='margin-top:5px'><div id=a style='margin-top:30px'>x</div><p>y</p></div><p>b</p>"},
        {"a first child's margin falls below its parent's",
         "<p>a</p><div style='margin-top:5px'><div id=a style='margin-top:30px'>x</div><p>y</p></div><p>b</p>",
         set_style("a", "margin-top:2px"),
         "<p>a</p><div style='margin-top:5px'><div id=a style='margin-top:2px'>x</div><p>y</p></div><p>b</p>"},
        {"a last child's margin climbs two levels",
         "<div><div><p>w</p><p id=a style='margin-bottom:4px'>x</p></div></div><p style='margin-top:6px'>b</p>",
         set_style("a", "margin-bottom:20px"),
         "<div><div><p>w</p><p id=a style='margin-bottom:20px'>x</p></div></div><p style='margin-top:6px'>b</p>"},
        {"a parent stops letting its child's margin through",
         "<p>a</p><div id=a style='margin-top:5px'><p style='margin-top:12px'>x</p></div><p>b</p>",
         set_style("a", "margin-top:5px;padding-top:1px"),
         "<p>a</p><div id=a style='margin-top:5px;padding-top:1px'><p style='margin-top:12px'>x</p></div><p>b</p>"},
        {"a parent turns into a row",
         "<div id=a><p>v</p><p style='margin-bottom:10px'>x</p><p style='margin-top:15px'>y</p><p>z</p></div><p>b</p>",
         set_class("a", "f"),
         "<div id=a class=f><p>v</p><p style='margin-bottom:10px'>x</p><p style='margin-top:15px'>y</p><p>z</p></div>"
         "<p>b</p>"},
        {"a block between two margins leaves the flow",
         "<p style='margin-bottom:10px'>x</p><div id=a>m</div><p style='margin-top:15px'>y</p>",
         set_style("a", "display:inline-block"),
         "<p style='margin-bottom:10px'>x</p><div id=a style='display:inline-block'>m</div>"
         "<p style='margin-top:15px'>y</p>"},
        // A box with no display, out of the flow or floated stands between
        // two margins without parting them: hidden, shown, taken out of the
        // flow and back, and margins collapsing inside a positioned box.
        {"a block between two margins is hidden",
         "<p style='margin-bottom:10px'>x</p><div id=a>m</div><p style='margin-top:15px'>y</p>",
         set_style("a", "display:none"),
         "<p style='margin-bottom:10px'>x</p><div id=a style='display:none'>m</div><p style='margin-top:15px'>y</p>"},
        {"a hidden block between two margins is shown",
         "<p style='margin-bottom:10px'>x</p><div id=a style='display:none'>m</div><p style='margin-top:15px'>y</p>",
         set_style("a", ""),
         "<p style='margin-bottom:10px'>x</p><div id=a style=''>m</div><p style='margin-top:15px'>y</p>"},
        {"blocks between two margins leave the flow",
         "<p style='margin-bottom:10px'>x</p><div id=a>m</div><div id=b>n</div><p style='margin-top:15px'>y</p>",
         [](Document& d, Painter* painter) {
             d.set_attribute_by_id("a", "style", "position:absolute;top:0");
             d.layout(300, 200, painter);
             d.set_attribute_by_id("b", "style", "float:left;margin:7px");
         },
         "<p style='margin-bottom:10px'>x</p><div id=a style='position:absolute;top:0'>m</div>"
         "<div id=b style='float:left;margin:7px'>n</div><p style='margin-top:15px'>y</p>"},
        {"rows in a positioned list",
         "<div id=a style='position:absolute;top:0;width:100px'><p style='margin:6px 0'>x</p><p id=b style='margin:6px "
         "0;display:none'>m</p><p style='margin:9px 0'>y</p></div>",
         set_style("b", "margin:12px 0"),
         "<div id=a style='position:absolute;top:0;width:100px'><p style='margin:6px 0'>x</p><p id=b style='margin:12px "
         "0'>m</p><p style='margin:9px 0'>y</p></div>"},
        {"margins changed on two kept passes",
         "<div style='margin-top:5px'><div id=a style='margin-top:10px'>x</div></div><p id=b>y</p>",
         [](Document& d, Painter* painter) {
             d.set_attribute_by_id("a", "style", "margin-top:30px");
             d.layout(300, 200, painter);
             d.set_attribute_by_id("b", "style", "margin-top:40px");
             d.layout(300, 200, painter);
             d.set_attribute_by_id("a", "style", "margin-top:1px");
         },
         "<div style='margin-top:5px'><div id=a style='margin-top:1px'>x</div></div><p id=b style='margin-top:40px'>y</p>"},
        // An empty input's line lives in a style copy that a kept pass
        // keeps: made again when its font changes, let go when it stops
        // being a text field.
        {"an empty input's font shrinks", "<div id=a class=big><input></div><p>x</p>", set_class("a", ""),
         "<div id=a class=''><input></div><p>x</p>"},
        {"an empty input turns into a checkbox", "<input id=i style='display:block'><p id=a>x</p>",
         [](Document& d, Painter*) {
             d.set_attribute_by_id("i", "type", "checkbox");
             d.set_attribute_by_id("a", "class", "p");
         },
         "<input id=i style='display:block' type=checkbox><p id=a class=p>x</p>"},
        // A text field's value is noted; its line and width follow it on
        // kept passes (typed into, emptied, on and off, under a new font).
        {"typing into an empty input in a row",
         "<div class=f style='width:60px'><input data-orv-name=i><span>b</span></div><p id=a>x</p>",
         [](Document& d, Painter* painter) {
             EXPECT_TRUE(d.set_widget_value("i", "hello world"));
             d.layout(300, 200, painter);
             d.set_attribute_by_id("a", "class", "p");
         },
         "<div class=f style='width:60px'><input data-orv-name=i value='hello world'><span>b</span></div>"
         "<p id=a class=p>x</p>"},
        {"emptying an input in a row",
         "<div class=f style='width:60px'><input data-orv-name=i value='hello world'><span>b</span></div><p id=a>x</p>",
         [](Document& d, Painter* painter) {
             EXPECT_TRUE(d.set_widget_value("i", ""));
             d.layout(300, 200, painter);
             d.set_attribute_by_id("a", "class", "p");
         },
         "<div class=f style='width:60px'><input data-orv-name=i><span>b</span></div><p id=a class=p>x</p>"},
        {"a value on and off, then a change elsewhere",
         "<div class=f><input data-orv-name=i><span>b</span></div><p id=a>x</p>",
         [](Document& d, Painter* painter) {
             EXPECT_TRUE(d.set_widget_value("i", "abc"));
             d.layout(300, 200, painter);
             EXPECT_TRUE(d.set_widget_value("i", ""));
             d.layout(300, 200, painter);
             d.set_attribute_by_id("a", "class", "p");
         },
         "<div class=f><input data-orv-name=i><span>b</span></div><p id=a class=p>x</p>"},
        {"a value typed alone", "<div class=f><input data-orv-name=i><span>b</span></div><p>x</p>",
         [](Document& d, Painter*) { EXPECT_TRUE(d.set_widget_value("i", "abc def ghi")); },
         "<div class=f><input data-orv-name=i value='abc def ghi'><span>b</span></div><p>x</p>"},
        {"a value and its parent's font", "<div id=a><input data-orv-name=i></div><p>x</p>",
         [](Document& d, Painter* painter) {
             EXPECT_TRUE(d.set_widget_value("i", "abc"));
             d.layout(300, 200, painter);
             d.set_attribute_by_id("a", "class", "big");
             d.layout(300, 200, painter);
             EXPECT_TRUE(d.set_widget_value("i", ""));
         },
         "<div id=a class=big><input data-orv-name=i></div><p>x</p>"},
        {"a value attribute changes", "<div class=f><input id=i value=short><span>b</span></div><p id=a>x</p>",
         [](Document& d, Painter* painter) {
             d.set_attribute_by_id("i", "value", "a much longer value");
             d.layout(300, 200, painter);
             d.set_attribute_by_id("a", "class", "p");
         },
         "<div class=f><input id=i value='a much longer value'><span>b</span></div><p id=a class=p>x</p>"},
        // A paint change on a row leaves its items' inputs, whose minimum
        // widths the content raised, as they were.
        {"a paint-only change on a row with raised minimum widths",
         "<div id=a class='f w'><div><p>averyveryverylongword</p></div><span>b</span></div><p id=c>c</p>",
         [](Document& d, Painter*) {
             d.set_attribute_by_id("a", "style", "background:#f00");
             d.set_attribute_by_id("c", "class", "p");
         },
         "<div id=a class='f w' style='background:#f00'><div><p>averyveryverylongword</p></div><span>b</span></div>"
         "<p id=c class=p>c</p>"},
        // The store's records move (it grew for elements elsewhere): no kept
        // working style may read the old ones.
        {"the style store moved its records",
         "<p>a</p><div id=a style='margin-top:7px'><p style='margin-top:9px'>x</p></div><input><p>c</p>",
         [](Document& d, Painter*) {
             detail::StyleStore& store = detail::document_impl(d)->styles.style_store;
             const std::uint64_t places = store.places();
             while (store.places() == places) store.acquire_synthetic();
             d.set_attribute_by_id("a", "class", "p");
         },
         "<p>a</p><div id=a class=p style='margin-top:7px'><p style='margin-top:9px'>x</p></div><input><p>c</p>"},
    };
    // Without a painter text is estimated; with one it is measured, and only
    // then do row items take their content's minimum width.
    test::NullNanoVG vg;
    detail::register_default_font(vg.get());
    detail::NanoVGPainter measuring(vg.get());
    for (Painter* painter : {static_cast<Painter*>(nullptr), static_cast<Painter*>(&measuring)}) {
        SCOPED_TRACE(painter != nullptr ? "measured" : "estimated");
        for (const Case& c : cases) {
            Document changed;
            changed.set_html(std::string(kSheet) + c.before);
            changed.layout(300, 200, painter);
            c.change(changed, painter);
            changed.layout(300, 200, painter);
            // Laid out with the painter again after the change in between.
            changed.layout(300, 200, painter);

            Document fresh;
            fresh.set_html(std::string(kSheet) + c.after);
            fresh.layout(300, 200, painter);
            EXPECT_EQ(detail::document_impl(changed)->content_size.height, detail::document_impl(fresh)->content_size.height)
                << c.name;
            const std::vector<Block>& a = blocks_of(changed);
            const std::vector<Block>& b = blocks_of(fresh);
            ASSERT_EQ(a.size(), b.size()) << c.name;
            for (std::size_t i = 0; i < a.size(); ++i) {
                const std::string where = std::string(c.name) + " block " + std::to_string(i) + " <" + a[i].tag + ">";
                const Rect& ra = detail::block_rect(*detail::document_impl(changed), i);
                const Rect& rb = detail::block_rect(*detail::document_impl(fresh), i);
                EXPECT_EQ(ra.x, rb.x) << where;
                EXPECT_EQ(ra.y, rb.y) << where;
                EXPECT_EQ(ra.w, rb.w) << where;
                EXPECT_EQ(ra.h, rb.h) << where;
                EXPECT_EQ(a[i].content_h, b[i].content_h) << where;
            }
        }
    }
}

// One class changed on a long page: the pass derives the changed block and
// its children, not the page; a new viewport, a new block list or a table
// (whose columns rewrite inputs) derive every block.
TEST(KeptLayoutInputs, APassDerivesOnlyWhatChanged) {
    std::string rows;
    for (int i = 0; i < 200; ++i) rows += "<div id=r" + std::to_string(i) + " class=f><span>a</span><span>b</span></div>";
    Document d;
    d.set_html(std::string(kSheet) + rows);
    d.layout(300, 200, nullptr);
    const std::size_t n = blocks_of(d).size();
    ASSERT_GT(n, 600u);

    std::uint64_t before = work_of(d).inputs_derived;
    d.set_attribute_by_id("r7", "class", "f p");
    d.layout(300, 200, nullptr);
    // The row and its two spans (each with its anonymous text, if any).
    EXPECT_LE(work_of(d).inputs_derived - before, 6u);

    before = work_of(d).inputs_derived;
    d.layout(320, 200, nullptr);
    EXPECT_EQ(work_of(d).inputs_derived - before, n);

    before = work_of(d).inputs_derived;
    d.set_html(std::string(kSheet) + rows + "<p>one more</p>");
    d.layout(320, 200, nullptr);
    EXPECT_EQ(work_of(d).inputs_derived - before, blocks_of(d).size());

    Document t;
    t.set_html(std::string(kSheet) + "<table><tr><td id=c>1</td><td>2</td></tr></table><p id=a>x</p>");
    t.layout(300, 200, nullptr);
    before = work_of(t).inputs_derived;
    t.set_attribute_by_id("a", "class", "p");
    t.layout(300, 200, nullptr);
    EXPECT_EQ(work_of(t).inputs_derived - before, blocks_of(t).size());
}

// The working styles a pass keeps: a class change points only the changed
// block's style at the store again; a paint change derives the block alone,
// not its children; records of the store that moved, a new viewport or a
// table point every one again.
TEST(KeptLayoutInputs, APassPointsOnlyChangedStyles) {
    std::string rows;
    for (int i = 0; i < 200; ++i) {
        rows += "<div id=r" + std::to_string(i) + " class=f style='margin:3px 0'><span>a</span><span>b</span></div>";
    }
    Document d;
    d.set_html(std::string(kSheet) + "<input>" + rows);
    d.layout(300, 200, nullptr);
    const std::size_t n = blocks_of(d).size();
    ASSERT_GT(n, 600u);

    // The row alone: the input's line stays in the pass's copy.
    std::uint64_t before = work_of(d).styles_pointed;
    d.set_attribute_by_id("r7", "class", "f p");
    d.layout(300, 200, nullptr);
    EXPECT_EQ(work_of(d).styles_pointed - before, 1u);

    // A paint change alone needs no pass: it goes with a layout change.
    before = work_of(d).inputs_derived;
    d.set_attribute_by_id("r20", "class", "f p");
    d.layout(300, 200, nullptr);
    const std::uint64_t one_row = work_of(d).inputs_derived - before;
    before = work_of(d).inputs_derived;
    d.set_attribute_by_id("r9", "style", "margin:3px 0;background:#f00");
    d.set_attribute_by_id("r21", "class", "f p");
    d.layout(300, 200, nullptr);
    EXPECT_EQ(work_of(d).inputs_derived - before, one_row + 1) << "the painted row without its children";

    detail::StyleStore& store = detail::document_impl(d)->styles.style_store;
    const std::uint64_t places = store.places();
    while (store.places() == places) store.acquire_synthetic();
    before = work_of(d).styles_pointed;
    d.set_attribute_by_id("r7", "class", "f");
    d.layout(300, 200, nullptr);
    EXPECT_EQ(work_of(d).styles_pointed - before, n);

    before = work_of(d).styles_pointed;
    d.layout(320, 200, nullptr);
    EXPECT_EQ(work_of(d).styles_pointed - before, n);

    Document t;
    t.set_html(std::string(kSheet) + "<table><tr><td id=c>1</td><td>2</td></tr></table><p id=a>x</p>");
    t.layout(300, 200, nullptr);
    before = work_of(t).styles_pointed;
    t.set_attribute_by_id("a", "class", "p");
    t.layout(300, 200, nullptr);
    EXPECT_EQ(work_of(t).styles_pointed - before, blocks_of(t).size());
}

} // namespace
} // namespace orvaneui
