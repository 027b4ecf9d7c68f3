// The 200-widget Tavrin page of the asset benchmark and the instruction-count
// driver: widgets in the Tavrin personality's markup, cycling through
// buttons, fields, checkboxes, switches, button groups, sliders and knobs.
#pragma once

#include "support/tavrin_page.hpp"

#include <iterator>
#include <string>
#include <string_view>

namespace orvaneui::bench {

inline std::string tavrin_widget_page() {
    namespace t = orvaneui::test;
    const std::string_view kinds[] = {t::kButton,   t::kPrimaryButton, t::kIconButton, t::kInputField, t::kCheckbox,
                                      t::kToggle,   t::kButtonGroup,   t::kSlider,     t::kKnob};
    std::string markup = R"(<section class="tvr-panel tvr-panel--bordered tvr-panel--raised tvr-form">)";
    for (int i = 0; i < 200; ++i) markup.append(kinds[i % std::size(kinds)]);
    markup += "</section>";
    return t::tavrin_page(markup, "compact");
}

} // namespace orvaneui::bench
