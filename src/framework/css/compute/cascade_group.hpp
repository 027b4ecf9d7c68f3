// Tie-break of equal cascade priorities: a shorthand applies before the
// longhands it covers, so a longhand of equal priority overrides it.
#pragma once

#include "css/grammar/property_ids.hpp"

#include <cstdint>

namespace orvaneui::detail {

// 0 for the shorthands over several sides or parts, 1 for the one-side border
// shorthands, 2 for everything else.
constexpr int property_cascade_group(std::uintptr_t id) {
    switch (id) {
    case ORV_CSS_PROPERTY_BACKGROUND:
    case ORV_CSS_PROPERTY_BORDER:
    case ORV_CSS_PROPERTY_BORDER_COLOR:
    case ORV_CSS_PROPERTY_BORDER_RADIUS:
    case ORV_CSS_PROPERTY_FLEX:
    case ORV_CSS_PROPERTY_GAP:
    case ORV_CSS_PROPERTY_MARGIN:
    case ORV_CSS_PROPERTY_PADDING:
    case ORV_CSS_PROPERTY_OVERFLOW:
    case ORV_CSS_PROPERTY_FONT:
    case ORV_CSS_PROPERTY_BORDER_STYLE:
    case ORV_CSS_PROPERTY_BORDER_WIDTH:
    case ORV_CSS_PROPERTY_INSET:
        return 0;
    case ORV_CSS_PROPERTY_BORDER_TOP:
    case ORV_CSS_PROPERTY_BORDER_RIGHT:
    case ORV_CSS_PROPERTY_BORDER_BOTTOM:
    case ORV_CSS_PROPERTY_BORDER_LEFT:
        return 1;
    default:
        return 2;
    }
}

} // namespace orvaneui::detail
