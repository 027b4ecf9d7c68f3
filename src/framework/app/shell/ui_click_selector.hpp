// The selector lists of Ui click handlers: parsed once when a handler is
// registered, then matched against the hovered elements on each left release.
//
// A list is comma-separated; each selector is trimmed of spaces, tabs, line
// feeds and carriage returns and is "#id", ".class" or a bare tag, matched
// exactly and case-sensitively. Empty selectors are dropped: they match
// nothing.
#pragma once

#include "orvaneui/document.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::detail {

enum class ClickSelectorKind : std::uint8_t { Id, Class, Tag };

struct ClickSelector {
    ClickSelectorKind kind = ClickSelectorKind::Tag;
    std::string name; // without "#" or "."; never empty
};

// The selectors of a list, in order; empty when none is usable.
std::vector<ClickSelector> parse_click_selectors(std::string_view list);

bool click_selector_matches(const ClickSelector& selector, const Document::HoverInfo& element);

// The first element of `chain` (deepest first) that one of the selectors
// matches; chain.size() when none does.
std::size_t first_click_match(const std::vector<ClickSelector>& selectors,
                              const std::vector<Document::HoverInfo>& chain);

} // namespace orvaneui::detail
