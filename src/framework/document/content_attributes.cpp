// Content attributes copied into their blocks, their changes noted.
#include "document/content_attributes.hpp"

#include "document/document_impl.hpp"
#include "document/live_mutation.hpp"

namespace orvaneui::detail {

void refresh_block_content_attribute(DocumentImpl& doc, int index, lxb_dom_element_t* element, std::string_view name) {
    Block& block = doc.blocks[std::size_t(index)];
    const BlockControl before = block.control();
    refresh_block_attribute(block, element, name);
    if (before.img_src != block.control().img_src || before.placeholder != block.control().placeholder) {
        doc.changed_blocks().note(index, BlockChange::Text);
    }
}

} // namespace orvaneui::detail
