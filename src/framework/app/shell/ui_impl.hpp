// The record behind a Ui: the hosted document and renderer, the frame state,
// the host's handlers and the log sink token. Every Ui operation works on it.
//
// Invariants:
//   - Fields are destroyed in reverse order: the renderer before the document.
//   - The handler lists only grow, but for reset, which empties them.
//   - Each click handler's selectors are its selector list parsed once.
//   - To mark the Ui dirty is to set `dirty` and clear `animating`
//     (mark_dirty); to set dirty sets `dirty` alone.
//   - `log_sink_token` is 0 or the token of the sink the last init with a
//     sink installed (which may since have been replaced by someone else).
#pragma once

#include "app/shell/ui_click_selector.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/renderer.hpp"
#include "orvaneui/ui.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace orvaneui::detail {

struct UiImpl {
    UiImpl() = default;
    UiImpl(const UiImpl&) = delete;
    UiImpl& operator=(const UiImpl&) = delete;

    Document document;
    Renderer renderer;
    bool dirty = true;      // a new frame is needed
    bool animating = false; // the last render ran an animation
    std::uint64_t html_epoch = 0;
    std::uint64_t render_epoch = 0;
    std::vector<UiClickHandler> click_handlers; // in registration order
    std::vector<Ui::EventHandler> capture_handlers;
    std::vector<Ui::EventHandler> event_handlers;
    std::vector<std::function<void(double)>> frame_callbacks;
    std::vector<Document::HoverInfo> hover_chain; // handed to handlers, matched by clicks
    bool pointer_captured = false;
    std::uint64_t log_sink_token = 0; // 0: none installed
};

inline void mark_dirty(UiImpl& record) {
    record.dirty = true;
    record.animating = false;
}

} // namespace orvaneui::detail
