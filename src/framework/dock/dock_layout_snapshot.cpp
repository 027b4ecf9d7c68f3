// Document::dock_layout, the dock arrangement read back from the live DOM as
// a value, and the flag that tells the application a gesture restructured it.
#include "core/tavrin_classes.hpp"
#include "dock/dock_dom_queries.hpp"

#include "css/text/inline_style_scan.hpp"
#include "document/block_helpers.hpp"
#include "document/block_rects.hpp"
#include "document/control_attributes.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "document/dom_walk.hpp"
#include "document/int_attributes.hpp"
#include "document/settle.hpp"
#include "orvaneui/document.hpp"

#include <lexbor/html/interfaces/document.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace orvaneui {
namespace {

using Node = Document::DockLayout::Node;

// Splits nested deeper than this are left out of their parent's children:
// the node tree is built and destroyed recursively, and a page may nest
// elements far deeper than any workspace does.
constexpr int kMaxSplitDepth = 256;

// The node of a split (class "tvr-dock") or of anything else taken as a pane.
Node node_for(lxb_dom_element_t* element, int depth) {
    // A split fills only the flex text, the direction and the children; the kind, parent, side and
    // tabs belong to panes. The split branch returns early, so those fields keep their defaults
    // there.
    Node node;
    node.flex = detail::scan_inline_decl_value(element, "flex");
    if (detail::class_list_contains(element, tvr::kDock)) {
        node.is_split = true;
        node.vertical = detail::class_list_contains(element, tvr::kDockV);
        // The root enters at depth 0, so a split at depth 256 is still returned with its direction
        // but with no children, and the recursion ends there.
        if (depth >= kMaxSplitDepth) return node;
        for (lxb_dom_node_t* c = lxb_dom_interface_node(element)->first_child; c != nullptr; c = c->next) {
            if (!detail::is_element_node(c)) continue;
            lxb_dom_element_t* child = lxb_dom_interface_element(c);
            if (detail::class_list_contains(child, tvr::kSplitter)) continue;
            // Children that are neither a split nor a pane are passed over whole: a pane wrapped
            // in some other element is not found.
            if (detail::class_list_contains(child, tvr::kDock) || detail::class_list_contains(child, tvr::kDockpane)) {
                node.children.push_back(node_for(child, depth + 1));
            }
        }
        return node;
    }
    node.kind = detail::dock_kind_of(element);
    node.dock_parent = detail::attr_string(element, "data-orv-dock-parent");
    node.side = detail::int_attr(element, "data-orv-dock-side", -1);
    for (lxb_dom_element_t* tab : detail::dock_tabs(element)) {
        std::string id = detail::dockpane_tab_panel_id(tab);
        // A tab without a panel id is left out, and so can never become the active tab either.
        if (id.empty()) continue;
        // The last selected tab wins.
        if (detail::attr_view(tab, "aria-selected") == "true") node.active_tab = id;
        // Moved only after active_tab has copied the string; the other order would leave the
        // active id empty.
        node.tabs.push_back(std::move(id));
    }
    return node;
}

// The leading integer of a style declaration; empty when it is not declared.
// A value without leading digits counts as 0.
std::optional<int> declared(lxb_dom_element_t* panel, std::string_view name) {
    const std::string value = detail::scan_inline_decl_value(panel, name);
    if (value.empty()) return std::nullopt;
    return detail::leading_int(value).value_or(0);
}

// Either sign is enough: the class on the pane, or a title tab found in it.
bool title_only(lxb_dom_element_t* pane) {
    return detail::class_list_contains(pane, tvr::kDockpaneTitleOnly) || detail::dock_title_tab(pane) != nullptr;
}

// The inline style comes first and the laid-out box only fills in what the style does not declare.
// With no host box or no usable panel box, an undeclared position keeps its default and an
// undeclared size becomes 0.
Document::DockLayout::FloatingPanel floating_panel(const detail::DocumentImpl& doc, lxb_dom_element_t* panel,
                                                   lxb_dom_element_t* pane, const Rect* host) {
    Document::DockLayout::FloatingPanel out;
    const int block = detail::block_index_for_exact_element(doc, panel);
    const Rect box_rect = block >= 0 ? detail::block_rect(doc, std::size_t(block)) : Rect{};
    const Rect* box = block >= 0 ? &box_rect : nullptr;
    const bool usable = host != nullptr && box != nullptr && box->w >= 1 && box->h > 0;

    // `left` wins when both sides are declared. A declared value without digits still counts, as
    // 0, so it stops the fall to `right` or to the measured box.
    if (const auto left = declared(panel, "left")) {
        out.x = *left;
    } else if (const auto right = declared(panel, "right")) {
        out.x = *right;
        out.from_right = true;
    } else if (usable) {
        // Measured positions are made relative to the host: a box at 340 in a host at 100 gives
        // 240. The subtraction runs in 64 bits so that distant coordinates cannot overflow it.
        out.x = int(std::int64_t(box->x) - host->x);
    }
    if (const auto top = declared(panel, "top")) {
        out.y = *top;
    } else if (const auto bottom = declared(panel, "bottom")) {
        out.y = *bottom;
        out.from_bottom = true;
    } else if (usable) {
        out.y = int(std::int64_t(box->y) - host->y);
    }
    out.w = declared(panel, "width").value_or(usable ? box->w : 0);
    out.h = declared(panel, "height").value_or(usable ? box->h : 0);
    out.title_only = title_only(pane);
    // The pane is the root of its own small tree, so the depth starts again at 0.
    out.pane = node_for(pane, 0);
    return out;
}

} // namespace

Document::DockLayout Document::dock_layout() const {
    DockLayout layout;
    if (!impl || impl->html_document == nullptr) return layout;
    // Settled before any block is looked up, because the boxes read below have to match the DOM
    // being walked.
    detail::settle(*impl);
    const detail::DocumentImpl& doc = *impl;
    lxb_html_body_element_t* body = lxb_html_document_body_element(doc.html_document);
    if (body == nullptr) return layout;
    lxb_dom_element_t* host = detail::first_descendant_with_class(lxb_dom_interface_element(body), tvr::kDockFloathost);
    if (host == nullptr) return layout;
    lxb_dom_element_t* root = detail::dock_root_split(host);
    if (root == nullptr) return layout;
    // Each return above leaves has_root false, which is how a caller tells a missing arrangement
    // from an empty one.
    layout.has_root = true;
    layout.root = node_for(root, 0);

    const int host_block = detail::block_index_for_exact_element(doc, host);
    const Rect host_rect = host_block >= 0 ? detail::block_rect(doc, std::size_t(host_block)) : Rect{};
    const Rect* host_box = host_block >= 0 ? &host_rect : nullptr;
    lxb_dom_node_t* top = lxb_dom_interface_node(host);
    // The walk covers the host's whole subtree, so floating panels are listed in document order
    // however deep they sit. One without a dock pane inside is not listed.
    for (lxb_dom_node_t* n = top; n != nullptr; n = detail::next_in_subtree(n, top)) {
        if (!detail::is_element_node(n)) continue;
        lxb_dom_element_t* panel = lxb_dom_interface_element(n);
        if (!detail::class_list_contains(panel, tvr::kPanelFloating)) continue;
        lxb_dom_element_t* pane = detail::first_descendant_with_class(panel, tvr::kDockpane);
        if (pane != nullptr) layout.floating.push_back(floating_panel(doc, panel, pane, host_box));
    }
    return layout;
}

// Reading clears the flag, so several changes between two calls are reported as a single true.
bool Document::take_dock_structure_changed() {
    if (!impl) return false;
    return std::exchange(impl->dock_structure_dirty, false);
}

} // namespace orvaneui
