// Popovers: free-form panels placed next to their trigger, keeping their own
// inline style while open and getting it back when they close.
#include "controls/transient_layers.hpp"
#include "core/tavrin_classes.hpp"

#include "css/text/declaration_text.hpp"
#include "document/block_helpers.hpp"
#include "document/dirty_rects.hpp"
#include "document/dom_queries.hpp"
#include "document/live_mutation.hpp"
#include "controls/color_field.hpp"
#include "document/control_attributes.hpp"
#include "controls/overlay_placement.hpp"
#include "controls/transient_triggers.hpp"

#include <algorithm>
#include <string>

namespace orvaneui::detail {
namespace {

// The width the popover's styles give it, grown to the border box.
int styled_width(DocumentImpl& doc, lxb_dom_element_t* popover, int block) {
    // Without a resolver no style can be read, so the width is the same 220 that ends the function
    // when there is no laid-out box either.
    if (doc.styles.resolver == nullptr) return 220;
    const ComputedStyle s = resolve_element_style(doc, popover).computed;
    if (s.width > 0) {
        int w = s.width;
        // A content-box width leaves out paddings and borders, so they are added: 200 with 12 px
        // of padding and a 1 px border on both sides gives 226. Bit 8 of the sides mask goes with
        // the left border and bit 2 with the right; a border whose bit is clear adds nothing.
        if (s.border_box == 0) {
            w += s.padding_left + s.padding_right;
            if ((s.border_style_sides & 8u) != 0) w += s.border_left_width;
            if ((s.border_style_sides & 2u) != 0) w += s.border_right_width;
        }
        return std::max(w, 1);
    }
    // No positive CSS width: the laid-out box decides, and a popover without a block gets an empty
    // rect and so 220.
    const Rect r = block >= 0 ? block_border_visual_rect(doc, block) : Rect{};
    return r.w > 0 ? r.w : 220;
}

std::string px(int v) { return std::to_string(v) + "px"; }

} // namespace

// Climbs the block parents from the hit block. A trigger whose target is not a popover does not
// end the climb, so an outer trigger can still match; both outputs stay null on false.
bool find_tvr_popover_trigger_at(DocumentImpl& doc, int block, lxb_dom_element_t*& trigger,
                                 lxb_dom_element_t*& popover) {
    trigger = popover = nullptr;
    const int count = int(doc.blocks.size());
    for (int i = block; i >= 0 && i < count; i = doc.blocks[std::size_t(i)].parent) {
        lxb_dom_element_t* e = element_for_block(doc, i);
        if (!is_tvr_popover_trigger(e)) continue;
        lxb_dom_element_t* target = tvr_target_for_trigger(doc, e);
        if (class_list_contains(target, tvr::kPopover)) {
            trigger = e;
            popover = target;
            return true;
        }
    }
    return false;
}

// The popover's "hidden" attribute is the only open state consulted: absent means open, so this
// press closes it. The result is true when any of the steps changed something.
bool toggle_tvr_popover(DocumentImpl& doc, lxb_dom_element_t* trigger, lxb_dom_element_t* popover) {
    if (trigger == nullptr || popover == nullptr) return false;
    if (!has_attr(popover, "hidden")) {
        bool changed = close_tvr_popover(doc, popover);
        changed |= set_attribute_on_element(doc, trigger, "aria-expanded", "false");
        return changed;
    }
    bool changed = false;
    lxb_dom_element_t* field = nearest_ancestor_with_class(trigger, tvr::kColorfield);
    // The picker inside shows the field's colour.
    if (field != nullptr) changed |= sync_tvr_colorfield(doc, field, current_tvr_colorfield_hsv(field), false, false);
    // Read before the open style is written below; read later, it would hold the placed style and
    // closing would restore that.
    const std::string base = attr_string(popover, "style");

    const int own_block = doc.block_index.find(doc, popover);
    int w = styled_width(doc, popover, own_block);
    int fallback_height = 64;
    if (own_block >= 0) {
        const Rect r = block_border_visual_rect(doc, own_block);
        // A laid-out box overrides the styled width and the 64 px fallback, each only when
        // positive.
        if (r.w > 0) w = r.w;
        if (r.h > 0) fallback_height = r.h;
    }
    lxb_dom_element_t* anchor = field != nullptr ? field : trigger;
    const int anchor_block = block_index_for_element_or_ancestor(doc, anchor);
    // Stands in as a 1x1 anchor at the origin when neither the anchor nor an ancestor has a block.
    Rect anchor_rect{0, 0, 1, 1};
    if (anchor_block >= 0) {
        anchor_rect = block_border_visual_rect(doc, anchor_block);
        // A popover in a colour field is at least as wide as the field: 220 beside a 260 px field
        // becomes 260.
        if (field != nullptr) w = std::max(w, anchor_rect.w);
    }
    std::string placement = attr_string(trigger, "data-tvr-placement");
    if (placement.empty()) placement = "bottom";
    const int wanted = estimate_menu_height(doc, popover, fallback_height);
    const OverlayPlacement place = place_overlay(doc, anchor_rect, w, wanted, placement, 6);
    // The height goes in as a maximum, so short content stays short and longer content scrolls.
    const std::string style = style_with_properties(base, {{"display", "flex"},
                                                           {"position", "fixed"},
                                                           {"left", px(place.left)},
                                                           {"top", px(place.top)},
                                                           {"width", px(w)},
                                                           {"max-height", px(place.height)},
                                                           {"overflow", "auto"},
                                                           {"z-index", "400"}});
    changed |= close_transient_layers(doc, popover);
    // Stored even when empty: the close tests for the attribute's presence first, then for its
    // text.
    changed |= set_attribute_on_element(doc, popover, "data-tvr-base-style", base);
    changed |= remove_attribute_on_element(doc, popover, "hidden");
    changed |= set_attribute_on_element(doc, popover, "style", style);
    changed |= set_attribute_on_element(doc, trigger, "aria-expanded", "true");
    return changed;
}

// Undoes the style and "hidden" writes of the toggle. It is not given the trigger, so
// "aria-expanded" is left to the caller, as the toggle does.
bool close_tvr_popover(DocumentImpl& doc, lxb_dom_element_t* popover) {
    if (popover == nullptr) return false;
    bool changed = set_attribute_on_element(doc, popover, "hidden", "");
    if (has_attr(popover, "data-tvr-base-style")) {
        const std::string base = attr_string(popover, "data-tvr-base-style");
        // An empty saved style means there was nothing to restore, so the attribute is removed
        // instead of being left blank.
        changed |= base.empty() ? remove_attribute_on_element(doc, popover, "style")
                                : set_attribute_on_element(doc, popover, "style", base);
        changed |= remove_attribute_on_element(doc, popover, "data-tvr-base-style");
    } else {
        changed |= remove_attribute_on_element(doc, popover, "style");
    }
    return changed;
}

} // namespace orvaneui::detail
