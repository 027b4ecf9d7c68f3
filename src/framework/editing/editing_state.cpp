// What editing's record does when the document loads or loses an element, and
// the rest of its document extension.
#include "editing/editing_state.hpp"

#include "editing/text_composition.hpp"

namespace orvaneui::detail {

EditingState::EditingState(const DocumentImpl& doc, const void* sinks) : caret_blink_epoch(doc.made_at) {
    if (sinks != nullptr) value_sinks = static_cast<const TextValueSinks*>(sinks)->sinks;
}

namespace {

// Kept across a load: the undo history, a composition, the caret blink and
// the clipboard text.
void notify(void* record, DocumentImpl& /*doc*/, DocumentEvent event) {
    if (event != DocumentEvent::ContentForgotten) return;
    EditingState& s = *static_cast<EditingState*>(record);
    s.text_drag = {};
    s.last_text_click.valid = false;
}

bool holds_elements(const void* record) {
    const EditingState& s = *static_cast<const EditingState*>(record);
    return s.edit_history.element != nullptr || s.composition.element != nullptr;
}

void element_leaving(void* record, const lxb_dom_element_t* el) {
    EditingState& s = *static_cast<EditingState*>(record);
    if (s.edit_history.element == el) s.edit_history = {};
    if (s.composition.element == el) s.composition = {};
}

void* make(const DocumentImpl& doc, const void* sinks) { return new EditingState(doc, sinks); }

// A rebuilt control of the composing element shows the composition again.
void text_control_built(DocumentImpl& doc, const lxb_dom_element_t* element, Block& control) {
    if (existing_editing_state(doc) != nullptr) splice_composition_display(doc, element, control);
}

bool composed_text(const DocumentImpl& doc, int block, const Block& control, std::string_view& text) {
    if (existing_editing_state(doc) == nullptr) return false;
    text = composed_text_value(doc, block, control);
    return true;
}

} // namespace

const DocumentExtension EditingState::kExtension{
    .make = make,
    .destroy = destroy_extension_record<EditingState>,
    .notify = notify,
    .holds_elements = holds_elements,
    .element_leaving = element_leaving,
    .text_control_built = text_control_built,
    .composed_text = composed_text,
};

} // namespace orvaneui::detail
