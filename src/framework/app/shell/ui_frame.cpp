// Ui frames: whether one is due, rendering into the host's target or open
// pass, the frame callbacks, and the counters.
#include "orvaneui/ui.hpp"

#include "app/shell/ui_impl.hpp"

#include <memory>

namespace orvaneui {
namespace {

// After a render: the frame is shown, and an animation asks for the next.
void rendered(detail::UiImpl& r) {
    ++r.render_epoch;
    r.animating = r.renderer.stats().anim != 0;
    r.dirty = false;
}

} // namespace

bool Ui::needs_update() {
    detail::UiImpl& r = *impl_;
    if (r.document.tick_caret_blink()) {
        r.dirty = true;
        return true;
    }
    return r.dirty || r.document.imm_dirty() || r.animating;
}

void Ui::mark_dirty() { detail::mark_dirty(*impl_); }

void Ui::render(const FrameTarget& target) {
    detail::UiImpl& r = *impl_;
    r.document.tick_imm();
    r.renderer.render_to(r.document, target);
    rendered(r);
}

void Ui::render(int width, int height, float dpr) {
    detail::UiImpl& r = *impl_;
    r.document.tick_imm();
    r.renderer.render(r.document, width, height, dpr);
    rendered(r);
}

void Ui::run_frame_callbacks(double dt) {
    // A callback may register others (they run from the next frame on) or
    // destroy this Ui; the record lives until the call ends.
    const std::shared_ptr<detail::UiImpl> keep = impl_;
    const std::vector<std::function<void(double)>> callbacks = keep->frame_callbacks;
    for (const auto& callback : callbacks) callback(dt);
}

std::vector<Rect> Ui::take_dirty_rects() { return impl_->document.take_dirty_rects(); }
std::uint64_t Ui::html_epoch() const { return impl_->html_epoch; }
std::uint64_t Ui::render_epoch() const { return impl_->render_epoch; }
Size Ui::content_size() const { return impl_->document.content_size(); }

} // namespace orvaneui
