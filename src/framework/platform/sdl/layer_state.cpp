// The state record, event building and delivery, reports, the clock and the
// description's callbacks and allocator.
#include "platform/sdl/layer_state.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace orvaneui::detail {

// Owns the one state record and the steps that event producers and the run share. A producer
// checks _sapp_events_enabled, calls _sapp_event_begin, fills in its own fields and then calls
// _sapp_event_deliver; as there is a single event record, the next begin overwrites the last
// event. The application's callbacks, logger and allocator are read from the description in the
// same record at each use. Before an init, frame, cleanup or event callback, the layer's GL
// context is made current.
LayerState& layer() {
    static LayerState state;
    return state;
}

// Kept outside LayerState, so resetting the record does not change it.
bool& layer_running() {
    static bool running = false;
    return running;
}

sapp_run_result& last_run_result() {
    static sapp_run_result result = sapp_run_result::none;
    return result;
}

bool _sapp_events_enabled() {
    const LayerState& s = layer();
    return (s.desc.event_cb || s.desc.event_userdata_cb) && s.init_called;
}

void _sapp_event_begin(sapp_event_type type) {
    LayerState& s = layer();
    sapp_event& e = s.event;
    // Wipes what the previous event left, such as its composition text or scroll amounts.
    std::memset(&e, 0, sizeof e);
    e.frame_count = s.frame_count;
    e.type = type;
    e.mouse_button = sapp_mousebutton::invalid;
    e.window_width = s.window_width;
    e.window_height = s.window_height;
    e.framebuffer_width = s.framebuffer_width;
    e.framebuffer_height = s.framebuffer_height;
    e.mouse_x = s.mouse.x;
    e.mouse_y = s.mouse.y;
    e.mouse_dx = s.mouse.dx;
    e.mouse_dy = s.mouse.dy;
}

void _sapp_event_deliver() {
    LayerState& s = layer();
    if (s.cleanup_called) return;
    // The application may have made another context current since the last callback.
    make_context_current();
    // The plain callback wins when both are set; the init, frame and cleanup calls choose the same
    // way.
    if (s.desc.event_cb)
        s.desc.event_cb(&s.event);
    else if (s.desc.event_userdata_cb)
        s.desc.event_userdata_cb(&s.event, s.desc.user_data);
    // A consume mark lasts no longer than the delivery it was made in.
    s.event_consumed = false;
}

void send_plain_event(sapp_event_type type) {
    if (!_sapp_events_enabled()) return;
    _sapp_event_begin(type);
    _sapp_event_deliver();
}

void report_to(const sapp_logger& logger, LayerLog level, std::uint32_t item, std::uint32_t line,
               const char* message) {
    // With a logger even a panic returns to the caller, so a caller that cannot go on must abort
    // by itself, as layer_alloc_zeroed does.
    if (logger.func) {
        logger.func("sapp", std::uint32_t(level), item, message, line, nullptr, logger.user_data);
        return;
    }
    if (level == LayerLog::Panic) std::abort();
    // A window that never opened must not pass for a run that ended well.
    if (item == kNoWindowItem) {
        std::fprintf(stderr, "[sapp] level %u item %u (line %u)%s%s\n", unsigned(level), unsigned(item),
                     unsigned(line), message ? ": " : "", message ? message : "");
        std::fflush(stderr);
    }
}

void layer_report(LayerLog level, std::uint32_t item, std::uint32_t line, const char* message) {
    report_to(layer().desc.logger, level, item, line, message);
}

std::uint64_t clock_now_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The seconds are widened to 64 bits before the multiplication: 2 s and 5 ns give 2000000005.
    return std::uint64_t(ts.tv_sec) * 1000000000ull + std::uint64_t(ts.tv_nsec);
}

void make_context_current() {
    LayerState& s = layer();
    // Comparing first avoids a needless switch; without a context nothing happens.
    if (s.gl_context && SDL_GL_GetCurrentContext() != s.gl_context) SDL_GL_MakeCurrent(s.window, s.gl_context);
}

void call_init() {
    const sapp_desc& d = layer().desc;
    make_context_current();
    if (d.init_cb)
        d.init_cb();
    else if (d.init_userdata_cb)
        d.init_userdata_cb(d.user_data);
}

void call_frame() {
    const sapp_desc& d = layer().desc;
    make_context_current();
    if (d.frame_cb)
        d.frame_cb();
    else if (d.frame_userdata_cb)
        d.frame_userdata_cb(d.user_data);
}

void call_cleanup() {
    const sapp_desc& d = layer().desc;
    make_context_current();
    if (d.cleanup_cb)
        d.cleanup_cb();
    else if (d.cleanup_userdata_cb)
        d.cleanup_userdata_cb(d.user_data);
}

// The description's functions only as a pair: memory from one allocator is
// never handed to the other.
static bool own_allocator(const sapp_allocator& a) { return a.alloc_fn && a.free_fn; }

// Never returns null: a failed allocation is reported and the process ends, so callers need no
// check.
void* layer_alloc_zeroed(std::size_t bytes, std::uint32_t line) {
    const sapp_allocator& a = layer().desc.allocator;
    // calloc leaves a large buffer's pages untouched (not resident) until used.
    void* p = own_allocator(a) ? a.alloc_fn(bytes, a.user_data) : std::calloc(1, bytes);
    if (!p) {
        layer_report(LayerLog::Panic, 1, line);
        std::abort(); // the layer cannot go on without its buffers
    }
    // Memory from the description's allocator may hold anything; calloc's is already zero.
    if (own_allocator(a)) std::memset(p, 0, bytes);
    return p;
}

// The allocator is looked up again here, so a buffer must be freed while the description that
// allocated it is still in the record.
void layer_free(void* ptr) {
    if (!ptr) return;
    const sapp_allocator& a = layer().desc.allocator;
    if (own_allocator(a))
        a.free_fn(ptr, a.user_data);
    else
        std::free(ptr);
}

} // namespace orvaneui::detail
