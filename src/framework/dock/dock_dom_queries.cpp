// Pane and tab ids read from the live DOM.
#include "dock/dock_dom_queries.hpp"

#include "core/tavrin_classes.hpp"
#include "document/block_helpers.hpp"
#include "document/control_attributes.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "document/dom_walk.hpp"

#include <algorithm>

namespace orvaneui::detail {

namespace {

// Answers questions about panes and tabs by reading classes and attributes from the DOM on each
// call; nothing is cached, so an answer holds only until the tree next changes. Strings come back
// as copies, while elements come back as pointers into the document. Tab names go through
// dockpane_tab_panel_id, which pane_panel_id and dock_pane_tab_ids both use, so they agree on what
// a tab is called. The strip, title and split lookups try direct children only, whereas
// pane_panel_id walks the whole subtree and dock_pane_tab_ids walks the document's blocks.
constexpr std::string_view kPanePrefix = "pane-";
// The tab gestures append the same suffix to a panel id to find its body when the tab's target
// gives none, so the two spellings must stay equal.
constexpr std::string_view kBodySuffix = "-body";

constexpr std::string_view kPanels = "panels";
constexpr std::string_view kDocuments = "documents";

// Calls `visit` with each child element in order while it answers true.
template <class Visit>
void for_each_child_element(lxb_dom_element_t* parent, Visit visit) {
    // The next pointer is read after the visit, so a visitor must not move or detach the child it
    // is given. Text and comment nodes are skipped.
    for (lxb_dom_node_t* c = lxb_dom_interface_node(parent)->first_child; c != nullptr; c = c->next) {
        if (is_element_node(c) && !visit(lxb_dom_interface_element(c))) return;
    }
}

lxb_dom_element_t* first_child_with_class(lxb_dom_element_t* parent, std::string_view token) {
    lxb_dom_element_t* found = nullptr;
    for_each_child_element(parent, [&](lxb_dom_element_t* child) {
        if (class_list_contains(child, token)) found = child;
        return found == nullptr;
    });
    return found;
}

} // namespace

std::string dockpane_tab_panel_id(lxb_dom_element_t* tab) {
    if (tab == nullptr) return {};
    std::string_view id = attr_view(tab, "data-tvr-target");
    // Trimming narrows the view and leaves the attribute untouched: "#log-body" becomes
    // "log-body", then "log". A bare "#-body" ends as "-body", because the size test is strict and
    // keeps the id from becoming empty.
    if (id.starts_with('#')) id.remove_prefix(1);
    if (id.size() > kBodySuffix.size() && id.ends_with(kBodySuffix)) id.remove_suffix(kBodySuffix.size());
    return std::string(id);
}

std::string pane_panel_id(lxb_dom_element_t* pane) {
    if (pane == nullptr) return {};
    const std::string_view name = attr_view(pane, "data-orv-name");
    // "pane-left" gives "left"; a name without the prefix is ignored and the next sources are
    // tried.
    if (name.starts_with(kPanePrefix)) return std::string(name.substr(kPanePrefix.size()));
    if (lxb_dom_element_t* panel = nearest_ancestor_with_class(pane, tvr::kPanelFloating)) {
        const std::string_view dock_id = attr_view(panel, "data-tvr-dock-id");
        if (!dock_id.empty()) return std::string(dock_id);
    }
    lxb_dom_element_t* first_tab = nullptr;
    lxb_dom_node_t* root = lxb_dom_interface_node(pane);
    // The first tab is only remembered while the walk goes on, since a selected tab further along
    // must win: with A unselected before B selected, the answer is B's id.
    for (lxb_dom_node_t* node = root; node != nullptr; node = next_in_subtree(node, root)) {
        if (!is_element_node(node)) continue;
        lxb_dom_element_t* element = lxb_dom_interface_element(node);
        if (!class_list_contains(element, tvr::kDockpaneTab)) continue;
        if (attr_view(element, "aria-selected") == "true") return dockpane_tab_panel_id(element);
        if (first_tab == nullptr) first_tab = element;
    }
    // Without a tab, first_tab is still null and the call returns an empty string.
    return dockpane_tab_panel_id(first_tab);
}

std::vector<std::string> dock_pane_tab_ids(const DocumentImpl& doc, lxb_dom_element_t* pane) {
    std::vector<std::string> ids;
    if (pane == nullptr) return ids;
    for (std::size_t i = 0; i < doc.blocks.size(); ++i) {
        lxb_dom_element_t* element = element_for_block(doc, int(i));
        if (element == nullptr || !class_list_contains(element, tvr::kDockpaneTab)) continue;
        // A tab inside a pane nested in this one belongs to the inner pane, so being a descendant
        // is not enough.
        if (nearest_ancestor_with_class(element, tvr::kDockpane) != pane) continue;
        std::string id = dockpane_tab_panel_id(element);
        // The linear search drops repeats and keeps the position of the first occurrence.
        if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(std::move(id));
    }
    return ids;
}

// The tab press compares this answer with "documents" and arms no drag for such a pane, so the
// spelling matters beyond this function.
std::string dock_kind_of(lxb_dom_element_t* pane) {
    if (pane == nullptr) return std::string(kPanels);
    const std::string_view kind = attr_view(pane, "data-tvr-dock-kind");
    if (!kind.empty()) return std::string(kind);
    return std::string(class_list_contains(pane, tvr::kDockpaneCenter) ? kDocuments : kPanels);
}

lxb_dom_element_t* dock_tab_strip(lxb_dom_element_t* pane) {
    if (pane == nullptr) return nullptr;
    // A tab bar without a strip does not end the search; the pane's own children are tried next.
    if (lxb_dom_element_t* bar = first_child_with_class(pane, tvr::kDockpaneTabbar)) {
        if (lxb_dom_element_t* strip = first_child_with_class(bar, tvr::kDockpaneTabs)) return strip;
    }
    return first_child_with_class(pane, tvr::kDockpaneTabs);
}

lxb_dom_element_t* dock_title_tab(lxb_dom_element_t* pane) {
    if (pane == nullptr) return nullptr;
    lxb_dom_element_t* title_bar = first_child_with_class(pane, tvr::kDockpaneTitlebar);
    if (title_bar == nullptr) return nullptr;
    lxb_dom_element_t* found = nullptr;
    for_each_child_element(title_bar, [&](lxb_dom_element_t* child) {
        // Both marks are needed, so an ordinary tab in the title bar is passed over.
        if (class_list_contains(child, tvr::kDockpaneTab) && has_attr(child, "data-tvr-title-tab")) found = child;
        return found == nullptr;
    });
    return found;
}

// The size of this list decides whether a floating panel holds a single tab, so a title tab plus
// one strip tab counts as two.
std::vector<lxb_dom_element_t*> dock_tabs(lxb_dom_element_t* pane) {
    std::vector<lxb_dom_element_t*> tabs;
    if (pane == nullptr) return tabs;
    if (lxb_dom_element_t* title = dock_title_tab(pane)) tabs.push_back(title);
    if (lxb_dom_element_t* strip = dock_tab_strip(pane)) {
        for_each_child_element(strip, [&](lxb_dom_element_t* child) {
            if (class_list_contains(child, tvr::kDockpaneTab)) tabs.push_back(child);
            return true;
        });
    }
    return tabs;
}

lxb_dom_element_t* dock_root_split(lxb_dom_element_t* host) {
    if (host == nullptr) return nullptr;
    return class_list_contains(host, tvr::kDock) ? host : first_child_with_class(host, tvr::kDock);
}

} // namespace orvaneui::detail
