// Applying one parsed declaration to an element's resolved style.
//
// The resolver calls this for every declaration that reaches an element, in
// cascade order; a later call simply overwrites what an earlier one wrote. A
// value that cannot be used leaves the fields it would have written unchanged.
#pragma once

#include <lexbor/css/rule.h>

#include "css/grammar/property_records.hpp"
#include "css/compute/resolved_style.hpp"

namespace orvaneui::detail {

// Writes the fields of `style` that the declaration's property maps to.
// `parent` (may be null) is read only by `border-color: inherit` and the
// CSS-wide keywords of `font`. When `apply_font_size` is false the `font`
// shorthand leaves `font_size` alone. `viewport_use` (two bytes, may be null)
// gets byte 0 set to 1 when a conversion used the viewport width and byte 1
// when it used the height. `font_size` is the em base in px.
void apply_lexbor_declaration(const lxb_css_rule_declaration_t* declaration, ResolvedStyle& style,
                              const ResolvedStyle* parent, bool apply_font_size, char* viewport_use,
                              double font_size, double viewport_width, double viewport_height);

// One keyword of vertical-align into `vertical_align`: initial, unset and
// baseline 0, middle and central 1, text-top 4, text-bottom 5; any other
// keyword leaves it unchanged.
void apply_vertical_align_keyword(ComputedStyle& computed, lxb_css_value_type_t keyword);

// text-decoration-line into `text_decoration_line`: underline 1, overline 2,
// line-through 4, or-ed; with none of them, `none` clears the bits.
void apply_text_decoration_line(ComputedStyle& computed,
                                const lxb_css_property_text_decoration_line_t& line);

} // namespace orvaneui::detail
