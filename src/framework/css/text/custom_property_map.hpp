// Custom properties as raw text, the way var() substitution reads them.
#pragma once

#include <string>
#include <unordered_map>

namespace orvaneui::detail {

// Custom-property name (with its leading "--") to its raw value text.
using CustomPropertyMap = std::unordered_map<std::string, std::string>;

} // namespace orvaneui::detail
