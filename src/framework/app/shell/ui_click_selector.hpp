// Ui click handlers and their selector lists: a list is parsed once when
// its handler is registered, then matched against the hovered elements on
// each left release to choose the handlers that run.
//
// A list is comma-separated; each selector is trimmed of spaces, tabs, line
// feeds and carriage returns and is "#id", ".class" or a bare tag, matched
// exactly and case-sensitively. Empty selectors are dropped: they match
// nothing.
#pragma once

#include "orvaneui/document.hpp"

#include <cstdint>
#include <functional>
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

// One registration of Ui::on_click.
struct UiClickHandler {
    std::string selector_list; // as registered
    std::vector<ClickSelector> selectors; // the list parsed
    std::function<void()> fn;
};

// Appends to `chosen` a copy of the function of each handler, in order, that
// matches some element of `chain`: each at most once. Runs no handler.
void choose_click_handlers(const std::vector<UiClickHandler>& handlers, const std::vector<Document::HoverInfo>& chain,
                           std::vector<std::function<void()>>& chosen);

} // namespace orvaneui::detail
