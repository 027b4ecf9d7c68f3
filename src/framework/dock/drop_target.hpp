// Where a dragged dock tab would land.
#pragma once

#include "orvaneui/types.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <cstdint>
#include <string>

namespace orvaneui::detail {

// A placement side is the zone minus one.
enum class DropZone : std::int32_t { None = 0, Left = 1, Right = 2, Top = 3, Bottom = 4, Tab = 5 };

// A default target is invalid, with every field zero or empty.
struct DropTarget {
    std::string parent; // target pane's panel id, "__document__" at a window edge
    DropZone zone = DropZone::None;
    Rect preview; // indicator, relative to the float host's border box
    bool valid = false;
    lxb_dom_element_t* pane = nullptr; // the root split for a window edge
    bool window_edge = false;
    bool self_noop = false; // a tab drop on the tab's own pane
};

} // namespace orvaneui::detail
