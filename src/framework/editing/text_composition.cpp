// Input-method composition in text controls.
#include "editing/text_composition.hpp"

#include "core/utf8_boundaries.hpp"
#include "document/block_helpers.hpp"
#include "document/dirty_rects.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "layout/text_control_geometry.hpp"
#include "editing/text_edits.hpp"
#include "editing/text_editing.hpp"
#include "editing/text_selection.hpp"
#include "editing/editing_state.hpp"
#include "editing/text_control_value.hpp"

#include <algorithm>

namespace orvaneui::detail {

namespace {

// Shows an input method's marked text inside a text control while the control's value stays as it
// is. One composition per document lives in the editing state, tied to a DOM element and not to a
// block index. Updating it splices the marked text into a copy of the value at the caret and puts
// that copy's display form in the block; clearing it shows the plain value again. The query
// functions answer from the composed copy only for the control being composed on, and from its
// value otherwise.
bool composing_on(const DocumentImpl& doc, int block, const Block& b) {
    return editing_state(doc).composition.element != nullptr && !editing_state(doc).composition.marked.empty() && b.text_entry &&
           editing_state(doc).composition.element == element_for_block(doc, block);
}

// Clamped because the insert in show_composed throws when the position is past the end of the
// string.
std::uint64_t insertion_point(const Block& b) {
    return std::min<std::uint64_t>(b.control().caret, b.control().value.size());
}

// The block's index when it is one of the document's blocks, else -1.
int index_of(const DocumentImpl& doc, const Block& b) {
    const Block* first = doc.blocks.data();
    return &b >= first && &b < first + doc.blocks.size() ? int(&b - first) : -1;
}

// Starts from the value each time, so marked text from an earlier update is not left behind. Value
// "abcd" with the caret at 2 and marked "xy" gives "abxycd".
void show_composed(DocumentImpl& doc, Block& b) {
    EditingState::Composition& c = editing_state(doc).composition;
    c.composed = b.control().value;
    c.composed.insert(insertion_point(b), c.marked);
    std::string shown = text_control_display_value(b, c.composed);
    // The same text keeps its string: a kept layout input holds a view of it.
    if (shown != b.text) {
        doc.changed_blocks().note(index_of(doc, b), BlockChange::Text);
        b.text = std::move(shown);
    }
    // The marked text counts as content even when the value itself is empty.
    b.placeholder_shown = false;
}

void show_value(DocumentImpl& doc, int block, Block& b) {
    set_shown_text(doc, block, b, text_control_display_value(b, b.control().value));
}

} // namespace

bool text_composition_active(const DocumentImpl& doc, int block) {
    if (block < 0 || std::size_t(block) >= doc.blocks.size()) return false;
    return composing_on(doc, block, doc.blocks[std::size_t(block)]);
}

// The view points into the composition or into the control's value, so it must not be kept across
// a change to either.
std::string_view composed_text_value(const DocumentImpl& doc, int block, const Block& b) {
    return composing_on(doc, block, b) ? std::string_view(editing_state(doc).composition.composed)
                                       : std::string_view(b.control().value);
}

// The composition's caret is relative to the marked text: 1 inside "xy" inserted at 2 gives offset
// 3 in the composed text.
std::uint64_t composed_caret_offset(const DocumentImpl& doc, int block, const Block& b) {
    const std::uint64_t caret = insertion_point(b);
    return composing_on(doc, block, b) ? caret + editing_state(doc).composition.caret : caret;
}

// Byte offsets into the composed text: "xy" inserted at 2 gives {2, 4}. The range is empty when
// the block shows no composition.
std::pair<std::uint64_t, std::uint64_t> composition_display_range(const DocumentImpl& doc, int block,
                                                                  const Block& b) {
    if (!composing_on(doc, block, b)) return {0, 0};
    const std::uint64_t start = insertion_point(b);
    return {start, start + editing_state(doc).composition.marked.size()};
}

bool update_text_composition(DocumentImpl& doc, int block, Block& b, std::string_view text, std::uint64_t cursor,
                             std::uint64_t clause_begin, std::uint64_t clause_end) {
    lxb_dom_element_t* element = element_for_block(doc, block);
    if (!b.text_entry || element == nullptr || b.disabled) return false;
    if (text.empty()) return clear_text_composition(doc, block);
    // Only the first update of a composition replaces the selection; later ones replace just the
    // marked text.
    const bool anywhere = editing_state(doc).composition.element != nullptr && !editing_state(doc).composition.marked.empty();
    if (!anywhere && has_text_selection(b)) {
        const auto [from, to] = normalized_selection(b);
        delete_text_range(doc, block, b, from, to, TextEditKind::CompositionCommit);
    }
    // The offsets are bytes into `text`. Snapping keeps them from splitting a UTF-8 sequence.
    cursor = snap_utf8_boundary(text, cursor);
    clause_begin = snap_utf8_boundary(text, clause_begin);
    clause_end = snap_utf8_boundary(text, clause_end);
    if (clause_end < clause_begin) std::swap(clause_begin, clause_end);
    EditingState::Composition& c = editing_state(doc).composition;
    // A repeated update returns before the blink is reset and the control is dirtied.
    if (c.element == element && c.marked == text && c.caret == cursor && c.clause_begin == clause_begin &&
        c.clause_end == clause_end) {
        return false;
    }
    // A copy, taken before the state changes, because show_composed overwrites the strings that
    // the laid-out text is made from.
    const std::string before(laid_out_text(doc, block, b));
    c.element = element;
    c.marked = std::string(text);
    c.caret = cursor;
    c.clause_begin = clause_begin;
    c.clause_end = clause_end;
    show_composed(doc, b);
    note_laid_out_text_change(doc, element, before, laid_out_text(doc, block, b));
    reset_caret_blink(doc, block);
    add_dirty_rect(doc, block_visual_rect(doc, block));
    return true;
}

bool clear_text_composition(DocumentImpl& doc, int focused) {
    EditingState::Composition& c = editing_state(doc).composition;
    if (c.element == nullptr) return false;
    lxb_dom_element_t* element = c.element;
    // The control showed the value with the marked text in it.
    const bool shown = !c.marked.empty();
    // Taken before the reset on the next line empties the composition; it is the old text for the
    // change note below.
    const std::string before = shown ? std::move(c.composed) : std::string();
    c = EditingState::Composition{};
    // The composition has ended by now, so the result is true even when `focused` is not its
    // control; only the redraw is skipped.
    if (focused < 0 || std::size_t(focused) >= doc.blocks.size()) return true;
    Block& b = doc.blocks[std::size_t(focused)];
    if (!b.text_entry || element_for_block(doc, focused) != element) return true;
    show_value(doc, focused, b);
    if (shown) note_laid_out_text_change(doc, element, before, laid_out_text(doc, focused, b));
    reset_caret_blink(doc, focused);
    add_dirty_rect(doc, block_visual_rect(doc, focused));
    return true;
}

// Redoes only the shown text of a rebuilt block: the marked text and its offsets stay, and nothing
// is dirtied here.
void splice_composition_display(DocumentImpl& doc, const lxb_dom_element_t* element, Block& b) {
    if (element == nullptr || editing_state(doc).composition.element != element || editing_state(doc).composition.marked.empty()) return;
    show_composed(doc, b);
}

// True when the text has at least one Hangul character and no kana or CJK ideograph. Other
// characters, such as Latin letters, do not count either way, so "한a" is true, while "a" and an
// empty text are false.
bool is_hangul_composition(std::string_view text) {
    bool hangul = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The sequence length comes from the lead byte alone; a stray continuation byte (0x80 to
        // 0xBF) counts as one, so the loop always moves on.
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (i + length > text.size()) {
            ++i; // a sequence cut short by the end counts as one byte
            continue;
        }
        const std::uint32_t cp = utf8_decode(text, i);
        i += length;
        // Hiragana, katakana and CJK ideographs settle the answer at once, even after Hangul was
        // seen: "한字" is false.
        if ((cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x4E00 && cp <= 0x9FFF)) {
            return false;
        }
        // The Hangul jamo blocks and the precomposed syllables. The scan goes on, since a later
        // ideograph can still make the result false.
        if ((cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F) || (cp >= 0xA960 && cp <= 0xA97F) ||
            (cp >= 0xAC00 && cp <= 0xD7FF)) {
            hangul = true;
        }
    }
    return hangul;
}

} // namespace orvaneui::detail
