// Input-method composition shown inside the focused text control: the marked
// text is inserted at the caret into what the control displays and lays out,
// while its value, caret and selection keep the committed state. One
// composition per document.
#pragma once

#include "document/block.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <cstdint>
#include <string_view>
#include <utility>

namespace orvaneui::detail {

struct DocumentImpl;

// The value with the marked text in it while composing, else the value.
std::string_view composed_text_value(const DocumentImpl& doc, int block, const Block& control);
// The caret, moved by the input method's cursor while composing.
std::uint64_t composed_caret_offset(const DocumentImpl& doc, int block, const Block& control);
// Byte range of the marked text inside the composed value; (0, 0) when idle.
std::pair<std::uint64_t, std::uint64_t> composition_display_range(const DocumentImpl& doc, int block,
                                                                  const Block& control);
// Hangul marked text (Korean input methods) is shown without an underline.
bool is_hangul_composition(std::string_view text);

// Re-applies a composition to a freshly collected block of the composing
// element (no dirtying, no blink).
void splice_composition_display(DocumentImpl& doc, const lxb_dom_element_t* element, Block& control);

} // namespace orvaneui::detail
