// Text breaks into exactly the lines layout measured its box for, with the
// real fonts and NanoVG's line breaking: every text box of the frame, as the
// renderer recorded it, measured again at the width it is drawn with, is as
// tall as its block. Long words in narrow boxes are the hard case.
#include "document/block_rects.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/renderer.hpp"
#include "paint/display_list_replay.hpp"
#include "render/renderer_state.hpp"

#include "support/call_log_painter.hpp"
#include "support/document_probe.hpp"
#include "support/renderer_fixture.hpp"
#include "support/renderer_probe.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace orvaneui::test {
namespace {

using TextWrap = RendererGpuTest;

TEST_F(TextWrap, EveryBoxHoldsTheLinesDrawnInIt) {
    std::string html = "<style>body{margin:0;font-size:15px} div{color:#000}</style>";
    for (int w = 18; w <= 160; w += 7) {
        html += "<div style='width:" + std::to_string(w) + "px'>Supercalifragilistic expialidocious, words</div>";
    }
    Document document;
    document.set_html(html);
    FrameTarget t;
    t.width = 800;
    t.height = 3000; // the whole page is in view: blocks off screen are not drawn
    renderer.render_to(document, t);

    CallLogPainter log;
    detail::replay_display_list(probe::record_of(renderer)->retained, log);
    std::vector<const Block*> pieces;
    for (const Block& b : probe::blocks(document))
        if (b.tag == "#text") pieces.push_back(&b);
    Painter& painter = *probe::record_of(renderer)->painter;
    std::size_t drawn = 0;
    for (const std::string& call : log.calls) {
        if (!call.starts_with("draw_text_box")) continue;
        ASSERT_LT(drawn, pieces.size());
        const Block& piece = *pieces[drawn++];
        const Rect& box = detail::block_rect(*probe::record_of(document), piece);
        const auto font = std::uint32_t(std::strtoul(call.c_str() + call.find("font=") + 5, nullptr, 10));
        const float max = std::strtof(call.c_str() + call.find("max=") + 4, nullptr);
        EXPECT_EQ(painter.measure_text_box(font, piece.text, max, 0, 0).height, box.h)
            << "piece " << drawn << " drawn at " << max << " in a box " << box.w << " wide";
    }
    EXPECT_EQ(drawn, pieces.size());
}

} // namespace
} // namespace orvaneui::test
