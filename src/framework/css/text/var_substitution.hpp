// var() references in the value of an unparsed declaration, replaced from the
// element's custom properties before the value is parsed again.
//
// Not the same rules as expand_style_vars (raw values of our own passes): a
// missing name without fallback gives nothing here, "var(" matches in any
// case, and nesting goes 32 levels deep.
#pragma once

#include "css/text/custom_property_map.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace orvaneui::detail {

// Text at a deeper nesting than this is kept as written, so a property that
// refers to itself ends as a literal "var(".
inline constexpr int kMaxVarDepth = 32;

// Largest text one reference may grow the value to. Every level can name the
// next one several times, so the expansion could otherwise double per level.
inline constexpr std::size_t kMaxSubstitutedBytes = std::size_t{64} * 1024;

// Bytes of property values and fallbacks that one call may read in while
// expanding; bounds the work of chains that expand to little or nothing.
inline constexpr std::size_t kMaxVarReadBytes = std::size_t{1} << 20;

// `text` with every var(name[, fallback]) replaced by the name's trimmed value,
// or else the trimmed fallback, each substituted again one level deeper; a
// missing name without fallback gives nothing. A reference whose expansion
// would pass either limit above counts as missing. Names match exactly.
std::string substitute_var_references(std::string_view text, const CustomPropertyMap& properties,
                                      int depth);

} // namespace orvaneui::detail
