// Keys, typed text and composition through Document::dispatch: what a focused
// text control keeps from the application, the keys that scroll the
// container under the pointer, and the text and offsets handed to the
// control.
#include "support/dispatch_page.hpp"

#include "input/dispatch_context.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvaneui {
namespace {

using KeyDispatch = test::DispatchPage;

// The scroller s shows 200 px of 1000 px of content, so its offset runs from 0 to 800. The block
// plain lies outside it and takes the clicks that should leave no text control focused.
const char* kPage =
    "<div id=s style='height:200px;width:300px;overflow:auto'><div id=c style='height:1000px'>content</div></div>"
    "<input id=f style='display:block;height:20px;width:100px'>"
    "<textarea id=t style='display:block;height:40px;width:100px'></textarea>"
    "<div id=plain style='height:40px;width:300px'>plain</div>";

TEST(EventValues, DefaultsAndTheCommandModifier) {
    const Event e;
    EXPECT_EQ(e.type, EventType::None);
    EXPECT_EQ(e.pos.x, 0);
    EXPECT_EQ(e.pos.y, 0);
    EXPECT_EQ(e.button, MouseButton::Left);
    EXPECT_EQ(e.wheel_dx, 0.0f);
    EXPECT_EQ(e.wheel_dy, 0.0f);
    EXPECT_EQ(e.key, Key::Unknown);
    EXPECT_EQ(e.key_code, 0);
    EXPECT_TRUE(e.text.empty());
    EXPECT_EQ(e.composition_cursor, 0);
    EXPECT_EQ(e.composition_clause_begin, 0);
    EXPECT_EQ(e.composition_clause_end, 0);
    // Ctrl or super counts as the command modifier, alt alone does not. The event is reset between
    // the checks below so that no modifier carries over.
    EXPECT_FALSE(e.shift || e.ctrl || e.alt || e.super || e.command());
    Event c;
    c.super = true;
    EXPECT_TRUE(c.command());
    c = {};
    c.ctrl = true;
    EXPECT_TRUE(c.command());
    c = {};
    c.alt = true;
    EXPECT_FALSE(c.command());

    const DispatchResult r;
    // One character per result flag, a dot where the flag is not set. Further down, R in first
    // place goes with a scroll and E in last place with a consumed event.
    EXPECT_EQ(test::flags(r), ".....");
    // Fixed numbers make a key inserted or moved ahead of these two fail here.
    EXPECT_EQ(int(Key::Z), 37);
    EXPECT_EQ(int(Key::Digit9), 47);
    EXPECT_TRUE(is_printable_key(Key::A));
    EXPECT_TRUE(is_printable_key(Key::BracketRight));
    EXPECT_FALSE(is_printable_key(Key::End));
    EXPECT_FALSE(is_printable_key(Key(53)));
}

TEST_F(KeyDispatch, ArrowsHomeAndEndScrollTheContainerUnderThePointer) {
    load(kPage);
    move_to("s"); // over c, which fills what s shows
    struct Step {
        Key key;
        int scroll;
        const char* flags;
    };
    // The steps share one scroller, so each offset builds on the one before. An arrow moves 48 px,
    // End stops at 1000 - 200 = 800, and R appears only when the offset changed: the second End
    // stays at 800 and reports nothing.
    const Step steps[] = {
        {Key::ArrowDown, 48, "R...."}, {Key::ArrowDown, 96, "R...."}, {Key::ArrowUp, 48, "R...."},
        {Key::End, 800, "R...."},      {Key::End, 800, "....."},      {Key::ArrowDown, 800, "....."},
        {Key::Home, 0, "R...."},       {Key::ArrowUp, 0, "....."},    {Key::A, 0, "....."},
        {Key::Enter, 0, "....."},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(test::flags(press(step.key)), step.flags) << int(step.key);
        EXPECT_EQ(block("s").scroll_y, step.scroll) << int(step.key);
    }
    // Sent at offset 0, where a plain ArrowDown would move to 48, so an unchanged offset shows
    // that the modifier stopped it.
    Event command = test::key_down(Key::ArrowDown);
    command.super = true;
    EXPECT_EQ(test::flags(document.dispatch(command)), ".....") << "with the command modifier: nothing";
    EXPECT_EQ(block("s").scroll_y, 0);

    move_to("plain");
    EXPECT_EQ(test::flags(press(Key::ArrowDown)), ".....") << "outside every scroll container";
}

TEST_F(KeyDispatch, TheContainerUnderThePointerScrollsNotTheFocusedOne) {
    load(kPage);
    click("plain");
    // Moving after the click puts the pointer somewhere other than the last press, so the two
    // cannot be confused.
    move_to("s"); // over c, which fills what s shows
    press(Key::End);
    EXPECT_EQ(block("s").scroll_y, 800);
}

TEST_F(KeyDispatch, AFocusedTextControlKeepsItsKeysFromTheApplication) {
    load(kPage);
    move_to("s"); // over c, which fills what s shows
    click("f");
    ASSERT_TRUE(document.text_editing_active());
    struct Case {
        Key key;
        bool command;
        bool consumed;
    };
    // This single-line input leaves Up, Down and Tab to the application. With ctrl held, Z and V
    // are kept but B passes through, so the modifier alone does not decide.
    const Case cases[] = {
        {Key::A, false, true},         {Key::Digit5, false, true},   {Key::Space, false, true},
        {Key::Enter, false, true},     {Key::Backspace, false, true}, {Key::Delete, false, true},
        {Key::ArrowLeft, false, true}, {Key::Home, false, true},     {Key::End, false, true},
        {Key::ArrowUp, false, false},  {Key::ArrowDown, false, false}, {Key::Tab, false, false},
        {Key::Unknown, false, false},  {Key::Z, true, true},         {Key::V, true, true},
        {Key::B, true, false},
    };
    for (const Case& c : cases) {
        Event e = test::key_down(c.key);
        e.ctrl = c.command;
        EXPECT_EQ(document.dispatch(e).event_consumed, c.consumed) << int(c.key) << " command " << c.command;
    }
    EXPECT_EQ(block("s").scroll_y, 0) << "with a text control focused no key scrolls";

    // The same keys without a focused control reach the application.
    click("plain");
    EXPECT_FALSE(press(Key::A).event_consumed);
    EXPECT_FALSE(press(Key::Enter).event_consumed);
}

TEST_F(KeyDispatch, TextInputReachesOnlyAFocusedTextControlWithoutControlBytes) {
    load(kPage);
    EXPECT_EQ(test::flags(document.dispatch(test::text_event(EventType::TextInput, "a"))), ".....");
    click("t");
    // Each string holds nothing but control bytes. The target is a textarea, yet a line break or
    // tab arriving as typed text is dropped there too.
    for (const char* control : {"\n", "\t", "\x7f", "\x01\x1f"}) {
        EXPECT_EQ(test::flags(document.dispatch(test::text_event(EventType::TextInput, control))), "....E")
            << "consumed, and nothing is left to insert";
    }
    struct Case {
        std::string in;
        std::string out;
    };
    // The filter drops single bytes: those below 0x20 and 0x7f. Every byte of a multi-byte UTF-8
    // sequence is 0x80 or above, so no character is cut in half.
    const Case cases[] = {
        {"abc", "abc"},
        {"a\nb\tc\rd", "abcd"},
        {"\x7f\x1b", ""},
        {"caf\xc3\xa9", "caf\xc3\xa9"},        // UTF-8 passes whole
        {"\xe2\x82\xac\x7f", "\xe2\x82\xac"}, // DEL dropped after a three-byte sequence
        {"\x80\xff", "\x80\xff"},             // bytes at or above 0x80 are never dropped
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(detail::without_control_bytes(c.in), c.out) << c.in;
}

TEST_F(KeyDispatch, CompositionReachesOnlyAFocusedTextControlWithOffsetsInsideItsText) {
    load(kPage);
    // The same event goes out twice, without focus and with it, so focus alone explains the
    // different answers.
    Event e = test::text_event(EventType::Composition, "abc");
    EXPECT_EQ(test::flags(document.dispatch(e)), ".....");
    click("f");
    EXPECT_TRUE(document.dispatch(e).event_consumed);
    // Negative (none given) or past the end: the end of the text.
    struct Case {
        int offset;
        std::size_t length;
        std::uint64_t out;
    };
    // The smallest int is spelled -2147483647 - 1 because 2147483648 does not fit an int. With
    // length 0 every offset gives 0, and offset 4 in a text of length 3 gives 3.
    const Case cases[] = {{-1, 3, 3}, {0, 3, 0}, {2, 3, 2}, {3, 3, 3}, {4, 3, 3},
                          {2147483647, 3, 3}, {-2147483647 - 1, 0, 0}, {0, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(detail::composition_offset(c.offset, c.length), c.out) << c.offset;
}

} // namespace
} // namespace orvaneui
