// Document::dispatch: the single entry of input into a document, the choice
// of steps by event type, and the two steps every pointer path shares.
#include "input/dispatch_context.hpp"
#include "input/input_state.hpp"

#include "document/settle.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "document/hit_index.hpp"
#include "input/pointer_state.hpp"

namespace orvaneui {

DispatchResult Document::dispatch(const Event& event) { return dispatch_impl(event, nullptr); }

DispatchResult Document::dispatch(const Event& event, Painter& painter) { return dispatch_impl(event, &painter); }

DispatchResult Document::dispatch_impl(const Event& event, Painter* painter) {
    if (!impl) return {};
    // Hit tests and handlers read styles: the writes before the event are
    // settled first, and those the event made once it is handled.
    detail::settle(*impl);
    // The event's writes (a checkbox's input, label and wrapper) wait in the
    // journal for the one settle after it, or for a read on the way.
    detail::DispatchContext ctx{*this, *impl, event, painter};
    switch (event.type) {
    case EventType::MouseMove: detail::dispatch_mouse_move(ctx); break;
    case EventType::MouseDown: detail::dispatch_mouse_down(ctx); break;
    case EventType::MouseUp: detail::dispatch_mouse_up(ctx); break;
    case EventType::MouseWheel: detail::dispatch_mouse_wheel(ctx); break;
    case EventType::KeyDown: detail::dispatch_key_down(ctx); break;
    case EventType::TextInput: detail::dispatch_text_input(ctx); break;
    case EventType::Composition: detail::dispatch_composition(ctx); break;
    default: break;
    }
    detail::settle(*impl);
    return ctx.result;
}

namespace detail {

void dispatch_ensure_layout(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    settle(doc);
    if (!doc.layout_dirty || doc.viewport_width <= 0) return;
    ctx.document.layout(doc.viewport_width, doc.viewport_height, ctx.painter);
}

void dispatch_refresh_after_mutation(DispatchContext& ctx, bool reveal) {
    if (!reveal) return;
    DocumentImpl& doc = ctx.doc;
    // The rebuild renumbers every block, so the pressed and focused blocks
    // are carried across as their elements. The focus bit survives the
    // rebuild; keeping the focused block with it keeps typing going to the
    // control that shows the focus.
    lxb_dom_element_t* active = element_for_block(doc, input_state(doc).active_block);
    lxb_dom_element_t* focused = element_for_block(doc, input_state(doc).focused_block);
    // A hover or press that showed a hidden subtree changed no DOM and asks
    // no rematch: the settle before the layout rebuilds the blocks, after
    // the writes that wait for it.
    doc.journal.ask_rebuild_blocks();
    dispatch_ensure_layout(ctx);
    input_state(doc).hovered_block = doc.hit_index.hit(doc, input_state(doc).last_pointer.x, input_state(doc).last_pointer.y);
    input_state(doc).active_block = active != nullptr ? block_index_for_exact_element(doc, active) : -1;
    input_state(doc).focused_block = focused != nullptr ? block_index_for_exact_element(doc, focused) : -1;
    refresh_hover_chain(doc, nullptr);
    refresh_active_chain(doc, nullptr);
    ctx.result.redraw_requested = true;
}

} // namespace detail
} // namespace orvaneui
