// Ids of the list markers, outside lexbor's keyword table.
#pragma once

#include <lexbor/css/css.h>

namespace orvaneui::detail::css {

inline constexpr lxb_css_value_type_t kListMarkerDisc = 8192;
inline constexpr lxb_css_value_type_t kListMarkerCircle = 8193;
inline constexpr lxb_css_value_type_t kListMarkerSquare = 8194;
inline constexpr lxb_css_value_type_t kListMarkerDecimal = 8195;

} // namespace orvaneui::detail::css
