// var() references in raw CSS text, replaced from an element's custom
// properties.
#pragma once

#include "css/compute/resolved_style.hpp"

#include <string>
#include <string_view>

namespace orvaneui::detail {

// Nesting deeper than this is left as written; so is a cycle, which ends as
// the innermost reference.
inline constexpr int kMaxStyleVarDepth = 12;

// `text` with every "var(--name[, fallback])" replaced by the name's value
// (or else the fallback), both expanded again at depth + 1. Unknown names
// without a fallback stay as written. Names match exactly, case included.
std::string expand_style_vars(std::string_view text, const CustomPropertyMap& props, int depth);

// expand_style_vars at depth 0 with the style's custom properties (none when
// the style has no map).
std::string substitute_style_vars(std::string_view text, const ResolvedStyle& style);

} // namespace orvaneui::detail
