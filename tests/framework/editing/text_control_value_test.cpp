/*
 * Checks the functions that write a text control's live value from code, and the lookup of the
 * focused text control. A write has to keep two places in step: the block (value, shown text,
 * caret, selection) and the document's maps keyed by element, which hold the same state outside
 * the blocks. The tests call the functions directly on blocks found by id and then read both
 * places. Block indexes and references belong to the present block list, so they are looked up
 * again after a rebuild.
 */
#include "support/interaction_page.hpp"

#include "input/focused_control.hpp"
#include "input/input_state.hpp"

#include "document/block_recollection.hpp"
#include "editing/text_control_value.hpp"
#include "editing/editing_state.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvaneui {
namespace {

using test::InteractionPage;

TEST(SetLiveTextValue, ReplacesTheValueWithTheCaretAtTheEnd) {
    InteractionPage page("<input id=t value=old>");
    detail::DocumentImpl& doc = page.doc();
    const int index = page.block_of("t");
    ASSERT_GE(index, 0);
    // The reference is read again after the call, which works only as long as the call leaves
    // doc.blocks in place.
    Block& b = doc.blocks[std::size_t(index)];
    // Starts with a caret and a selection away from the end, so the reset to 9, the length of "new
    // value", can be seen.
    b.edit_control().caret = 1;
    b.edit_control().sel_start = 0;
    b.edit_control().sel_end = 2;
    detail::set_live_text_value(doc, index, b, "new value");
    EXPECT_EQ(b.control().value, "new value");
    EXPECT_EQ(b.text, "new value");
    EXPECT_EQ(b.control().caret, 9u);
    EXPECT_EQ(b.control().sel_start, 9u);
    EXPECT_EQ(b.control().sel_end, 9u);
    EXPECT_FALSE(b.placeholder_shown);
    lxb_dom_element_t* t = page.el("t");
    EXPECT_EQ(doc.live_text_values.at(t), "new value");
    EXPECT_EQ(doc.text_carets.at(t), 9u);
    EXPECT_EQ(doc.text_selections.at(t).start, 9u);
    EXPECT_EQ(doc.text_selections.at(t).end, 9u);
    // The value attribute is the application's; the live text wins over it.
    EXPECT_EQ(page.attr("t", "value"), "old");
    EXPECT_TRUE(page.changes().empty());
}

TEST(SetLiveTextValue, SurvivesARebuildOfTheBlocks) {
    InteractionPage page("<div><input id=t value=old><textarea id=a>first</textarea></div>");
    detail::DocumentImpl& doc = page.doc();
    int index = page.block_of("t");
    detail::set_live_text_value(doc, index, doc.blocks[std::size_t(index)], "typed");
    index = page.block_of("a");
    detail::set_live_text_state(doc, index, doc.blocks[std::size_t(index)], "line one\nline two", 4);
    // Builds new blocks from the DOM, where t still has value=old. The typed text and both carets
    // can only come back from the live state kept beside the blocks.
    detail::recollect_blocks_from_current_dom(doc);
    EXPECT_EQ(page.block("t").control().value, "typed");
    EXPECT_EQ(page.block("t").control().caret, 5u);
    EXPECT_EQ(page.block("a").control().value, "line one\nline two");
    EXPECT_EQ(page.block("a").control().caret, 4u);
    EXPECT_EQ(page.block("a").control().sel_start, 4u);
    EXPECT_EQ(page.block("a").control().sel_end, 4u);
}

TEST(SetLiveTextState, ClampsTheCaretToTheValue) {
    InteractionPage page("<input id=t>");
    detail::DocumentImpl& doc = page.doc();
    const int index = page.block_of("t");
    Block& b = doc.blocks[std::size_t(index)];
    // The caret 99 lies past the three bytes of "abc" and is cut to 3. The 2 in the next call fits
    // and stays, with the selection collapsed onto it.
    detail::set_live_text_state(doc, index, b, "abc", 99);
    EXPECT_EQ(b.control().caret, 3u);
    EXPECT_EQ(doc.text_carets.at(page.el("t")), 3u);
    detail::set_live_text_state(doc, index, b, "abcdef", 2);
    EXPECT_EQ(b.control().caret, 2u);
    EXPECT_EQ(b.control().sel_start, 2u);
    EXPECT_EQ(b.control().sel_end, 2u);
}

TEST(SetLiveTextValue, EmptyValueShowsThePlaceholder) {
    InteractionPage page("<input id=t value=x placeholder='Type here'>");
    detail::DocumentImpl& doc = page.doc();
    const int index = page.block_of("t");
    Block& b = doc.blocks[std::size_t(index)];
    // The block's text is what is shown and control().value is what the user entered. Only the
    // first takes the placeholder, and the flag tells the two cases apart.
    detail::set_live_text_value(doc, index, b, "");
    EXPECT_EQ(b.control().value, "");
    EXPECT_EQ(b.text, "Type here");
    EXPECT_TRUE(b.placeholder_shown);
    EXPECT_EQ(b.control().caret, 0u);
    detail::set_live_text_value(doc, index, b, "y");
    EXPECT_EQ(b.text, "y");
    EXPECT_FALSE(b.placeholder_shown);
}

TEST(SetLiveTextValue, PasswordShowsOneBulletPerCodePoint) {
    InteractionPage page("<input id=p type=password>");
    detail::DocumentImpl& doc = page.doc();
    const int index = page.block_of("p");
    Block& b = doc.blocks[std::size_t(index)];
    // The literal is split because b is a hexadecimal digit and would be read as part of the \xA9
    // escape. The value has 4 bytes but 3 code points, so three bullets are shown, while the caret
    // counts bytes of the value and stands at 4.
    detail::set_live_text_value(doc, index, b, "a\xC3\xA9" "b");
    EXPECT_EQ(b.control().value, "a\xC3\xA9" "b");
    EXPECT_EQ(b.text, "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    EXPECT_EQ(b.control().caret, 4u);
}

TEST(SetLiveTextValue, EndsACompositionInThisControlOnlyAndDropsItsLayoutKey) {
    InteractionPage page("<input id=t><input id=u>");
    detail::DocumentImpl& doc = page.doc();
    lxb_dom_element_t* t = page.el("t");
    lxb_dom_element_t* u = page.el("u");
    // The numbers 11 and 12 only make the keys present; the test asks whether each entry is still
    // there.
    doc.text_layout_cache.keys[t] = 11;
    doc.text_layout_cache.keys[u] = 12;
    // The document has one composition, tied to an element. Writing to t must leave it alone as
    // long as it belongs to u.
    editing_state(doc).composition.element = u;
    editing_state(doc).composition.marked = "ka";
    const int ti = page.block_of("t");
    detail::set_live_text_value(doc, ti, doc.blocks[std::size_t(ti)], "x");
    EXPECT_EQ(editing_state(doc).composition.element, u);
    EXPECT_EQ(editing_state(doc).composition.marked, "ka");
    EXPECT_EQ(doc.text_layout_cache.keys.count(t), 0u);
    EXPECT_EQ(doc.text_layout_cache.keys.count(u), 1u);

    // Gives the remaining fields non-zero values, so the write to u shows that the whole
    // composition is reset and not just its element and marked text.
    editing_state(doc).composition.caret = 2;
    editing_state(doc).composition.clause_begin = 1;
    editing_state(doc).composition.clause_end = 2;
    editing_state(doc).composition.composed = "ka";
    const int ui = page.block_of("u");
    detail::set_live_text_value(doc, ui, doc.blocks[std::size_t(ui)], "y");
    EXPECT_EQ(editing_state(doc).composition.element, nullptr);
    EXPECT_EQ(editing_state(doc).composition.marked, "");
    EXPECT_EQ(editing_state(doc).composition.caret, 0u);
    EXPECT_EQ(editing_state(doc).composition.clause_begin, 0u);
    EXPECT_EQ(editing_state(doc).composition.clause_end, 0u);
    EXPECT_EQ(editing_state(doc).composition.composed, "");
}

TEST(FocusedTextControl, OnlyAFocusedTextControlInRange) {
    InteractionPage page("<div id=d>x</div><input id=t><input id=r type=range><textarea id=a></textarea>");
    detail::DocumentImpl& doc = page.doc();
    // Starts non-null, so the first refusal shows that out is cleared.
    Block* out = &doc.blocks.front();
    input_state(doc).focused_block = -1;
    EXPECT_FALSE(detail::focused_text_control(doc, out));
    EXPECT_EQ(out, nullptr);
    // One past the last block: the index must be refused before it is used.
    input_state(doc).focused_block = int(doc.blocks.size());
    EXPECT_FALSE(detail::focused_text_control(doc, out));
    input_state(doc).focused_block = page.block_of("d");
    EXPECT_FALSE(detail::focused_text_control(doc, out));
    // A range input is an input element too, but not a text control.
    input_state(doc).focused_block = page.block_of("r");
    EXPECT_FALSE(detail::focused_text_control(doc, out));
    input_state(doc).focused_block = page.block_of("t");
    ASSERT_TRUE(detail::focused_text_control(doc, out));
    // Compares addresses: out must point at the block in the document's own list, not at a copy.
    EXPECT_EQ(out, &page.block("t"));
    input_state(doc).focused_block = page.block_of("a");
    ASSERT_TRUE(detail::focused_text_control(doc, out));
    EXPECT_EQ(out, &page.block("a"));
}

} // namespace
} // namespace orvaneui
