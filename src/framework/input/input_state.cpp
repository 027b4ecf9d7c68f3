// What input's record does when the document loads or rebuilds its blocks,
// and the rest of its document extension.
#include "input/input_state.hpp"

#include "input/caret_marks.hpp"

#include <cstddef>
#include <cstdint>

namespace orvaneui::detail {

InputState::InputState(const DocumentImpl& /*doc*/, const void* table) {
    if (table != nullptr) this->table = *static_cast<const RouterTable*>(table);
}

namespace {

constexpr std::uint8_t kHoverBit = 1;
constexpr std::uint8_t kActiveBit = 2;

void forget_hover(InputState& s) {
    s.hovered_block = -1;
    s.active_block = -1;
    s.hover_chain.clear();
    s.active_chain.clear();
}

// Kept across a load: the last pointer position.
void forget_content(InputState& s) {
    s.scrollbar_drag = {};
    forget_hover(s);
    s.focused_block = -1;
}

// The chains again from the state bits the rebuilt blocks kept, so that
// every element holding a bit stays in a chain and the next refresh takes
// it off when the pointer is elsewhere: a chain emptied alone would leave
// such an element hovered for good.
void chains_from_state_bits(InputState& s, const DocumentImpl& doc) {
    forget_hover(s);
    const StyleStore& store = doc.styles.style_store;
    for (int i = 0; i < int(doc.blocks.size()); ++i) {
        const ElementId id = doc.blocks[std::size_t(i)].element;
        if (store.element_of(id) == nullptr) continue;
        const std::uint8_t state = store.state_bits(id);
        if ((state & kHoverBit) != 0) s.hover_chain.push_back(i);
        if ((state & kActiveBit) != 0) s.active_chain.push_back(i);
    }
}

void notify(void* record, DocumentImpl& doc, DocumentEvent event) {
    InputState& s = *static_cast<InputState*>(record);
    switch (event) {
    case DocumentEvent::ContentForgotten: forget_content(s); break;
    case DocumentEvent::BlocksRecollected:
        chains_from_state_bits(s, doc);
        s.focused_block = -1;
        break;
    case DocumentEvent::HoverForgotten: chains_from_state_bits(s, doc); break;
    case DocumentEvent::ControlsDetached: break;
    }
}

void* make(const DocumentImpl& doc, const void* table) { return new InputState(doc, table); }

} // namespace

const DocumentExtension InputState::kExtension{
    .make = make,
    .destroy = destroy_extension_record<InputState>,
    .notify = notify,
    .caret_marks = input_caret_marks,
};

} // namespace orvaneui::detail
