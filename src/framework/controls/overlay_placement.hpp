// What every transient layer shares: the viewport used for placement, the
// element a trigger names, the height a layer will take before it is shown,
// and its placement next to an anchor, flipped at the viewport's edges.
#pragma once

#include "css/compute/resolved_style.hpp"
#include "document/trigger_target.hpp"
#include "document/viewport_extent.hpp"
#include "orvaneui/types.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <string>
#include <string_view>

namespace orvaneui::detail {

struct DocumentImpl;

// The element's style resolved from the body down, so inherited values hold
// for an element without a block (a closed layer). The document must have a
// style resolver.
ResolvedStyle resolve_element_style(DocumentImpl& doc, lxb_dom_element_t* element);

// Line height in px: a multiple of the font size, an absolute size, or for
// normal `fallback` when positive, else 1.32 font sizes.
float style_line_height_px(const ComputedStyle& style, float fallback);

// Element descendants (not the element) that are menu items, dropdown items
// or have role "option" or "menuitem".
int count_menu_items(lxb_dom_element_t* element);

// The height the element's subtree will take from styles alone: 0 without a
// resolver, past depth 8, or for a hidden descendant.
int estimate_subtree_height(DocumentImpl& doc, lxb_dom_element_t* element, int depth);

// The wanted height of a layer: its CSS height (with paddings and borders
// unless border-box, never capped), else its laid-out height, else its
// subtree estimate or item count (each capped at 240), else `fallback`.
int estimate_menu_height(DocumentImpl& doc, lxb_dom_element_t* layer, int fallback);

struct OverlayPlacement {
    int left = 0;
    int top = 0;
    int height = 0;        // the height the layer may use
    std::string placement; // the side used: "bottom", "top", "left" or "right"
};

// Places a layer of width `width` and wanted height `wanted` on the side
// `placement` asks for ("top", "left", "right", else bottom; "end" anywhere
// aligns the ends), `offset` px from the anchor, flipping once when the other
// side has more room, and keeping 8 px from the viewport's edges.
OverlayPlacement place_overlay(const DocumentImpl& doc, const Rect& anchor, int width, int wanted,
                               std::string_view placement, int offset);

} // namespace orvaneui::detail
