// What interaction's record does when the document loads, rebuilds its blocks
// or loses an element.
#include "interaction/interaction_state.hpp"

#include <cstddef>
#include <cstdint>

namespace orvaneui::detail {
namespace {

constexpr std::uint8_t kHoverBit = 1;
constexpr std::uint8_t kActiveBit = 2;

// Covers only the drags that name control elements; the scrollbar, splitter and text drags are
// left to the caller.
void reset_control_drags(InteractionState& s) {
    s.live_control = {};
    s.color_drag = {};
    s.tree_drag = {};
}

// Drops the active block along with the hover but leaves focus alone, so callers that lose focus
// too must reset focused_block themselves.
void forget_hover(InteractionState& s) {
    s.hovered_block = -1;
    s.active_block = -1;
    s.hover_chain.clear();
    s.active_chain.clear();
}

// Kept across a load: the undo history, a composition, the caret blink, the
// pressed menu item and element, the last pointer position.
void forget_content(InteractionState& s) {
    s.scrollbar_drag = {};
    s.splitter_drag = {};
    reset_control_drags(s);
    s.text_layouts.clear();
    s.text_layout_keys.clear();
    s.select_anchors.clear();
    s.text_drag = {};
    // Only the flag is dropped; the old block, position and time stay in the record.
    s.last_text_click.valid = false;
    forget_hover(s);
    s.focused_block = -1;
}

// The chains again from the state bits that the recollection kept.
void rebuild_chains(InteractionState& s, const DocumentImpl& doc) {
    // Old indices mean nothing in the new block list. Only the chains are recovered below;
    // hovered_block, active_block and focused_block stay at -1.
    forget_hover(s);
    s.focused_block = -1;
    const StyleStore& store = doc.styles.style_store;
    for (int i = 0; i < int(doc.blocks.size()); ++i) {
        const ElementId id = doc.blocks[std::size_t(i)].element;
        // A block whose id has no element in the store is passed over before its state bits are
        // read.
        if (store.element_of(id) == nullptr) continue;
        const std::uint8_t state = store.state_bits(id);
        // The two bits are tested separately, so state 3 puts a block in both chains. Each chain
        // comes out in ascending block order.
        if ((state & kHoverBit) != 0) s.hover_chain.push_back(i);
        if ((state & kActiveBit) != 0) s.active_chain.push_back(i);
    }
}

// The record arrives untyped; the cast holds because these functions are registered only in
// InteractionState::kOps.
void notify(void* record, DocumentImpl& doc, DocumentEvent event) {
    InteractionState& s = *static_cast<InteractionState*>(record);
    switch (event) {
    case DocumentEvent::ContentForgotten: forget_content(s); break;
    case DocumentEvent::BlocksRecollected: rebuild_chains(s, doc); break;
    case DocumentEvent::HoverForgotten: forget_hover(s); break;
    case DocumentEvent::ControlsDetached: reset_control_drags(s); break;
    }
}

// Asks about the same records that element_leaving clears. A new element pointer in the state has
// to be added to both functions, or a record could go on naming an element that has left.
bool holds_elements(const void* record) {
    const InteractionState& s = *static_cast<const InteractionState*>(record);
    const InteractionState::TreeDrag& tree = s.tree_drag;
    return !s.text_layout_keys.empty() || !s.select_anchors.empty() || s.splitter_drag.previous != nullptr ||
           s.splitter_drag.next != nullptr || s.pressed_menu_item.item != nullptr || s.pressed_element != nullptr ||
           s.color_drag.field != nullptr || s.color_drag.part != nullptr || tree.tree != nullptr ||
           tree.row != nullptr || tree.target != nullptr || tree.select_container != nullptr ||
           tree.select_row != nullptr || s.live_control.element != nullptr || s.edit_history.element != nullptr ||
           s.composition.element != nullptr;
}

// Uses `el` only as an address to compare or look up and never reads the element. A match resets
// the whole record, because its other fields describe a gesture or text that belonged to that
// element.
void element_leaving(void* record, const lxb_dom_element_t* el) {
    InteractionState& s = *static_cast<InteractionState*>(record);
    if (!s.text_layout_keys.empty()) s.text_layout_keys.erase(el);
    if (!s.select_anchors.empty()) {
        s.select_anchors.erase(el);
        // An element can be a key or the stored anchor of another entry; erasing by key alone
        // would leave entries that still point at it.
        std::erase_if(s.select_anchors, [el](const auto& entry) { return entry.second == el; });
    }
    // Losing either neighbour ends the drag, which needs both sides.
    if (s.splitter_drag.previous == el || s.splitter_drag.next == el) s.splitter_drag = {};
    if (s.pressed_menu_item.item == el) s.pressed_menu_item = {};
    if (s.pressed_element == el) s.pressed_element = nullptr;
    if (s.color_drag.field == el || s.color_drag.part == el) s.color_drag = {};
    const InteractionState::TreeDrag& tree = s.tree_drag;
    if (tree.tree == el || tree.row == el || tree.target == el || tree.select_container == el ||
        tree.select_row == el) {
        s.tree_drag = {};
    }
    if (s.live_control.element == el) s.live_control = {};
    if (s.edit_history.element == el) s.edit_history = {};
    if (s.composition.element == el) s.composition = {};
}

} // namespace

// The entries are positional, so their order must follow the fields of StateSlotOps; the last hook
// is not supplied.
const StateSlotOps InteractionState::kOps{
    delete_slot_record<InteractionState>, notify, holds_elements, element_leaving, nullptr,
};

} // namespace orvaneui::detail
