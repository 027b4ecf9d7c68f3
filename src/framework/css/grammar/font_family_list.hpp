// Building the family list that font-family and the font shorthand share.
#pragma once

#include <lexbor/css/css.h>

namespace orvaneui::detail::css {

// Appends the entry that a string or identifier token names: an identifier
// that lexbor knows as a keyword becomes a generic entry, anything else a
// name entry with a NUL-terminated copy in the parser's memory. False when
// an allocation failed; the list is unchanged then.
bool append_family_entry(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                         lxb_css_property_font_family_t* list);

} // namespace orvaneui::detail::css
