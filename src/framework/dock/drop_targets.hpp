// Where a dragged dock tab would land: the window-edge bands, the pane under
// the pointer with its tab strip and 22 % edge bands, and the preview the
// drop indicator shows (relative to the float host's border box).
#pragma once

#include "dock/drop_target.hpp"
#include "orvaneui/types.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <string_view>

namespace orvaneui::detail {

struct DocumentImpl;

// Window-edge bands are this wide; a window-edge preview takes 30 % of the host.
inline constexpr int kWindowEdgeBand = 32;

// The drop target for the pointer. `source_pane` is the pane the tab comes
// from (null when its tab is gone); `dragged_body` the tab's body panel, in
// which no pane is a candidate (a workspace nested in the panel's content
// would otherwise receive its own container): the nearest pane around the
// hit that lies outside it is taken instead. A window-edge band wins over
// the pane, except over a tab strip of a pane of the drag's kind. Invalid
// without a float host, off its block, without a pane of the drag's kind, or
// off that pane's block.
DropTarget compute_drop_target(const DocumentImpl& doc, Point pointer, std::string_view drag_kind,
                               lxb_dom_element_t* source_pane, lxb_dom_element_t* dragged_body = nullptr);

// Whether the pointer lies in the block of the first tab bar among
// `first_child` and its following siblings (half-open); false without one or
// when it has no block.
bool point_on_tab_strip(const DocumentImpl& doc, lxb_dom_element_t* first_child, Point pointer);

// The part of a pane's rectangle below its header rows: tab bars, title bars
// and shelves (from `first_child` on, with a block of positive size) that
// start within 2 px of the running top are stacked off in order. The whole
// rectangle when nothing is left.
Rect pane_body_rect(const DocumentImpl& doc, lxb_dom_element_t* first_child, Rect rect);

} // namespace orvaneui::detail
