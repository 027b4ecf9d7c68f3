// The one custom-property map that stands in for a style without any.
#pragma once

#include "css/compute/resolved_style.hpp"

namespace orvaneui::detail {

// Empty, never modified, created on first use.
const CustomPropertyMap& empty_custom_properties();

// The style's map, or the empty one when it has none.
inline const CustomPropertyMap& custom_properties_of(const ResolvedStyle& style) {
    return style.custom_properties ? *style.custom_properties : empty_custom_properties();
}

} // namespace orvaneui::detail
