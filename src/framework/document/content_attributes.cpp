// Content attributes copied into their blocks, their changes noted.
#include "document/content_attributes.hpp"

#include "document/document_impl.hpp"
#include "document/live_mutation.hpp"

namespace orvaneui::detail {

void refresh_block_content_attribute(DocumentImpl& doc, int index, lxb_dom_element_t* element, std::string_view name) {
    Block& block = doc.blocks[std::size_t(index)];
    const BlockControl before = block.control();
    const bool was_text_entry = block.text_entry;
    refresh_block_attribute(block, element, name);
    const BlockControl& after = block.control();
    const bool layout_reads = before.img_src != after.img_src || before.input_type != after.input_type ||
                              was_text_entry != block.text_entry;
    if (layout_reads || before.placeholder != after.placeholder) doc.changed_blocks().note(index, BlockChange::Text);
    if (layout_reads) {
        doc.relayout_roots.push_back(index);
        doc.layout_dirty = true;
    }
}

} // namespace orvaneui::detail
