// A long textarea value paints only the lines that meet the control's clip
// (with a line to spare on each side), from the start of the first of them,
// at that line's place; the selection highlight keeps to the same lines. A
// value that fits paints whole, as one text call.
#include "support/dispatch_page.hpp"
#include "support/drawn_document_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using Strings = std::vector<std::string>;

// "L0000\nL0001\n...": 5 characters (40 px in the logging painter) a line.
std::string numbered_lines(int count) {
    std::string text;
    char line[16];
    for (int i = 0; i < count; ++i) {
        std::snprintf(line, sizeof line, "%sL%04d", i == 0 ? "" : "\n", i);
        text += line;
    }
    return text;
}

// 16 px text on 20 px lines in a 100 px high box: five lines show.
std::string textarea_page(const std::string& value) {
    return test::page("<textarea id=t style='display:block;font-size:16px;line-height:20px;width:80px;height:100px;"
                      "padding:0;border:0;margin:0;resize:none;color:#000;white-space:pre-wrap'>" +
                      value + "</textarea>");
}

class TextareaShownLines : public test::DrawnDocument {
protected:
    Strings texts() { return drawn({"draw_text_box"}); }
    static std::string at_and_text(int y, const std::string& text) {
        return "at 0 " + std::to_string(y) + " #000000ff align=0 max=80 lh=1.25 ls=0 \"" + text + "\"";
    }
    // The part of a draw_text_box line from its position on.
    static std::string tail(const std::string& call) { return call.substr(call.find(" at ") + 1); }
};

TEST_F(TextareaShownLines, AValueThatFitsPaintsWhole) {
    load(textarea_page(numbered_lines(4)), 800, 600, &painter);
    const Strings calls = texts();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(tail(calls[0]), at_and_text(0, numbered_lines(4)));
}

TEST_F(TextareaShownLines, ALongValuePaintsTheLinesInItsClip) {
    const std::string value = numbered_lines(5000);
    load(textarea_page(value), 800, 600, &painter);
    Strings calls = texts();
    ASSERT_EQ(calls.size(), 1u);
    // Lines 0 to 4 show; line 5 is the one to spare below (line 6 starts
    // at the bottom edge plus a line).
    EXPECT_EQ(tail(calls[0]), at_and_text(0, numbered_lines(7)));

    // Scrolled: the first line painted is the one above the first shown,
    // at its own place.
    const Rect box = rect("t");
    for (int i = 0; i < 40; ++i) document.dispatch(test::wheel(box.x + 10, box.y + 10, -3));
    const int scroll = block("t").scroll_y;
    ASSERT_GT(scroll, 400);
    calls = texts();
    ASSERT_EQ(calls.size(), 1u);
    const int first = scroll / 20 - 1, last = (scroll + 100) / 20 + 1;
    std::string shown;
    for (int i = first; i <= last; ++i) shown += (i == first ? "" : "\n") + value.substr(std::size_t(i) * 6, 5);
    EXPECT_EQ(tail(calls[0]), at_and_text(first * 20 - scroll, shown));
}

TEST_F(TextareaShownLines, SoftWrappedLinesRestartAtALineStart) {
    // Words of 4 characters: two a line (the space at the break belongs to
    // no line), so line k starts at byte 10 k.
    std::string value;
    for (int i = 0; i < 2000; ++i) value += (i == 0 ? "" : " ") + std::string(4, char('a' + i % 26));
    load(textarea_page(value), 800, 600, &painter);
    const Strings calls = texts();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(tail(calls[0]), at_and_text(0, value.substr(0, 7 * 10 - 1)));
}

TEST_F(TextareaShownLines, ASelectionOfEveryLineHighlightsTheShownOnes) {
    load(textarea_page(numbered_lines(5000)), 800, 600, &painter);
    const Rect box = rect("t");
    document.dispatch(test::mouse(EventType::MouseDown, box.x + 1, box.y + 2), painter);
    document.dispatch(test::mouse(EventType::MouseUp, box.x + 1, box.y + 2), painter);
    Event all = test::key_down(Key::A);
    all.ctrl = true;
    document.dispatch(all, painter);
    const Strings marks = drawn({"fill_rect"});
    ASSERT_EQ(marks.size(), 7u);
    EXPECT_EQ(marks.front(), "fill_rect 0 2 40 16 #4da3ff66");
    EXPECT_EQ(marks.back(), "fill_rect 0 122 40 16 #4da3ff66");
}

} // namespace
} // namespace orvaneui
