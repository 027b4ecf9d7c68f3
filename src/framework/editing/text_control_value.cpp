/*
 * Replaces a text control's value while keeping the caret, selection and displayed text in step
 * with it. A new value is first compared with the text laid out so far, then written to the block
 * and to the document's per-element maps. The block keeps the value and the shown text apart,
 * because the shown text may be a placeholder or another display form.
 */
#include "editing/text_control_value.hpp"

#include "document/block.hpp"
#include "document/block_helpers.hpp"
#include "document/document_impl.hpp"
#include "editing/editing_state.hpp"
#include "layout/text_control_geometry.hpp"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace orvaneui::detail {

void set_shown_text(DocumentImpl& doc, int block, Block& b, std::string shown) {
    const bool placeholder = shown.empty() && !b.control().placeholder.empty();
    if (placeholder) shown = b.control().placeholder;
    // The same text keeps its string: a kept layout input holds a view of it.
    if (shown != b.text) {
        doc.changed_blocks().note(block, BlockChange::Text);
        b.text = std::move(shown);
    }
    b.placeholder_shown = placeholder;
}

void set_live_text_state(DocumentImpl& doc, int block, Block& b, std::string value, std::uint64_t caret) {
    lxb_dom_element_t* element = doc.styles.style_store.element_of(b.element);
    // Must come before the composition is dropped and the block's text replaced: laid_out_text
    // reads that old state, and the difference would be lost afterwards.
    note_laid_out_text_change(doc, element, laid_out_text(doc, block, b), value);
    if (element != nullptr && existing_editing_state(doc) != nullptr) {
        EditingState& editing = editing_state(doc);
        if (editing.composition.element == element) editing.composition = {};
    }

    caret = std::min<std::uint64_t>(caret, value.size());
    b.edit_control().caret = caret;
    b.edit_control().sel_start = caret;
    b.edit_control().sel_end = caret;
    set_shown_text(doc, block, b, text_control_display_value(b, value));
    if (element != nullptr) {
        // The map takes a copy here because the string is moved into the block below.
        doc.live_text_values[element] = value;
        doc.text_carets[element] = caret;
        doc.text_selections[element] = DocumentImpl::TextSelection{caret, caret};
    }
    b.edit_control().value = std::move(value);
    // The text is measured by the layout (a textarea's height follows it).
    doc.layout_dirty = true;
}

void set_live_text_value(DocumentImpl& doc, int block, Block& b, std::string value) {
    // The size is read before the move, which may leave the string empty.
    const std::uint64_t end = value.size();
    set_live_text_state(doc, block, b, std::move(value), end);
}

} // namespace orvaneui::detail
