// Moving tabs between panes and tidying the pane they left.
#include "dock/dock_tab_moves.hpp"

#include "core/tavrin_classes.hpp"
#include "dock/dock_dom_queries.hpp"
#include "dock/dock_dom_writes.hpp"
#include "dock/dock_splits.hpp"
#include "dock/pane_tabs.hpp"
#include "document/block_helpers.hpp"
#include "document/control_attributes.hpp"
#include "document/dom_queries.hpp"
#include "document/dom_walk.hpp"

#include <string>

namespace orvaneui::detail {
namespace {

// Moves a tab with its body panel and toolbars between panes by direct DOM writes, and keeps the
// panes' selection, headers and count classes in step. dock_move_tab_to opens the destination's
// header, moves the parts and selects the tab; dock_cleanup_source is a separate step for the pane
// left behind, which it may remove. A lone tab can sit in the title bar or in the strip:
// sync_floating_pane_titlebar converts one way, open_destination_header the other. Count classes
// are derived from the DOM, so they must be refreshed after tabs have moved.
bool is_tab(lxb_dom_element_t* element) { return class_list_contains(element, tvr::kDockpaneTab); }

// The presence of the attribute hides, whatever its value, so showing an element means dropping
// it.
void set_hidden_raw(lxb_dom_element_t* element, bool hidden) {
    if (hidden) {
        write_attr(element, "hidden", "");
    } else {
        drop_attr(element, "hidden");
    }
}

// A title tab leaves its title role when it becomes a strip tab.
void strip_title_marks(lxb_dom_element_t* tab) {
    write_class(tab, tvr::kPanelTitle, false);
    write_class(tab, tvr::kPanelTitleDockTab, false);
    drop_attr(tab, "data-tvr-title-tab");
}

// A tab bar with an empty strip and toolbar slot.
lxb_dom_element_t* create_tab_bar(DocumentImpl& doc) {
    lxb_dom_element_t* bar = create_dock_element(doc, "div", tvr::kDockpaneTabbar);
    lxb_dom_element_t* strip = create_dock_element(doc, "div", tvr::kDockpaneTabs);
    lxb_dom_element_t* tools = create_dock_element(doc, "div", tvr::kDockpaneToolbars);
    if (bar == nullptr || strip == nullptr || tools == nullptr) return nullptr;
    move_to_end(bar, strip);
    move_to_end(bar, tools);
    return bar;
}

// A title-only destination gets a strip, and its title tab moves into it.
void open_destination_header(DocumentImpl& doc, lxb_dom_element_t* dest) {
    lxb_dom_element_t* title_bar = first_child_with_class_of(dest, tvr::kDockpaneTitlebar);
    lxb_dom_element_t* title = dock_title_tab(dest);
    lxb_dom_element_t* tab_bar = first_child_with_class_of(dest, tvr::kDockpaneTabbar);
    if (title != nullptr) {
        // An existing strip is reused, such as one in a tab bar that sync_floating_pane_titlebar
        // hid.
        if (dock_tab_strip(dest) == nullptr) {
            if (lxb_dom_element_t* bar = create_tab_bar(doc)) move_after(title_bar, bar);
        }
        if (lxb_dom_element_t* strip = dock_tab_strip(dest)) {
            strip_title_marks(title);
            append_tab_to_strip(strip, title);
            // Only after the title tab has moved out, since the bar goes with everything still
            // inside it.
            remove_for_good(title_bar);
            // The lookup above ran before a bar could be created, so a new one has to be found
            // here.
            if (tab_bar == nullptr) tab_bar = first_child_with_class_of(dest, tvr::kDockpaneTabbar);
            if (tab_bar != nullptr) drop_attr(tab_bar, "hidden");
            update_pane_tab_count_classes(dest);
        }
        return;
    }
    if (tab_bar != nullptr) drop_attr(tab_bar, "hidden");
    update_pane_tab_count_classes(dest);
}

} // namespace

// The tabs stay together ahead of trailing children: adding C to x, A, B, y gives x, A, B, C, y,
// while adding it to x, y puts it before x.
void append_tab_to_strip(lxb_dom_element_t* strip, lxb_dom_element_t* tab) {
    lxb_dom_element_t* last_tab = nullptr;
    lxb_dom_element_t* first_other = nullptr;
    for (lxb_dom_element_t* c = first_element_child_of(strip); c != nullptr; c = next_element_sibling(c)) {
        // The tab may already be in this strip and can't serve as its own anchor.
        if (c == tab) continue;
        if (is_tab(c)) {
            last_tab = c;
        } else if (first_other == nullptr && last_tab == nullptr) {
            first_other = c;
        }
    }
    if (last_tab != nullptr) {
        move_after(last_tab, tab);
    } else if (first_other != nullptr) {
        move_before(first_other, tab);
    } else {
        move_to_end(strip, tab);
    }
}

void update_pane_tab_count_classes(lxb_dom_element_t* pane) {
    if (pane == nullptr) return;
    const std::size_t count = dock_tabs(pane).size();
    write_class(pane, tvr::kDockpaneSingleTab, count == 1);
    write_class(pane, tvr::kDockpaneMultiTab, count > 1);
    // Tested separately from the count, as it depends on where the tab sits, not on how many there
    // are.
    write_class(pane, tvr::kDockpaneTitleOnly, dock_title_tab(pane) != nullptr);
}

// With a null tab every tab is deselected, but panels and toolbars keep their visibility. The same
// holds for a given tab whose target doesn't start with "#", except that it is marked selected.
void select_pane_tab_raw(lxb_dom_element_t* pane, lxb_dom_element_t* tab) {
    if (pane == nullptr) return;
    for (lxb_dom_element_t* t : dock_tabs(pane)) write_attr(t, "aria-selected", t == tab ? "true" : "false");
    if (tab == nullptr) return;
    const std::string target(attr_view(tab, "data-tvr-target"));
    if (!target.starts_with('#')) return;
    // Body panels match by bare id and toolbars by the whole target: for "#files" the panel's id
    // is files, while the toolbar's attribute is "#files". The view looks into the local copy,
    // which must outlive the loops.
    const std::string_view id = std::string_view(target).substr(1);
    if (lxb_dom_element_t* body = first_child_with_class_of(pane, tvr::kDockpaneBody)) {
        for (lxb_dom_element_t* c = first_element_child_of(body); c != nullptr; c = next_element_sibling(c)) {
            // Only direct children marked as tab panels are switched; other content of the body
            // stays as it is.
            if (has_attr(c, "data-tvr-tabpanel")) set_hidden_raw(c, attr_view(c, "id") != id);
        }
    }
    for (lxb_dom_element_t* toolbar : collect_tab_toolbars(pane)) {
        set_hidden_raw(toolbar, attr_view(toolbar, "data-tvr-tabtoolbar") != target);
    }
}

// Returns a finished list, so the caller can move the toolbars while going through it.
std::vector<lxb_dom_element_t*> collect_pane_toolbars_for_panel(lxb_dom_element_t* root, std::string_view value) {
    std::vector<lxb_dom_element_t*> out;
    for (lxb_dom_element_t* toolbar : collect_tab_toolbars(root)) {
        if (attr_view(toolbar, "data-tvr-tabtoolbar") == value) out.push_back(toolbar);
    }
    return out;
}

bool is_floating_panels_pane(lxb_dom_element_t* pane) {
    return pane != nullptr && dock_kind_of(pane) == "panels" &&
           nearest_ancestor_with_class(pane, tvr::kPanelFloating) != nullptr;
}

bool dock_move_tab_to(DocumentImpl& doc, lxb_dom_element_t* tab, lxb_dom_element_t* body, lxb_dom_element_t* dest) {
    if (tab == nullptr || body == nullptr || dest == nullptr) return false;
    // Moving an element into its own subtree would tear the DOM apart.
    if (lies_within(dest, tab) || lies_within(dest, body)) return false;
    // Must be read before the move, since afterwards the tab's nearest pane is the destination.
    lxb_dom_element_t* source = nearest_ancestor_with_class(tab, tvr::kDockpane);
    if (first_element_child_of(dest) != nullptr) {
        open_destination_header(doc, dest);
    } else {
        update_pane_tab_count_classes(dest);
    }
    // Looked up only now because a title-only destination gets its strip in the step above.
    lxb_dom_element_t* strip = dock_tab_strip(dest);
    lxb_dom_element_t* dest_body = first_child_with_class_of(dest, tvr::kDockpaneBody);
    if (strip == nullptr || dest_body == nullptr) return false;

    const std::string target(attr_view(tab, "data-tvr-target"));
    lxb_dom_element_t* dest_bar = first_child_with_class_of(dest, tvr::kDockpaneTabbar);
    lxb_dom_element_t* dest_tools = first_child_with_class_of(dest_bar, tvr::kDockpaneToolbars);
    if (!target.empty() && dest_tools != nullptr && source != nullptr) {
        // Toolbars must arrive before the selection below, which shows those of the moved tab and
        // hides the others.
        for (lxb_dom_element_t* toolbar : collect_pane_toolbars_for_panel(source, target)) move_to_end(dest_tools, toolbar);
    }
    strip_title_marks(tab);
    append_tab_to_strip(strip, tab);
    // The source may now have no selected tab; dock_cleanup_source restores one. When source and
    // destination are the same, the update at the end covers it.
    if (source != nullptr && source != dest) update_pane_tab_count_classes(source);
    move_to_end(dest_body, body);
    // Needs the tab and its body panel in place, so that it can deselect the destination's other
    // tabs and hide their panels.
    select_pane_tab_raw(dest, tab);
    update_pane_tab_count_classes(dest);
    return true;
}

void dock_cleanup_source(DocumentImpl& doc, lxb_dom_element_t* pane) {
    if (pane == nullptr) return;
    const std::vector<lxb_dom_element_t*> tabs = dock_tabs(pane);
    if (tabs.empty()) {
        // An empty pane in a floating panel takes the whole panel with it, so neither pointer may
        // be used afterwards.
        if (lxb_dom_element_t* panel = nearest_ancestor_with_class(pane, tvr::kPanelFloating)) {
            remove_for_good(panel);
        } else {
            remove_from_split(doc, pane);
        }
        return;
    }
    bool any_selected = false;
    for (lxb_dom_element_t* t : tabs) any_selected = any_selected || attr_view(t, "aria-selected") == "true";
    // If a floating panels pane with tabs A and B loses the selected B, A is selected here and
    // then becomes the panel's title below.
    if (!any_selected) select_pane_tab_raw(pane, tabs.front());
    if (tabs.size() == 1 && is_floating_panels_pane(pane)) {
        sync_floating_pane_titlebar(doc, pane);
    } else {
        update_pane_tab_count_classes(pane);
    }
}

void sync_floating_pane_titlebar(DocumentImpl& doc, lxb_dom_element_t* pane) {
    if (!is_floating_panels_pane(pane)) return;
    // The title is already in place, so only the classes need refreshing.
    if (dock_title_tab(pane) != nullptr) {
        update_pane_tab_count_classes(pane);
        return;
    }
    const std::vector<lxb_dom_element_t*> tabs = dock_tabs(pane);
    if (tabs.size() != 1) return;
    lxb_dom_element_t* tab = tabs.front();
    lxb_dom_element_t* title_bar = first_child_with_class_of(pane, tvr::kDockpaneTitlebar);
    if (title_bar == nullptr) {
        title_bar = create_dock_element(doc, "header", tvr::class_list<tvr::kPanelHeader, tvr::kDockpaneTitlebar>);
        lxb_dom_element_t* tools = create_dock_element(doc, "div", tvr::kPanelTools);
        if (title_bar == nullptr || tools == nullptr) return;
        write_attr(title_bar, "data-tvr-drag-handle", "");
        move_to_end(title_bar, tools);
        lxb_dom_element_t* tab_bar = first_child_with_class_of(pane, tvr::kDockpaneTabbar);
        // The new title bar goes ahead of the tab bar, else ahead of the first child; a pane
        // without children just receives it.
        lxb_dom_element_t* before = tab_bar != nullptr ? tab_bar : first_element_child_of(pane);
        if (before != nullptr) {
            move_before(before, title_bar);
        } else {
            move_to_end(pane, title_bar);
        }
    }
    write_class(tab, tvr::kPanelTitle, true);
    write_class(tab, tvr::kPanelTitleDockTab, true);
    write_attr(tab, "data-tvr-title-tab", "");
    write_attr(tab, "aria-selected", "true");
    if (lxb_dom_element_t* tools = first_child_with_class_of(title_bar, tvr::kPanelTools)) {
        move_before(tools, tab);
    } else {
        move_to_end(title_bar, tab);
    }
    if (lxb_dom_element_t* tab_bar = first_child_with_class_of(pane, tvr::kDockpaneTabbar)) {
        // Hidden, not removed, so open_destination_header can show it again when another tab
        // arrives.
        write_attr(tab_bar, "hidden", "");
    }
    update_pane_tab_count_classes(pane);
}

} // namespace orvaneui::detail
