// A focused text control's caret line and input-method underlines, painted
// with its text after real focus, typing and composition through dispatch;
// the caret follows the blink and disappears with a selection.
#include "support/drawn_document_fixture.hpp"
#include "support/dispatch_page.hpp"
#include "editing/editing_state.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using Strings = std::vector<std::string>;

// 16 px text (8 px per character in the logging painter) with a 20 px line:
// each line's 16 px band starts 2 px below the line top.
const char* kPage = "<html><body style='margin:0;padding:0;color:#000;background:transparent'>"
                    "<input id=f style='display:block;font-size:16px;line-height:20px;width:200px;height:20px;"
                    "padding:0;border:0;margin:0'>"
                    "<textarea id=t style='display:block;font-size:16px;line-height:20px;width:80px;height:100px;"
                    "padding:0;border:0;margin:0;resize:none'></textarea>"
                    "</body></html>";

class TextControlMarks : public test::DrawnDocument {
protected:
    void SetUp() override { load(kPage, 800, 600, &painter); }

    void focus(std::string_view id) {
        const Rect r = rect(id);
        document.dispatch(test::mouse(EventType::MouseDown, r.x + 1, r.y + 2), painter);
        document.dispatch(test::mouse(EventType::MouseUp, r.x + 1, r.y + 2), painter);
    }
    void type(const std::string& text) { document.dispatch(test::text_event(EventType::TextInput, text), painter); }
    void compose(const std::string& text, int cursor, int begin, int end) {
        Event e = test::text_event(EventType::Composition, text);
        e.composition_cursor = cursor;
        e.composition_clause_begin = begin;
        e.composition_clause_end = end;
        document.dispatch(e, painter);
    }
    Strings marks() { return drawn({"draw_line", "fill_rect"}); }
    void hide_caret() {
        detail::editing_state(doc()).caret_blink_epoch = std::chrono::steady_clock::now() - std::chrono::milliseconds(600);
        ASSERT_TRUE(document.tick_caret_blink());
    }
};

TEST_F(TextControlMarks, FocusedEmptyFieldShowsOneCaretLineAtItsOrigin) {
    EXPECT_EQ(marks(), Strings{}) << "no caret without focus";
    focus("f");
    EXPECT_EQ(marks(), (Strings{"draw_line 0 2.5 0 18.5 #000000ff w=1"}));
    hide_caret();
    EXPECT_EQ(marks(), Strings{}) << "the hidden blink phase";
}

TEST_F(TextControlMarks, CaretFollowsTypingAndGivesWayToASelection) {
    focus("t");
    // The textarea (its text starts at y 20) holds 10 characters a line:
    // "aaaa bbbb" and "cc", broken at the space.
    type("aaaa bbbb cc");
    EXPECT_EQ(marks(), (Strings{"draw_line 16 42.5 16 58.5 #000000ff w=1"}));
    Event home = test::key_down(Key::Home);
    home.ctrl = true;
    document.dispatch(home, painter);
    EXPECT_EQ(marks(), (Strings{"draw_line 0 22.5 0 38.5 #000000ff w=1"})) << "the start of the text";
    Event all = test::key_down(Key::A);
    all.ctrl = true;
    document.dispatch(all, painter);
    EXPECT_EQ(marks(), (Strings{"fill_rect 0 22 72 16 #4da3ff66", "fill_rect 0 42 16 16 #4da3ff66"}));
}

TEST_F(TextControlMarks, CompositionUnderlinesTheMarkedTextAndItsClause) {
    focus("f");
    type("ab");
    // Three kana (3 bytes each) with the cursor after the second and the
    // second as the active clause, inserted after "ab".
    compose("\xe3\x81\x8b\xe3\x81\xaa\xe3\x81\x82", 6, 3, 6);
    EXPECT_EQ(marks(), (Strings{"draw_line 32 2.5 32 18.5 #000000ff w=1", "draw_line 16 17.5 40 17.5 #000000ff w=1",
                                "draw_line 24 17.5 32 17.5 #000000ff w=2"}));
    compose("\xe3\x81\x8b\xe3\x81\xaa\xe3\x81\x82", 6, 3, 3);
    EXPECT_EQ(marks(), (Strings{"draw_line 32 2.5 32 18.5 #000000ff w=1", "draw_line 16 17.5 40 17.5 #000000ff w=1"}))
        << "an empty clause draws nothing";
    detail::editing_state(doc()).caret_visible = false; // composing keeps the blink steady; the flag alone decides
    EXPECT_EQ(marks(), Strings{}) << "the underline goes with the caret";
}

TEST_F(TextControlMarks, HangulCompositionHasNoUnderline) {
    focus("f");
    compose("\xed\x95\x9c", -1, -1, -1); // U+D55C
    EXPECT_EQ(marks(), (Strings{"draw_line 8 2.5 8 18.5 #000000ff w=1"}));
}

} // namespace
} // namespace orvaneui
