// Editing's own state in a document: the undo history, the caret blink, an
// input-method composition, the drag selection and the last press in a text
// control, and the clipboard's fallback text. Held in the document's
// extension table (document/extension.hpp) at the slot the assembly hands
// out.
//
// Invariants:
// - Every element pointer names an element in the document's DOM: when an
//   element leaves it, the history and a composition naming it go back to
//   idle, so an element made later at the same address inherits nothing.
// - Block indices (the drag selection, the last press) index the current
//   block list: set_html resets them.
// - The values, carets and selections the controls show are the document's
//   own (DocumentImpl): block building reads them.
#pragma once

#include "document/document_impl.hpp"
#include "document/extension.hpp"
#include "editing/text_edits.hpp"
#include "editing/text_value_sink.hpp"
#include "orvaneui/types.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orvaneui::detail {

struct EditingState {
    // Editing's plug into the document: the record's operations, the
    // composition in rebuilt and laid-out controls.
    static const DocumentExtension kExtension;

    // Idle; the caret blink counts from the document's making. `sinks` are
    // what the assembly hands editing at install (a TextValueSinks).
    EditingState(const DocumentImpl& doc, const void* sinks);

    struct UndoEntry {
        std::string value;
        std::uint64_t caret = 0;
        std::uint64_t sel_start = 0;
        std::uint64_t sel_end = 0;
    };

    struct UndoStack {
        lxb_dom_element_t* element = nullptr;
        std::vector<UndoEntry> undo;
        std::vector<UndoEntry> redo;
        std::uint64_t undo_bytes = 0;
        std::uint64_t redo_bytes = 0;
        TextEditKind last_kind = TextEditKind::None; // of the newest entry, for coalescing
        std::string last_text;
    };

    struct Composition {
        lxb_dom_element_t* element = nullptr;
        std::string marked;
        std::uint64_t caret = 0;
        std::uint64_t clause_begin = 0;
        std::uint64_t clause_end = 0;
        std::string composed; // the control text with the marked text in it
    };

    struct TextDrag {
        int block = -1;
        std::uint64_t anchor = 0;
    };

    struct LastTextClick {
        bool valid = false;
        int block = -1;
        Point position;
        std::chrono::steady_clock::time_point time{};
    };

    UndoStack edit_history;
    double caret_blink_interval_ms = 500.0;
    std::chrono::steady_clock::time_point caret_blink_epoch;
    bool caret_visible = true;
    Composition composition;
    TextDrag text_drag;
    LastTextClick last_text_click;
    // What copy and cut wrote, read back by paste when the host gives no
    // clipboard.
    std::string clipboard_text;
    // Where edited values go before they become widget changes.
    std::span<const TextValueSink> value_sinks;
};

// Editing's place in every document's extension table; the assembly installs
// the layers in the order these slots give, and checks it.
inline constexpr ExtensionSlot kEditingSlot{1};

inline EditingState& editing_state(DocumentImpl& doc) { return extension_record<EditingState>(doc, kEditingSlot); }
inline const EditingState& editing_state(const DocumentImpl& doc) {
    return extension_record<EditingState>(doc, kEditingSlot);
}
// The record when it was made already, else null (never makes it).
inline const EditingState* existing_editing_state(const DocumentImpl& doc) {
    return static_cast<const EditingState*>(doc.extensions.existing(kEditingSlot));
}

} // namespace orvaneui::detail
