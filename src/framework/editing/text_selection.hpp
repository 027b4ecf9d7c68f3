// The edit state of a text control and the operations that read or move it:
// the selection (sel_start is the anchor, sel_end the moving end and always
// the caret), word boundaries, the caret from a pointer position and caret
// moves. Offsets are byte offsets into the UTF-8 value, clamped to it.
#pragma once

#include "document/block.hpp"
#include "orvaneui/event.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace orvaneui::detail {

struct DocumentImpl;

// The clamped ends differ.
bool has_text_selection(const Block& control);
// The clamped ends, ordered.
std::pair<std::uint64_t, std::uint64_t> normalized_selection(const Block& control);
// The value between the ordered ends; "" for an empty selection.
std::string selected_text(const Block& control);
// "" while the placeholder is shown, else the value.
std::string_view emitted_text_control_value(const Block& control);
// ctrl or super is held.
inline bool command_modifier(const Event& event) { return event.ctrl || event.super; }

// Sets anchor and moving end (clamped), breaks undo coalescing, restarts the
// caret blink and records the state in the element maps, so it survives a
// rebuild of the blocks.
void set_text_selection(DocumentImpl& doc, int block, Block& control, std::uint64_t anchor, std::uint64_t moving);

// Moves the caret to `target` (clamped); with `extend` the anchor stays (the
// caret when nothing was selected). True when caret or selection changed.
bool move_text_caret(DocumentImpl& doc, int block, Block& control, std::uint64_t target, bool extend);

// Word-wise moves: every multi-byte character is a word character, ASCII
// ones when they are "_" or alphanumeric.
std::uint64_t previous_word_boundary(std::string_view text, std::uint64_t offset);
std::uint64_t next_word_boundary(std::string_view text, std::uint64_t offset);
// The range a double click at the offset selects: the word there, or the
// word just before a space or punctuation mark, or that single character.
std::pair<std::uint64_t, std::uint64_t> word_bounds_at(std::string_view text, std::uint64_t offset);

} // namespace orvaneui::detail
