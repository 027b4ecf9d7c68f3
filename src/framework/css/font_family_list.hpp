// The family list shared by font-family and the font shorthand.
#pragma once

#include <lexbor/css/css.h>

namespace orvaneui::detail::css {

// Appends the entry that a string or identifier token names: an identifier
// that lexbor knows as a keyword becomes a generic entry, anything else a
// name entry with a NUL-terminated copy in the parser's memory. False when
// an allocation failed; the list is unchanged then.
bool append_family_entry(lxb_css_parser_t* parser, const lxb_css_syntax_token_t* token,
                         lxb_css_property_font_family_t* list);

// Prints the entries separated by ", ": generic ones as their keyword, names
// as identifiers when they can be, else as quoted strings.
lxb_status_t serialize_family_list(const lxb_css_property_font_family_t* list, lexbor_serialize_cb_f cb,
                                   void* ctx);

} // namespace orvaneui::detail::css
