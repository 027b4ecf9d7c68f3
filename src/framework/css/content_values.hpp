// The type id of a content value given as a string, outside lexbor's keyword table.
#pragma once

#include <lexbor/css/css.h>

namespace orvaneui::detail::css {

inline constexpr lxb_css_value_type_t kContentString = 65536;

} // namespace orvaneui::detail::css
