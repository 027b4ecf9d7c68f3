// sapp_run: start-up, the frame loop on one thread and termination.
//
// The loop waits for SDL events until the next tick deadline and hands each
// event on at once. A tick posts one wake event at the back of the queue, so
// input that was already waiting comes before the frame; taking the wake
// runs the frame and the swap. Pacing never relies on the swap blocking.
// An idle tick is one wake-up: one wait to the deadline (SDL's own where it
// blocks on the display connection, else a sleep and a poll, since SDL's
// wait polls every millisecond there), and no swap when nothing was drawn.
#include "platform/sdl/bounded_copy.hpp"
#include "platform/sdl/description_defaults.hpp"
#include "platform/sdl/dimension_rounding.hpp"
#include "platform/sdl/layer_state.hpp"
#include "platform/sdl/loop_stats.hpp"
#include "platform/sdl/sdl_events.hpp"
#include "platform/sdl/window_parts.hpp"

#include <cerrno>
#include <ctime>
#include <string>
#include <string_view>

namespace orvaneui::detail {

LoopStats& loop_stats() {
    static LoopStats stats;
    return stats;
}

namespace {

constexpr std::uint64_t kNsPerSecond = 1000000000ull;

// Buffers, title, timing and key table: everything before the window.
void start_state(const sapp_desc& in) {
    LayerState& s = layer();
    s = LayerState{};
    s.desc = description_with_defaults(in);
    _sapp_copy_string(in.html5_canvas_selector ? in.html5_canvas_selector : kDefaultCanvasSelector,
                      s.canvas_selector, sizeof s.canvas_selector);
    s.desc.html5_canvas_selector = s.canvas_selector;
    s.html5_ask_leave_site = in.html5_ask_leave_site;

    s.clipboard.enabled = s.desc.enable_clipboard;
    if (s.clipboard.enabled) {
        s.clipboard.buf_size = s.desc.clipboard_size;
        s.clipboard.buffer = static_cast<char*>(layer_alloc_zeroed(std::size_t(s.clipboard.buf_size), __LINE__));
    }
    s.drop.enabled = s.desc.enable_dragndrop;
    if (s.drop.enabled) {
        s.drop.max_files = s.desc.max_dropped_files;
        s.drop.max_path_length = s.desc.max_dropped_file_path_length;
        if (!drop_buffer_bytes(s.drop.max_files, s.drop.max_path_length, s.drop.buf_size)) {
            layer_report(LayerLog::Panic, 1, __LINE__);
            std::abort(); // the product does not fit in memory at all
        }
        s.drop.buffer = static_cast<char*>(layer_alloc_zeroed(s.drop.buf_size, __LINE__));
    }

    _sapp_copy_string(in.window_title ? in.window_title : kDefaultWindowTitle, s.window_title, sizeof s.window_title);
    s.desc.window_title = s.window_title;
    s.window_width = s.framebuffer_width = s.desc.width;
    s.window_height = s.framebuffer_height = s.desc.height;
    s.sample_count = s.desc.sample_count;
    s.swap_interval = s.desc.swap_interval;
    s.dpi_scale = 1.0f;
    s.fullscreen = s.desc.fullscreen;
    s.mouse.shown = true;
    s.first_frame = true;
    s.timing = frame_timing_start(clock_now_ns());
    fill_key_table(s.key_table);
}

// Drivers whose SDL wait blocks on the display connection; on the others
// (offscreen, dummy and the rest) SDL's wait is a 1 ms polling loop.
bool driver_waits_natively(const char* driver) {
    static constexpr std::string_view kNative[] = {"x11", "wayland", "windows", "cocoa"};
    if (driver == nullptr) return false;
    // Joysticks and sensors make SDL poll in its wait, whatever the driver.
    if (SDL_WasInit(SDL_INIT_JOYSTICK | SDL_INIT_SENSOR) != 0) return false;
    for (std::string_view name : kNative)
        if (name == driver) return true;
    return false;
}

void set_gl_attributes(int sample_count) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, sample_count > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, sample_count > 1 ? sample_count : 0);
}

// Width and height of 0 take 4/5 of the display.
void size_from_display() {
    LayerState& s = layer();
    if (s.window_width != 0 && s.window_height != 0) return;
    SDL_Rect bounds{0, 0, 1024, 768};
    SDL_GetDisplayBounds(0, &bounds);
    if (s.window_width == 0) s.window_width = round_dimension(float(bounds.w) * 4.0f / 5.0f);
    if (s.window_height == 0) s.window_height = round_dimension(float(bounds.h) * 4.0f / 5.0f);
}

bool create_window_and_context(int sample_count) {
    LayerState& s = layer();
    set_gl_attributes(sample_count);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (s.desc.high_dpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    s.window = SDL_CreateWindow(s.window_title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.window_width,
                                s.window_height, flags);
    if (s.window) s.gl_context = SDL_GL_CreateContext(s.window);
    if (s.gl_context) return true;
    if (s.window) SDL_DestroyWindow(s.window);
    s.window = nullptr;
    return false;
}

// The window with its GL 3.3 core context; a multisampled one when asked
// for and possible, else one without (item 4).
bool open_window() {
    LayerState& s = layer();
    // The close button alone closes; SDL would also send SDL_QUIT for it.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    size_from_display();
    bool made = create_window_and_context(s.sample_count);
    if (!made && s.sample_count > 1) {
        layer_report(LayerLog::Panic, 4, __LINE__);
        s.sample_count = 1;
        made = create_window_and_context(1);
    }
    if (!made) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    int depth = 0, stencil = 0;
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    if (depth < 24 || stencil < 8) layer_report(LayerLog::Panic, 3, __LINE__);
    SDL_GL_MakeCurrent(s.window, s.gl_context);
    SDL_GL_SetSwapInterval(1);
    s.wake_event_type = SDL_RegisterEvents(1);
    s.native_wait = driver_waits_natively(SDL_GetCurrentVideoDriver());
    return true;
}

// Full-rate ticks: the display's refresh rate (60 when unknown) divided by
// the swap interval, never below 1 Hz.
void start_ticks() {
    LayerState& s = layer();
    SDL_DisplayMode mode{};
    int refresh = 0;
    if (SDL_GetWindowDisplayMode(s.window, &mode) == 0) refresh = mode.refresh_rate;
    if (refresh <= 0) refresh = 60;
    int rate = refresh / s.swap_interval;
    if (rate < 1) rate = 1;
    s.ticks.period_ns = kNsPerSecond / std::uint64_t(rate);
    s.ticks.link_duration = 1.0 / double(refresh);
    s.ticks.link_prev_timestamp = 0;
    s.ticks.next_tick_ns = clock_now_ns() + s.ticks.period_ns;
}

std::uint64_t tick_period_ns() {
    const LayerState& s = layer();
    return s.ticks.fallback ? std::uint64_t(kFallbackTickSeconds * 1e9) : s.ticks.period_ns;
}

void post_wake() {
    SDL_Event wake{};
    wake.type = layer().wake_event_type;
    SDL_PushEvent(&wake);
}

// A tick at `now`: remembers the full-rate tick time and posts a wake unless
// one is pending or a frame runs. The next deadline keeps the tick phase and
// skips the ticks that were missed.
void tick(std::uint64_t now) {
    LayerState& s = layer();
    if (!s.ticks.fallback)
        s.ticks.last_tick_seconds = double(now - s.timing.start_time) / 1e9;
    if (wake_on_tick(s.wake, s.cleanup_called)) post_wake();
    const std::uint64_t period = tick_period_ns();
    std::uint64_t next = s.ticks.next_tick_ns + period;
    if (next <= now) next += ((now - next) / period + 1) * period;
    s.ticks.next_tick_ns = next;
}

void swap_buffers() {
    LoopStats& stats = loop_stats();
    const std::uint64_t t0 = clock_now_ns();
    SDL_GL_SwapWindow(layer().window);
    stats.swap_ns += clock_now_ns() - t0;
    ++stats.swaps;
}

// The wake event: one frame (init first at the first one), timing, the quit
// check and the follow-up wake.
void run_wake() {
    LayerState& s = layer();
    if (!wake_begin_frame(s.wake)) return;
    const std::uint64_t now = clock_now_ns();
    frame_timing_measure(s.timing, now);
    if (!s.ticks.fallback) {
        if (s.ticks.link_prev_timestamp > 0)
            s.ticks.link_duration = clamp_duration(s.ticks.last_tick_seconds - s.ticks.link_prev_timestamp,
                                                   s.timing.clamp_min, s.timing.clamp_max);
        s.ticks.link_prev_timestamp = s.ticks.last_tick_seconds;
    }
    LoopStats& stats = loop_stats();
    const std::uint64_t t0 = clock_now_ns();
    s.present_skipped = false;
    if (s.first_frame) {
        s.first_frame = false;
        call_init();
        s.init_called = true;
    }
    if (s.init_called && !s.cleanup_called) call_frame();
    stats.callback_ns += clock_now_ns() - t0;
    ++s.frame_count;
    ++stats.frames;
    // Nothing drawn: the back buffer still holds the picture shown, which
    // an exposed window gets again by a swap.
    if (s.window && !s.cleanup_called && (!s.present_skipped || s.exposed)) {
        s.exposed = false;
        swap_buffers();
    }
    // A deadline that passed during the frame is a tick during the frame.
    const std::uint64_t after = clock_now_ns();
    if (after >= s.ticks.next_tick_ns) tick(after);
    if (quit_asked(s.quit)) run_should_close();
    if (wake_end_frame(s.wake, s.cleanup_called)) post_wake();
}

void sleep_until(std::uint64_t deadline_ns) {
    timespec ts{};
    ts.tv_sec = time_t(deadline_ns / kNsPerSecond);
    ts.tv_nsec = long(deadline_ns % kNsPerSecond);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

void handle(const SDL_Event& event) {
    if (event.type == layer().wake_event_type)
        run_wake();
    else
        handle_sdl_event(event);
}

// One wait for input or the deadline. SDL's wait counts whole
// milliseconds: rounding up wakes once, at most a millisecond late, where
// rounding down would need a second sleep for the rest.
void wait_until(std::uint64_t deadline_ns, std::uint64_t now) {
    LayerState& s = layer();
    LoopStats& stats = loop_stats();
    if (s.native_wait) {
        const int ms = int((deadline_ns - now + 999999) / 1000000);
        SDL_Event event;
        const bool got = SDL_WaitEventTimeout(&event, ms) != 0;
        stats.wait_ns += clock_now_ns() - now;
        if (got) handle(event);
        return;
    }
    sleep_until(deadline_ns);
    stats.wait_ns += clock_now_ns() - now;
}

void run_loop() {
    LayerState& s = layer();
    LoopStats& stats = loop_stats();
    const std::uint64_t loop_start = clock_now_ns();
    SDL_Event event;
    while (!s.closing) {
        if (SDL_PollEvent(&event)) {
            handle(event);
            continue;
        }
        const std::uint64_t now = clock_now_ns();
        if (now >= s.ticks.next_tick_ns)
            tick(now);
        else
            wait_until(s.ticks.next_tick_ns, now);
    }
    stats.loop_ns += clock_now_ns() - loop_start;
}

void terminate() {
    LayerState& s = layer();
    if (!s.cleanup_called) {
        call_cleanup();
        s.cleanup_called = true;
    }
    s.wake = WakeFlags{};
    release_cursors();
    // Events left in the queue: nobody will see them, but their texts are ours.
    SDL_Event event;
    while (SDL_PollEvent(&event)) free_event_text(event);
    if (s.gl_context) SDL_GL_DeleteContext(s.gl_context);
    if (s.window) SDL_DestroyWindow(s.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (s.clipboard.enabled) layer_free(s.clipboard.buffer);
    if (s.drop.enabled) layer_free(s.drop.buffer);
    layer_free(s.default_icon_pixels);
    s = LayerState{};
}

} // namespace
} // namespace orvaneui::detail

using namespace orvaneui::detail;

void sapp_run(const sapp_desc* desc) {
    if (layer_running()) {
        // A nested run would reset the running loop's state under it: told
        // to the caller's logger, else to the running one's.
        const sapp_logger& logger = desc && desc->logger.func ? desc->logger : layer().desc.logger;
        report_to(logger, LayerLog::Error, kNoWindowItem, __LINE__, "a window loop is already running");
        last_run_result() = sapp_run_result::no_window;
        return;
    }
    static const sapp_desc empty{};
    layer_running() = true;
    loop_stats() = LoopStats{};
    start_state(desc ? *desc : empty);
    LayerState& s = layer();
    if (!open_window()) {
        const std::string reason = std::string("no window or GL context: ") + SDL_GetError();
        layer_report(LayerLog::Error, kNoWindowItem, __LINE__, reason.c_str());
        if (s.clipboard.enabled) layer_free(s.clipboard.buffer);
        if (s.drop.enabled) layer_free(s.drop.buffer);
        s = LayerState{};
        layer_running() = false;
        last_run_result() = sapp_run_result::no_window;
        return;
    }
    last_run_result() = sapp_run_result::ran;
    start_cursors();
    sapp_set_icon(&s.desc.icon);
    s.valid = true;
    update_dimensions();
    SDL_StartTextInput();
    start_ticks();
    run_loop();
    terminate();
    layer_running() = false;
    last_run_result() = sapp_run_result::ran; // a nested call refused meanwhile said otherwise
}

sapp_run_result sapp_last_run_result() { return last_run_result(); }
