// Merging "style" attribute values property by property, for a node whose
// widget writes its style more than once in one pass.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvaneui::detail {

// (property, declaration) pairs in first-written order.
using StyleDeclarations = std::vector<std::pair<std::string, std::string>>;

// Splits `text` at ";", trims spaces and tabs, skips empty pieces; each
// declaration replaces the one with the same property (the text before the
// first ":", trailing spaces removed, compared case-sensitively) in place or
// is appended. "color: red; margin:0" then "color:blue" holds
// "color:blue", "margin:0".
void merge_style_declarations(StyleDeclarations& list, std::string_view text);

// The declarations joined with ";" (no spaces, no trailing separator).
std::string join_style_declarations(const StyleDeclarations& list);

} // namespace orvaneui::detail
