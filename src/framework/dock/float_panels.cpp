// Floating panel moves and resizes: finding them, their geometry, and the
// style they leave.
#include "dock/float_panels.hpp"

#include "core/tavrin_classes.hpp"
#include "css/text/declaration_text.hpp"
#include "dock/dock_trace.hpp"
#include "dock/dock_trace_summaries.hpp"
#include "dock/float_host_bounds.hpp"
#include "document/block_helpers.hpp"
#include "document/block_rects.hpp"
#include "document/control_attributes.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "document/live_mutation.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

namespace orvaneui::detail {
namespace {

using i64 = std::int64_t;

// The smallest size in pixels that a resize leaves; it holds even when the bounds are smaller.
constexpr i64 kMinWidth = 160;
constexpr i64 kMinHeight = 80;
// Rim widths for a press: a corner answers within 12 px of both sides, a plain edge within 5 px.
constexpr i64 kCorner = 12;
constexpr i64 kEdge = 5;

// Geometry is added up in 64 bits and narrowed here; values out of range stop at the int limits
// instead of wrapping round.
int to_int(i64 v) { return int(std::clamp<i64>(v, INT_MIN, INT_MAX)); }

// v kept in [lo, max(lo, hi)]: the lower limit wins.
i64 clamp_low_wins(i64 v, i64 lo, i64 hi) { return std::max(lo, std::min(v, std::max(lo, hi))); }

bool has_any_class(lxb_dom_element_t* element, std::initializer_list<std::string_view> tokens) {
    const std::string_view classes = attr_view(element, "class");
    for (std::string_view t : tokens) {
        if (class_tokens_contain(classes, t)) return true;
    }
    return false;
}

bool valid_block(const DocumentImpl& doc, int block) { return block >= 0 && block < int(doc.blocks.size()); }

// Walks from the block up through the parent indices, offering each block's
// element (blocks without one are passed over) until `visit` answers other
// than Continue. Parents always point backwards; a list that says otherwise
// ends the walk.
enum class Walk { Continue, Found, Refuse };
// Found returns the element at hand. Refuse and running out of parents both return null, so
// callers cannot tell the two apart.
template <class Visit>
lxb_dom_element_t* walk_up(const DocumentImpl& doc, int block, Visit visit) {
    // `below` starts one above the block so that the block itself passes; after that each index
    // must be smaller than the one before, which rules out an endless loop.
    for (int i = block, below = block + 1; valid_block(doc, i) && i < below;
         below = i, i = doc.blocks[std::size_t(i)].parent) {
        lxb_dom_element_t* element = element_for_block(doc, i);
        if (element == nullptr) continue;
        switch (visit(element)) {
        case Walk::Continue: break;
        case Walk::Found: return element;
        case Walk::Refuse: return nullptr;
        }
    }
    return nullptr;
}

// Direction bits of a resize grip: the letters of data-dir, else the first
// direction suffix found in its class text.
int grip_direction(lxb_dom_element_t* grip) {
    int dir = 0;
    // Letters add up in any order and others are ignored, so "se" and "es" mean the same corner.
    for (const char c : attr_view(grip, "data-dir")) {
        if (c == 'n') dir |= kResizeNorth;
        if (c == 's') dir |= kResizeSouth;
        if (c == 'w') dir |= kResizeWest;
        if (c == 'e') dir |= kResizeEast;
    }
    if (dir != 0) return dir;
    // Two-letter suffixes come first because "--n" is also found inside "--nw". The numbers are
    // direction bits added up: 1 north, 2 south, 4 west and 8 east, so "--se" is 2 + 8 = 10. They
    // must stay in step with the kResize constants.
    static constexpr struct {
        std::string_view suffix;
        int dir;
    } kSuffixes[] = {{"--nw", 5}, {"--ne", 9}, {"--sw", 6}, {"--se", 10},
                     {"--n", 1},  {"--s", 2},  {"--w", 4},  {"--e", 8}};
    const std::string_view classes = attr_view(grip, "class");
    for (const auto& s : kSuffixes) {
        // Searches the raw class text, so the suffix may stand anywhere in a class name.
        if (classes.find(s.suffix) != std::string_view::npos) return s.dir;
    }
    return 0;
}

// The direction of a press on the panel's rim; 0 inside it or off it.
int rim_direction(const Rect& box, Point p) {
    if (box.w < 1 || box.h < 1) return 0;
    const i64 dx = i64(p.x) - box.x, dy = i64(p.y) - box.y;
    if (dx < 0 || dy < 0 || dx >= box.w || dy >= box.h) return 0;
    const bool left = dx < kCorner, right = dx >= box.w - kCorner;
    const bool top = dy < kCorner, bottom = dy >= box.h - kCorner;
    // Corners go before edges, or a press at (3,3) would count as north alone. In a 300x200 box,
    // (8,3) is the north-west corner, (3,50) is west, and (8,50) is nothing, being past the 5 px
    // edge and below the corner.
    if (left && top) return kResizeNorth | kResizeWest;
    if (right && top) return kResizeNorth | kResizeEast;
    if (left && bottom) return kResizeSouth | kResizeWest;
    if (right && bottom) return kResizeSouth | kResizeEast;
    if (dy < kEdge) return kResizeNorth;
    if (dy >= box.h - kEdge) return kResizeSouth;
    if (dx < kEdge) return kResizeWest;
    if (dx >= box.w - kEdge) return kResizeEast;
    return 0;
}

// The bounds of a gesture on the element: the box its data-tvr-drag-bounds
// names, replaced for a dock panel by the float host area when that is not
// empty; all zero when there is neither.
Rect gesture_bounds(const DocumentImpl& doc, lxb_dom_element_t* element, std::string_view dock_id) {
    Rect bounds;
    const int named =
        block_index_for_exact_element(doc, find_float_bounds_element(element, attr_view(element, "data-tvr-drag-bounds")));
    if (named >= 0) bounds = block_rect(doc, std::size_t(named));
    if (!dock_id.empty()) {
        const Rect host = document_float_host_bounds(doc);
        if (host.w > 0 && host.h > 0) bounds = host;
    }
    return bounds;
}

// The start moved by the pointer's travel, each axis kept inside the bounds
// when asked.
Point moved_position(const DockState::FloatDrag& drag, Point q, bool clamp_x, bool clamp_y) {
    // Counted from the press and not from the last step, so clamping does not add up: a pointer
    // that leaves the bounds and comes back finds the panel at the same spot under it. Start 100,
    // press 110 and pointer 160 give 150.
    i64 x = i64(drag.start.x) + (i64(q.x) - drag.start_pointer.x);
    i64 y = i64(drag.start.y) + (i64(q.y) - drag.start_pointer.y);
    const Rect& b = drag.bounds;
    // The upper limit puts the panel's far side on the bounds' far side: bounds from 0 to 800 and
    // a width of 300 allow x up to 500. A panel wider than the bounds rests at their left edge.
    if (clamp_x) x = clamp_low_wins(x, b.x, i64(b.x) + b.w - drag.size.width);
    if (clamp_y) y = clamp_low_wins(y, b.y, i64(b.y) + b.h - drag.size.height);
    return {to_int(x), to_int(y)};
}

std::string point_text(i64 x, i64 y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

} // namespace

int cursor_for_float_resize_dir(int dir) {
    const bool n = (dir & kResizeNorth) != 0, s = (dir & kResizeSouth) != 0;
    const bool w = (dir & kResizeWest) != 0, e = (dir & kResizeEast) != 0;
    // Diagonals are tested first, because a corner also carries the single bits that the later
    // tests look for.
    if ((n && w) || (s && e)) return int(CursorCode::NwseResize);
    if ((n && e) || (s && w)) return int(CursorCode::NeswResize);
    if (w || e) return int(CursorCode::EwResize);
    if (n || s) return int(CursorCode::NsResize);
    return int(CursorCode::Default);
}

// Finds the point that an absolutely positioned panel's left and top count from, by climbing to
// the nearest positioned ancestor block. Without one, or for a block index out of range, it is
// (0,0).
Point float_containing_block_origin(const DocumentImpl& doc, int block) {
    if (!valid_block(doc, block)) return {};
    for (int i = doc.blocks[std::size_t(block)].parent, below = block; valid_block(doc, i) && i < below;
         below = i, i = doc.blocks[std::size_t(i)].parent) {
        const Block& b = doc.blocks[std::size_t(i)];
        const ComputedStyle& c = doc.styles.style_store.computed(b.element);
        if (c.position == ComputedStyle::Position::Static) continue;
        const bool borders = c.border_style != ComputedStyle::BorderStyle::None;
        const Rect& r = block_rect(doc, std::size_t(i));
        // CSS offsets count from the padding edge, so a drawn left or top border is added: a box
        // at x 50 with a 2 px left border gives 52. Bit 8 of the side mask is the left border and
        // bit 1 the top.
        const i64 x = i64(r.x) + (borders && (c.border_style_sides & 8u) != 0 ? c.border_left_width : 0);
        const i64 y = i64(r.y) + (borders && (c.border_style_sides & 1u) != 0 ? c.border_top_width : 0);
        return {to_int(x), to_int(y)};
    }
    return {};
}

// Understands a single name only: "#name" is an id, and ".name" or a bare "name" is a class. The
// search starts at the parent, so an element cannot name itself as its bounds.
lxb_dom_element_t* find_float_bounds_element(lxb_dom_element_t* element, std::string_view selector) {
    if (element == nullptr || selector.empty()) return nullptr;
    const bool by_id = selector.front() == '#';
    if (by_id || selector.front() == '.') selector.remove_prefix(1);
    for (lxb_dom_node_t* n = lxb_dom_interface_node(element)->parent; n != nullptr; n = n->parent) {
        if (n->type != LXB_DOM_NODE_TYPE_ELEMENT) continue;
        lxb_dom_element_t* ancestor = lxb_dom_interface_element(n);
        if (by_id ? attr_view(ancestor, "id") == selector : class_list_contains(ancestor, selector)) return ancestor;
    }
    return nullptr;
}

// A single walk upwards does two jobs: it notes the direction of a grip passed on the way and
// finds the panel to resize. `out` is written only once both panel and direction are known, so a
// false result leaves it alone.
bool find_float_resize_at(const DocumentImpl& doc, int block, Point pos, DockState::FloatResize& out) {
    int dir = 0;
    lxb_dom_element_t* panel = walk_up(doc, block, [&](lxb_dom_element_t* element) {
        if (has_any_class(element, {tvr::kDockpaneTab, tvr::kDockpaneTabClose, tvr::kPanelTitleDockTab})) {
            return Walk::Refuse; // dock tab gestures own presses there
        }
        // A direction once found is kept, so the grip nearest the press decides.
        if (dir == 0 && class_list_contains(element, tvr::kPanelResizeZone)) dir = grip_direction(element);
        const std::string_view resize = attr_view(element, "data-tvr-resize");
        // "false" takes this element out but lets the walk go on, so a panel further out can still
        // answer. A floating panel is resizable unless it says so; a floating toolbar must say
        // "true".
        if (resize == "false") return Walk::Continue;
        if (class_list_contains(element, tvr::kPanelFloating) ||
            (class_list_contains(element, tvr::kToolbarFloating) && resize == "true")) {
            return Walk::Found;
        }
        return Walk::Continue;
    });
    const int panel_block = block_index_for_exact_element(doc, panel);
    if (panel_block < 0) return false;
    const Rect box = block_rect(doc, std::size_t(panel_block));
    // Without a grip, the press counts only when it lies on the panel's rim.
    if (dir == 0) dir = rim_direction(box, pos);
    if (dir == 0) return false;

    out = {};
    out.element = panel;
    out.dir = dir;
    // Pointer, rectangle and origin are fixed at the press; later steps work out the whole change
    // from these and not from the current style.
    out.start_pointer = pos;
    out.start_rect = box;
    out.cb_origin = float_containing_block_origin(doc, panel_block);
    out.dock_id = attr_string(panel, "data-tvr-dock-id");
    if (dock_trace_enabled()) {
        dock_trace("float-resize-arm panel=" + out.dock_id + " dir=" + std::to_string(dir) +
                   " at=" + point_text(pos.x, pos.y) + " bounds=" + dock_rect_summary(box));
    }
    out.bounds = gesture_bounds(doc, panel, out.dock_id);
    return true;
}

// Refuses as soon as the climb meets a tab, a control or a drag element without a handle, so a
// press in such content does not move a panel further out.
bool find_float_drag_at(const DocumentImpl& doc, int block, Point pos, DockState::FloatDrag& out) {
    bool handle_seen = false;
    lxb_dom_element_t* moved = walk_up(doc, block, [&](lxb_dom_element_t* element) {
        if (has_any_class(element, {tvr::kDockpaneTab, tvr::kDockpaneTabClose})) return Walk::Refuse;
        const std::string_view tag = tag_view(element);
        if (tag == "a" || tag == "input" || tag == "label" || tag == "button" || tag == "select" ||
            tag == "textarea") {
            return Walk::Refuse; // a press on a control never moves a panel
        }
        if (has_any_class(element, {tvr::kBtn, tvr::kSelect, tvr::kSlider, tvr::kFader, tvr::kKnob, tvr::kCombo})) {
            return Walk::Refuse;
        }
        const bool handle = has_attr(element, "data-tvr-drag-handle");
        // The handle may be the moved element itself or an element passed on the way up to it.
        if (has_attr(element, "data-tvr-drag")) return handle || handle_seen ? Walk::Found : Walk::Refuse;
        handle_seen = handle_seen || handle;
        return Walk::Continue;
    });
    return arm_float_drag(doc, moved, pos, out);
}

// Takes the snapshot that the later moves count from, for a press as well as for
// move_floating_panel. Without a block it returns false and leaves `out` as it was.
bool arm_float_drag(const DocumentImpl& doc, lxb_dom_element_t* moved, Point pos, DockState::FloatDrag& out) {
    const int moved_block = block_index_for_exact_element(doc, moved);
    if (moved_block < 0) return false;
    const Rect box = block_rect(doc, std::size_t(moved_block));

    out = {};
    out.element = moved;
    out.block = moved_block;
    out.start_pointer = pos;
    out.start = {box.x, box.y};
    // Starting equal to `start` lets update_float_drag report no change until the panel really
    // moves.
    out.current = out.start;
    out.cb_origin = float_containing_block_origin(doc, moved_block);
    out.size = {box.w, box.h};
    out.dock_id = attr_string(moved, "data-tvr-dock-id");
    out.bounds = gesture_bounds(doc, moved, out.dock_id);
    if (dock_trace_enabled()) {
        const Rect& b = out.bounds;
        dock_trace("float-drag-arm elem_doc=" + point_text(box.x, box.y) +
                   " cb=" + point_text(out.cb_origin.x, out.cb_origin.y) + " bounds=(" + std::to_string(b.x) + "," +
                   std::to_string(b.y) + " " + std::to_string(b.w) + "x" + std::to_string(b.h) +
                   ") start=" + point_text(pos.x, pos.y) + " style='" + attr_string(moved, "style") + "'");
    }
    return true;
}

// Bounds with one empty extent count as none here, so both axes are clamped or neither is.
Point float_drag_position(const DockState::FloatDrag& drag, Point q) {
    const bool bounded = drag.bounds.w > 0 && drag.bounds.h > 0;
    return moved_position(drag, q, bounded, bounded);
}

// Decides for each axis by itself: bounds 800 wide and 0 high keep x inside and leave y free.
Point float_drag_release_position(const DockState::FloatDrag& drag, Point q) {
    return moved_position(drag, q, drag.bounds.w > 0, drag.bounds.h > 0);
}

// Turns a document position into left and top values: (320,140) with the origin (20,40) gives
// (300,100).
Point float_offset(Point p, Point origin) { return {to_int(i64(p.x) - origin.x), to_int(i64(p.y) - origin.y)}; }

bool update_float_drag(DocumentImpl& doc, const Event& event) {
    DockState::FloatDrag& drag = dock_state(doc).float_drag;
    if (drag.element == nullptr) return false;
    const Point p = float_drag_position(drag, event.pos);
    // Compared after clamping, so a pointer moving on outside the bounds causes no repaint while
    // the panel rests at the edge.
    if (p.x == drag.current.x && p.y == drag.current.y) return false;
    drag.current = p;
    doc.paint_dirty = true;
    if (dock_trace_enabled()) {
        dock_trace("float-drag-move ev=" + point_text(event.pos.x, event.pos.y) + " -> doc=" + point_text(p.x, p.y));
    }
    return true;
}

// Works from the release event and not from the stored position, so a release that no move came
// before still lands under the pointer. It leaves the drag state in place for the caller to clear.
bool commit_float_drag(DocumentImpl& doc, const Event& event) {
    const DockState::FloatDrag& drag = dock_state(doc).float_drag;
    if (drag.element == nullptr) return false;
    lxb_dom_element_t* element = drag.element;
    const Point p = float_drag_position(drag, event.pos);
    const Point at = float_offset(p, drag.cb_origin);
    const int left = at.x, top = at.y;
    if (dock_trace_enabled()) {
        dock_trace("float-drag-commit doc=" + point_text(p.x, p.y) + " write left/top=" + point_text(left, top));
    }
    const std::string style =
        float_style_rewrite(attr_view(element, "style"), {"top", "left", "right", "bottom"},
                            "left:" + std::to_string(left) + "px;top:" + std::to_string(top) + "px");
    return set_attribute_on_element(doc, element, "style", style);
}

// Moves edges instead of sizes: only the edges named by the direction follow the pointer, so the
// opposite ones stay put. It reads nothing but its arguments, so the release gets the same
// rectangle as the step before it for the same event.
Rect float_resize_rect(const DockState::FloatResize& resize, const Event& event) {
    const i64 dx = i64(event.pos.x) - resize.start_pointer.x;
    const i64 dy = i64(event.pos.y) - resize.start_pointer.y;
    const Rect& r = resize.start_rect;
    const bool n = (resize.dir & kResizeNorth) != 0, s = (resize.dir & kResizeSouth) != 0;
    const bool w = (resize.dir & kResizeWest) != 0, e = (resize.dir & kResizeEast) != 0;
    i64 left = i64(r.x) + (w ? dx : 0);
    i64 right = i64(r.x) + r.w + (e ? dx : 0);
    i64 top = i64(r.y) + (n ? dy : 0);
    i64 bottom = i64(r.y) + r.h + (s ? dy : 0);
    // A panel that gets too narrow is pushed back on the pulled side: from x 100, 300 wide, an
    // east pull by -200 puts the right edge at 200, and it returns to 260. When neither side is
    // pulled, a panel narrower than 160 grows to the right.
    if (right - left < kMinWidth) {
        if (w) {
            left = right - kMinWidth;
        } else {
            right = left + kMinWidth;
        }
    }
    if (bottom - top < kMinHeight) {
        if (n) {
            top = bottom - kMinHeight;
        } else {
            bottom = top + kMinHeight;
        }
    }
    const Rect& b = resize.bounds;
    // Only pulled edges are held inside the bounds, so an edge that already lies outside stays
    // there. The minimum size beats the bounds: with the left edge at 700 and bounds ending at
    // 800, an east pull stops at 860.
    if (b.w > 0 && b.h > 0) {
        if (w) left = clamp_low_wins(left, b.x, right - kMinWidth);
        if (e) right = clamp_low_wins(right, left + kMinWidth, i64(b.x) + b.w);
        if (n) top = clamp_low_wins(top, b.y, bottom - kMinHeight);
        if (s) bottom = clamp_low_wins(bottom, top + kMinHeight, i64(b.y) + b.h);
    }
    // Clamping the left or top edge can undo the minimum again: with bounds from 0 and the right
    // edge at 100, a west pull ends with left at 0 and a width of 100, which becomes 160 here.
    return {to_int(left), to_int(top), to_int(std::max(kMinWidth, right - left)),
            to_int(std::max(kMinHeight, bottom - top))};
}

// Writes the new geometry into the element at each step, unlike a drag. The result tells whether
// the style attribute changed, which the caller takes as the sign that a layout is due.
bool update_float_resize(DocumentImpl& doc, const Event& event) {
    const DockState::FloatResize& resize = dock_state(doc).float_resize;
    if (resize.element == nullptr) return false;
    lxb_dom_element_t* element = resize.element;
    const Rect r = float_resize_rect(resize, event);
    const Point at = float_offset({r.x, r.y}, resize.cb_origin);
    // Dropping inline declarations alone would let a style sheet's right, bottom or transform show
    // through, so they are set to auto and none; a transform would also shift the panel away from
    // the left and top worked out here.
    const std::string declarations = "left:" + std::to_string(at.x) + "px;top:" + std::to_string(at.y) +
                                     "px;width:" + std::to_string(r.w) + "px;height:" + std::to_string(r.h) +
                                     "px;right:auto;bottom:auto;transform:none";
    const std::string style = float_style_rewrite(
        attr_view(element, "style"), {"top", "left", "right", "width", "bottom", "height", "transform"}, declarations);
    return set_attribute_on_element(doc, element, "style", style);
}

// The new declarations go last, where they win over an earlier one of the same name and priority.
// The semicolon is added only when something is left of the old style, so an empty style yields
// just the new text.
std::string float_style_rewrite(std::string_view style, std::initializer_list<std::string_view> dropped,
                                std::string_view appended) {
    std::string out = style_without_properties(style, dropped);
    if (!out.empty()) out += ';';
    out += appended;
    return out;
}

} // namespace orvaneui::detail
