// Parsing and matching the selector lists of Ui click handlers.
#include "app/shell/ui_click_selector.hpp"

#include <algorithm>

namespace orvaneui::detail {
namespace {

constexpr std::string_view kTrimmed = " \t\n\r";

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kTrimmed);
    // Text that is empty or all whitespace ends here, so the search from the end below is sure to
    // find a character.
    if (first == std::string_view::npos) return {};
    // The length counts both ends: for " a b " first is 1 and last is 3, giving the 3 characters
    // "a b".
    return text.substr(first, text.find_last_not_of(kTrimmed) - first + 1);
}

} // namespace

// "#ok, .btn,,a" gives the id ok, the class btn and the plain name a; the empty piece is dropped.
// Only the first character sets the kind, and a name without a prefix keeps ClickSelector's
// default.
std::vector<ClickSelector> parse_click_selectors(std::string_view list) {
    std::vector<ClickSelector> out;
    while (true) {
        const std::size_t comma = list.find(',');
        // Without a comma left, the count is npos and substr takes the whole rest.
        const std::string_view text = trimmed(list.substr(0, comma));
        ClickSelector selector;
        std::string_view name = text;
        if (text.starts_with('#') || text.starts_with('.')) {
            selector.kind = text[0] == '#' ? ClickSelectorKind::Id : ClickSelectorKind::Class;
            name.remove_prefix(1);
        }
        // "#" and "." alone name nothing: an element id or class is never empty.
        if (!name.empty()) {
            selector.name = name;
            out.push_back(std::move(selector));
        }
        if (comma == std::string_view::npos) return out;
        // After a trailing comma the list is empty; one more pass drops the empty piece and
        // returns.
        list.remove_prefix(comma + 1);
    }
}

bool click_selector_matches(const ClickSelector& selector, const Document::HoverInfo& element) {
    switch (selector.kind) {
    case ClickSelectorKind::Id: return element.elem_id == selector.name;
    case ClickSelectorKind::Class:
        return std::find(element.classes.begin(), element.classes.end(), selector.name) != element.classes.end();
    case ClickSelectorKind::Tag: return element.tag == selector.name;
    }
    return false;
}

// The outer loop runs over the chain, so the earliest matching element wins whatever the order of
// the selectors. The chain's size means no match.
std::size_t first_click_match(const std::vector<ClickSelector>& selectors,
                              const std::vector<Document::HoverInfo>& chain) {
    for (std::size_t i = 0; i < chain.size(); ++i)
        for (const ClickSelector& selector : selectors)
            if (click_selector_matches(selector, chain[i])) return i;
    return chain.size();
}

// Adds each matching handler once, in list order, even if several of its selectors match. The
// functions are copied, so the chosen ones can outlive the handler list; earlier entries in chosen
// are kept.
void choose_click_handlers(const std::vector<UiClickHandler>& handlers, const std::vector<Document::HoverInfo>& chain,
                           std::vector<std::function<void()>>& chosen) {
    for (const UiClickHandler& handler : handlers)
        if (first_click_match(handler.selectors, chain) < chain.size()) chosen.push_back(handler.fn);
}

} // namespace orvaneui::detail
