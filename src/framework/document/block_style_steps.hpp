// Style steps that the block builder runs on each element after the cascade:
// pseudo-state overlay, extension rules, the textarea size the user chose,
// and the readers of the generated-content values.
#pragma once

#include "css/cascade/extension_rules.hpp"
#include "css/cascade/generated_content_rules.hpp"
#include "css/grammar/grid_template_columns.hpp"
#include "css/grammar/resize_keyword.hpp"
#include "css/compute/resolved_style.hpp"
#include "document/block.hpp"

#include <string_view>

namespace orvaneui::detail {

struct DocumentImpl;

// Hover, active and focus rules matching the block, onto the style.
void apply_pseudo_overlay(DocumentImpl& doc, const Block& block, ResolvedStyle& style);

// cursor and resize written in the element's style attribute, over the cascade.
void apply_inline_cursor_and_resize(lxb_dom_element_t* element, ResolvedStyle& style);
// The same from the attribute's text (css/text/inline_style_scan.hpp).
void apply_inline_cursor_and_resize(std::string_view style_text, ResolvedStyle& style);

} // namespace orvaneui::detail
