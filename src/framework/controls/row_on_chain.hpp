// The row under a block and the container it belongs to, looked up on the
// block's ancestor chain; list rows, tree rows and menu items all use it.
#pragma once

#include <lexbor/dom/interfaces/element.h>

namespace orvaneui::detail {

struct DocumentImpl;

// What a row is to one control. `disabled` may be null (no row refuses).
struct RowShape {
    bool (*is_row)(lxb_dom_element_t* element);
    bool (*disabled)(lxb_dom_element_t* row);
    bool (*is_container)(lxb_dom_element_t* element);
};

// Walks from `block` up through its parents: the nearest row, then the
// nearest container from that row upwards (the row itself may be one).
// False, with both cleared, when there is no row in a container or the
// nearest row is disabled.
bool find_row_on_chain(DocumentImpl& doc, int block, const RowShape& shape, lxb_dom_element_t*& container,
                       lxb_dom_element_t*& row);

} // namespace orvaneui::detail
