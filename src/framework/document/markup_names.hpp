// Attribute and element names that hosts and views hand to the live DOM.
//
// lexbor lower-cases HTML attribute names as it stores them, so every road
// that compares a name (mutation scopes, selector relevance) must see the
// lower-case form too. Names with characters that end or split a name in
// markup are refused: serialized again, they would read as other markup.
#pragma once

#include <string>
#include <string_view>

namespace orvaneui::detail {

// Non-empty, without ASCII whitespace, controls, quotes, '<', '>', '/' or '='.
bool is_valid_attribute_name(std::string_view name);
// An ASCII letter, then what an attribute name may hold.
bool is_valid_element_name(std::string_view name);
// The name with ASCII upper-case letters lowered; `storage` holds the result
// only when the name had any.
std::string_view ascii_lower_name(std::string_view name, std::string& storage);

} // namespace orvaneui::detail
