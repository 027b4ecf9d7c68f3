// Selection, caret moves and word boundaries of text controls.
#include "editing/text_selection.hpp"

#include "core/utf8_boundaries.hpp"
#include "document/dirty_rects.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "editing/text_edits.hpp"
#include "editing/text_editing.hpp"

#include <algorithm>

namespace orvaneui::detail {

// --- selection ----------------------------------------------------------------------------

bool has_text_selection(const Block& b) {
    // Both ends are clamped before they are compared, so stale offsets past a shortened value do
    // not count as a selection. With 3 bytes of text, ends 5 and 9 both become 3 and the answer is
    // false.
    const std::uint64_t n = b.control().value.size();
    return std::min(b.control().sel_start, n) != std::min(b.control().sel_end, n);
}

std::pair<std::uint64_t, std::uint64_t> normalized_selection(const Block& b) {
    const std::uint64_t n = b.control().value.size();
    const std::uint64_t a = std::min(b.control().sel_start, n), e = std::min(b.control().sel_end, n);
    return {std::min(a, e), std::max(a, e)};
}

std::string selected_text(const Block& b) {
    const auto [from, to] = normalized_selection(b);
    // normalized_selection guarantees from <= to <= size, so substr can neither throw nor see a
    // wrapped length.
    return b.control().value.substr(from, to - from);
}

std::string_view emitted_text_control_value(const Block& b) {
    return b.placeholder_shown ? std::string_view() : std::string_view(b.control().value);
}

void set_text_selection(DocumentImpl& doc, int block, Block& b, std::uint64_t anchor, std::uint64_t moving) {
    const std::uint64_t n = b.control().value.size();
    anchor = std::min(anchor, n);
    moving = std::min(moving, n);
    b.edit_control().sel_start = anchor;
    b.edit_control().sel_end = moving;
    b.edit_control().caret = moving;
    break_text_edit_coalescing(doc);
    reset_caret_blink(doc, block);
    // A block without an element keeps the state only in its own control.
    if (lxb_dom_element_t* element = element_for_block(doc, block); element != nullptr) {
        doc.text_carets[element] = moving;
        doc.text_selections[element] = DocumentImpl::TextSelection{anchor, moving};
    }
}

bool move_text_caret(DocumentImpl& doc, int block, Block& b, std::uint64_t target, bool extend) {
    target = std::min<std::uint64_t>(target, b.control().value.size());
    // Extending from an existing selection keeps its anchor, otherwise the caret becomes the
    // anchor. With the caret at 4 and nothing selected, extending to 7 gives anchor 4, and
    // extending on to 2 still pivots on 4.
    const std::uint64_t anchor = !extend ? target : has_text_selection(b) ? b.control().sel_start : b.control().caret;
    // All three offsets must match to count as no change. With 2 to 5 selected and the caret at 5,
    // a plain move to 5 still collapses the selection and returns true.
    if (b.control().caret == target && b.control().sel_start == anchor && b.control().sel_end == target) return false;
    set_text_selection(doc, block, b, anchor, target);
    add_dirty_rect(doc, block_visual_rect(doc, block));
    return true;
}

// --- words ----------------------------------------------------------------------------------

namespace {

bool ascii_word_byte(unsigned char c) {
    return c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The character starting at the offset; every byte from 0x80 up (lead or
// stray continuation) counts as part of a word.
bool word_character_at(std::string_view text, std::uint64_t offset) {
    // The index is unchecked, so the offset must be below text.size().
    const auto c = static_cast<unsigned char>(text[offset]);
    return c >= 0x80 || ascii_word_byte(c);
}

} // namespace

// Walks back over separators first, then over the word before them, and so lands on a word start.
// In "foo, bar", offset 5 skips the space and the comma to 3, then the letters to 0.
std::uint64_t previous_word_boundary(std::string_view text, std::uint64_t offset) {
    std::uint64_t p = std::min<std::uint64_t>(offset, text.size());
    while (p > 0) {
        const std::uint64_t prev = previous_utf8_boundary(text, p);
        if (word_character_at(text, prev)) break;
        p = prev;
    }
    while (p > 0) {
        const std::uint64_t prev = previous_utf8_boundary(text, p);
        if (!word_character_at(text, prev)) break;
        p = prev;
    }
    return p;
}

// Skips the rest of the current word, then the separators after it, and so stops at the next
// word's start or the end of the text. In "foo, bar", offset 0 passes 3 and ends at 5.
std::uint64_t next_word_boundary(std::string_view text, std::uint64_t offset) {
    std::uint64_t p = std::min<std::uint64_t>(offset, text.size());
    while (p < text.size() && word_character_at(text, p)) p = next_utf8_boundary(text, p);
    while (p < text.size() && !word_character_at(text, p)) p = next_utf8_boundary(text, p);
    return p;
}

std::pair<std::uint64_t, std::uint64_t> word_bounds_at(std::string_view text, std::uint64_t offset) {
    const std::uint64_t n = text.size();
    const std::uint64_t pos = std::min(offset, n);
    std::uint64_t start = pos;
    // At or past the end there is no character under the offset, so the search starts from the
    // last one. Empty text skips this and returns {0, 0}.
    if (offset >= n && n > 0) start = previous_utf8_boundary(text, n);
    while (start > 0 && word_character_at(text, previous_utf8_boundary(text, start))) {
        start = previous_utf8_boundary(text, start);
    }
    if (offset >= n) return {start, n};
    std::uint64_t end = pos;
    while (end < n && word_character_at(text, end)) end = next_utf8_boundary(text, end);
    // Neither end moved, so the offset is on a separator with no word right before it. In "foo,
    // bar", the space at 4 gives {4, 5}, while the comma at 3 gives {0, 3} because start moved
    // back.
    if (start == pos && end == pos) return {pos, next_utf8_boundary(text, pos)};
    return {start, end};
}

} // namespace orvaneui::detail
