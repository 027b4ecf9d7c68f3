// Overlay placement and layer height estimates.
#include "controls/overlay_placement.hpp"

#include "core/tavrin_classes.hpp"
#include "css/cascade/style_resolver.hpp"
#include "css/text/css_whitespace.hpp"
#include "document/block_helpers.hpp"
#include "document/control_attributes.hpp"
#include "document/dirty_rects.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "document/dom_walk.hpp"

#include <lexbor/dom/interfaces/character_data.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvaneui::detail {
namespace {

int set_vertical_borders(const ComputedStyle& s) {
    int sum = 0;
    // A width counts only when its side's bit is set, as a border can have a width without being
    // drawn. Bit 1 is the top and bit 4 the bottom.
    if ((s.border_style_sides & 1u) != 0) sum += s.border_top_width;
    if ((s.border_style_sides & 4u) != 0) sum += s.border_bottom_width;
    return sum;
}

// The CSS height grown to the border box, at least 1; 0 without a height.
int explicit_border_box_height(const ComputedStyle& s) {
    // The 0 tells callers that they have to estimate the height from the content.
    if (s.height < 1) return 0;
    int h = s.height;
    // A height of 100 with padding of 10 and borders of 1 on both sides gives 122. Under
    // border-box sizing the height already includes them.
    if (s.border_box == 0) h += s.padding_top + s.padding_bottom + set_vertical_borders(s);
    return std::max(h, 1);
}

// Looks at direct text children only, and text made up of whitespace does not count, so the line
// breaks between tags do not pass for content.
bool has_visible_text_child(lxb_dom_element_t* element) {
    for (lxb_dom_node_t* c = lxb_dom_interface_node(element)->first_child; c != nullptr; c = c->next) {
        if (c->type != LXB_DOM_NODE_TYPE_TEXT) continue;
        const lexbor_str_t& data = lxb_dom_interface_character_data(c)->data;
        const std::string_view text(reinterpret_cast<const char*>(data.data), data.data != nullptr ? data.length : 0);
        if (!trim_css_ws(text).empty()) return true;
    }
    return false;
}

// Declared ahead because it and estimate_children call each other, going one depth further with
// each level.
int estimate_with_style(DocumentImpl& doc, lxb_dom_element_t* element, const ResolvedStyle& style, int depth);

int estimate_children(DocumentImpl& doc, lxb_dom_element_t* element, const ResolvedStyle& style, int depth) {
    int sum = 0;
    for (lxb_dom_node_t* c = lxb_dom_interface_node(element)->first_child; c != nullptr; c = c->next) {
        if (!is_element_node(c)) continue;
        lxb_dom_element_t* child = lxb_dom_interface_element(c);
        // Each child is resolved against its parent's style, so inherited values such as the font
        // size arrive without climbing the tree again.
        const ResolvedStyle child_style = doc.styles.resolver->resolve(child, style);
        // Absolute and fixed children are out of the flow and add nothing to their parent's
        // height.
        if (child_style.computed.position == ComputedStyle::Position::Absolute ||
            child_style.computed.position == ComputedStyle::Position::Fixed) {
            continue;
        }
        // Heights are added as if all children were stacked, so items placed side by side are
        // counted one below the other.
        sum += estimate_with_style(doc, child, child_style, depth + 1);
    }
    return sum;
}

int estimate_with_style(DocumentImpl& doc, lxb_dom_element_t* element, const ResolvedStyle& style, int depth) {
    // Bounds the recursion; anything nested deeper adds nothing.
    if (depth > 8) return 0;
    const ComputedStyle& s = style.computed;
    // A hidden starting element is still measured, because the height of a layer is wanted before
    // it is shown. Hidden descendants take up no room.
    if (depth > 0 && s.display == ComputedStyle::Display::None) return 0;
    if (const int h = explicit_border_box_height(s); h > 0) return h;
    const int extra = s.padding_top + s.padding_bottom + set_vertical_borders(s);
    int sum = estimate_children(doc, element, style, depth);
    // Without any child height, the element's own text counts as a single line, however long it
    // is. An element with neither gives 0, even if it has padding.
    if (sum < 1) {
        if (!has_visible_text_child(element)) return 0;
        sum = std::max(1, int(std::ceil(style_line_height_px(s, 0))));
    }
    return std::max(sum + extra, 1);
}

} // namespace

ResolvedStyle resolve_element_style(DocumentImpl& doc, lxb_dom_element_t* element) {
    // Collected from the element upwards and resolved in reverse, since each style needs its
    // parent's finished one.
    std::vector<lxb_dom_element_t*> chain;
    for (lxb_dom_node_t* n = lxb_dom_interface_node(element); is_element_node(n); n = n->parent) {
        lxb_dom_element_t* e = lxb_dom_interface_element(n);
        // The body is left out because its style is already the starting point; including it would
        // apply its rules twice.
        if (is_body_element(doc, e)) break; // the root style is the body's
        chain.push_back(e);
    }
    ResolvedStyle style = doc.styles.root_style;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) style = doc.styles.resolver->resolve(*it, style);
    return style;
}

float style_line_height_px(const ComputedStyle& style, float fallback) {
    const float font = style.font_size == 0 ? 16.0f : float(style.font_size);
    // A positive line height is a percentage of the font size, so 150 at 20 px gives 30. A
    // negative one is a length in pixels, so -24 gives 24.
    if (style.line_height > 0) return font * float(style.line_height) / 100.0f;
    if (style.line_height < 0 && style.font_size != 0) return -float(style.line_height);
    return fallback > 0 ? fallback : font * 1.32f;
}

int count_menu_items(lxb_dom_element_t* element) {
    if (element == nullptr) return 0;
    const lxb_dom_node_t* root = lxb_dom_interface_node(element);
    int count = 0;
    // Starts after the element itself, so the layer is not counted as one of its items. An entry
    // that matches by both class and role counts once.
    for (lxb_dom_node_t* n = next_in_subtree(lxb_dom_interface_node(element), root); n != nullptr;
         n = next_in_subtree(n, root)) {
        if (!is_element_node(n)) continue;
        lxb_dom_element_t* e = lxb_dom_interface_element(n);
        const std::string_view role = attr_view(e, "role");
        if (class_list_contains(e, tvr::kMenuItem) || class_list_contains(e, "dropdown-item") || role == "option" ||
            role == "menuitem") {
            ++count;
        }
    }
    return count;
}

int estimate_subtree_height(DocumentImpl& doc, lxb_dom_element_t* element, int depth) {
    if (element == nullptr || doc.styles.resolver == nullptr || depth > 8) return 0;
    return estimate_with_style(doc, element, resolve_element_style(doc, element), depth);
}

int estimate_menu_height(DocumentImpl& doc, lxb_dom_element_t* layer, int fallback) {
    if (layer == nullptr) return fallback;
    if (doc.styles.resolver != nullptr) {
        // Goes from the surest source to the roughest: the CSS height, the laid out box, the
        // estimate from the content, the item count, then the fallback. Only the two estimates are
        // capped at 240.
        if (const int h = explicit_border_box_height(resolve_element_style(doc, layer).computed); h > 0) return h;
    }
    const int block = doc.block_index.find(doc, layer);
    if (block >= 0) {
        const Rect r = block_border_visual_rect(doc, block);
        if (r.h > 0) return r.h;
    }
    if (const int e = estimate_subtree_height(doc, layer, 0); e > 0) return std::min(e, 240);
    // Allows 24 px for each item and 8 for the layer: 3 items give 80, and 10 items would give 248
    // and are cut to 240.
    if (const int n = count_menu_items(layer); n > 0) return std::min(n * 24 + 8, 240);
    return fallback;
}

OverlayPlacement place_overlay(const DocumentImpl& doc, const Rect& anchor, int width, int wanted,
                               std::string_view placement, int offset) {
    const int vw = viewport_width_for_overlay(doc);
    const int vh = viewport_height_for_overlay(doc);
    // Leaves 8 px free on both sides: a viewport 800 wide allows at most 784. The floor of 17
    // keeps the result at 1 or more in a tiny viewport.
    const int w = std::min(std::max(width, 1), std::max(vw, 17) - 16);
    int h = std::min(std::max(wanted, 1), std::max(vh, 17) - 16);
    // Only the beginning of the placement is compared, so "top-end" is a top placement, and an
    // unknown or empty one becomes bottom.
    std::string side = placement.starts_with("top")     ? "top"
                       : placement.starts_with("left")  ? "left"
                       : placement.starts_with("right") ? "right"
                                                        : "bottom";
    const bool end_aligned = placement.find("end") != std::string_view::npos;
    const int ax = anchor.x;
    const int ay = anchor.y;
    const int above = ay;
    const int below = vh - (ay + anchor.h);
    const int leftroom = ax;
    const int rightroom = vw - (ax + anchor.w);
    // Flips only when the wanted side is too short and the opposite one has more room. In a
    // viewport 600 high with an anchor at y 500 and 30 high, 70 px remain below, so a layer of 200
    // goes above. If both sides are short, the roomier one is used.
    if (side == "bottom" && below - 8 < h + offset && below < above) {
        side = "top";
    } else if (side == "top" && above - 8 < h + offset && below > above) {
        side = "bottom";
    } else if (side == "right" && rightroom - 8 < w + offset && rightroom < leftroom) {
        side = "left";
    } else if (side == "left" && leftroom - 8 < w + offset && rightroom > leftroom) {
        side = "right";
    }
    int x = 0;
    int y = 0;
    if (side == "bottom" || side == "top") {
        if (side == "bottom") {
            // Above or below the anchor, the layer is cut to the room left there so that it does
            // not cover the anchor. Beside the anchor it keeps its height.
            h = std::min(h, std::max(below - 8, 1));
            y = ay + anchor.h + offset;
        } else {
            h = std::min(h, std::max(above - 8, 1));
            y = ay - h; // no offset above the anchor
        }
        x = end_aligned ? ax + anchor.w - w : ax;
    } else if (side == "left") {
        x = ax - offset - w;
        y = ay;
    } else {
        x = ax + anchor.w + offset;
        y = ay;
    }
    // Keeps the 8 px margin: a layer 200 wide in a viewport of 800 starts at 592 at the latest.
    // The inner floor of 16 keeps that limit from falling below 8. A layer beside the anchor may
    // be pushed over it by this.
    x = x < 8 ? 8 : std::min(x, std::max(vw - w, 16) - 8);
    y = y < 8 ? 8 : std::min(y, std::max(vh - h, 16) - 8);
    return OverlayPlacement{x, y, h, std::move(side)};
}

} // namespace orvaneui::detail
