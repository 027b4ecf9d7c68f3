// Content attributes copied into their blocks, their changes noted.
#include "document/content_attributes.hpp"

#include "css/cascade/style_text.hpp"
#include "document/block_helpers.hpp"
#include "document/block_list_builder.hpp"
#include "document/dirty_rects.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "document/live_mutation.hpp"

#include <string>
#include <utility>

namespace orvaneui::detail {

namespace {

// A text control shows its value, or its placeholder when that is empty, as
// a load shows them. The value attribute is an input's default value: it is
// followed until the control has a value of its own (typed, or set through
// its widget), which the live values keep. True when the shown text changed.
bool refresh_shown_control_text(DocumentImpl& doc, lxb_dom_element_t* element, Block& b, std::string_view name) {
    const bool input = b.tag == "input";
    if (!(input && b.text_entry) && b.tag != "textarea") return false;
    if (name == "value") {
        if (!input || doc.live_text_values.contains(element)) return false;
        std::string value = loaded_control_value(b, attr_string(element, "value"));
        if (value == b.control().value) return false;
        b.edit_control().value = std::move(value);
        place_text_control_caret(doc, element, b);
    }
    std::string shown = input ? text_control_display_value(b, b.control().value) : b.control().value;
    const bool placeholder = shown.empty() && !b.control().placeholder.empty();
    if (placeholder) shown = b.control().placeholder;
    b.placeholder_shown = placeholder;
    // The same text keeps its string: a kept layout input holds a view of it.
    const bool changed = shown != b.text;
    if (changed) b.text = std::move(shown);
    doc.extensions.text_control_built(doc, element, b);
    return changed;
}

} // namespace

void refresh_block_content_attribute(DocumentImpl& doc, int index, lxb_dom_element_t* element, std::string_view name) {
    Block& block = doc.blocks[std::size_t(index)];
    const BlockControl before = block.control();
    const bool was_text_entry = block.text_entry;
    refresh_block_attribute(block, element, name);
    const BlockControl& after = block.control();
    const bool layout_reads = before.img_src != after.img_src || before.input_type != after.input_type ||
                              was_text_entry != block.text_entry;
    const bool shown = (name == "value" || before.placeholder != after.placeholder) &&
                       refresh_shown_control_text(doc, element, block, name);
    if (layout_reads || shown || before.placeholder != after.placeholder) {
        doc.changed_blocks().note(index, BlockChange::Text);
    }
    // The shown text is measured: the layout takes the noted text change.
    if (shown) doc.layout_dirty = true;
    if (layout_reads) {
        doc.relayout_roots.push_back(index);
        doc.layout_dirty = true;
    }
}

void refresh_text_area_value(DocumentImpl& doc, lxb_dom_element_t* element) {
    if (element == nullptr || tag_view(element) != "textarea" || doc.live_text_values.contains(element)) return;
    const int index = block_index_for_exact_element(doc, element);
    if (index < 0) return;
    Block& b = doc.blocks[std::size_t(index)];
    const ComputedStyle::WhiteSpace mode = doc.styles.style_store.computed(b.element).white_space;
    std::string value = loaded_control_value(b, node_text(lxb_dom_interface_node(element), mode));
    if (value == b.control().value) return;
    b.edit_control().value = std::move(value);
    place_text_control_caret(doc, element, b);
    refresh_shown_control_text(doc, element, b, "text");
    doc.changed_blocks().note(index, BlockChange::Text);
    doc.layout_dirty = true;
    add_dirty_rect(doc, block_visual_rect(doc, index));
}

void refresh_select_of_option(DocumentImpl& doc, lxb_dom_element_t* element, std::string_view name) {
    if (name != "selected" || element == nullptr || tag_view(element) != "option") return;
    lxb_dom_element_t* select = parent_element(element);
    if (select == nullptr || tag_view(select) != "select") return;
    const int index = block_index_for_exact_element(doc, select);
    if (index < 0) return;
    Block& block = doc.blocks[std::size_t(index)];
    std::string shown = select_display_text(select);
    if (shown == block.text) return;
    block.text = std::move(shown);
    doc.changed_blocks().note(index, BlockChange::Text);
    doc.layout_dirty = true;
    add_dirty_rect(doc, block_visual_rect(doc, index));
}

} // namespace orvaneui::detail
