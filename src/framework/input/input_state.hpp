// Input's own state in a document: the pointer, hover, active and focus, the
// scrollbar drag, and the router's table. Held in the document's extension
// table (document/extension.hpp) at the slot the assembly hands out.
//
// Invariants:
// - Block indices (hovered, active, focused, the chains, the scrollbar drag)
//   index the current block list: set_html and a recollection reset them, a
//   rebuild after structural surgery resets hover and active.
// - The table is the assembly's and lives as long as the program.
#pragma once

#include "document/document_impl.hpp"
#include "document/extension.hpp"
#include "input/block_marks.hpp"
#include "input/router_table.hpp"
#include "input/scrollbar_gesture.hpp"
#include "orvaneui/types.hpp"

#include <cstdint>
#include <vector>

namespace orvaneui::detail {

struct InputState {
    // Input's plug into the document: the record's operations and the caret
    // marks painting asks for.
    static const DocumentExtension kExtension;

    // Idle; `table` is the RouterTable the assembly installed input with
    // (null: no gestures and no click handlers beyond the router's own).
    InputState(const DocumentImpl& doc, const void* table);

    int hovered_block = -1;
    int active_block = -1;
    int focused_block = -1;
    std::vector<int> hover_chain;
    std::vector<int> active_chain;
    BlockMarks chain_marks; // scratch for refreshing a chain in time linear in its length
    BlockMarks restyle_marks; // scratch: blocks whose restyle passed a change on to their children
    std::uint64_t state_restyles = 0; // blocks restyled after a hover or active change (pointer_state_restyles)
    Point last_pointer;
    ScrollbarDrag scrollbar_drag;
    RouterTable table;
};

// Input's place in every document's extension table; the assembly installs
// the layers in the order these slots give, and checks it.
inline constexpr ExtensionSlot kInputSlot{0};

inline InputState& input_state(DocumentImpl& doc) { return extension_record<InputState>(doc, kInputSlot); }
inline const InputState& input_state(const DocumentImpl& doc) { return extension_record<InputState>(doc, kInputSlot); }
// The record when it was made already, else null (never makes it).
inline const InputState* existing_input_state(const DocumentImpl& doc) {
    return static_cast<const InputState*>(doc.extensions.existing(kInputSlot));
}

} // namespace orvaneui::detail
