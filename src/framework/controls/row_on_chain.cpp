// The shared walk behind the row and menu item lookups.
#include "controls/row_on_chain.hpp"

#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"

#include <cstddef>

namespace orvaneui::detail {

// The row is held in a local until a container turns up, so the outputs are set together or stay
// null.
bool find_row_on_chain(DocumentImpl& doc, int block, const RowShape& shape, lxb_dom_element_t*& container,
                       lxb_dom_element_t*& row) {
    container = row = nullptr;
    lxb_dom_element_t* found = nullptr;
    const int count = int(doc.blocks.size());
    for (int i = block; i >= 0 && i < count; i = doc.blocks[std::size_t(i)].parent) {
        lxb_dom_element_t* e = element_for_block(doc, i);
        if (e == nullptr) continue;
        if (found == nullptr) {
            if (!shape.is_row(e)) continue;
            // A disabled row ends the search at once; climbing on could select an enabled row that
            // encloses it.
            if (shape.disabled != nullptr && shape.disabled(e)) return false;
            found = e;
        }
        // Reached in the same step that finds the row.
        if (shape.is_container(e)) {
            container = e;
            row = found;
            return true;
        }
    }
    return false;
}

} // namespace orvaneui::detail
