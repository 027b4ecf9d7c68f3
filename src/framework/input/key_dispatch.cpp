// The keyboard steps of the router: KeyDown, TextInput and Composition. Keys
// go to a composition in progress, then Escape (which the click handlers of
// the router's table see too), then the focused text control; without one,
// four keys scroll the container under the pointer. None of these steps lays
// the document out.
#include "input/dispatch_context.hpp"
#include "input/input_state.hpp"

#include "document/block_rects.hpp"
#include "document/document_impl.hpp"
#include "editing/text_editing.hpp"
#include "input/focused_control.hpp"
#include "input/pointer_state.hpp"
#include "layout/scroll_geometry.hpp"

#include <algorithm>
#include <string>
#include <string_view>

namespace orvaneui::detail {
namespace {

constexpr int kArrowScrollStep = 48;

void scroll_under_pointer(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    const Event& e = ctx.event;
    if (e.command()) return;
    const int s = find_scrollable_y_ancestor(doc, input_state(doc).hovered_block);
    if (s < 0) return;
    const Block& b = doc.blocks[std::size_t(s)];
    const int max = std::max(0, b.content_h - block_rect(doc, b).h);
    int next = 0;
    switch (e.key) {
    case Key::ArrowUp: next = std::clamp(b.scroll_y - kArrowScrollStep, 0, max); break;
    case Key::ArrowDown: next = std::clamp(b.scroll_y + kArrowScrollStep, 0, max); break;
    case Key::Home: next = 0; break;
    case Key::End: next = max; break;
    default: return;
    }
    ctx.redraw_if(set_block_scroll_y(doc, s, next));
}

} // namespace

// Control bytes (below 0x20, and DEL) never reach a text control; every
// other byte passes, so UTF-8 sequences stay whole.
std::string without_control_bytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) out += c;
    }
    return out;
}

// A byte offset from the input method, or the end of the text when it gave
// none or one past the end.
std::uint64_t composition_offset(int offset, std::size_t length) {
    if (offset < 0 || std::size_t(offset) > length) return length;
    return std::uint64_t(offset);
}

void dispatch_key_down(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    const Event& e = ctx.event;
    Block* control = nullptr;
    const bool editing = focused_text_control(doc, control);
    if (editing && text_composition_active(doc, input_state(doc).focused_block)) {
        ctx.result.event_consumed = true; // the input method owns the keys
        return;
    }
    if (e.key == Key::Escape) {
        ctx.result.event_consumed = true;
        if (doc.ui_controls) {
            for (const ClickHandler* h : input_state(doc).table.clicks) {
                if (h->escape != nullptr) ctx.redraw_if(h->escape(doc));
            }
        }
        ctx.redraw_if(set_focus(doc, -1));
        return;
    }
    if (editing) {
        text_control_key(doc, input_state(doc).focused_block, *control, e, ctx.painter, ctx.result);
        return;
    }
    scroll_under_pointer(ctx);
}

void dispatch_text_input(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    Block* control = nullptr;
    if (!focused_text_control(doc, control)) return;
    ctx.result.event_consumed = true;
    const std::string text = without_control_bytes(ctx.event.text);
    if (text.empty()) return;
    // Committed text replaces a composition in progress.
    const bool composing = text_composition_active(doc, input_state(doc).focused_block);
    ctx.redraw_if(clear_text_composition(doc, input_state(doc).focused_block));
    ctx.redraw_if(replace_text_selection_or_insert(doc, input_state(doc).focused_block, *control, text,
                                                   composing ? TextEditKind::CompositionCommit
                                                             : TextEditKind::Insert));
}

void dispatch_composition(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    const Event& e = ctx.event;
    Block* control = nullptr;
    if (!focused_text_control(doc, control)) return;
    ctx.result.event_consumed = true;
    const std::size_t n = e.text.size();
    ctx.redraw_if(update_text_composition(doc, input_state(doc).focused_block, *control, e.text,
                                          composition_offset(e.composition_cursor, n),
                                          composition_offset(e.composition_clause_begin, n),
                                          composition_offset(e.composition_clause_end, n)));
}

} // namespace orvaneui::detail
