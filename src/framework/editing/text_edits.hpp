// Changes of a text control's value by the user: insertion over the
// selection, deletion of a range, undo and redo in one bounded history per
// document, the widget change every edit reports, and the clipboard.
//
// Value changes are refused (false, nothing changed) on a control whose block
// is disabled: a disabled control that somehow has focus may still move its
// caret, select and copy.
#pragma once

#include "document/block.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::detail {

struct DocumentImpl;

// The kind of an edit, for undo coalescing: Insert, DeleteBackward,
// DeleteForward and CompositionCommit join an immediately preceding edit of
// the same kind; the others never do.
enum class TextEditKind : std::uint8_t {
    None = 0,
    Insert = 1,
    DeleteBackward = 2,
    DeleteForward = 3,
    DeleteSelection = 4,
    Cut = 5,
    Paste = 6,
    CompositionCommit = 7,
};

// Each history stack holds at most this many entries and this many bytes of
// summed cost (value bytes + 48 per entry).
inline constexpr std::size_t kTextHistoryMaxEntries = 128;
inline constexpr std::uint64_t kTextHistoryMaxBytes = 65536;
inline constexpr std::uint64_t kTextSnapshotOverhead = 48;

// Pushes the snapshot (value, caret, sel_start, sel_end), emptying the whole stack first when it is full or
// would exceed its byte bound. A snapshot costing more than the bound on its
// own empties the stack and is not stored (false).
template <class Snapshot>
bool push_bounded_text_snapshot(std::vector<Snapshot>& stack, std::uint64_t& bytes, Snapshot snapshot) {
    const std::uint64_t cost = snapshot.value.size() + kTextSnapshotOverhead;
    if (cost > kTextHistoryMaxBytes || stack.size() >= kTextHistoryMaxEntries || bytes + cost > kTextHistoryMaxBytes) {
        stack.clear();
        bytes = 0;
    }
    if (cost > kTextHistoryMaxBytes) return false;
    stack.push_back(std::move(snapshot));
    bytes += cost;
    return true;
}

// Inserts `text` at the caret or over the selection; false for empty text.
bool replace_text_selection_or_insert(DocumentImpl& doc, int block, Block& control, std::string_view text,
                                      TextEditKind kind);
// Removes [min(from, to), max(from, to)); false when that changes nothing.
bool delete_text_range(DocumentImpl& doc, int block, Block& control, std::uint64_t from, std::uint64_t to,
                       TextEditKind kind);
bool undo_text_edit(DocumentImpl& doc, int block, Block& control);
bool redo_text_edit(DocumentImpl& doc, int block, Block& control);

// Records the state before an edit (or joins the previous entry).
void push_text_undo(DocumentImpl& doc, int block, const Block& control, TextEditKind kind);
// The next edit opens a new entry.
void break_text_edit_coalescing(DocumentImpl& doc);
// Reports the control's value: to the first of editing's value sinks that
// takes it (a colour field's hex input feeds the field), else as a widget
// change (not live).
void emit_text_control_change(DocumentImpl& doc, int block, const Block& control);

// The host clipboard through the hooks of Document::set_clipboard, with the
// document's own text as the fallback; a failing hook writes one line on
// standard error.
std::string clipboard_get_text(DocumentImpl& doc);
void clipboard_set_text(DocumentImpl& doc, std::string_view text);

} // namespace orvaneui::detail
