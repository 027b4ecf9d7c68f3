// Whether a click keeps the open layers, and closing them all but one.
#include "controls/transient_layers.hpp"

#include "controls/transient_triggers.hpp"
#include "controls/watched_candidates.hpp"
#include "core/tavrin_classes.hpp"
#include "document/block_helpers.hpp"
#include "document/control_attributes.hpp"
#include "document/dirty_rects.hpp"
#include "document/dom_queries.hpp"
#include "document/live_mutation.hpp"

#include <vector>

namespace orvaneui::detail {
namespace {

bool is_layer_class(lxb_dom_element_t* element) {
    return class_list_contains(element, "orv-select__menu") || class_list_contains(element, tvr::kMenu) ||
           class_list_contains(element, tvr::kPopover);
}

bool open_layer(lxb_dom_element_t* element) { return !has_attr(element, "hidden") && is_layer_class(element); }

bool inside_open(lxb_dom_element_t* element, std::string_view layer_class) {
    lxb_dom_element_t* layer = nearest_ancestor_with_class(element, layer_class);
    return layer != nullptr && !has_attr(layer, "hidden");
}

bool chain_keeps_layers(lxb_dom_element_t* element) {
    return inside_open(element, tvr::kPopover) || open_layer(element) || is_tvr_menu_trigger(element) ||
           is_tvr_popover_trigger(element) || attr_view(element, "data-orv-widget") == "dropdown" ||
           tag_view(element) == "select";
}

bool contains(const Rect& r, Point p) {
    return std::int64_t(r.x) <= p.x && p.x < std::int64_t(r.x) + r.w && std::int64_t(r.y) <= p.y &&
           p.y < std::int64_t(r.y) + r.h;
}

// Elements that may be dropdown lists, menus or popovers.
std::vector<lxb_dom_element_t*> layer_candidates(DocumentImpl& doc, bool below_root) {
    return watched_candidates(doc, {"orv-select__menu", tvr::kMenu, tvr::kPopover}, {}, below_root);
}

bool document_has_open_layer(DocumentImpl& doc) {
    for (lxb_dom_element_t* e : layer_candidates(doc, true)) {
        if (open_layer(e)) return true;
    }
    return false;
}

} // namespace

bool hide_transient_layer(DocumentImpl& doc, lxb_dom_element_t* layer) {
    if (layer == nullptr) return false;
    bool changed = set_attribute_on_element(doc, layer, "hidden", "");
    changed |= remove_attribute_on_element(doc, layer, "style");
    return changed;
}

bool click_preserves_transient_layers(DocumentImpl& doc, int block, Point pos) {
    const int count = int(doc.blocks.size());
    for (int i = block; i >= 0 && i < count; i = doc.blocks[std::size_t(i)].parent) {
        lxb_dom_element_t* element = element_for_block(doc, i);
        if (element != nullptr && chain_keeps_layers(element)) return true;
    }
    // Fixed-position layers drawn over content that the hit chain does not
    // pass through. Only an open layer or an element inside one keeps them,
    // so without an open layer no block's rect is measured.
    if (!document_has_open_layer(doc)) return false;
    // A block that keeps them is an open layer's or lies inside one (the
    // nearest layer of a kind around it is open): only the blocks below the
    // open layers are measured.
    auto keeps = [&](int i) {
        lxb_dom_element_t* element = element_for_block(doc, i);
        if (element == nullptr) return false;
        const Rect r = block_border_visual_rect(doc, i);
        if (r.w <= 0 || r.h <= 0 || !contains(r, pos)) return false;
        return open_layer(element) || inside_open(element, tvr::kPopover) || inside_open(element, tvr::kMenu) ||
               inside_open(element, "orv-select__menu");
    };
    for (lxb_dom_element_t* layer : layer_candidates(doc, false)) {
        if (open_layer(layer) && visit_subtree_blocks(doc, layer, keeps)) return true;
    }
    return false;
}

bool close_transient_layers(DocumentImpl& doc, lxb_dom_element_t* keep) {
    std::vector<lxb_dom_element_t*> lists;
    std::vector<lxb_dom_element_t*> menus;
    std::vector<lxb_dom_element_t*> popovers;
    std::vector<lxb_dom_element_t*> popover_triggers;
    // Candidates listed by the document, below the root, first seen first.
    for (lxb_dom_element_t* e :
         watched_candidates(doc, {"orv-select__menu", tvr::kMenu, tvr::kPopover}, {"data-tvr-toggle"}, true)) {
        if (is_tvr_popover_trigger(e)) popover_triggers.push_back(e);
        if (e == keep || has_attr(e, "hidden")) continue;
        if (class_list_contains(e, "orv-select__menu")) lists.push_back(e);
        if (class_list_contains(e, tvr::kMenu) && !class_list_contains(e, tvr::kMenuSub)) menus.push_back(e);
        if (class_list_contains(e, tvr::kPopover)) popovers.push_back(e);
    }
    bool changed = false;
    for (lxb_dom_element_t* e : lists) changed |= hide_transient_layer(doc, e);
    for (lxb_dom_element_t* e : menus) changed |= hide_transient_layer(doc, e);
    changed |= set_menu_triggers_expanded(doc, "false");
    for (lxb_dom_element_t* e : popovers) changed |= close_tvr_popover(doc, e);
    for (lxb_dom_element_t* t : popover_triggers) {
        const std::string_view expanded = attr_view(t, "aria-expanded");
        if (!expanded.empty() && expanded != "false") changed |= set_attribute_on_element(doc, t, "aria-expanded", "false");
    }
    return changed;
}

} // namespace orvaneui::detail
