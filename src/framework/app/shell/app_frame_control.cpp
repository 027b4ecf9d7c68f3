// App operations on frames, the performance overlay, input, pointer capture
// and quitting, and the window queries.
#include "orvaneui/app.hpp"

#include "app/shell/app_impl.hpp"
#include "app/shell/view_dispatch.hpp"
#include "orvaneui/sapp.hpp"

#include <chrono>
#include <memory>

namespace orvaneui {

void App::set_min_frame_time(double ms) {
    impl_->min_frame_time_ms = ms > 0 ? ms : 0.0; // NaN too gives 0
}

double App::min_frame_time() const { return impl_->min_frame_time_ms; }

// Answers whether a frame is due now. The caret is ticked first, so a blink alone can make one
// due. A frame held back by the minimum time is postponed, not lost, since dirty stays set: with a
// minimum of 16 ms and a last render begun 10 ms ago this returns false, and a call 6 ms later can
// return true.
bool App::should_render() {
    detail::AppImpl& r = *impl_;
    if (r.document.tick_caret_blink()) r.dirty = true;
    if (!r.dirty && !r.animating && r.settle_frames <= 0 && !r.perf_overlay) return false;
    if (r.min_frame_time_ms <= 0 || !r.has_last_render) return true;
    const std::chrono::duration<double, std::milli> since = std::chrono::steady_clock::now() - r.last_render_start;
    return since.count() >= r.min_frame_time_ms;
}

void App::render() {}

// Settle frames are needed when switching off too: should_render no longer counts the overlay
// then, and its last picture could stay on screen.
void App::set_perf_overlay_enabled(bool on) {
    impl_->perf_overlay = on;
    impl_->settle_frames = detail::kSettleFrames;
}

bool App::perf_overlay_enabled() const { return impl_->perf_overlay; }

void App::set_perf_overlay_corner(DebugOverlayCorner corner) {
    impl_->overlay_corner = corner;
    impl_->settle_frames = detail::kSettleFrames;
}

const FrameTelemetry& App::frame_telemetry() const { return impl_->telemetry; }

bool App::dispatch(const Event& event) {
    // A handler may destroy this App; the record lives until the call ends.
    const std::shared_ptr<detail::AppImpl> keep = impl_;
    return detail::dispatch_loaded_view_event(*keep, event);
}

void App::capture_pointer() { impl_->pointer_captured = true; }
void App::release_pointer() { impl_->pointer_captured = false; }
bool App::pointer_captured() const { return impl_->pointer_captured; }

// Only asks the loop to end and returns to the caller. run() hands back the stored code
// afterwards, so the last call before that decides it.
void App::quit(int code) {
    impl_->quit_requested = true;
    impl_->exit_code = code;
    sapp_request_quit();
}

// Framebuffer pixels divided by the scale, rounded to nearest: 1501 pixels at 1.5 give 1000.67,
// hence 1001. A scale that is zero, negative or NaN counts as 1.
Size App::window_size() const {
    const float scale = sapp_dpi_scale();
    const float d = scale > 0 ? scale : 1.0f;
    return Size{int(float(sapp_width()) / d + 0.5f), int(float(sapp_height()) / d + 0.5f)};
}

float App::dpi_scale() const { return sapp_dpi_scale(); }

Size App::framebuffer_size() const { return Size{sapp_width(), sapp_height()}; }

} // namespace orvaneui
