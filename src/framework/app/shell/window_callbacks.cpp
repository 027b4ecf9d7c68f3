// The window layer's callbacks of a running App. For now a frame renders the
// document whole every time and honours quit; window events are not handed
// to the document.
#include "app/shell/window_callbacks.hpp"

#include "app/shell/app_impl.hpp"
#include "orvaneui/log.hpp"

#include <cstdio>
#include <exception>

namespace orvaneui::detail {
namespace {

AppImpl& record_of(void* user) { return *static_cast<AppImpl*>(user); }

void end_run_with_failure(AppImpl& r) {
    r.exit_code = 1;
    sapp_request_quit();
}

void render_frame(AppImpl& r) {
    if (!r.renderer.ready()) return;
    FrameTarget target;
    target.width = sapp_width();
    target.height = sapp_height();
    target.dpr = sapp_dpi_scale();
    target.gl_framebuffer = sapp_get_swapchain().gl.framebuffer;
    r.document.tick_caret_blink();
    r.renderer.render_to(r.document, target);
}

} // namespace

void app_init_cb(void* user) {
    AppImpl& r = record_of(user);
    GpuContext context;
    context.backend = kGpuBackendOpenGL33;
    context.color_format = 1; // the window's framebuffer is RGBA8
    context.depth_format = 4; // with depth and stencil
    context.sample_count = sapp_get_environment().sample_count;
    r.renderer.init_embedded(context, nullptr);
    if (!r.renderer.ready()) end_run_with_failure(r);
}

void app_frame_cb(void* user) {
    AppImpl& r = record_of(user);
    try {
        render_frame(r);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "OrvaneUI %s failed: %s\n", "frame callback", e.what());
        end_run_with_failure(r);
    } catch (...) {
        std::fprintf(stderr, "OrvaneUI %s failed\n", "frame callback");
        end_run_with_failure(r);
    }
    if (r.quit_requested) sapp_request_quit();
}

void app_cleanup_cb(void* user) { record_of(user).renderer.shutdown(); }

void app_event_cb(const sapp_event*, void*) {}

void app_window_log(const char* tag, std::uint32_t level, std::uint32_t item, const char* message,
                    std::uint32_t line, const char*, void*) {
    char text[512];
    std::snprintf(text, sizeof text, "[%s] level %u item %u (line %u)%s%s", tag ? tag : "sapp", level, item, line,
                  message ? ": " : "", message ? message : "");
    log_msg(LogLevel::Error, text);
}

} // namespace orvaneui::detail
