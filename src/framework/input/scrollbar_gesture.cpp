// The scrollbar thumb drag as the router's gesture.
#include "input/scrollbar_gesture.hpp"

#include "document/dirty_rects.hpp"
#include "document/document_impl.hpp"
#include "document/hit_index.hpp"
#include "input/dispatch_context.hpp"
#include "input/input_state.hpp"
#include "input/pointer_state.hpp"
#include "layout/scroll_geometry.hpp"

namespace orvaneui::detail {
namespace {

// A left press on a vertical scrollbar starts a thumb drag.
bool press(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    const Point pos = ctx.event.pos;
    int block = -1;
    ScrollbarGeometry g;
    if (!find_vertical_scrollbar_indexed(doc, pos, block, g)) return false;
    const bool on_thumb = g.thumb_x <= pos.x && pos.x < g.thumb_x + g.thumb_w && g.thumb_y <= pos.y &&
                          pos.y < g.thumb_y + g.thumb_h;
    const int grab = on_thumb ? pos.y - g.thumb_y : g.thumb_h / 2;
    InputState& input = input_state(doc);
    input.scrollbar_drag.block = block;
    input.scrollbar_drag.grab_offset = grab;
    input.scrollbar_drag.press_y = pos.y;
    input.scrollbar_drag.scroll_at_press = doc.blocks[std::size_t(block)].scroll_y;
    // Off the thumb, the thumb jumps to centre on the pointer.
    if (!on_thumb) ctx.redraw_if(scrollbar_scroll_from_thumb_y(doc, block, pos.y - grab));
    if (input.hovered_block != -1) {
        input.hovered_block = -1;
        ctx.redraw_if(refresh_hover_chain(doc, nullptr));
    }
    return true;
}

bool running(const DocumentImpl& doc) { return input_state(doc).scrollbar_drag.block != -1; }

bool move(DispatchContext& ctx) {
    const ScrollbarDrag& drag = input_state(ctx.doc).scrollbar_drag;
    ctx.redraw_if(scrollbar_scroll_from_thumb_y(ctx.doc, drag.block, ctx.event.pos.y - drag.grab_offset));
    return true;
}

bool release(DispatchContext& ctx) {
    move(ctx);
    input_state(ctx.doc).scrollbar_drag = {};
    return true;
}

void cancel(DocumentImpl& doc) { input_state(doc).scrollbar_drag = {}; }

// Over a scrollbar's track (and 2 px left of it) inside the block's box the
// cursor is the default arrow.
int cursor(const DocumentImpl& doc, int block) {
    if (block < 0) return -1;
    const Point p = input_state(doc).last_pointer;
    ScrollbarGeometry g;
    if (!vertical_scrollbar_geometry(doc, block, g)) return -1;
    const Rect box = block_border_visual_rect(doc, block);
    if (p.x >= g.track_x - 2 && p.x < box.x + box.w && p.y >= box.y && p.y < box.y + box.h) {
        return int(CursorCode::Default);
    }
    return -1;
}

} // namespace

const Gesture kScrollbarGesture{
    .stage = PressStage::BeforeHover,
    .cancelled_by_press = true,
    .press = press,
    .running = running,
    .move = move,
    .release = release,
    .cancel = cancel,
    .cursor = cursor,
};

} // namespace orvaneui::detail
