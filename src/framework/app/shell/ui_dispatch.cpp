// Ui input: the capture, pointer-capture, document, ordinary and click
// phases of one event, and the registration of handlers.
//
// Every phase that calls host code first copies what it calls, so a handler
// may register others (they take part from the next event), reset the Ui or
// destroy it: the record lives until the dispatch returns. Nothing here
// catches an exception.
#include "orvaneui/ui.hpp"

#include "app/shell/ui_click_selector.hpp"
#include "app/shell/ui_impl.hpp"

#include <memory>
#include <string>
#include <utility>

namespace orvaneui {
namespace {

// Calls every handler of a copy of `handlers` with the hover chain, whatever
// the others answered; true when any handled the event.
bool call_handlers(const std::vector<Ui::EventHandler>& handlers, const Event& event,
                   const std::vector<Document::HoverInfo>& chain) {
    const std::vector<Ui::EventHandler> copy = handlers;
    bool handled = false;
    for (const Ui::EventHandler& handler : copy) handled |= handler(event, chain);
    return handled;
}

// The capture and pointer-capture phases: the handlers with a fresh chain.
bool offer(detail::UiImpl& r, const std::vector<Ui::EventHandler>& handlers, const Event& event) {
    r.document.hovered_info_chain(r.hover_chain);
    return call_handlers(handlers, event, r.hover_chain);
}

// The click phase of a left release over `r.hover_chain`: the matching
// handlers in registration order, else the immediate-mode click handlers,
// deepest element first. Whether anything took the click.
bool run_clicks(detail::UiImpl& r) {
    if (r.hover_chain.empty()) return false;
    // Matching runs no host code, so it reads the live list; the chosen
    // functions are copies, called after the matching ends.
    std::vector<std::function<void()>> chosen;
    detail::choose_click_handlers(r.click_handlers, r.hover_chain, chosen);
    if (!chosen.empty()) {
        for (const auto& fn : chosen) fn();
        return true;
    }
    // Only the call that answers true runs host code, which may change the
    // chain: the id it reads is a copy, and the walk ends with it.
    for (std::size_t i = 0; i < r.hover_chain.size(); ++i) {
        const std::string id = r.hover_chain[i].elem_id;
        if (r.document.invoke_imm_click(id)) return true;
    }
    return false;
}

} // namespace

bool Ui::dispatch(const Event& event) { return dispatch_impl(event, nullptr); }

bool Ui::dispatch(const Event& event, Painter& painter) { return dispatch_impl(event, &painter); }

bool Ui::dispatch_impl(const Event& event, Painter* painter) {
    const std::shared_ptr<detail::UiImpl> keep = impl_;
    detail::UiImpl& r = *keep;
    if (event.type == EventType::Resize) r.dirty = true;
    // Unlike the App, a captured event asks for no frame.
    if (!r.capture_handlers.empty() && offer(r, r.capture_handlers, event)) return true;
    if (r.pointer_captured && event.type == EventType::MouseMove && !r.event_handlers.empty() &&
        offer(r, r.event_handlers, event))
        return true;

    const DispatchResult result =
        painter != nullptr ? r.document.dispatch(event, *painter) : r.renderer.dispatch(r.document, event);
    if (result.redraw_requested || result.invalidate_view) r.dirty = true;

    const bool left_release = event.type == EventType::MouseUp && event.button == MouseButton::Left;
    if (!r.event_handlers.empty() || left_release) {
        r.document.hovered_info_chain(r.hover_chain);
    } else {
        r.hover_chain.clear();
    }
    if (result.event_consumed) {
        // A consumed release still clicks; the ordinary handlers never see it.
        if (!left_release) return true;
    } else {
        if (!r.event_handlers.empty() && call_handlers(r.event_handlers, event, r.hover_chain)) return true;
        if (!left_release) return false;
    }
    return run_clicks(r) || result.event_consumed;
}

void Ui::on_click(std::string_view selectors, std::function<void()> fn) {
    impl_->click_handlers.push_back({std::string(selectors), detail::parse_click_selectors(selectors), std::move(fn)});
}

void Ui::on_event_capture(EventHandler fn) { impl_->capture_handlers.push_back(std::move(fn)); }
void Ui::on_event(EventHandler fn) { impl_->event_handlers.push_back(std::move(fn)); }
void Ui::on_frame(std::function<void(double dt)> fn) { impl_->frame_callbacks.push_back(std::move(fn)); }

} // namespace orvaneui
