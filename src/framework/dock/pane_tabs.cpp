// Finding and switching dock tabs.
#include "dock/pane_tabs.hpp"

#include "core/tavrin_classes.hpp"
#include "dock/dock_dom_queries.hpp"
#include "dock/dock_dom_writes.hpp"
#include "dock/dock_state.hpp"
#include "dock/dock_state_text.hpp"
#include "dock/dock_trace.hpp"
#include "document/block_helpers.hpp"
#include "document/control_attributes.hpp"
#include "document/dom_queries.hpp"
#include "document/dom_walk.hpp"
#include "document/live_mutation.hpp"
#include "document/trigger_target.hpp"
#include "document/widget_changes.hpp"

#include <string>

namespace orvaneui::detail {
namespace {

// Each element child of `parent` that `pick` accepts gets `write(child)`;
// true when any write changed something.
template <class Pick, class Write>
bool write_children(lxb_dom_element_t* parent, Pick pick, Write write) {
    bool changed = false;
    if (parent == nullptr) return false;
    for (lxb_dom_node_t* c = lxb_dom_interface_node(parent)->first_child; c != nullptr; c = c->next) {
        if (!is_element_node(c)) continue;
        lxb_dom_element_t* child = lxb_dom_interface_element(c);
        // The call to write stands left of the || so that it runs for each accepted child; with
        // changed first, the loop would stop writing after the first child that changed.
        if (pick(child)) changed = write(child) || changed;
    }
    return changed;
}

// The attribute hides by being present, whatever its value, so showing an element means removing
// it rather than writing "false".
bool set_hidden(DocumentImpl& doc, lxb_dom_element_t* element, bool hidden) {
    return hidden ? set_attribute_on_element(doc, element, "hidden", "")
                  : remove_attribute_on_element(doc, element, "hidden");
}

} // namespace

bool find_dockpane_tab_at(const DocumentImpl& doc, int block, lxb_dom_element_t*& out) {
    // The range test ends the climb when a block has no parent in the list, and it also turns a
    // negative or too large starting index into a plain false.
    for (int b = block; b >= 0 && b < int(doc.blocks.size()); b = doc.blocks[std::size_t(b)].parent) {
        lxb_dom_element_t* element = element_for_block(doc, b);
        if (element != nullptr && class_list_contains(element, tvr::kDockpaneTab)) {
            out = element;
            return true;
        }
    }
    return false;
}

lxb_dom_element_t* find_dockpane_tab_for_panel_id(const DocumentImpl& doc, std::string_view panel_id) {
    if (panel_id.empty()) return nullptr;
    for (std::size_t i = 0; i < doc.blocks.size(); ++i) {
        if (!block_has_class(doc.blocks[i], tvr::kDockpaneTab)) continue;
        lxb_dom_element_t* element = element_for_block(doc, int(i));
        if (element != nullptr && dockpane_tab_panel_id(element) == panel_id) return element;
    }
    return nullptr;
}

std::vector<lxb_dom_element_t*> collect_tab_toolbars(lxb_dom_element_t* root) {
    std::vector<lxb_dom_element_t*> out;
    if (root == nullptr) return out;
    lxb_dom_node_t* top = lxb_dom_interface_node(root);
    // The walk is bounded by top, so it visits the root and its descendants and never runs on into
    // the root's siblings.
    for (lxb_dom_node_t* n = top; n != nullptr; n = next_in_subtree(n, top)) {
        if (is_element_node(n) && has_attr(lxb_dom_interface_element(n), "data-tvr-tabtoolbar")) {
            out.push_back(lxb_dom_interface_element(n));
        }
    }
    return out;
}

bool switch_dockpane_tab(DocumentImpl& doc, lxb_dom_element_t* tab) {
    if (tab == nullptr) return false;
    lxb_dom_element_t* body = tvr_target_for_trigger(doc, tab);
    if (body == nullptr) return false;
    // Both halves must hold for an early return: a tab marked selected whose body is still hidden
    // goes on, and the writes below bring the two back into agreement.
    if (attr_view(tab, "aria-selected") == "true" && !has_attr(body, "hidden")) return false;
    lxb_dom_element_t* tab_parent = parent_element_of(tab);
    lxb_dom_element_t* pane = tab_parent != nullptr ? nearest_ancestor_with_class(tab_parent, tvr::kDockpane) : nullptr;
    if (pane == nullptr) return false;
    // The ids and the target are copied into strings before the first write, so the later
    // comparisons and map updates do not depend on attribute text staying in place while
    // attributes change.
    const std::string pane_id = pane_panel_id(pane);
    const std::string panel_id = dockpane_tab_panel_id(tab);
    const std::string target(attr_view(tab, "data-tvr-target"));

    bool changed = write_children(
        tab_parent, [](lxb_dom_element_t* c) { return class_list_contains(c, tvr::kDockpaneTab); },
        [&](lxb_dom_element_t* c) {
            return set_attribute_on_element(doc, c, "aria-selected", c == tab ? "true" : "false");
        });
    changed = write_children(
                  parent_element_of(body), [](lxb_dom_element_t* c) { return has_attr(c, "data-tvr-tabpanel"); },
                  [&](lxb_dom_element_t* c) { return set_hidden(doc, c, c != body); }) ||
              changed;
    // The comparison is on exact text: with data-tvr-target "#log", a toolbar whose
    // data-tvr-tabtoolbar is "#log" is shown, while "log" or "#out" is hidden.
    for (lxb_dom_element_t* toolbar : collect_tab_toolbars(pane)) {
        changed = set_hidden(doc, toolbar, attr_view(toolbar, "data-tvr-tabtoolbar") != target) || changed;
    }

    if (!pane_id.empty() && !panel_id.empty()) {
        auto& active = dock_state(doc).dock_active_tabs;
        // The map holds only departures from the default. In pane "a", choosing tab "b" stores a
        // -> b, and choosing tab "a" again erases the entry, so a missing entry stands for the
        // pane's own tab.
        if (pane_id == panel_id) {
            active.erase(pane_id);
        } else {
            active[pane_id] = panel_id;
        }
        if (dock_trace_enabled()) dock_trace("active-tab pane=" + pane_id + " active=" + panel_id);
        dock_trace_state(doc, "after-active-tab");
    }
    // This runs after the attributes and the remembered tab are updated, and also when an id is
    // empty, since only the map needs the ids.
    emit_widget_change(doc, tab, "tab", false);
    return changed;
}

} // namespace orvaneui::detail
