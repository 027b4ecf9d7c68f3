// Block places relative to the offset parent: a layout after a change takes
// the places that changed and leaves the rects inside moved subtrees to be
// composed when read. Whenever and however they are read, the rects are
// those a fresh load of the resulting markup gives.
#include "document/block_rects.hpp"
#include "document/document_impl.hpp"
#include "layout/layout_work.hpp"
#include "orvaneui/document.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

constexpr const char* kSheet =
    "<style>body{margin:0;padding:3px 5px} .f{display:flex;gap:2px} .h{height:40px} .p{padding:4px 6px}"
    " .fl{float:left;width:30px} .fr{float:right;width:20px} .fix{position:fixed;right:4px;bottom:5px;width:25px}"
    " .rel{position:relative} .abs{position:absolute;left:3px;top:4px;width:40px} .far{left:30px}"
    " .bt{padding-top:11px}</style>";

// Sections of rows, each row a flex box of a label and a value.
std::string long_page(int sections, int rows) {
    std::string html = kSheet;
    for (int s = 0; s < sections; ++s) {
        html += "<section>";
        for (int r = 0; r < rows; ++r) {
            const std::string id = std::to_string(s) + "-" + std::to_string(r);
            html += "<div class=f id=r" + id + "><label>row " + id + "</label><span>v</span></div>";
        }
        html += "</section>";
    }
    return html;
}

// Every block's rects against a fresh load's, read through the accessor.
void expect_fresh_rects(const Document& doc, const std::string& markup, const std::string& label) {
    Document fresh;
    fresh.set_html(markup);
    fresh.layout(320, 240, nullptr);
    const detail::DocumentImpl& a = *detail::document_impl(doc);
    const detail::DocumentImpl& b = *detail::document_impl(fresh);
    ASSERT_EQ(a.blocks.size(), b.blocks.size()) << label;
    for (std::size_t i = 0; i < a.blocks.size(); ++i) {
        const Rect x = detail::block_rect(a, i), y = detail::block_rect(b, i);
        const std::string at = label + " block " + std::to_string(i) + " <" + a.blocks[i].tag + ">";
        EXPECT_TRUE(x.x == y.x && x.y == y.y && x.w == y.w && x.h == y.h)
            << at << ": " << x.x << "," << x.y << " " << x.w << "x" << x.h << " against " << y.x << "," << y.y << " "
            << y.w << "x" << y.h;
        const RectF xf = detail::block_rectf(a, i), yf = detail::block_rectf(b, i);
        EXPECT_NEAR(xf.x, yf.x, 1e-3f) << at;
        EXPECT_NEAR(xf.y, yf.y, 1e-3f) << at;
    }
}

// The long page laid out; grow() gives one row a height and lays out again.
class LongPage : public ::testing::Test {
protected:
    static constexpr int kSections = 40;
    static constexpr int kRows = 10;

    void SetUp() override {
        doc.set_html(long_page(kSections, kRows));
        doc.layout(320, 240, nullptr);
    }
    // The markup the change leads to.
    std::string grow(const std::string& row) {
        doc.set_attribute_by_id(row, "class", "f h");
        doc.layout(320, 240, nullptr);
        std::string after = long_page(kSections, kRows);
        const std::string was = "class=f id=" + row;
        after.replace(after.find(was), was.size(), "class='f h' id=" + row);
        return after;
    }

    Document doc;
    detail::DocumentImpl& impl = *detail::document_impl(doc);
};

TEST_F(LongPage, AChangeNearTheTopTakesTheMovedRootsAndComposesTheRestWhenRead) {
    const std::uint64_t placed_before = detail::layout_work(impl).blocks_placed;
    const std::string after = grow("r0-1");
    // The grown row, the rows after it in its section, its section and the
    // sections after it, and the body's own block: not the 1,600 blocks
    // below.
    EXPECT_LE(detail::layout_work(impl).blocks_placed - placed_before, std::uint64_t(kSections + kRows + 4));
    EXPECT_TRUE(impl.block_rects_pending());
    expect_fresh_rects(doc, after, "after the read");
    EXPECT_FALSE(impl.block_rects_pending());
}

// A change deep in the page: the blocks around it that only grew are
// composed alone, not with everything inside them.
TEST_F(LongPage, ABlockThatOnlyGrewComposesItselfNotItsSubtree) {
    detail::resolve_block_rects(impl);
    const std::string after = grow("r39-8");
    const std::uint64_t before = impl.positions.composed;
    detail::resolve_block_rects(impl);
    // The grown row and the row after it with their label and value, and
    // the section and its ancestors that grew around them.
    EXPECT_LE(impl.positions.composed - before, 12u);
    expect_fresh_rects(doc, after, "after a change in the last section");
}

// What our own rules place keeps the rects it had when rects were absolute:
// a float's own unrounded rect on whole pixels, a fixed box without an inset
// on an axis where it was read, moved as the float it is in moved, and
// offsets clamped to the layout range before the body's paddings move them.
TEST(RelativeRects, PlacedBoxesAndHugeOffsetsKeepTheirRects) {
    Document doc;
    doc.set_html(std::string(kSheet) +
                 "<div class=f><div style='flex:1'>a</div><div style='flex:1'>b</div><div style='flex:1' id=third>"
                 "<div id=fl style='float:right;width:20px;height:10px'>"
                 "<div id=fx style='position:fixed;top:6px;width:5px;height:5px'></div></div></div></div>"
                 "<div><div style='height:16777210px'></div><p id=far style='margin:20px 0 0'>x</p></div>");
    doc.layout(321, 240, nullptr);
    const detail::DocumentImpl& impl = *detail::document_impl(doc);
    auto block = [&](const char* id) {
        for (std::size_t i = 0; i < impl.blocks.size(); ++i) {
            if (impl.blocks[i].id == id) return i;
        }
        ADD_FAILURE() << "no block " << id;
        return std::size_t(0);
    };
    const Rect fl = detail::block_rect(impl, block("fl"));
    const RectF flf = detail::block_rectf(impl, block("fl"));
    EXPECT_NE(detail::block_rectf(impl, block("third")).x, float(detail::block_rect(impl, block("third")).x))
        << "the float's container lies off the pixel grid";
    EXPECT_EQ(flf.x, float(fl.x));
    EXPECT_EQ(flf.y, float(fl.y));
    const Rect fx = detail::block_rect(impl, block("fx"));
    // Read against the body's origin, then moved as far as the float moved
    // from its read place at its container's left.
    const int float_moved = fl.x - detail::block_rect(impl, block("third")).x;
    EXPECT_GT(float_moved, 0);
    EXPECT_EQ(fx.x, 5 + float_moved);
    EXPECT_EQ(fx.y, 6);
    EXPECT_EQ(detail::block_rect(impl, block("far")).y, (1 << 24) + 3);
}

// How a sequence reads between its layouts.
enum class Reads { Never, Everything, OneBlock };

struct Step {
    std::function<void(Document&)> change;
};

struct SequenceCase {
    const char* name;
    const char* body;
    std::vector<Step> steps;
    const char* result; // the body the steps lead to
};

TEST(RelativeRects, EveryWayOfReadingBetweenLayoutsGivesAFreshLoadsRects) {
    auto cls = [](const char* id, const char* value) {
        return Step{[=](Document& d) { d.set_attribute_by_id(id, "class", value); }};
    };
    auto text = [](const char* id, const char* value) {
        return Step{[=](Document& d) { d.set_text_by_id(id, value); }};
    };
    const std::vector<SequenceCase> cases = {
        {"floats in a container that moves and grows",
         "<div id=a>x</div><div id=c class=p><div class=fl><p>in</p></div><div class=fr>r</div><p>t</p></div>",
         {cls("a", "h"), cls("c", "p bt"), cls("a", "")},
         "<div id=a class=''>x</div><div id=c class='p bt'><div class=fl><p>in</p></div><div class=fr>r</div><p>t</p>"
         "</div>"},
        {"a fixed box whose container moves",
         "<div id=a>x</div><div class=p><div class=fix><p id=in>in</p></div><p>y</p></div>",
         {cls("a", "h"), text("in", "two lines of text in a narrow box"), cls("a", "")},
         "<div id=a class=''>x</div><div class=p><div class=fix><p id=in>two lines of text in a narrow box</p></div>"
         "<p>y</p></div>"},
        {"an absolute box moved in place, then its container",
         "<div id=a>x</div><div class=rel id=r><div id=b class=abs><p>k</p></div></div>",
         {cls("b", "abs far"), cls("a", "h"), cls("b", "abs")},
         "<div id=a class=h>x</div><div class=rel id=r><div id=b class=abs><p>k</p></div></div>"},
        {"the body's padding, under which every place stays",
         "<body id=bd><div id=a class=f><p>one</p><p>two</p></div><div><p>three</p></div></body>",
         {cls("bd", "bt"), cls("a", "f p"), cls("bd", "")},
         "<body id=bd class=''><div id=a class='f p'><p>one</p><p>two</p></div><div><p>three</p></div></body>"},
        {"a deep chain under a block that grows",
         "<div id=a>x</div><div><div><div><div><div><div><div><div><p>deep</p></div></div></div></div></div></div>"
         "</div></div>",
         {cls("a", "h"), cls("a", "p"), cls("a", "h p")},
         "<div id=a class='h p'>x</div><div><div><div><div><div><div><div><div><p>deep</p></div></div></div></div>"
         "</div></div></div></div>"},
    };
    for (const SequenceCase& c : cases) {
        std::vector<std::vector<Rect>> dirty[3];
        for (const Reads reads : {Reads::Never, Reads::Everything, Reads::OneBlock}) {
            const std::string label = std::string(c.name) + (reads == Reads::Never        ? ", read at the end"
                                                             : reads == Reads::Everything ? ", read after each layout"
                                                                                          : ", one rect after each");
            Document doc;
            doc.set_html(std::string(kSheet) + c.body);
            doc.layout(320, 240, nullptr);
            (void)doc.take_dirty_rects();
            for (const Step& step : c.steps) {
                step.change(doc);
                doc.layout(320, 240, nullptr);
                if (reads == Reads::Everything) detail::resolve_block_rects(*detail::document_impl(doc));
                if (reads == Reads::OneBlock) (void)doc.find_element_rect("#a");
                dirty[static_cast<int>(reads)].push_back(doc.take_dirty_rects());
            }
            expect_fresh_rects(doc, std::string(kSheet) + c.result, label);
        }
        // The damage a layout reports does not depend on what was read.
        for (std::size_t k = 0; k < c.steps.size(); ++k) {
            const std::vector<Rect>& never = dirty[0][k];
            for (int r = 1; r < 3; ++r) {
                const std::vector<Rect>& other = dirty[r][k];
                ASSERT_EQ(never.size(), other.size()) << c.name << " step " << k;
                for (std::size_t j = 0; j < never.size(); ++j) {
                    EXPECT_TRUE(never[j].x == other[j].x && never[j].y == other[j].y && never[j].w == other[j].w &&
                                never[j].h == other[j].h)
                        << c.name << " step " << k << " rect " << j;
                }
            }
        }
    }
}

// A read of one block while rects wait composes that block alone, leaving
// the others waiting, and gives bit for bit the rects resolving every block
// gives, for each kind of change a layout leaves waiting.
TEST(RelativeRects, ASingleReadEqualsTheResolvedRectAfterEachKindOfChange) {
    struct ChangeKind {
        const char* name;
        const char* body;
        std::function<void(Document&)> change;
    };
    auto cls = [](const char* id, const char* value) {
        return [=](Document& d) { d.set_attribute_by_id(id, "class", value); };
    };
    const std::string rows = long_page(6, 4).substr(std::string(kSheet).size());
    const std::vector<ChangeKind> kinds = {
        {"a row near the top grows", rows.c_str(), cls("r0-1", "f h")},
        {"a row takes a padding", rows.c_str(),
         [](Document& d) { d.set_attribute_by_id("r2-2", "style", "padding:3px 7px"); }},
        {"a paragraph's text wraps", "<div><p id=t>short</p></div><section><div class=f><p>below</p></div></section>",
         [](Document& d) { d.set_text_by_id("t", "a text long enough to wrap in the narrow viewport twice over"); }},
        {"a row in the last section grows", rows.c_str(), cls("r5-3", "f h")},
        {"a row moves by its relative offset", rows.c_str(), cls("r3-1", "f rel far")},
        {"floats in a container that moves",
         "<div id=a>x</div><div id=c class=p><div class=fl><p>in</p></div><div class=fr>r</div><p>t</p></div>",
         cls("a", "h")},
        {"a fixed box whose container moves",
         "<div id=a>x</div><div class=p><div class=fix><p id=in>in</p></div><p>y</p></div>", cls("a", "h")},
        {"an absolute box moved in place", "<div id=a>x</div><div class=rel id=r><div id=b class=abs><p>k</p></div></div>",
         cls("b", "abs far")},
        {"the body's padding", "<body id=bd><div id=a class=f><p>one</p><p>two</p></div><div><p>three</p></div></body>",
         cls("bd", "bt")},
        {"a deep chain under a block that grows",
         "<div id=a>x</div><div><div><div><div><div><div><div><div><p>deep</p></div></div></div></div></div></div>"
         "</div></div>",
         cls("a", "h p")},
    };
    for (const ChangeKind& kind : kinds) {
        Document doc;
        doc.set_html(std::string(kSheet) + kind.body);
        doc.layout(320, 240, nullptr);
        detail::DocumentImpl& impl = *detail::document_impl(doc);
        detail::resolve_block_rects(impl);
        kind.change(doc);
        doc.layout(320, 240, nullptr);
        ASSERT_TRUE(impl.block_rects_pending()) << kind.name << ": the layout leaves rects waiting";
        const std::uint64_t composed = impl.positions.composed;
        std::vector<Rect> single;
        std::vector<RectF> singlef;
        for (std::size_t i = 0; i < impl.blocks.size(); ++i) {
            // Each read as if it were the first since the layout.
            impl.positions.single_steps = 0;
            single.push_back(detail::block_rect(impl, i));
            impl.positions.single_steps = 0;
            singlef.push_back(detail::block_rectf(impl, i));
        }
        EXPECT_TRUE(impl.block_rects_pending()) << kind.name << ": single reads resolve nothing";
        EXPECT_EQ(impl.positions.composed, composed) << kind.name;
        detail::resolve_block_rects(impl);
        for (std::size_t i = 0; i < impl.blocks.size(); ++i) {
            const Rect& r = impl.blocks[i].doc_rect;
            const RectF& f = impl.blocks[i].doc_rectf;
            const std::string at = std::string(kind.name) + " block " + std::to_string(i) + " <" + impl.blocks[i].tag + ">";
            EXPECT_TRUE(single[i].x == r.x && single[i].y == r.y && single[i].w == r.w && single[i].h == r.h) << at;
            EXPECT_TRUE(singlef[i].x == f.x && singlef[i].y == f.y && singlef[i].w == f.w && singlef[i].h == f.h) << at;
        }
    }
}

// Single reads after a change cost their chains until they have composed as
// many steps as there are blocks; the read after that resolves every block.
TEST_F(LongPage, SingleReadsResolveEverythingOnceTheyComposedAsMuchAsAResolution) {
    detail::resolve_block_rects(impl);
    grow("r0-1");
    ASSERT_TRUE(impl.block_rects_pending());
    const Rect first = doc.find_element_rect("#r20-5");
    EXPECT_TRUE(impl.block_rects_pending()) << "one read composes its chain alone";
    std::size_t reads = 1;
    while (impl.block_rects_pending() && reads < impl.blocks.size()) {
        (void)detail::block_rect(impl, reads % impl.blocks.size());
        ++reads;
    }
    EXPECT_FALSE(impl.block_rects_pending());
    // Chains here are a few blocks deep: a resolution's worth is many reads.
    EXPECT_GT(reads, impl.blocks.size() / 8);
    const Rect again = doc.find_element_rect("#r20-5");
    EXPECT_TRUE(first.x == again.x && first.y == again.y && first.w == again.w && first.h == again.h);
}

// A block list rebuilt while a layout's rects wait to be composed: the new
// blocks, as many as the old ones, do not take the old places.
TEST(RelativeRects, ABlockListRebuiltWhileRectsArePendingStartsAfresh) {
    Document doc;
    doc.set_html(long_page(3, 3));
    doc.layout(320, 240, nullptr);
    doc.set_attribute_by_id("r0-0", "class", "f h");
    doc.layout(320, 240, nullptr);
    ASSERT_TRUE(detail::document_impl(doc)->block_rects_pending());
    std::string other = long_page(3, 3);
    other.replace(other.find("class=f id=r1-1"), 15, "class='f p' id=r1-1");
    doc.set_html(other);
    const detail::DocumentImpl& impl = *detail::document_impl(doc);
    for (std::size_t i = 0; i < impl.blocks.size(); ++i) {
        const Rect r = detail::block_rect(impl, i);
        EXPECT_TRUE(r.x == 0 && r.y == 0 && r.w == 0 && r.h == 0) << "block " << i << " before its layout";
    }
    doc.layout(320, 240, nullptr);
    expect_fresh_rects(doc, other, "after its layout");
}

} // namespace
} // namespace orvaneui
