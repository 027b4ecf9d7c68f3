// What docking changed at run time, as the application and the view
// builder's dock providers read it back.
#include "core/tavrin_classes.hpp"
#include "dock/dock_state.hpp"
#include "document/block_helpers.hpp"
#include "document/document_impl.hpp"

#include "orvaneui/document.hpp"

#include <charconv>
#include <string_view>
#include <system_error>
#include <utility>

namespace orvaneui {
namespace {

constexpr std::string_view kPanePrefix = "pane-";
constexpr std::string_view kFixedFlex = "flex:0 0 ";

// The last attribute of that name, as the DOM would keep it; null when none.
std::optional<std::string_view> last_attr_value(const Block& block, std::string_view name) {
    std::optional<std::string_view> found;
    for (const auto& [n, v] : block.attrs) {
        if (n == name) found = v;
    }
    return found;
}

// The size a splitter wrote into a pane's style ("flex:0 0 240px;..."); 0
// when there is none, it is not positive or it does not fit an int.
int splitter_size(std::string_view style) {
    const std::size_t at = style.find(kFixedFlex);
    if (at == std::string_view::npos) return 0;
    const char* first = style.data() + at + kFixedFlex.size();
    int size = 0;
    const auto [end, ec] = std::from_chars(first, style.data() + style.size(), size);
    if (ec != std::errc() || end == first) return 0;
    return size > 0 ? size : 0;
}

} // namespace

std::vector<std::pair<std::string, int>> Document::dock_pane_sizes() const {
    if (!impl) return {};
    std::vector<std::pair<std::string, int>> sizes;
    for (const Block& block : impl->blocks) {
        if (!detail::block_has_class(block, tvr::kDockpane)) continue;
        const std::optional<std::string_view> name = last_attr_value(block, "data-orv-name");
        const std::optional<std::string_view> style = last_attr_value(block, "style");
        if (!name || name->empty() || !name->starts_with(kPanePrefix)) continue;
        if (!style || style->size() < kFixedFlex.size()) continue;
        const int size = splitter_size(*style);
        if (size > 0) sizes.emplace_back(name->substr(kPanePrefix.size()), size);
    }
    return sizes;
}

Document::DockPlacement Document::dock_override(std::string_view panel_id) const {
    if (!impl) return {};
    const auto& overrides = detail::dock_state(std::as_const(*impl)).dock_overrides;
    const auto it = overrides.find(std::string(panel_id));
    return it != overrides.end() ? it->second : DockPlacement{};
}

std::vector<std::pair<std::string, Document::DockPlacement>> Document::dock_overrides() const {
    if (!impl) return {};
    const auto& overrides = detail::dock_state(std::as_const(*impl)).dock_overrides;
    return {overrides.begin(), overrides.end()};
}

void Document::reset_dock_state() {
    if (!impl) return;
    detail::DockState& dock = detail::dock_state(*impl);
    dock.dock_overrides.clear();
    dock.dock_active_tabs.clear();
}

std::string Document::dock_active_tab(std::string_view pane_id) const {
    if (!impl) return {};
    const auto& tabs = detail::dock_state(std::as_const(*impl)).dock_active_tabs;
    const auto it = tabs.find(std::string(pane_id));
    return it != tabs.end() ? it->second : std::string();
}

} // namespace orvaneui
