// The window layer's init and cleanup callbacks of a running App, which
// start and stop the GPU, and its logger. The frame callback is in
// frame_loop.cpp, the event callback in event_callback.cpp.
#include "app/shell/window_callbacks.hpp"

#include "app/shell/app_impl.hpp"
#include "orvaneui/log.hpp"

#include <cstdio>

namespace orvaneui::detail {
namespace {

// The window layer's item for "no window or GL context".
constexpr std::uint32_t kNoWindowItem = 2;

AppImpl& record_of(void* user) { return *static_cast<AppImpl*>(user); }

void end_run_with_failure(AppImpl& r) {
    r.exit_code = 1;
    sapp_request_quit();
}

// The window's framebuffer: 8-bit RGBA with depth and stencil, the sample
// count the window layer made.
GpuContext window_gpu_context() {
    GpuContext context;
    context.backend = kGpuBackendOpenGL33;
    context.color_format = 1; // RGBA8
    context.depth_format = 4; // depth with stencil
    context.sample_count = sapp_get_environment().sample_count;
    return context;
}

} // namespace

// The GPU layer and the renderer in one step; either failing leaves the
// renderer not ready, and the renderer has said why.
void app_init_cb(void* user) {
    AppImpl& r = record_of(user);
    r.renderer.init_embedded(window_gpu_context(), nullptr);
    if (!r.renderer.ready()) end_run_with_failure(r);
}

// The renderer's objects, then the GPU layer it set up.
void app_cleanup_cb(void* user) { record_of(user).renderer.shutdown(); }

void app_window_log(const char* tag, std::uint32_t level, std::uint32_t item, const char*, std::uint32_t line,
                    const char*, void* user) {
    char text[128];
    std::snprintf(text, sizeof text, "[%s] level %u item %u (line %u)", tag ? tag : "sapp", level, item, line);
    log_msg(LogLevel::Error, text);
    if (item == kNoWindowItem) record_of(user).exit_code = 1;
}

} // namespace orvaneui::detail
