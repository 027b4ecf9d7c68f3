// Moving and resizing floating panels (class "tvr-panel--floating") and
// floating toolbars ("tvr-toolbar--floating", resizable with
// data-tvr-resize="true"): what a press finds, where each pointer position
// puts the panel, and the style the panel is given.
//
// A move changes no DOM until it is committed: meanwhile the panel is drawn,
// hit-tested and dirtied at `current - start` through dock's displace
// operation. A resize rewrites the panel's style on every step.
//
// Geometry is in document CSS pixels. Sums and differences are taken in 64
// bits and every result is clamped to the int range, so that any pointer an
// embedding host sends stays defined.
#pragma once

#include "dock/dock_state.hpp"
#include "orvaneui/event.hpp"
#include "orvaneui/types.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <string_view>

namespace orvaneui::detail {

struct DocumentImpl;

// Resize direction bits; the rims and grips give n, s, w, e and the corners
// their unions.
inline constexpr int kResizeNorth = 1, kResizeSouth = 2, kResizeWest = 4, kResizeEast = 8;

// Cursor code of resize direction bits: nwse (8) when they include north and
// west or south and east; else nesw (9) for north and east or south and west;
// else ew (6) with west or east; else ns (7) with north or south; else 0.
int cursor_for_float_resize_dir(int dir);

// The padding-box origin of the block's containing block: the border box of
// its nearest positioned ancestor block moved in by that block's drawn left
// and top borders; (0, 0) without one or for an index outside the list.
Point float_containing_block_origin(const DocumentImpl& doc, int block);

// The nearest ancestor of the element (itself excluded) that a bounds
// selector names: "#id" by id, ".name" or "name" by class token; null for an
// empty selector, a null element or no match.
lxb_dom_element_t* find_float_bounds_element(lxb_dom_element_t* element, std::string_view selector);

// A resize that a press at `pos` on the hit block would start: the first
// resize grip on the way up decides the direction, else the panel's rim
// (12 px corners, 5 px edges). False, and `out` untouched, on a dock tab, a
// tab's close button or a title tab, off every rim, or without a panel.
// Writes "float-resize-arm" to the dock trace when it finds one.
bool find_float_resize_at(const DocumentImpl& doc, int block, Point pos, DockState::FloatResize& out);

// A move that a press at `pos` would start: on a drag handle inside (or on)
// an element with data-tvr-drag. False, and `out` untouched, on tabs and on
// controls (links, inputs, labels, buttons, selects, text areas, Tavrin
// controls), and when the nearest draggable was pressed outside its handles.
// Writes "float-drag-arm" to the dock trace when it finds one.
bool find_float_drag_at(const DocumentImpl& doc, int block, Point pos, DockState::FloatDrag& out);
// The move of `moved` (an element with data-tvr-drag) that a press at `pos`
// on its handle starts; false, and `out` untouched, when it has no block.
bool arm_float_drag(const DocumentImpl& doc, lxb_dom_element_t* moved, Point pos, DockState::FloatDrag& out);

// Where the moved element's border box goes for pointer `q`: its start moved
// by the pointer's travel, kept inside the bounds when they are not empty
// (their left and top edges win over the others when it does not fit).
Point float_drag_position(const DockState::FloatDrag& drag, Point q);

// The same for the release that records a dock panel's placement: each axis
// is kept inside the bounds on its own, when the bounds have extent there.
Point float_drag_release_position(const DockState::FloatDrag& drag, Point q);

// `p` relative to `origin` (a containing block's), clamped to the int range.
Point float_offset(Point p, Point origin);

// The drawn position follows the pointer (paint-dirty only); true when it
// changed. False while no move runs.
bool update_float_drag(DocumentImpl& doc, const Event& event);

// Writes the move's final left and top into the element's style; true when
// the style changed. False while no move runs.
bool commit_float_drag(DocumentImpl& doc, const Event& event);

// The resized border box for the event's pointer: the moving edges follow the
// pointer, the box keeps at least 160 x 80, and the moving edges stay inside
// the bounds when they are not empty.
Rect float_resize_rect(const DockState::FloatResize& resize, const Event& event);

// Writes the resized box into the element's style; true when it changed.
// False while no resize runs.
bool update_float_resize(DocumentImpl& doc, const Event& event);

// The style text without the declarations named (by the name before the
// first ':', trimmed), with `appended` after a ';' when anything is left.
std::string float_style_rewrite(std::string_view style, std::initializer_list<std::string_view> dropped,
                                std::string_view appended);

} // namespace orvaneui::detail
