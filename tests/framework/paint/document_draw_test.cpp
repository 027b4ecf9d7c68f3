// Document::draw on parsed, laid-out documents: the body background, paint
// order by z-index runs and stacking roots, hidden blocks, transform, clip and
// opacity around each block, animation sampling, the paint trace, and the
// whole frame recorded into a display list.
#include "support/drawn_document_fixture.hpp"

#include "layout/clip_geometry.hpp"
#include "paint/display_list_builder.hpp"
#include "paint/display_list_replay.hpp"
#include "paint/document_draw.hpp"
#include "support/child_process.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using test::page;
using Strings = std::vector<std::string>;
using DocumentDraw = test::DrawnDocument;

// (block id, phase) of every paint item of blocks that carry an id, after a draw.
std::vector<std::string> paint_items(detail::DocumentImpl& doc) {
    test::CallLogPainter painter;
    detail::draw_document(doc, painter);
    static const char* kPhase[] = {"box", "content", "scrollbar"};
    std::vector<std::string> out;
    for (std::uint64_t packed : detail::paint_list(doc)) {
        const detail::PaintItem item = detail::paint_item(packed);
        const Block& b = doc.blocks[std::size_t(item.block)];
        if (!b.id.empty()) out.push_back(b.id + ":" + kPhase[int(item.phase)]);
    }
    return out;
}

TEST_F(DocumentDraw, BodyBackgroundCoversTheContentFirst) {
    load(page("<div style='height:50px'></div>", "body{background:#102030}"), 300, 200);
    const Strings calls = draw();
    ASSERT_FALSE(calls.empty());
    const Size content = document.content_size();
    EXPECT_EQ(calls.front(), "fill_rect 0 0 " + std::to_string(content.width) + " " +
                                 std::to_string(content.height) + " #102030ff");
    // A document without blocks paints the background alone.
    load(page("", "body{background:#102030}"), 300, 200);
    EXPECT_TRUE(doc().blocks.empty());
    EXPECT_EQ(draw().size(), 1u);
    // A transparent one paints nothing.
    load(page("<div style='height:50px'></div>"), 300, 200);
    EXPECT_TRUE(draw().empty());
}

TEST_F(DocumentDraw, ZIndexRunsPaintAfterLowerOnesWhateverTheirPlace) {
    load(page("<div id=a style='position:relative;z-index:2;height:10px;background:#ff0000'>"
              "<div id=a1 style='height:5px;background:#00ff00'></div></div>"
              "<div id=b style='height:10px;background:#0000ff'></div>"
              "<div id=c style='position:relative;z-index:1;height:10px;background:#ffff00'></div>"
              "<div id=d style='height:10px;background:#00ffff'></div>"));
    const Strings fills = drawn({"fill_rect"});
    ASSERT_EQ(fills.size(), 5u);
    EXPECT_NE(fills[0].find("#0000ffff"), std::string::npos); // b, z 0
    EXPECT_NE(fills[1].find("#00ffffff"), std::string::npos); // d, z 0
    EXPECT_NE(fills[2].find("#ffff00ff"), std::string::npos); // c, z 1
    EXPECT_NE(fills[3].find("#ff0000ff"), std::string::npos); // a, z 2
    EXPECT_NE(fills[4].find("#00ff00ff"), std::string::npos); // a1 inherits a's z 2
}

TEST_F(DocumentDraw, RunsPaintEveryBoxBeforeAnyContent) {
    load(page("<div id=r1 style='background:#111'>one</div><div id=r2 style='background:#222'>two</div>"
              "<div id=neg style='position:relative;z-index:-5'>n</div>"));
    EXPECT_EQ(paint_items(doc()),
              (Strings{"r1:box", "r2:box", "neg:box", "r1:content", "r2:content", "neg:content"}));
}

TEST_F(DocumentDraw, EqualZStartsANewRunAtEachStackingRoot) {
    load(page("<div id=p style='position:relative;z-index:1'><div id=c style='position:relative;z-index:1'></div>"
              "<div id=k></div></div>"));
    EXPECT_EQ(paint_items(doc()), (Strings{"p:box", "p:content", "c:box", "c:content", "k:box", "k:content"}));
}

TEST_F(DocumentDraw, ScrollbarItemsFollowTheContentsOfTheirRun) {
    load(page("<div id=s style='height:100px;width:200px;overflow:auto'><div id=c style='height:900px'></div></div>"));
    EXPECT_EQ(paint_items(doc()), (Strings{"s:box", "c:box", "s:content", "c:content", "s:scrollbar"}));
}

TEST_F(DocumentDraw, HiddenAndNoneBlocks) {
    load(page("<div style='visibility:hidden;height:20px;background:#ff0000'>"
              "<div style='visibility:visible;height:10px;background:#00ff00'></div>"
              "<div style='height:10px;background:#ffff00'></div></div>"
              "<div style='display:none;background:#0000ff'><div style='display:block;height:10px;"
              "background:#00ffff'></div></div>"));
    EXPECT_EQ(drawn({"fill_rect"}), (Strings{"fill_rect 0 0 800 10 #00ff00ff"}));
}

TEST_F(DocumentDraw, OpacityIsTheProductOverTheAncestors) {
    load(page("<div style='opacity:0.5;height:40px;background:#ff0000'>"
              "<div style='opacity:0.5;height:20px;background:#00ff00'></div>"
              "<div style='height:10px;background:#0000ff'></div></div>"
              "<div style='opacity:1;height:10px;background:#ffffff'></div>"));
    EXPECT_EQ(drawn({"fill_rect", "push_opacity", "pop_opacity"}),
              (Strings{// boxes
                       "push_opacity 0.5", "fill_rect 0 0 800 40 #ff0000ff", "pop_opacity", "push_opacity 0.25",
                       "fill_rect 0 0 800 20 #00ff00ff", "pop_opacity", "push_opacity 0.5",
                       "fill_rect 0 20 800 10 #0000ffff", "pop_opacity", "fill_rect 0 40 800 10 #ffffffff",
                       // contents: each item sets its own state up again
                       "push_opacity 0.5", "pop_opacity", "push_opacity 0.25", "pop_opacity", "push_opacity 0.5",
                       "pop_opacity"}));
}

TEST_F(DocumentDraw, TransformAndClipWrapEachBlockOnItsOwn) {
    load(page("<div id=o style='height:50px;width:100px;overflow:hidden;border:2px solid transparent'>"
              "<div id=i style='height:20px;background:#00ff00;transform:translate(5px,6px)'></div></div>"));
    EXPECT_EQ(drawn({"fill_rect", "push_", "pop_"}),
              (Strings{"push_transform 1 0 0 1 5 6", "push_clip 2 2 100 50", "fill_rect 2 2 100 20 #00ff00ff",
                       "pop_clip", "pop_transform", "push_transform 1 0 0 1 5 6", "push_clip 2 2 100 50", "pop_clip",
                       "pop_transform"}));
}

TEST_F(DocumentDraw, ScrolledContentMovesUpByTheAncestorsOffsets) {
    load(page("<div id=s style='height:100px;width:200px;overflow:auto'>"
              "<div id=c style='height:900px;background:#00ff00'></div></div>"));
    doc().blocks[std::size_t(index("s"))].scroll_y = 40;
    EXPECT_EQ(drawn({"fill_rect"}), (Strings{"fill_rect 0 -40 200 900 #00ff00ff"}));
}

// The clip each item pushes is the one the walk up the ancestors gives, at
// every depth: scrolled clippers, a fixed box that starts its chain afresh,
// clippers that do not meet, and a long chain of alternating ones. The
// transform around it all keeps items with an empty clip in the frame.
TEST_F(DocumentDraw, ClipsCarriedDownMatchTheWalkUp) {
    std::string deep;
    for (int i = 0; i < 40; ++i) {
        deep += i % 3 == 0 ? "<div style='overflow:hidden;padding:1px;border:1px solid #000'>" : "<div style='padding:1px'>";
    }
    deep += "<div style='height:4px;background:#00ff00'></div>";
    for (int i = 0; i < 40; ++i) deep += "</div>";
    load(page("<div style='transform:translate(1px,0)'>"
              "<div id=outer style='width:400px;height:300px;overflow:auto;border:3px solid #000'>"
              "<div id=mid style='margin-left:20px;height:250px;overflow:auto'>"
              "<div style='height:30px;background:#ff0000'></div>"
              "<div id=fixed style='position:fixed;top:10px;left:10px;width:50px;height:50px;overflow:hidden'>"
              "<div style='height:80px;background:#0000ff'><div style='height:8px;background:#00ffff'></div></div></div>"
              "<div style='margin-left:500px;width:40px;overflow:hidden'><div style='height:5px;background:#f00'></div>"
              "</div>" +
                  deep + "<div style='height:600px'></div></div><div style='height:900px'></div></div></div>"),
         1200, 800);
    doc().blocks[std::size_t(index("outer"))].scroll_y = 15;
    doc().blocks[std::size_t(index("mid"))].scroll_y = 7;
    const Strings calls = drawn({"push_clip"});
    Strings expected;
    for (const std::uint64_t packed : detail::paint_list(doc())) {
        Rect clip;
        if (!detail::clip_rect_for_block(doc(), detail::paint_item(packed).block, clip)) continue;
        expected.push_back("push_clip " + std::to_string(clip.x) + " " + std::to_string(clip.y) + " " +
                           std::to_string(clip.w) + " " + std::to_string(clip.h));
    }
    EXPECT_GT(expected.size(), 80u);
    // The box past mid's right edge clips its child to nothing.
    EXPECT_NE(std::find(expected.begin(), expected.end(), "push_clip 523 11 0 5"), expected.end());
    EXPECT_EQ(calls, expected);
}

// 100,000 nested clipping levels lay out and draw without a walk up per
// block and without running out of stack; the leaf paints inside the clip of
// them all.
TEST_F(DocumentDraw, HundredThousandLevelsDraw) {
    constexpr int kDepth = 100000;
    std::string html = "<style>span{display:block}.c{overflow:hidden}</style>";
    html.reserve(std::size_t(kDepth) * 24);
    for (int i = 0; i < kDepth; ++i) html += i % 3 == 0 ? "<span class=c>" : "<span>";
    html += "<div id=leaf style='height:4px;background:#00ff00'></div>";
    for (int i = 0; i < kDepth; ++i) html += "</span>";
    load(page(html));
    const Strings calls = drawn({"push_clip", "fill_rect"});
    const auto leaf = std::find(calls.begin(), calls.end(), "fill_rect 0 0 800 4 #00ff00ff");
    ASSERT_NE(leaf, calls.end());
    ASSERT_NE(leaf, calls.begin());
    // Every clipping level is as wide as the page and as tall as the leaf.
    EXPECT_EQ(*(leaf - 1), "push_clip 0 0 800 4");
}

TEST_F(DocumentDraw, AnimationsAreSampledIntoTheStyleStore) {
    const std::string css = "@keyframes fade{from{opacity:0}to{opacity:1}}"
                            "#a{height:10px;background:#ff0000;animation:fade 1s linear}";
    load(page("<div id=a></div>", css));
    document.set_animation_time_for_testing(0.5);
    const Strings mid = drawn({"push_opacity"});
    ASSERT_EQ(mid.size(), 2u); // box and content
    const float opacity = std::strtof(mid[0].c_str() + std::string("push_opacity ").size(), nullptr);
    EXPECT_NEAR(opacity, 0.5f, 0.02f);
    const detail::StyleStore& store = doc().styles.style_store;
    EXPECT_NEAR(store.animated(doc().blocks[std::size_t(index("a"))].element).opacity, 0.5f, 0.02f);
    // Finished without a forwards fill: the base style again, in the store too.
    document.set_animation_time_for_testing(5);
    EXPECT_TRUE(drawn({"push_opacity"}).empty());
    EXPECT_EQ(store.animated(doc().blocks[std::size_t(index("a"))].element).opacity, 1.0f);
}

// The switch is read once per process, so the drawing runs in a fresh copy
// of this program with the variable set to "0" (set counts, whatever the value).
TEST(PaintTrace, LineForEachPaintedItemOfASubmenu) {
    const std::string path = test::make_temp_dir() + "/trace";
    const int status =
        test::run_filtered_in_fresh_process("ORVANEUI_PAINT_TRACE", "0", "DISABLED_PaintTraceChild.*", path);
    ASSERT_EQ(status, 0);
    std::string lines;
    std::istringstream in(test::read_file(path));
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("[paint")) lines += line + "\n";
    }
    // The box items of both blocks, then their content items.
    const std::string plain =
        "[paint 0] sub eff=0,0 122x32 clipped=0 clip=0,0 0x0 bg=112233ff border=445566ff opacity=0.50 anim=0\n";
    const std::string clipped =
        "[paint 2] sub eff=10,32 50x20 clipped=1 clip=0,32 100x40 bg=00000000 border=00000000 opacity=1.00 anim=1\n";
    EXPECT_EQ(lines, plain + clipped + plain + clipped);
}

TEST(DISABLED_PaintTraceChild, DrawSubmenus) {
    Document d;
    d.set_html(page("<div class='tvr-menu__sub' style='height:30px;width:120px;background:#112233;"
                    "border:1px solid #445566;opacity:0.5'></div>"
                    "<div style='height:40px;width:100px;overflow:hidden'><div class='x tvr-menu__sub' "
                    "style='position:relative;left:10px;height:20px;width:50px;animation:pulse 100s'></div></div>",
                    "@keyframes pulse{to{color:#ffffff}}"));
    d.layout(800, 600, nullptr);
    test::CallLogPainter p;
    d.draw(p);
}

TEST_F(DocumentDraw, TheWholeFrameRecordsIntoADisplayList) {
    load(page("<div style='height:20px;background:#ff0000;border:2px dashed #0000ff;opacity:0.5'></div>"
              "<div style='height:20px;box-shadow:2px 2px 4px #000000;background:#00ff00'></div>"
              "<div style='height:20px;width:40px;overflow:hidden;background:linear-gradient(90deg,#000,#fff)'>"
              "<div style='height:30px;transform:rotate(10deg);border-radius:4px 0 0 0;background:#00f'></div></div>"
              "<ol style='color:#000'><li style='border-left:3px dotted #f00'>x</li></ol>"
              "<div style='width:24px;height:24px'><svg viewBox='0 0 12 12'><path d='M0 0 L12 6 L0 12Z' "
              "fill='red' stroke='blue'/></svg></div>"));
    const Strings direct = draw();
    detail::DisplayListBuilder builder(&painter);
    builder.begin_frame(800, 600, 1);
    document.draw(builder);
    builder.end_frame();
    EXPECT_NE(builder.list().hash, 0u);
    test::CallLogPainter replayed;
    detail::replay_display_list(builder.list(), replayed);
    EXPECT_EQ(replayed.calls, direct);
}

TEST_F(DocumentDraw, MovedFromDocumentDrawsNothing) {
    Document moved = std::move(document);
    test::CallLogPainter p;
    document.draw(p);
    EXPECT_TRUE(p.calls.empty());
    document = std::move(moved);
}

// Only blocks whose painting can reach the 200 x 100 viewport are drawn: a
// box by its background, text by its text.
TEST_F(DocumentDraw, BlocksThatCannotReachTheViewportAreSkipped) {
    struct Case {
        const char* name;
        const char* style; // of an absolutely placed box with background #123456
        const char* text;
        bool box_drawn;
        bool text_drawn;
    };
    const Case cases[] = {
        {"inside", "left:10px;top:10px;width:20px;height:20px", "in", true, true},
        {"far below", "left:10px;top:300px;width:20px;height:20px", "in", false, false},
        {"far right", "left:400px;top:10px;width:20px;height:20px", "", false, false},
        {"far above", "left:10px;top:-200px;width:20px;height:20px", "in", false, false},
        {"just below, within reach of markers and edges", "left:10px;top:110px;width:20px;height:20px", "", true,
         false},
        {"below, its shadow reaching in", "left:10px;top:200px;width:20px;height:20px;box-shadow:0 -120px 0 #000",
         "", true, false},
        {"above, its text overflowing a set height into view", "left:10px;top:-60px;width:30px;height:10px",
         "a b c d e f g h i j k l m n", false, true},
        {"right, its text may run sideways", "left:400px;top:10px;width:20px;height:20px", "words", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(page(std::string("<div style='position:absolute;background:#123456;") + c.style + "'>" + c.text +
                  "</div>"),
             200, 100);
        const Strings calls = draw();
        const bool box = std::any_of(calls.begin(), calls.end(), [](const std::string& call) {
            return call.starts_with("fill_rect") && call.ends_with("#123456ff");
        });
        const bool text = std::any_of(calls.begin(), calls.end(), [](const std::string& call) {
            return call.starts_with("draw_text_box");
        });
        EXPECT_EQ(box, c.box_drawn);
        EXPECT_EQ(text, c.text_drawn);
    }
    // A child scrolled out of its scroller's clip is not drawn either.
    load(page("<div style='height:40px;overflow:auto'><div style='height:30px'></div><div style='height:30px'></div>"
              "<div style='height:30px'></div><div style='height:30px;background:#123456'></div></div>"
              "<div style='height:200px'></div>"),
         200, 100);
    for (const std::string& call : draw()) EXPECT_FALSE(call.ends_with("#123456ff")) << call;
}

} // namespace
} // namespace orvaneui
