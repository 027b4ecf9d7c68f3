// Text editing on real documents through Document::dispatch: typing, UTF-8
// boundaries, words and double clicks, drag selection, undo and redo, the
// clipboard, password and disabled controls, composition, and the caret.
#include "support/dispatch_page.hpp"

#include "core/utf8_boundaries.hpp"
#include "document/block_recollection.hpp"
#include "controls/live_controls.hpp"
#include "input/pointer_state.hpp"
#include "editing/text_caret.hpp"
#include "editing/text_editing.hpp"
#include "editing/text_selection.hpp"
#include "support/call_log_painter.hpp"
#include "editing/editing_state.hpp"
#include "input/input_state.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

// Both controls at 16 px (8 px per character in the call-log painter), no
// padding or border, so x = 8 * characters from the box's left edge.
const char* kPage =
    "<html><body style='margin:0;padding:0'>"
    "<input id=f data-orv-name=f style='display:block;font-size:16px;width:200px;height:20px;padding:0;border:0'>"
    "<textarea id=t data-orv-name=t style='display:block;font-size:16px;width:80px;height:100px;padding:0;border:0'></textarea>"
    "<input id=p type=password style='display:block;font-size:16px;width:200px;height:20px;padding:0;border:0'>"
    "<div id=plain style='height:40px'>plain</div>"
    "</body></html>";

// Sends input through Document::dispatch, as a host would, with one painter for layout and events.
// Typing does not lay the page out again by itself here: tests that aim clicks at typed characters
// call relayout() first, so that the x positions match the new text.
class TextEditing : public test::DispatchPage {
protected:
    void SetUp() override { load(kPage, 800, 600, &painter); }

    DispatchResult type(const std::string& text) {
        return document.dispatch(test::text_event(EventType::TextInput, text), painter);
    }
    // The command modifier is sent as ctrl.
    DispatchResult key(Key k, bool command = false, bool shift = false) {
        Event e = test::key_down(k);
        e.ctrl = command;
        e.shift = shift;
        return document.dispatch(e, painter);
    }
    // The offsets are bytes within the marked text. A cursor of -1 stands for its end.
    DispatchResult compose(const std::string& text, int cursor = -1, int begin = -1, int end = -1) {
        Event e = test::text_event(EventType::Composition, text);
        e.composition_cursor = cursor;
        e.composition_clause_begin = begin;
        e.composition_clause_end = end;
        return document.dispatch(e, painter);
    }
    // Focuses the control with a click at its left edge.
    void focus(std::string_view id) {
        // One pixel inside the left edge is nearest to the first caret stop.
        const Rect r = rect(id);
        document.dispatch(test::mouse(EventType::MouseDown, r.x + 1, r.y + 2), painter);
        document.dispatch(test::mouse(EventType::MouseUp, r.x + 1, r.y + 2), painter);
        ASSERT_EQ(focused_id(), id);
        // Without this, a press by the test within 4 px and 500 ms of the focusing click would
        // count as a double click and select a word.
        editing_state(doc()).last_text_click = {}; // the next press is a fresh single click
    }
    // The committed value, not the shown text: during a composition, or in a password field,
    // block(id).text differs from it.
    std::string value(std::string_view id) { return block(id).control().value; }
    // Written as anchor..caret, so a backward selection has the larger number first, as in "6..4".
    std::string selection(std::string_view id) {
        const Block& b = block(id);
        return std::to_string(b.control().sel_start) + ".." + std::to_string(b.control().sel_end);
    }
    void relayout() { document.layout(800, 600, &painter); }

    test::CallLogPainter painter;
};

// --- text helpers ------------------------------------------------------------------------

TEST(TextBoundaries, Utf8StepsAndDecoding) {
    // Byte offsets: a is 0, é is 1 and 2, the space is 3, b is 4, and the length is 5. Offset 2 is
    // therefore inside é and snaps back to 1, while 99 is cut to 5.
    const std::string v = "a\xc3\xa9 b"; // a, é, space, b
    EXPECT_EQ(detail::next_utf8_boundary(v, 1), 3u);
    EXPECT_EQ(detail::previous_utf8_boundary(v, 3), 1u);
    EXPECT_EQ(detail::snap_utf8_boundary(v, 2), 1u);
    EXPECT_EQ(detail::snap_utf8_boundary(v, 99), 5u);
    EXPECT_EQ(detail::previous_utf8_boundary(v, 1), 0u);
    EXPECT_EQ(detail::next_utf8_boundary(v, 5), 5u);
    struct Case {
        std::string text;
        std::size_t offset;
        std::uint32_t cp;
    };
    // In the cut sequence the lead byte E3 gives 3 << 12 = 0x3000, and 80 adds nothing. A lone
    // continuation byte, an F8 lead and an offset at the end of the text all decode to 0.
    const Case cases[] = {
        {"a", 0, 'a'},          {"\xc3\xa9", 0, 0xE9},      {"\xe3\x80\x82", 0, 0x3002}, {"\xf0\x9f\x98\x80", 0, 0x1F600},
        {"\xe3\x80", 0, 0x3000}, // a cut sequence reads missing bytes as 0
        {"\x80", 0, 0},          {"\xf8\x80", 0, 0},        {"a", 1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(detail::utf8_decode(c.text, c.offset), c.cp) << c.text;
}

TEST(TextBoundaries, WordsForMovesAndDoubleClicks) {
    // The words start at 0 and 5 with two spaces between. Moving back from 5 crosses both spaces
    // and the word before them; moving forward crosses the rest of the word and then the spaces,
    // so it lands on the start of the next word.
    EXPECT_EQ(detail::previous_word_boundary("abc  def", 5), 0u);
    EXPECT_EQ(detail::previous_word_boundary("abc  def", 8), 5u);
    EXPECT_EQ(detail::next_word_boundary("abc  def", 0), 5u);
    EXPECT_EQ(detail::next_word_boundary("abc  def", 3), 5u);
    EXPECT_EQ(detail::next_word_boundary("caf\xc3\xa9 x", 0), 6u) << "multi-byte characters are word characters";
    struct Case {
        std::string text;
        std::uint64_t offset, from, to;
    };
    const Case cases[] = {
        {"abc def", 3, 0, 3}, // the space right after a word selects that word
        {"abc def", 7, 4, 7}, // the end selects the last word
        {"abc def", 5, 4, 7}, {"a   b", 2, 2, 3}, // a space between spaces selects itself
        {"abc.", 4, 0, 4},                        // the non-word last character is included
    };
    for (const Case& c : cases) {
        // The end is exclusive: 4 and 7 select the three bytes of "def".
        const auto [from, to] = detail::word_bounds_at(c.text, c.offset);
        EXPECT_EQ(from, c.from) << c.text << " @" << c.offset;
        EXPECT_EQ(to, c.to) << c.text << " @" << c.offset;
    }
}

// --- typing, caret and selection -----------------------------------------------------------

TEST_F(TextEditing, TypingInsertsAtTheCaretAndQueuesTheValue) {
    focus("f");
    // In these tests "R...E" is expected where an event changes something and "....E" where it
    // changes nothing.
    EXPECT_EQ(test::flags(type("ab")), "R...E");
    EXPECT_EQ(test::flags(type("\xc3\xa9")), "R...E");
    EXPECT_EQ(value("f"), "ab\xc3\xa9");
    key(Key::ArrowLeft);
    EXPECT_EQ(block("f").control().caret, 2u) << "one character back is two bytes";
    type("X");
    EXPECT_EQ(value("f"), "abX\xc3\xa9");
    const auto changes = document.take_widget_changes();
    ASSERT_FALSE(changes.empty());
    // Only the last entry is compared, since earlier typing has queued changes as well. It must
    // carry the whole value, not just the inserted character.
    EXPECT_EQ(changes.back().name, "f");
    EXPECT_EQ(changes.back().value, "abX\xc3\xa9");
    EXPECT_FALSE(changes.back().live);
    // The value, caret and selection survive a rebuild of the blocks.
    detail::recollect_blocks_from_current_dom(doc());
    relayout();
    EXPECT_EQ(value("f"), "abX\xc3\xa9");
    EXPECT_EQ(block("f").control().caret, 3u);
}

TEST_F(TextEditing, CaretMovesByCharacterWordAndEnds) {
    focus("f");
    type("one two");
    struct Step {
        Key key;
        bool command, shift;
        const char* selection;
    };
    // Each row starts from the selection the row before it left. In "one two" the second word
    // starts at 4, so the word move goes from 0 to 4, shift then extends from the anchor 4, and
    // the plain ArrowLeft drops the selection back to 4.
    const Step steps[] = {
        {Key::Home, false, false, "0..0"},      {Key::ArrowRight, true, false, "4..4"},
        {Key::ArrowRight, false, true, "4..5"}, {Key::End, false, true, "4..7"},
        {Key::ArrowLeft, false, false, "4..4"}, // collapses to the selection's start
        {Key::ArrowLeft, true, false, "0..0"},  {Key::A, true, false, "0..7"},
    };
    for (const Step& s : steps) {
        key(s.key, s.command, s.shift);
        EXPECT_EQ(selection("f"), s.selection) << int(s.key);
    }
    EXPECT_EQ(test::flags(key(Key::A, true)), "....E") << "select all again changes nothing";
}

TEST_F(TextEditing, ClickWithoutLayoutEstimatesAndSnapsForwardOverAMultiByteCharacter) {
    focus("f");
    type("a\xc3\xa9 b");
    // With the cached layout gone there are no caret stops to measure against, so the press has to
    // estimate the offset from the box's width.
    doc().text_layout_cache.clear(); // as if the control was not drawn since
    const Rect r = rect("f");
    // 2/5 of the width estimates offset 2, the middle of é.
    down(r.x + r.w * 2 / 5, r.y + 5);
    up(r.x + r.w * 2 / 5, r.y + 5);
    // The text has 5 bytes and 2/5 of them is 2, inside é. The click goes forward to 3, unlike
    // snap_utf8_boundary, which would go back to 1.
    EXPECT_EQ(block("f").control().caret, 3u);
}

TEST_F(TextEditing, ClicksPlaceTheCaretAtTheNearestStopAndDoubleClicksSelectWords) {
    focus("f");
    type("abc def");
    // Needed so that the press finds the stops of "abc def", which lie 8 px apart.
    relayout();
    const Rect r = rect("f");
    down(r.x + 19, r.y + 5); // between stops 16 and 24: 19 is nearer 16
    up(r.x + 19, r.y + 5);
    EXPECT_EQ(selection("f"), "2..2");
    down(r.x + 19, r.y + 5);
    EXPECT_EQ(selection("f"), "0..3") << "a second press within 4 px and 500 ms is a double click";
    up(r.x + 19, r.y + 5);
    down(r.x + 19, r.y + 5);
    EXPECT_EQ(selection("f"), "2..2") << "a third press starts a new sequence";
    up(r.x + 19, r.y + 5);
    down(r.x + 24, r.y + 5);
    EXPECT_EQ(selection("f"), "3..3") << "5 px apart: a single click";
    up(r.x + 24, r.y + 5);
    // An old press is no double click.
    editing_state(doc()).last_text_click.time -= std::chrono::milliseconds(500);
    // Same spot as the press before, so only the time, now at least 500 ms, keeps this from being
    // a double click.
    down(r.x + 24, r.y + 5);
    EXPECT_EQ(selection("f"), "3..3");
    up(r.x + 24, r.y + 5);
}

TEST_F(TextEditing, ShiftPressDoesNotExtendButDraggingSelects) {
    focus("f");
    type("abcdef");
    relayout();
    const Rect r = rect("f");
    // The caret stood at 6 after typing. A press that extended the selection would give 6..1, but
    // it sets a new anchor at 8 / 8 = 1.
    Event press = test::mouse(EventType::MouseDown, r.x + 8, r.y + 5);
    press.shift = true;
    document.dispatch(press, painter);
    EXPECT_EQ(selection("f"), "1..1");
    EXPECT_TRUE(move(r.x + 32, r.y + 5).redraw_requested);
    EXPECT_EQ(selection("f"), "1..4");
    up(r.x + 32, r.y + 5);
    // Offset 6 lies under the pointer now, so a drag still running would show 1..6.
    move(r.x + 48, r.y + 5);
    EXPECT_EQ(selection("f"), "1..4") << "the release ends the drag";
}

// --- edits and history -------------------------------------------------------------------

TEST_F(TextEditing, UndoCoalescesRunsOfOneKind) {
    focus("f");
    type("a");
    type("b");
    type("c");
    key(Key::Z, true);
    EXPECT_EQ(value("f"), "") << "three typed characters undo in one step";

    type("a");
    type("b");
    // Moving the caret ends the typing run, so the c becomes an entry of its own. The value is now
    // "acb", and two undos go back over "ab" to the empty text.
    key(Key::ArrowLeft);
    type("c");
    key(Key::Z, true);
    EXPECT_EQ(value("f"), "ab");
    key(Key::Z, true);
    EXPECT_EQ(value("f"), "");
    // Redo walks the same entries forward: first the run "ab", then the c that was typed in the
    // middle.
    key(Key::Z, true, true);
    EXPECT_EQ(value("f"), "ab") << "command+shift+Z redoes";
    key(Key::Y, true);
    EXPECT_EQ(value("f"), "acb");
    type("x");
    EXPECT_FALSE(key(Key::Y, true).redraw_requested) << "an edit empties the redo stack";

    // Deletes all the text through a selection and starts afresh with "abcd" typed as one event.
    key(Key::A, true);
    key(Key::Backspace);
    type("abcd");
    key(Key::Backspace);
    key(Key::Backspace);
    key(Key::Backspace);
    key(Key::Z, true);
    EXPECT_EQ(value("f"), "abcd") << "three backspaces undo in one step";
    // Here the kind of deletion changes each time: "abcd" becomes "abc", then "bc" from the front,
    // then "b". A change of kind starts a new entry, so three undos are needed.
    key(Key::End);
    key(Key::Backspace);
    key(Key::Home);
    key(Key::Delete);
    key(Key::End);
    key(Key::Backspace);
    EXPECT_EQ(value("f"), "b");
    for (const char* expected : {"bc", "abc", "abcd"}) {
        key(Key::Z, true);
        EXPECT_EQ(value("f"), expected) << "Backspace, Delete, Backspace are three entries";
    }
}

TEST_F(TextEditing, PasteCutEnterAndWordDeletion) {
    focus("f");
    // The read hook returns the same text for each paste. The null write hook leaves copied and
    // cut text in the document's own clipboard_text, which the last check reads.
    document.set_clipboard([] { return std::string("xy\nz"); }, nullptr);
    key(Key::V, true);
    key(Key::V, true);
    EXPECT_EQ(value("f"), "xy\nzxy\nz") << "pasted text is not filtered";
    key(Key::Z, true);
    EXPECT_EQ(value("f"), "xy\nz") << "two pastes are two entries";
    EXPECT_EQ(test::flags(key(Key::X, true)), "....E") << "cutting nothing changes nothing";
    EXPECT_EQ(test::flags(key(Key::Enter)), "....E") << "Enter in an input inserts nothing";
    // The caret is at the end, after the z. The line feed before it is not part of the word and
    // stays.
    key(Key::Backspace, true);
    EXPECT_EQ(value("f"), "xy\n") << "command+Backspace deletes back to the word start";

    focus("t");
    type("ab");
    key(Key::Enter);
    EXPECT_EQ(value("t"), "ab\n");
    key(Key::A, true);
    key(Key::X, true);
    EXPECT_EQ(value("t"), "");
    EXPECT_EQ(editing_state(doc()).clipboard_text, "ab\n");
}

TEST_F(TextEditing, HistoryStacksAreBoundedAndFollowOutsideChanges) {
    std::vector<detail::EditingState::UndoEntry> stack;
    std::uint64_t bytes = 0;
    // Fills the stack to its limit of 128 entries; bytes is the running cost the function keeps
    // beside the stack.
    for (int i = 0; i < 128; ++i) ASSERT_TRUE(detail::push_bounded_text_snapshot(stack, bytes, {"x", 0, 0, 0}));
    EXPECT_EQ(stack.size(), 128u);
    detail::push_bounded_text_snapshot(stack, bytes, {"y", 0, 0, 0});
    EXPECT_EQ(stack.size(), 1u) << "the 129th entry wipes the whole older history";
    // An entry costs its text plus 48 bytes, so "y" costs 49. The total counts only what is still
    // in the stack.
    EXPECT_EQ(bytes, 49u);
    EXPECT_FALSE(detail::push_bounded_text_snapshot(stack, bytes, {std::string(65489, 'a'), 0, 0, 0}));
    EXPECT_TRUE(stack.empty()) << "an entry costing 65,537 bytes empties the stack and is not stored";
    EXPECT_EQ(bytes, 0u);
    // 65,488 + 48 = 65,536 is the largest cost accepted, one byte of text less than the entry
    // refused above.
    EXPECT_TRUE(detail::push_bounded_text_snapshot(stack, bytes, {std::string(65488, 'a'), 0, 0, 0}));

    focus("t");
    // Typing saves the state before the edit. With 65,489 bytes already in the control, that
    // snapshot costs 65,537 and is refused, so the typed b has nothing to go back to.
    document.set_widget_value("t", std::string(65489, 'a'));
    ASSERT_EQ(value("t").size(), 65489u);
    type("b");
    ASSERT_EQ(value("t").size(), 65490u);
    EXPECT_TRUE(editing_state(doc()).edit_history.undo.empty());
    EXPECT_FALSE(key(Key::Z, true).redraw_requested) << "the oversized state is not undoable";
    EXPECT_EQ(int(editing_state(doc()).edit_history.last_kind), 0) << "the next typing cannot join the refused entry";

    focus("f");
    type("abc");
    // The typed entry describes a text that is no longer there. Undo must do nothing rather than
    // put an old state over the application's value.
    document.set_widget_value("f", "set by the application");
    EXPECT_FALSE(key(Key::Z, true).redraw_requested);
    EXPECT_EQ(value("f"), "set by the application");
}

TEST_F(TextEditing, ClipboardHookFailuresFallBackToTheDocumentText) {
    focus("f");
    type("abc");
    // The two hooks fail in different ways: one throws a standard exception, whose text ends up in
    // the message, the other a plain int, which has none. Neither may escape from dispatch.
    document.set_clipboard([]() -> std::string { throw std::runtime_error("no display"); },
                           [](std::string_view) { throw 42; });
    key(Key::A, true);
    testing::internal::CaptureStderr();
    key(Key::C, true);
    // Drops the selection so that the paste appends. With "abc" still selected it would replace
    // the text, and the result would look like no paste at all.
    key(Key::End);
    key(Key::V, true);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "OrvaneUI clipboard set failed\nOrvaneUI clipboard get failed: no display\n");
    EXPECT_EQ(value("f"), "abcabc") << "the last text copied in this document is pasted";
}

TEST_F(TextEditing, PasswordFieldsNeverCopyTheirValue) {
    document.set_clipboard(nullptr, nullptr);
    // A marker: if copy or cut took the password, this text would be overwritten.
    editing_state(doc()).clipboard_text = "before";
    focus("p");
    type("secret");
    EXPECT_EQ(block("p").text, "\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2");
    key(Key::A, true);
    EXPECT_EQ(test::flags(key(Key::C, true)), "....E");
    EXPECT_EQ(test::flags(key(Key::X, true)), "....E");
    EXPECT_EQ(editing_state(doc()).clipboard_text, "before");
    EXPECT_EQ(value("p"), "secret") << "cut deletes nothing";
    // The selection from select all is still in force, so the paste replaces "secret" as a whole.
    key(Key::V, true);
    EXPECT_EQ(value("p"), "before") << "paste stays allowed";
}

TEST_F(TextEditing, DisabledControlsRefuseValueChangesButMoveAndCopy) {
    focus("f");
    type("abc");
    editing_state(doc()).edit_history = {};
    // Set on the block while the control keeps the focus, so the events still reach it and have to
    // be refused there.
    block("f").disabled = true;
    EXPECT_FALSE(document.text_input_active());
    document.set_clipboard(nullptr, nullptr);
    editing_state(doc()).clipboard_text = "zz";
    for (Key k : {Key::Backspace, Key::Delete}) EXPECT_EQ(test::flags(key(k)), "....E");
    EXPECT_EQ(test::flags(type("x")), "....E");
    EXPECT_EQ(test::flags(key(Key::V, true)), "....E");
    EXPECT_EQ(test::flags(compose("\xe3\x81\x82")), "....E");
    // A caret move must not be refused together with the edits, as it does not change the value.
    EXPECT_EQ(test::flags(key(Key::ArrowLeft)), "R...E") << "the caret still moves";
    key(Key::A, true);
    EXPECT_EQ(test::flags(key(Key::X, true)), "....E");
    EXPECT_EQ(value("f"), "abc");
    key(Key::C, true);
    EXPECT_EQ(editing_state(doc()).clipboard_text, "abc") << "copying stays allowed";
    // "abc" was typed as one event and queued one change; the refused edits must have added none.
    EXPECT_TRUE(document.take_widget_changes().size() == 1u) << "only the typing before disabling was queued";
}

// --- composition -------------------------------------------------------------------------

TEST_F(TextEditing, CompositionShowsMarkedTextAndCommits) {
    focus("f");
    type("ab");
    key(Key::ArrowLeft);
    // The caret is at 1, between a and b, so the marked text is shown there.
    EXPECT_EQ(test::flags(compose("\xe3\x81\x8b", -1, -1, -1)), "R...E");
    const int f = index("f");
    EXPECT_TRUE(detail::text_composition_active(doc(), f));
    EXPECT_EQ(block("f").text, "a\xe3\x81\x8b" "b");
    EXPECT_EQ(value("f"), "ab") << "the value keeps the committed state";
    detail::recollect_blocks_from_current_dom(doc());
    EXPECT_EQ(block("f").text, "a\xe3\x81\x8b" "b") << "a rebuild of the blocks keeps the composition shown";
    // The focus is kept as a block index, so it has to be set again before the composition is
    // read.
    input_state(doc()).focused_block = index("f"); // as the router finds it again after a rebuild
    // The caret offset 1 plus the 3 bytes of the marked character gives 4.
    EXPECT_EQ(detail::composed_caret_offset(doc(), f, block("f")), 4u) << "cursor -1 is the end of the marked text";
    EXPECT_EQ(test::flags(compose("\xe3\x81\x8b", -1, -1, -1)), "....E") << "an identical event asks nothing";
    // Two characters of 3 bytes each. Cursor 4 is inside the second and goes back to 3; the clause
    // end 2 is inside the first and goes back to 0.
    compose("\xe3\x81\x8b\xe3\x81\xaa", 4, 0, 2); // cursor and clause inside characters snap back
    EXPECT_EQ(editing_state(doc()).composition.caret, 3u);
    EXPECT_EQ(editing_state(doc()).composition.clause_end, 0u);
    EXPECT_EQ(test::flags(key(Key::Backspace)), "....E") << "keys go to the input method";
    const Rect r = rect("f");
    // At the left edge this click would normally move the caret to 0.
    down(r.x + 1, r.y + 5);
    up(r.x + 1, r.y + 5);
    EXPECT_EQ(block("f").control().caret, 1u) << "clicks do not disturb a composition";
    // Committed text arrives as ordinary text input. It replaces the marked text at caret 1 and
    // ends the composition.
    type("\xe6\x9b\xb8");
    EXPECT_EQ(value("f"), "a\xe6\x9b\xb8" "b");
    EXPECT_FALSE(detail::text_composition_active(doc(), f));
    compose("\xe3\x81\x8d");
    type("\xe3\x81\x8d");
    // One undo removes both committed characters, so the second composition in between has not
    // split the run.
    key(Key::Z, true);
    EXPECT_EQ(value("f"), "ab") << "commits after a composition coalesce";
}

TEST_F(TextEditing, CompositionOverASelectionDeletesItOnceAndCancelRestores) {
    focus("f");
    type("abc");
    key(Key::A, true);
    compose("x");
    EXPECT_EQ(value("f"), "");
    // The selection was deleted by the first event. This one only changes the marked text and must
    // not add a second deletion.
    compose("xy");
    EXPECT_EQ(test::flags(compose("")), "R...E") << "an empty composition cancels";
    // Cancelling removes the marked text but does not bring the deleted selection back; that takes
    // the undo below.
    EXPECT_EQ(block("f").text, "");
    key(Key::Z, true);
    EXPECT_EQ(value("f"), "abc") << "the deleted selection is its own entry";
}

TEST(TextComposition, HangulDetection) {
    struct Case {
        const char* text;
        bool hangul;
    };
    // At least one Hangul character is needed, and one other non-ASCII character is enough to make
    // the answer false. ASCII counts neither way, so "abc" alone is false.
    const Case cases[] = {
        {"\xed\x95\x9c", true},                     // U+D55C
        {"\xe3\x84\xb1", true},                     // U+3131 compatibility jamo
        {"a\xed\x95\x9c", true},                    // ASCII does not decide
        {"\xed\x95\x9c\xe3\x81\x82", false},        // hiragana makes it false
        {"\xe4\xb8\x80", false},                    // CJK ideograph
        {"abc", false},
        {"\xed\x95", false},                        // a cut sequence is skipped
    };
    for (const Case& c : cases) EXPECT_EQ(detail::is_hangul_composition(c.text), c.hangul) << c.text;
}

// --- caret -----------------------------------------------------------------------------------

TEST_F(TextEditing, CaretBlinksInPhasesAndIsSteadyWhileSelecting) {
    focus("f");
    type("ab");
    const auto now = std::chrono::steady_clock::now();
    EXPECT_FALSE(document.tick_caret_blink()) << "visible for the first interval";
    // Moves the blink's start into the past instead of waiting. With phases of 500 ms, 600 falls
    // in the second, hidden phase and 1100 in the third, visible one, which leaves the test 400 ms
    // of slack.
    editing_state(doc()).caret_blink_epoch = now - std::chrono::milliseconds(600);
    EXPECT_TRUE(document.tick_caret_blink());
    EXPECT_FALSE(editing_state(doc()).caret_visible);
    EXPECT_FALSE(document.tick_caret_blink()) << "one change per phase";
    editing_state(doc()).caret_blink_epoch = now - std::chrono::milliseconds(1100);
    EXPECT_TRUE(document.tick_caret_blink());
    EXPECT_TRUE(editing_state(doc()).caret_visible);

    key(Key::A, true);
    editing_state(doc()).caret_blink_epoch = now - std::chrono::milliseconds(600);
    EXPECT_FALSE(document.tick_caret_blink()) << "a selection keeps the caret visible";
    // Zero, negative, infinite and NaN intervals all read back as 0.
    for (double interval : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        document.set_caret_blink_interval(interval);
        EXPECT_EQ(document.caret_blink_interval(), 0.0);
    }
    // Collapses the selection, so that only the interval of 0 can be what keeps the caret steady.
    key(Key::End);
    editing_state(doc()).caret_blink_epoch = now - std::chrono::milliseconds(600);
    EXPECT_FALSE(document.tick_caret_blink()) << "interval 0 is a steady caret";
    document.set_caret_blink_interval(500);
    EXPECT_EQ(document.caret_blink_interval(), 500.0);
}

TEST_F(TextEditing, CaretRectFollowsTheLayoutAndSoftBreaks) {
    EXPECT_EQ(document.caret_rect(), (Rect{0, 0, 0, 0})) << "no focused text control";
    focus("t");
    type("aaaa bbbb"); // the textarea holds 10 characters per line
    // The text is now 11 characters and the line holds 80 / 8 = 10, so it wraps at the space. The
    // second line has 6 characters, which puts the caret at 6 * 8 = 48.
    type("cc");
    doc().text_layout_cache.clear();
    EXPECT_EQ(document.caret_rect(), (Rect{0, 0, 0, 0})) << "nothing cached";
    const Rect t = rect("t");
    // With a painter the text can be measured and the layout cached. The call without one only
    // reads the cache and gives an empty rectangle when nothing is there.
    const Rect r = document.caret_rect(painter);
    EXPECT_EQ(r.x, t.x + 48) << "second line: \"bbbbcc\"";
    EXPECT_GT(r.y, t.y);
    EXPECT_EQ(r.w, 1);
    EXPECT_EQ(document.caret_rect(), r) << "the layout is cached now";
    // At the soft break the caret sits at the start of the following line.
    key(Key::Home, true);
    // Five steps from 0 reach offset 5, just after the space. It could be the end of the first
    // line or the start of the second; the checks want x at the left edge and y on the second
    // line.
    for (int i = 0; i < 5; ++i) key(Key::ArrowRight);
    const Rect at_break = document.caret_rect(painter);
    EXPECT_EQ(at_break.x, t.x);
    EXPECT_EQ(at_break.y, r.y);
}

TEST_F(TextEditing, HomeAndEndFollowTheVisualLineOfATextarea) {
    focus("f");
    document.set_clipboard([] { return std::string("xy\nz"); }, nullptr);
    // Pasting is how the input gets a line feed, since Enter inserts none there. Its last two
    // cases show that Home and End ignore that line feed.
    key(Key::V, true);
    // Lines of 10 characters: "one" | hard break | "aaaa bbbb" | soft break at the space | "cc".
    focus("t");
    type("one");
    key(Key::Enter);
    type("aaaa bbbb cc");
    ASSERT_EQ(value("t"), "one\naaaa bbbb cc");
    struct Case {
        const char* id;
        std::uint64_t anchor, caret;
        Key key;
        bool command, shift;
        const char* selection;
        const char* what;
    };
    // The line feed is at 3, the wrapping space at 13 and the end at 16, so the visual lines start
    // at 0, 4 and 14. End on the middle line stops at 13, because 14 already belongs to the next
    // line.
    const Case cases[] = {
        {"t", 2, 2, Key::Home, false, false, "0..0", "first line"},
        {"t", 2, 2, Key::End, false, false, "3..3", "before the line feed"},
        {"t", 6, 6, Key::Home, false, false, "4..4", "after the line feed"},
        {"t", 6, 6, Key::End, false, false, "13..13", "before the wrapping space"},
        {"t", 4, 4, Key::Home, false, false, "4..4", "already at the line start"},
        {"t", 13, 13, Key::End, false, false, "13..13", "already at the line end"},
        {"t", 14, 14, Key::Home, false, false, "14..14", "the soft break's offset starts the next line"},
        {"t", 14, 14, Key::End, false, false, "16..16", "last line"},
        {"t", 6, 6, Key::End, false, true, "6..13", "shift extends"},
        {"t", 6, 13, Key::Home, false, true, "6..4", "shift keeps the anchor"},
        {"t", 6, 6, Key::Home, true, false, "0..0", "command: start of the text"},
        {"t", 6, 6, Key::End, true, false, "16..16", "command: end of the text"},
        {"f", 4, 4, Key::Home, false, false, "0..0", "an input goes to the start of its text"},
        {"f", 1, 1, Key::End, false, true, "1..4", "an input goes to the end of its text"},
    };
    for (const Case& c : cases) {
        if (focused_id() != c.id) focus(c.id);
        // Sets anchor and caret directly, so no row depends on the one before it.
        detail::set_text_selection(doc(), index(c.id), block(c.id), c.anchor, c.caret);
        key(c.key, c.command, c.shift);
        EXPECT_EQ(selection(c.id), c.selection) << c.what;
    }
}

TEST_F(TextEditing, DeferredFocusSelectsTheWholeTextFirstAndThenPlacesTheCaret) {
    relayout();
    // Value and shown text are written straight to the block, so the control has text while it has
    // never been focused.
    block("f").edit_control().value = "42";
    block("f").text = "42";
    detail::LiveControlDrag drag;
    drag.focus_block = index("f");
    const Rect r = rect("f");
    EXPECT_FALSE(detail::apply_deferred_text_focus(doc(), drag, {r.x + 1, r.y + 5}, &painter)) << "no deferred focus asked";
    // The same call as before now succeeds, so this flag alone decides whether the focus is given.
    drag.deferred_focus = true;
    EXPECT_TRUE(detail::apply_deferred_text_focus(doc(), drag, {r.x + 1, r.y + 5}, &painter));
    EXPECT_EQ(focused_id(), "f");
    EXPECT_EQ(selection("f"), "0..2") << "the first click selects the text for typing";
    // The control already has the focus this time, so the point decides: one pixel from the left
    // edge is offset 0.
    EXPECT_TRUE(detail::apply_deferred_text_focus(doc(), drag, {r.x + 1, r.y + 5}, &painter));
    EXPECT_EQ(selection("f"), "0..0") << "a further click places the caret";
    // An index past the block list must be refused, even though the deferred flag is still set.
    drag.focus_block = 9999;
    EXPECT_FALSE(detail::apply_deferred_text_focus(doc(), drag, {r.x + 1, r.y + 5}, &painter));
}

} // namespace
} // namespace orvaneui
