// The state of one Document::dispatch while its steps run: the document, the
// painter that any layout the dispatch runs measures with, and the result
// being built. Handlers that take part in the dispatch receive it.
#pragma once

#include "orvaneui/document.hpp"
#include "orvaneui/event.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvaneui {
class Painter;
}

namespace orvaneui::detail {

struct DocumentImpl;

struct DispatchContext {
    Document& document;
    DocumentImpl& doc;
    const Event& event;
    Painter* painter = nullptr;
    DispatchResult result{};

    // Flags are only ever set during a dispatch.
    void redraw_if(bool changed) {
        if (changed) result.redraw_requested = true;
    }
};

// Lays the document out with the stored viewport and the dispatch painter
// when nothing is laid out (content width 0) and a viewport is known.
void dispatch_ensure_layout(DispatchContext& ctx);

// After a hover or active change revealed content without blocks: rebuilds
// the blocks, lays them out, finds the hovered, active and focused blocks
// again (active and focused by their elements, as every index is stale) and
// brings both chains in line. Nothing when `reveal` is false.
void dispatch_refresh_after_mutation(DispatchContext& ctx, bool reveal);

} // namespace orvaneui::detail

namespace orvaneui::detail {

// The steps of one event type each; dispatch_impl picks one by type.
void dispatch_mouse_move(DispatchContext& ctx);
void dispatch_mouse_down(DispatchContext& ctx);
void dispatch_mouse_up(DispatchContext& ctx);
void dispatch_mouse_wheel(DispatchContext& ctx);
void dispatch_key_down(DispatchContext& ctx);
void dispatch_text_input(DispatchContext& ctx);
void dispatch_composition(DispatchContext& ctx);

// TextInput text as a text control receives it: every byte below 0x20 and
// DEL dropped, all others kept, so UTF-8 sequences pass whole.
std::string without_control_bytes(std::string_view text);
// A composition offset from the input method within a text of `length`
// bytes: negative (none given) or past the end gives the end.
std::uint64_t composition_offset(int offset, std::size_t length);

} // namespace orvaneui::detail
