// Pane and tab ids read from the live DOM.
#include "dock/dock_dom_queries.hpp"

#include "document/block_helpers.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "document/dom_walk.hpp"

#include <algorithm>
#include <charconv>
#include <climits>
#include <system_error>

namespace orvaneui::detail {

namespace {

constexpr std::string_view kPanePrefix = "pane-";
constexpr std::string_view kBodySuffix = "-body";

bool has_class(lxb_dom_element_t* element, std::string_view token) {
    return class_tokens_contain(attr_view(element, "class"), token);
}

} // namespace

std::string dockpane_tab_panel_id(lxb_dom_element_t* tab) {
    if (tab == nullptr) return {};
    std::string_view id = attr_view(tab, "data-tvr-target");
    if (id.starts_with('#')) id.remove_prefix(1);
    if (id.size() > kBodySuffix.size() && id.ends_with(kBodySuffix)) id.remove_suffix(kBodySuffix.size());
    return std::string(id);
}

std::string pane_panel_id(lxb_dom_element_t* pane) {
    if (pane == nullptr) return {};
    const std::string_view name = attr_view(pane, "data-orv-name");
    if (name.starts_with(kPanePrefix)) return std::string(name.substr(kPanePrefix.size()));
    if (lxb_dom_element_t* panel = nearest_ancestor_with_class(pane, "tvr-panel--floating")) {
        const std::string_view dock_id = attr_view(panel, "data-tvr-dock-id");
        if (!dock_id.empty()) return std::string(dock_id);
    }
    lxb_dom_element_t* first_tab = nullptr;
    lxb_dom_node_t* root = lxb_dom_interface_node(pane);
    for (lxb_dom_node_t* node = root; node != nullptr; node = next_in_subtree(node, root)) {
        if (!is_element_node(node)) continue;
        lxb_dom_element_t* element = lxb_dom_interface_element(node);
        if (!has_class(element, "tvr-dockpane__tab")) continue;
        if (attr_view(element, "aria-selected") == "true") return dockpane_tab_panel_id(element);
        if (first_tab == nullptr) first_tab = element;
    }
    return dockpane_tab_panel_id(first_tab);
}

std::vector<std::string> dock_pane_tab_ids(const DocumentImpl& doc, lxb_dom_element_t* pane) {
    std::vector<std::string> ids;
    if (pane == nullptr) return ids;
    for (std::size_t i = 0; i < doc.blocks.size(); ++i) {
        lxb_dom_element_t* element = element_for_block(doc, int(i));
        if (element == nullptr || !has_class(element, "tvr-dockpane__tab")) continue;
        if (nearest_ancestor_with_class(element, "tvr-dockpane") != pane) continue;
        std::string id = dockpane_tab_panel_id(element);
        if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(std::move(id));
    }
    return ids;
}

int dock_int_attr(lxb_dom_element_t* element, std::string_view name, int fallback) {
    if (element == nullptr) return fallback;
    std::string_view text = attr_view(element, name);
    while (!text.empty() && (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r'))) {
        text.remove_prefix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Digits only: from_chars would take a second sign.
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits == 0) return fallback;
    long long value = 0;
    if (std::from_chars(text.data(), text.data() + digits, value).ec == std::errc::result_out_of_range) {
        value = LLONG_MAX;
    }
    if (negative) value = -value;
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace orvaneui::detail
