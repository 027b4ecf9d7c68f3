// What a new user's first plain page paints as text: a hidden element's text
// (its run pieces and generated text) is hidden with it, an inline svg's
// title or text never shows as its parent's text, and text breaks into the
// lines its box was measured for.
#include "support/drawn_document_fixture.hpp"
#include "support/param_name.hpp"
#include "document/block_rects.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

struct TextCase {
    const char* what;
    const char* body;
    const char* css;
    std::vector<std::string> texts; // in paint order
};

class FirstPageText : public test::DrawnDocument, public testing::WithParamInterface<TextCase> {};

// The quoted text of every draw_text_box call.
std::vector<std::string> texts_of(const std::vector<std::string>& calls) {
    std::vector<std::string> out;
    for (const std::string& call : calls) {
        const std::size_t open = call.find('"');
        if (open != std::string::npos) out.push_back(call.substr(open + 1, call.size() - open - 2));
    }
    return out;
}

TEST_P(FirstPageText, PaintsOnlyWhatShows) {
    const TextCase& c = GetParam();
    load(test::page(c.body, c.css));
    EXPECT_EQ(texts_of(drawn({"draw_text_box"})), c.texts) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstPageText,
    testing::Values(
        TextCase{"hidden block", "<div style='visibility:hidden'>secret text</div><div>shown</div>", "", {"shown"}},
        TextCase{"visible child of a hidden block",
                 "<div style='visibility:hidden'>secret <span style='visibility:visible'>open</span></div>", "",
                 {"open"}},
        TextCase{"collapsed inline element", "<div>a <span style='visibility:collapse'>b</span></div>", "", {"a", " "}},
        TextCase{"generated text of a hidden block", "<div id=g style='visibility:hidden'>x</div>",
                 "#g::before{content:'gen'}", {}},
        TextCase{"svg title as the only content",
                 "<div style='width:24px;height:24px'><svg viewBox='0 0 24 24'><title>Close</title>"
                 "<path d='M4 4L20 20' stroke='black'/></svg></div>",
                 "", {}},
        TextCase{"svg text beside a label",
                 "<button>Save<svg width='8' height='8'><text>T</text></svg></button>", "", {"Save"}}),
    test::NameFrom<&TextCase::what>{});

// Measured again at the width it is drawn with, a text takes as many lines
// as layout gave its box (the logging painter: 8 px per character at 16 px,
// breaking between words).
class FirstPageWrap : public test::DrawnDocument, public testing::WithParamInterface<const char*> {};

TEST_P(FirstPageWrap, TheBoxHoldsTheLinesDrawn) {
    load(test::page(GetParam(), "div{color:#000}"), 800, 600, &painter);
    const std::vector<std::string> calls = drawn({"draw_text_box"});
    ASSERT_EQ(calls.size(), 1u) << GetParam();
    const std::string& call = calls[0];
    const float max = std::strtof(call.c_str() + call.find("max=") + 4, nullptr);
    const std::string text = texts_of(calls)[0];
    int text_block = -1;
    for (std::size_t i = 0; i < doc().blocks.size(); ++i) {
        if (doc().blocks[i].text == text) text_block = int(i);
    }
    ASSERT_GE(text_block, 0);
    const Rect& box = detail::block_rect(doc(), std::size_t(text_block));
    const std::uint32_t font = std::uint32_t(std::strtoul(call.c_str() + call.find("font=") + 5, nullptr, 10));
    EXPECT_EQ(painter.measure_text_box(font, text, max, 0, 0).height, box.h) << GetParam() << " at " << max;
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstPageWrap,
                         testing::Values("<div style='width:60px'>abc defg</div>",
                                         "<div style='width:61px'>abc defg hij</div>",
                                         "<div style='width:30px'>Supercalifragilistic word</div>",
                                         "<div style='width:100px;padding:0 3px'>a few words to wrap</div>"),
                         test::NameFromText{});

} // namespace
} // namespace orvaneui
