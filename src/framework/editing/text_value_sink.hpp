// Where a text control's edited value goes: a layer above editing may take
// the values of its own inputs (a colour field's hex input feeds the field)
// before the value becomes a widget change. The assembly hands editing the
// sinks in the order they are asked.
#pragma once

#include "document/block.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <span>
#include <string_view>

namespace orvaneui::detail {

struct DocumentImpl;

// True when the sink took the value of the control's element.
using TextValueSink = bool (*)(DocumentImpl& doc, lxb_dom_element_t* element, const Block& control,
                               std::string_view value);

// What the assembly installs editing with.
struct TextValueSinks {
    std::span<const TextValueSink> sinks;
};

} // namespace orvaneui::detail
