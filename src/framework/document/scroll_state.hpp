// One saved scroll position, matched back to a block by element, then by
// data-orv-name, then by id.
#pragma once

#include <lexbor/dom/interfaces/element.h>

#include <string>

namespace orvaneui::detail {

struct ScrollStateEntry {
    lxb_dom_element_t* element = nullptr; // null unless the snapshot kept elements
    std::string id;
    std::string name; // data-orv-name, "" when none
    std::string tag;
    int scroll_y = 0;
};

} // namespace orvaneui::detail
