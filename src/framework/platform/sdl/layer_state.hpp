// The window layer's one state record and the steps every event producer
// shares. The record is reset at the start of sapp_run and again at the end
// of termination; everything here runs on the thread of sapp_run.
#pragma once

#include "orvaneui/sapp.hpp"
#include "platform/sdl/frame_timing.hpp"
#include "platform/sdl/key_table.hpp"
#include "platform/sdl/quit_protocol.hpp"
#include "platform/sdl/wake_machine.hpp"

#include <SDL.h>

#include <cstdint>
#include <string>

namespace orvaneui::detail {

struct MouseState {
    float x = 0, y = 0;   // framebuffer pixels, origin top left
    float dx = 0, dy = 0; // movement at the last mouse event
    bool shown = false;   // true during a run until hidden
    bool locked = false;
    bool pos_valid = false; // a position was seen: the next movement is measured
    std::uint32_t current_cursor = 0;
};

struct ClipboardState {
    bool enabled = false;
    std::int32_t buf_size = 0;
    char* buffer = nullptr; // buf_size bytes while enabled
};

// Dropped paths: max_files slots of max_path_length bytes.
struct DropState {
    bool enabled = false;
    std::int32_t max_files = 0;
    std::int32_t max_path_length = 0;
    std::int32_t num_files = 0;
    std::size_t buf_size = 0;
    char* buffer = nullptr;
    bool collecting = false; // between the drop's begin and complete
    bool had_file = false;   // text alone is no file drop
    bool failed = false;     // a path did not fit: the drop sends nothing
};

struct ImeState {
    std::size_t marked_length = 0; // bytes of the current pre-edit text; 0 none
    bool enabled = false;
    bool rect_valid = false;
    std::int32_t rect_x = 0, rect_y = 0, rect_w = 0, rect_h = 0; // framebuffer pixels
    std::uint32_t key_modifiers = 0; // of the last key-down, for the text it makes
    bool key_repeat = false;
};

// Where ticks come from: the display's rate, or the fallback while the
// window is minimised or hidden.
struct TickSource {
    bool fallback = false;
    bool minimised = false;
    bool hidden = false;
    std::uint64_t period_ns = 0;     // at full rate
    std::uint64_t next_tick_ns = 0;  // deadline of the next tick
    double last_tick_seconds = 0;    // since the start, of the latest full-rate tick
    double link_prev_timestamp = 0;  // the full-rate tick at the previous frame
    double link_duration = 0;        // measured full-rate tick interval
};

struct LayerState {
    sapp_desc desc{}; // defaults in place; window_title points at window_title_buf
    bool valid = false;
    bool fullscreen = false;
    bool first_frame = false;
    bool init_called = false;
    bool cleanup_called = false;
    QuitFlags quit;
    bool event_consumed = false;
    bool html5_ask_leave_site = false;
    bool onscreen_keyboard_shown = false;
    bool closing = false; // the quit protocol answered yes: the loop ends
    bool present_skipped = false; // the frame callback drew nothing: no swap after it
    bool exposed = false;         // the window must be shown again: the next frame swaps
    bool native_wait = false;     // SDL waits for input without polling on this driver
    std::int32_t window_width = 0, window_height = 0;           // points
    std::int32_t framebuffer_width = 0, framebuffer_height = 0; // pixels
    std::int32_t sample_count = 0;
    std::int32_t swap_interval = 0;
    float dpi_scale = 0;
    std::uint64_t frame_count = 0;
    sapp_event event{};
    MouseState mouse;
    ClipboardState clipboard;
    DropState drop;
    sapp_icon_desc default_icon_desc{};
    std::uint8_t* default_icon_pixels = nullptr;
    FrameTiming timing;
    std::uint32_t held_buttons = 0; // 1 left, 2 right, 4 middle
    ImeState ime;
    WakeFlags wake;
    TickSource ticks;
    SDL_Window* window = nullptr;
    SDL_GLContext gl_context = nullptr;
    std::uint32_t wake_event_type = 0; // the registered SDL event type of wakes
    std::int32_t drawable_width = 0, drawable_height = 0; // at the last dimension update
    SDL_Cursor* standard_cursors[SAPP_NUM_CURSOR_SLOTS] = {};
    SDL_Cursor* custom_cursors[SAPP_NUM_CURSOR_SLOTS] = {};
    bool custom_cursor_bound[SAPP_NUM_CURSOR_SLOTS] = {};
    char canvas_selector[128] = {};
    char window_title[128] = {};
    std::int32_t key_table[kKeyTableSize] = {};
    std::string text_scratch; // for ill-formed text input
};

LayerState& layer();

// Whether a loop runs now (sapp_run refuses a nested call).
bool& layer_running();
// What the last sapp_run call did; outlives the state record.
sapp_run_result& last_run_result();

// --- events ------------------------------------------------------------------

// An event callback is set and init has run.
bool _sapp_events_enabled();
// Clears the record (keeping nothing but what it sets), then sets the frame
// count, the type, no button, the four sizes and the mouse state.
void _sapp_event_begin(sapp_event_type type);
// Hands the record to the event callback unless cleanup has run.
void _sapp_event_deliver();
// Begin and deliver an event that carries nothing more.
void send_plain_event(sapp_event_type type);

// --- reports -----------------------------------------------------------------

enum class LayerLog : std::uint32_t { Panic = 0, Error = 1 };

// The item of a window that cannot open or a refused nested run.
inline constexpr std::uint32_t kNoWindowItem = 2;

// Through the description's logger with the tag "sapp" and `message` (may
// be null); without one a panic ends the process, item 2 is written to
// standard error and any other error is dropped.
void layer_report(LayerLog level, std::uint32_t item, std::uint32_t line, const char* message = nullptr);
// The same through a logger given apart from the state record (a refused
// nested run reports to its caller's).
void report_to(const sapp_logger& logger, LayerLog level, std::uint32_t item, std::uint32_t line,
               const char* message);

// --- the run -----------------------------------------------------------------

// Nanoseconds of the monotonic clock.
std::uint64_t clock_now_ns();

// Makes the layer's GL context current when it is not.
void make_context_current();

// Calls the init, frame or cleanup callback of the description.
void call_init();
void call_frame();
void call_cleanup();

// The description's allocator when it gives both functions, else the
// system; item 1 ends the process when an
// allocation fails.
void* layer_alloc_zeroed(std::size_t bytes, std::uint32_t line);
void layer_free(void* ptr);

} // namespace orvaneui::detail
