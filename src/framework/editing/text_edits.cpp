// Text edits, the undo history and the clipboard.
#include "editing/text_edits.hpp"

#include "core/number_text.hpp"
#include "core/trace_line.hpp"
#include "core/utf8_text.hpp"
#include "document/dirty_rects.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "editing/text_control_value.hpp"
#include "editing/text_editing.hpp"
#include "editing/text_selection.hpp"
#include "document/widget_changes.hpp"
#include "editing/editing_state.hpp"

#include <algorithm>
#include <exception>

namespace orvaneui::detail {

// --- history ------------------------------------------------------------------------------

namespace {

using History = EditingState::UndoStack;

bool coalescing_kind(TextEditKind kind) {
    return kind == TextEditKind::Insert || kind == TextEditKind::DeleteBackward ||
           kind == TextEditKind::DeleteForward || kind == TextEditKind::CompositionCommit;
}

// The value is copied into the entry, which has to outlive the string the block holds now.
EditingState::UndoEntry snapshot_of(const Block& b) {
    return {std::string(emitted_text_control_value(b)), b.control().caret, b.control().sel_start, b.control().sel_end};
}

// The history follows one control and its value: another control, or a value
// changed outside the history, starts it afresh.
void bind_history(DocumentImpl& doc, int block, const Block& b) {
    History& h = editing_state(doc).edit_history;
    lxb_dom_element_t* element = element_for_block(doc, block);
    const std::string_view current = emitted_text_control_value(b);
    // set_live_text_state does not touch last_text, so a value set by the application differs from
    // it here. The old entries are dropped then, as undoing would bring back states from before
    // that outside change.
    if (h.element != element || h.last_text != current) {
        h.undo.clear();
        h.redo.clear();
        h.undo_bytes = h.redo_bytes = 0;
        h.last_kind = TextEditKind::None;
        h.element = element;
    }
    h.last_text = current;
}

// After a value change: relayout and repaint the old area, restart the blink,
// report the value.
void finish_value_change(DocumentImpl& doc, int block, const Block& b, const Rect& old_area) {
    // Records the edited value as the history's own; otherwise the next bind_history would take
    // this edit for an outside change and clear both stacks.
    editing_state(doc).edit_history.last_text = emitted_text_control_value(b);
    reset_caret_blink(doc, block);
    mark_live_mutation_dirty(doc, block, old_area, true);
    // Reported last, so a sink that looks at the document finds the value, caret and history
    // already up to date.
    emit_text_control_change(doc, block, b);
}

} // namespace

void break_text_edit_coalescing(DocumentImpl& doc) { editing_state(doc).edit_history.last_kind = TextEditKind::None; }

void push_text_undo(DocumentImpl& doc, int block, const Block& b, TextEditKind kind) {
    // Binding comes before last_kind is read, because it resets the kind when the control or its
    // value has changed; an edit must not join a run that belonged to another control.
    bind_history(doc, block, b);
    History& h = editing_state(doc).edit_history;
    // Typing "a", "b" and "c" stores one snapshot, taken before the "a", so a single undo removes
    // all three. The redo stack needs no clearing here: step_history leaves last_kind at None, so
    // the first edit after an undo or redo gets past this line.
    if (coalescing_kind(kind) && kind == h.last_kind && !has_text_selection(b)) return;
    // A value of more than 65488 bytes costs over 65536 with its 48 bytes of overhead and is not
    // stored, which also empties the undo stack.
    const bool stored = push_bounded_text_snapshot(h.undo, h.undo_bytes, snapshot_of(b));
    h.redo.clear();
    h.redo_bytes = 0;
    // After a snapshot that was not stored there is no entry to join, so the kind is reset and the
    // next edit tries to store its own.
    h.last_kind = stored ? kind : TextEditKind::None;
}

// --- edits --------------------------------------------------------------------------------

bool replace_text_selection_or_insert(DocumentImpl& doc, int block, Block& b, std::string_view given_text,
                                      TextEditKind kind) {
    // Typed, pasted or composed text enters as valid UTF-8.
    std::string valid;
    // The resulting view may refer to `valid`, so that string has to live as long as `text` is
    // used. The emptiness test and the new caret both go by the resulting text and not by the
    // given one.
    const std::string_view text = valid_utf8_text(given_text, valid);
    if (text.empty() || b.disabled) return false;
    // Taken before the value changes, as the edit can resize the control and the area it used to
    // cover needs repainting.
    const Rect old_area = subtree_visual_rect(doc, block);
    std::string value(emitted_text_control_value(b));
    std::uint64_t pos = 0;
    if (has_text_selection(b)) {
        const auto [from, to] = normalized_selection(b);
        value.replace(from, to - from, text);
        pos = from;
    } else {
        pos = std::min<std::uint64_t>(b.control().caret, value.size());
        value.insert(pos, text);
    }
    // The snapshot reads the block, so it is taken while the block still holds the old value; the
    // edit so far has touched only the local copy.
    push_text_undo(doc, block, b, kind);
    // The caret goes behind the inserted text. Putting "XYZ" over the selection from 1 to 3 in
    // "hello" gives "hXYZlo" with the caret at 1 + 3 = 4.
    set_live_text_state(doc, block, b, std::move(value), pos + text.size());
    finish_value_change(doc, block, b, old_area);
    return true;
}

bool delete_text_range(DocumentImpl& doc, int block, Block& b, std::uint64_t from, std::uint64_t to,
                       TextEditKind kind) {
    if (b.disabled) return false;
    const std::string_view current = emitted_text_control_value(b);
    from = std::min<std::uint64_t>(from, current.size());
    to = std::min<std::uint64_t>(to, current.size());
    const std::uint64_t lo = std::min(from, to), hi = std::max(from, to);
    // An empty range at the caret, as from backspace at the start of the text, returns before an
    // undo entry is made or a change reported.
    if (lo == hi && lo == b.control().caret) return false;
    // Works on a copy, since `current` is only a view and the old value is still needed for the
    // undo snapshot below.
    std::string value(current);
    value.erase(lo, hi - lo);
    push_text_undo(doc, block, b, kind);
    const Rect old_area = subtree_visual_rect(doc, block);
    set_live_text_state(doc, block, b, std::move(value), lo);
    finish_value_change(doc, block, b, old_area);
    return true;
}

namespace {

void apply_text_edit_snapshot(DocumentImpl& doc, int block, Block& b, EditingState::UndoEntry snapshot) {
    const Rect old_area = subtree_visual_rect(doc, block);
    set_live_text_state(doc, block, b, std::move(snapshot.value), snapshot.caret);
    // Has to follow set_live_text_state, which collapses the selection at the caret; in the other
    // order the restored selection would be lost.
    set_text_selection(doc, block, b, snapshot.sel_start, snapshot.sel_end);
    mark_live_mutation_dirty(doc, block, old_area, true);
    emit_text_control_change(doc, block, b);
    editing_state(doc).edit_history.last_text = emitted_text_control_value(b);
    // The next edit opens an entry of its own, so typing after an undo does not join the run from
    // before it.
    editing_state(doc).edit_history.last_kind = TextEditKind::None;
}

// Moves the newest entry of `from` into the control, the current state onto `to`.
bool step_history(DocumentImpl& doc, int block, Block& b, bool undo) {
    if (b.disabled) return false;
    // If the value was changed outside the history, this empties both stacks and the step ends
    // below with false.
    bind_history(doc, block, b);
    History& h = editing_state(doc).edit_history;
    auto& from = undo ? h.undo : h.redo;
    auto& from_bytes = undo ? h.undo_bytes : h.redo_bytes;
    auto& to = undo ? h.redo : h.undo;
    auto& to_bytes = undo ? h.redo_bytes : h.undo_bytes;
    if (from.empty()) return false;
    // The current state is saved before the entry overwrites it, which is what lets the opposite
    // command return to it.
    push_bounded_text_snapshot(to, to_bytes, snapshot_of(b));
    EditingState::UndoEntry entry = std::move(from.back());
    from.pop_back();
    // Takes off the same cost that was added on pushing: a 10-byte value frees 58 bytes. The size
    // is read before the entry is moved away on the next line.
    from_bytes -= entry.value.size() + kTextSnapshotOverhead;
    apply_text_edit_snapshot(doc, block, b, std::move(entry));
    return true;
}

} // namespace

bool undo_text_edit(DocumentImpl& doc, int block, Block& b) { return step_history(doc, block, b, true); }

bool redo_text_edit(DocumentImpl& doc, int block, Block& b) { return step_history(doc, block, b, false); }

void emit_text_control_change(DocumentImpl& doc, int block, const Block& b) {
    lxb_dom_element_t* element = element_for_block(doc, block);
    if (element == nullptr) return;
    std::string_view value = emitted_text_control_value(b);
    // A number field reports a valid finite number or nothing, as HTML's
    // value of a number input is.
    if (b.tag == "input" && b.control().input_type == "number" && !valid_floating_point_number(value)) value = {};
    // Sinks are asked in order and the first to return true ends the report, so no widget change
    // follows. They also get the emptied value when a number field holds text such as "-", though
    // the control goes on showing what was typed.
    for (const TextValueSink sink : editing_state(doc).value_sinks) {
        if (sink(doc, element, b, value)) return;
    }
    emit_widget_change(doc, element, value, false);
}

// --- clipboard ----------------------------------------------------------------------------

namespace {

// `message` is null for an exception not derived from std::exception, which offers no text to add.
void report_clipboard_failure(const char* what, const char* message) {
    TraceLine line;
    line.str("OrvaneUI clipboard ").str(what).str(" failed");
    if (message != nullptr) line.str(": ").str(message);
    line.emit();
}

} // namespace

std::string clipboard_get_text(DocumentImpl& doc) {
    if (!doc.clipboard_get) return editing_state(doc).clipboard_text;
    try {
        return doc.clipboard_get();
    } catch (const std::exception& error) {
        report_clipboard_failure("get", error.what());
    } catch (...) {
        report_clipboard_failure("get", nullptr);
    }
    // Reached only after the hook threw. The text is the one last stored by clipboard_set_text, so
    // copy and paste within the document keep working.
    return editing_state(doc).clipboard_text;
}

void clipboard_set_text(DocumentImpl& doc, std::string_view text) {
    // Stored before the hook is called, so the document's own copy is up to date even if the hook
    // throws.
    editing_state(doc).clipboard_text = std::string(text);
    if (!doc.clipboard_set) return;
    try {
        doc.clipboard_set(text);
    } catch (const std::exception& error) {
        report_clipboard_failure("set", error.what());
    } catch (...) {
        report_clipboard_failure("set", nullptr);
    }
}

} // namespace orvaneui::detail
