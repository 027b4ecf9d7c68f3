// The pointer steps of the router: MouseMove, MouseDown, MouseUp and
// MouseWheel. Gestures and click handlers of the layers above come from the
// table the assembly installed (input/router_table.hpp), offered in its
// order; hover, active, focus, text carets and scrolling are the router's own.
#include "input/dispatch_context.hpp"
#include "input/input_state.hpp"

#include "document/block_helpers.hpp"
#include "document/block_rects.hpp"
#include "document/document_impl.hpp"
#include "document/hit_index.hpp"
#include "document/settle.hpp"
#include "editing/editing_state.hpp"
#include "editing/text_editing.hpp"
#include "input/pointer_state.hpp"
#include "layout/clip_geometry.hpp"
#include "layout/scroll_geometry.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace orvaneui::detail {
namespace {

bool left(const Event& e) { return e.button == MouseButton::Left; }

// The block under the point. A hit test reads styles: what a gesture wrote
// on the way is settled first, so that the index is built once, on them.
int settled_hit(DocumentImpl& doc, Point p) {
    settle(doc);
    return doc.hit_index.hit(doc, p.x, p.y);
}

// The block a pointer at `p` hovers: none over a vertical scrollbar.
int hover_target(DocumentImpl& doc, Point p) {
    const int hit = settled_hit(doc, p);
    int scrollbar = -1;
    ScrollbarGeometry g;
    return find_vertical_scrollbar_indexed(doc, p, scrollbar, g) ? -1 : hit;
}

// The hover step shared by the paths that re-hit-test: refresh the chain,
// rebuild after a reveal.
void refresh_hover(DispatchContext& ctx) {
    bool reveal = false;
    ctx.redraw_if(refresh_hover_chain(ctx.doc, &reveal));
    dispatch_refresh_after_mutation(ctx, reveal);
}

// The running gestures take the motion in table order; the document is laid
// out before the first gesture that needs it (and for whatever follows).
// True when a gesture took it.
bool feed_running_gesture(DispatchContext& ctx) {
    bool laid_out = false;
    for (const Gesture* g : input_state(ctx.doc).table.gestures) {
        if (g->needs_layout && !laid_out) {
            dispatch_ensure_layout(ctx);
            laid_out = true;
        }
        if (g->running(ctx.doc) && g->move(ctx)) return true;
    }
    if (!laid_out) dispatch_ensure_layout(ctx);
    return false;
}

// Offers a left press to the gestures of one stage; true when one took it.
bool offer_press(DispatchContext& ctx, PressStage stage) {
    for (const Gesture* g : input_state(ctx.doc).table.gestures) {
        if (g->stage == stage && g->press(ctx)) return true;
    }
    return false;
}

// The gesture this press will start after the click handlers, if any;
// `keeps_focus` tells whether the focus stays where it is.
const Gesture* claim_press(DispatchContext& ctx, bool& keeps_focus) {
    for (const Gesture* g : input_state(ctx.doc).table.gestures) {
        if (g->claim != nullptr && g->claim(ctx, keeps_focus)) return g;
    }
    return nullptr;
}

} // namespace

void dispatch_mouse_move(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    const Point pos = ctx.event.pos;
    InputState& input = input_state(doc);
    input.last_pointer = pos;
    if (feed_running_gesture(ctx)) return;
    if (editing_state(doc).text_drag.block != -1) {
        // Hover stays where it was while text is being selected.
        const EditingState::TextDrag drag = editing_state(doc).text_drag;
        ctx.redraw_if(set_text_caret_from_point(doc, drag.block, pos, true, drag.anchor, ctx.painter));
        return;
    }

    const int hit = hover_target(doc, pos);
    if (hit != input.hovered_block) {
        input.hovered_block = hit;
        ctx.result.redraw_requested = true;
    }
    refresh_hover(ctx);

    if (!doc.ui_controls) return;
    for (const ClickHandler* h : input.table.clicks) {
        if (h->hover == nullptr || !h->hover(ctx)) continue;
        dispatch_ensure_layout(ctx);
        input.hovered_block = doc.hit_index.hit(doc, pos.x, pos.y);
        refresh_hover(ctx);
        ctx.result.redraw_requested = true;
        return;
    }
}

void dispatch_mouse_down(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    const Event& e = ctx.event;
    InputState& input = input_state(doc);
    input.last_pointer = e.pos;
    dispatch_ensure_layout(ctx);
    input.hovered_block = doc.hit_index.hit(doc, e.pos.x, e.pos.y);

    // A press starts afresh; the gestures it does not cancel end only at a
    // release.
    for (const ClickHandler* h : input.table.clicks) {
        if (h->forget != nullptr) h->forget(doc);
    }
    editing_state(doc).text_drag.block = -1;
    for (const Gesture* g : input.table.gestures) {
        if (g->cancelled_by_press) g->cancel(doc);
    }

    // Active block, focus and caret stay when a gesture takes the press here.
    if (left(e) && offer_press(ctx, PressStage::BeforeHover)) return;

    input.active_block = input.hovered_block;
    bool reveal = false;
    const bool hover_changed = refresh_hover_chain(doc, &reveal);
    const bool active_changed = refresh_active_chain(doc, &reveal);
    dispatch_refresh_after_mutation(ctx, reveal);

    bool keeps_focus = false;
    const Gesture* claimed = left(e) ? claim_press(ctx, keeps_focus) : nullptr;
    const int target = focusable_ancestor(doc, input.hovered_block);
    bool focus_changed = false;
    bool caret_changed = false;
    if (!keeps_focus) {
        focus_changed = set_focus(doc, target);
        caret_changed = set_text_caret_from_point(doc, target, e.pos, false, 0, ctx.painter);
        caret_changed = text_control_press(doc, target, e) || caret_changed;
    } else {
        editing_state(doc).text_drag.block = -1;
    }
    ctx.redraw_if(hover_changed || active_changed || focus_changed || caret_changed);

    if (!left(e)) return;
    if (doc.ui_controls && claimed == nullptr) {
        ClickPress press{ctx, input.hovered_block};
        for (const ClickHandler* h : input.table.clicks) {
            if (h->press != nullptr) h->press(press);
        }
    }
    offer_press(ctx, PressStage::AfterClicks);
}

void dispatch_mouse_up(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    const Event& e = ctx.event;
    InputState& input = input_state(doc);
    input.last_pointer = e.pos;
    dispatch_ensure_layout(ctx);
    // The first running gesture takes the release.
    bool released = false;
    for (const Gesture* g : input.table.gestures) {
        if (!g->running(doc)) continue;
        if (g->release(ctx)) return;
        released = true;
        break;
    }

    input.hovered_block = settled_hit(doc, e.pos);
    editing_state(doc).text_drag.block = -1;
    input.active_block = -1;
    bool reveal = false;
    const bool hover_changed = refresh_hover_chain(doc, &reveal);
    const bool active_changed = refresh_active_chain(doc, &reveal);
    ctx.redraw_if(hover_changed || active_changed);
    dispatch_refresh_after_mutation(ctx, reveal);

    // Every handler settles what the press armed before any click runs.
    bool settled = false;
    for (const ClickHandler* h : input.table.clicks) {
        if (h->settle != nullptr) settled = h->settle(ctx) || settled;
    }
    if (settled || !doc.ui_controls || released || !left(e)) return;
    for (const ClickHandler* h : input.table.clicks) {
        if (h->click != nullptr && h->click(ctx)) return;
    }
}

void dispatch_mouse_wheel(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    const Event& e = ctx.event;
    int target = doc.hit_index.hit(doc, e.pos.x, e.pos.y);
    if (target == -1) target = input_state(doc).hovered_block;
    const int s = find_scrollable_y_ancestor(doc, target);
    if (s < 0) return;
    const Block& b = doc.blocks[std::size_t(s)];
    const std::int64_t max = std::max<std::int64_t>(0, std::int64_t(b.content_h) - block_rect(doc, b).h);
    // One unit is 24 px, positive towards the top; truncated toward zero.
    // Deltas beyond any offset saturate instead of overflowing.
    const double delta = std::trunc(double(e.wheel_dy) * -24.0);
    if (std::isnan(delta)) return;
    std::int64_t next = std::int64_t(b.scroll_y) + std::int64_t(std::clamp(delta, double(INT_MIN), double(INT_MAX)));
    next = std::min(next, max);
    if (next < 0) next = 0;
    if (!set_block_scroll_y(doc, s, int(next))) return;
    ctx.result.redraw_requested = true;
    // Other content lies under the pointer now: hover follows it, as a move
    // there would.
    InputState& input = input_state(doc);
    input.last_pointer = e.pos;
    if (editing_state(doc).text_drag.block != -1) return;
    for (const Gesture* g : input.table.gestures) {
        if (g->running(doc)) return;
    }
    dispatch_ensure_layout(ctx);
    input.hovered_block = hover_target(doc, e.pos);
    refresh_hover(ctx);
}

} // namespace orvaneui::detail
