// Running an App: the window layer's description and the one-call run
// functions.
#include "orvaneui/app.hpp"

#include "app/shell/app_impl.hpp"
#include "app/shell/window_callbacks.hpp"
#include "core/trace.hpp"
#include "orvaneui/sapp.hpp"

#include <memory>
#include <stdexcept>
#include <utility>

namespace orvaneui {
namespace {

constexpr std::int32_t kClipboardBytes = 1 << 20;
// Asked for as the other platforms' shells ask; this window layer makes a
// 3.3 core context whatever is asked.
constexpr std::int32_t kGlMajor = 4;
constexpr std::int32_t kGlMinor = 1;

sapp_desc window_description(detail::AppImpl& record) {
    const App::Config& config = record.config;
    sapp_desc desc{};
    desc.user_data = &record;
    desc.init_userdata_cb = detail::app_init_cb;
    desc.frame_userdata_cb = detail::app_frame_cb;
    desc.cleanup_userdata_cb = detail::app_cleanup_cb;
    desc.event_userdata_cb = detail::app_event_cb;
    desc.width = config.width;
    desc.height = config.height;
    desc.sample_count = 1;
    desc.swap_interval = config.vsync ? 1 : 0;
    desc.high_dpi = config.high_dpi;
    desc.window_title = config.title.c_str();
    desc.enable_clipboard = true;
    desc.clipboard_size = kClipboardBytes;
    desc.logger.func = detail::app_window_log;
    desc.logger.user_data = &record;
    desc.gl_major_version = kGlMajor;
    desc.gl_minor_version = kGlMinor;
    return desc;
}

// The window layer runs one loop at a time and would refuse another; the
// App would then return as if its own loop had ended.
void refuse_nested_run() {
    if (sapp_isvalid()) throw std::logic_error("App::run: a window loop is already running");
}

} // namespace

int App::run() {
    refuse_nested_run();
    detail::maybe_start_stack_sampler();
    // A callback may destroy this App; the record lives until the run ends.
    const std::shared_ptr<detail::AppImpl> keep = impl_;
    const sapp_desc desc = window_description(*keep);
    sapp_run(&desc);
    // A window that never opened is a failed run, whatever the logger did.
    if (sapp_last_run_result() == sapp_run_result::no_window) keep->exit_code = 1;
    // The next run starts with no quit asked: the code belongs to this one.
    const std::int32_t code = keep->exit_code;
    keep->quit_requested = false;
    keep->exit_code = 0;
    return code;
}

int App::run(std::function<void()> fn) {
    refuse_nested_run();
    mount(std::move(fn));
    return run();
}

int run(std::string_view html) {
    App app;
    app.load_html(html);
    return app.run();
}

int run(std::function<void()> mount) {
    App app;
    app.mount(std::move(mount));
    return app.run();
}

int run(App::Config config) {
    App app(std::move(config));
    return app.run();
}

int run(App::Config config, std::function<void()> mount) {
    App app(std::move(config));
    app.mount(std::move(mount));
    return app.run();
}

} // namespace orvaneui
