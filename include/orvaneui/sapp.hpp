// The window layer: the one native window (SDL2 with an OpenGL 3.3 core
// context on this platform), its frame loop and the window events, as plain
// `sapp_` functions over one process-wide state.
//
// The host fills a sapp_desc and calls sapp_run, which returns when the
// window has closed. Inside, the layer calls the host's init callback once at
// the first frame tick, the frame callback at every tick (with the GL context
// current, the swap following it unless the callback skipped it), the event callback for every window event,
// and the cleanup callback once at the end. Everything runs on the calling
// thread; every function here must be called from it.
//
// Sizes are in framebuffer pixels (origin top left) unless a field says
// points; the framebuffer is the window's drawable, dpi_scale pixels per point.
// Strings the layer keeps are copied into its own buffers and cut, when too
// long, at the last whole UTF-8 character that fits.
//
// The layer reports failures through the description's logger with the tag
// "sapp", a level (0 panic, 1 error) and an item number:
//   1 (0)   a buffer of the layer cannot be allocated; the process ends
//   2 (1)   no window or GL context (no display, no driver), or sapp_run
//           called while a loop runs; sapp_run returns without calling init
//           and sapp_last_run_result() says so
//   3 (0)   the GL context has no 24-bit depth and 8-bit stencil buffer
//   4 (0)   the GL context cannot be made multisampled; made without
//   124 (1) an image's pixel size does not match its width and height
//   125 (1) a dropped file's path does not fit its slot; the drop is dropped
// Without a logger a level-0 report ends the process, item 2 is written to
// standard error and any other level-1 report is dropped.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int SAPP_MAX_TOUCHPOINTS = 8;
inline constexpr int SAPP_MAX_ICONIMAGES = 8;
inline constexpr int SAPP_MAX_KEYCODES = 512;
inline constexpr int SAPP_MAX_COMPOSITION_BYTES = 512; // with the terminating NUL
inline constexpr int SAPP_NUM_CURSOR_SLOTS = 27;

// --- events ------------------------------------------------------------------

enum class sapp_event_type : std::uint32_t {
    invalid = 0,
    key_down = 1,
    key_up = 2,
    character = 3,
    mouse_down = 4,
    mouse_up = 5,
    mouse_scroll = 6,
    mouse_move = 7,
    mouse_enter = 8,
    mouse_leave = 9,
    // 10 to 13 are reserved for touches, never sent here
    resized = 14,
    miniaturised = 15,
    restored = 16,
    focused = 17,
    unfocused = 18,
    // 19 and 20 are reserved, never sent here
    quit_requested = 21,
    clipboard_pasted = 22,
    files_dropped = 23,
    composition = 24,
};

// Printable keys carry their unshifted character on a US layout.
enum class sapp_keycode : std::int32_t {
    invalid = 0,
    space = 32,
    apostrophe = 39,
    comma = 44,
    minus = 45,
    period = 46,
    slash = 47,
    num0 = 48, num1, num2, num3, num4, num5, num6, num7, num8, num9,
    semicolon = 59,
    equal = 61,
    a = 65, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
    left_bracket = 91,
    backslash = 92,
    right_bracket = 93,
    grave_accent = 96,
    world_1 = 161, // the extra key of ISO keyboards
    escape = 256,
    enter = 257,
    tab = 258,
    backspace = 259,
    insert = 260,
    delete_ = 261,
    right = 262,
    left = 263,
    down = 264,
    up = 265,
    page_up = 266,
    page_down = 267,
    home = 268,
    end = 269,
    caps_lock = 280,
    num_lock = 282,
    f1 = 290, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20,
    kp_0 = 320, kp_1, kp_2, kp_3, kp_4, kp_5, kp_6, kp_7, kp_8, kp_9,
    kp_decimal = 330,
    kp_divide = 331,
    kp_multiply = 332,
    kp_subtract = 333,
    kp_add = 334,
    kp_enter = 335,
    kp_equal = 336,
    left_shift = 340,
    left_control = 341,
    left_alt = 342,
    left_super = 343,
    right_shift = 344,
    right_control = 345,
    right_alt = 346,
    right_super = 347,
    menu = 348,
};

enum class sapp_mousebutton : std::int32_t { left = 0, right = 1, middle = 2, invalid = 256 };

// Bits of sapp_event::modifiers.
inline constexpr std::uint32_t SAPP_MODIFIER_SHIFT = 0x1;
inline constexpr std::uint32_t SAPP_MODIFIER_CTRL = 0x2;
inline constexpr std::uint32_t SAPP_MODIFIER_ALT = 0x4;
inline constexpr std::uint32_t SAPP_MODIFIER_SUPER = 0x8;
inline constexpr std::uint32_t SAPP_MODIFIER_LMB = 0x100;
inline constexpr std::uint32_t SAPP_MODIFIER_RMB = 0x200;
inline constexpr std::uint32_t SAPP_MODIFIER_MMB = 0x400;

// Reserved for touch input; never filled on this platform.
struct sapp_touchpoint {
    std::uintptr_t identifier;
    float pos_x;
    float pos_y;
    bool changed;
};

// One window event, valid only during the event callback.
struct sapp_event {
    std::uint64_t frame_count;     // frames run when the event was built
    sapp_event_type type;
    sapp_keycode key_code;         // key events; invalid otherwise
    std::uint32_t char_code;       // code point of character events
    bool key_repeat;
    std::uint32_t modifiers;       // SAPP_MODIFIER_ bits
    sapp_mousebutton mouse_button; // button events; invalid in all others
    float mouse_x;                 // last position, framebuffer pixels
    float mouse_y;
    float mouse_dx;                // movement since the previous mouse event
    float mouse_dy;
    float scroll_x;                // wheel units; positive x means left
    float scroll_y;                // positive y means up
    std::int32_t num_touches;      // always 0
    sapp_touchpoint touches[SAPP_MAX_TOUCHPOINTS];
    std::int32_t window_width;     // points
    std::int32_t window_height;
    std::int32_t framebuffer_width; // pixels
    std::int32_t framebuffer_height;
    // Composition events: the pre-edit text (NUL-terminated, at most 511
    // bytes, ending on a whole character) and byte offsets into the whole
    // text before any cut: the caret (-1 none) and the clause being
    // converted (both 0 none).
    char composition_text[SAPP_MAX_COMPOSITION_BYTES];
    std::int32_t composition_cursor;
    std::int32_t composition_clause_begin;
    std::int32_t composition_clause_end;
};

// --- images, cursors, icon ----------------------------------------------------

struct sapp_range {
    const void* ptr;
    std::size_t size;
};

// 8-bit RGBA in that byte order, straight alpha, rows top to bottom without
// padding: pixels.size must be width x height x 4.
struct sapp_image_desc {
    std::int32_t width;
    std::int32_t height;
    std::int32_t cursor_hotspot_x;
    std::int32_t cursor_hotspot_y;
    sapp_range pixels;
};

// The images in use are the leading entries with pixels; the window takes
// the one whose area is closest to 64 x 64.
struct sapp_icon_desc {
    bool use_default_icon; // the built-in picture instead of the images
    sapp_image_desc images[SAPP_MAX_ICONIMAGES];
};

// Slots 1 to 10 hold system cursors, 11 to 26 images the host binds; slot 0
// and any slot without a cursor show the arrow.
enum class sapp_mouse_cursor : std::uint32_t {
    default_ = 0,
    arrow = 1,
    ibeam = 2,
    crosshair = 3,
    pointing_hand = 4,
    resize_ew = 5,
    resize_ns = 6,
    resize_nwse = 7,
    resize_nesw = 8,
    resize_all = 9, // move
    not_allowed = 10,
    custom_0 = 11, custom_1, custom_2, custom_3, custom_4, custom_5, custom_6, custom_7,
    custom_8, custom_9, custom_10, custom_11, custom_12, custom_13, custom_14, custom_15, // 26
};

// --- the description ----------------------------------------------------------

struct sapp_allocator {
    void* (*alloc_fn)(std::size_t size, void* user_data);
    void (*free_fn)(void* ptr, void* user_data);
    void* user_data;
};

struct sapp_logger {
    void (*func)(const char* tag, std::uint32_t log_level, std::uint32_t log_item, const char* message,
                 std::uint32_t line_nr, const char* filename, void* user_data);
    void* user_data;
};

// Zero-initialise and set what you need; the comments give what sapp_run
// puts in place of a zero (or, for counts, of anything below 1).
struct sapp_desc {
    void (*init_cb)();                  // once, at the first frame tick
    void (*frame_cb)();                 // every frame
    void (*cleanup_cb)();               // once, at the end
    void (*event_cb)(const sapp_event*);
    void* user_data;                    // for the four callbacks below
    void (*init_userdata_cb)(void*);    // used when init_cb is null
    void (*frame_userdata_cb)(void*);
    void (*cleanup_userdata_cb)(void*);
    void (*event_userdata_cb)(const sapp_event*, void*);
    std::int32_t width;                 // points; below 1: 4/5 of the display
    std::int32_t height;
    std::int32_t sample_count;          // 1
    std::int32_t swap_interval;         // 1; ticks at the refresh rate / this
    bool high_dpi;                      // framebuffer at the display's scale
    bool fullscreen;
    std::int32_t gl_major_version;      // kept, not acted on: the context is 3.3
    std::int32_t gl_minor_version;
    const char* window_title;           // UTF-8; null: "orvaneui"
    bool enable_clipboard;
    std::int32_t clipboard_size;        // bytes; 8192
    bool enable_dragndrop;
    std::int32_t max_dropped_files;     // 1
    std::int32_t max_dropped_file_path_length; // bytes with the NUL; 2048
    sapp_icon_desc icon;                // set at start-up
    sapp_allocator allocator;           // the layer's buffers; system when null
    sapp_logger logger;
    // Options of other platforms, copied and not acted on.
    const char* html5_canvas_selector;  // "#canvas"
    bool html5_ask_leave_site;
};

// --- GPU hand-over ---------------------------------------------------------------

// Format codes: colour 4 (8-bit colour), depth 7 (depth with stencil).
struct sapp_environment {
    std::int32_t color_format;
    std::int32_t depth_format;
    std::int32_t sample_count;
    struct { const void* device; } metal;                              // null here
    struct { const void* device; const void* device_context; } d3d11; // null here
    struct { const void* device; } wgpu;                               // null here
};

struct sapp_swapchain {
    std::int32_t width; // framebuffer pixels, at least 1
    std::int32_t height;
    std::int32_t sample_count;
    std::int32_t color_format;
    std::int32_t depth_format;
    struct { const void* current_drawable; const void* depth_stencil_texture; const void* msaa_color_texture; } metal;
    struct { const void* render_view; const void* resolve_view; const void* depth_stencil_view; } d3d11;
    struct { const void* render_view; const void* resolve_view; const void* depth_stencil_view; } wgpu;
    struct { std::uint32_t framebuffer; } gl; // 0, the window's own
};

// --- entry and control ------------------------------------------------------------

// How the last sapp_run call ended.
enum class sapp_run_result : std::uint32_t {
    none = 0,      // sapp_run was never called
    ran = 1,       // the window opened; the run ended when it closed
    no_window = 2, // item 2: it returned without a window and without calling init
};

// Opens the window and runs the frame loop until it closes. May be called
// again afterwards; a call while a loop runs is refused (item 2).
void sapp_run(const sapp_desc* desc);
// What the last sapp_run call did, recorded for the caller to tell a run
// from a window that never opened.
sapp_run_result sapp_last_run_result();
// Close after the current frame, unless the quit-requested event (type 21)
// that follows is answered with sapp_cancel_quit. The close button does the
// same without waiting for a frame.
void sapp_request_quit();
// Keeps the window open; meaningful only inside the quit-requested event.
void sapp_cancel_quit();
// Close after the current frame, with no quit-requested event.
void sapp_quit();
// Called from the frame callback when it drew nothing: the swap after this
// frame is left out, so the window keeps the last picture shown (a frame
// that skips drawing must not show a stale back buffer). An exposed window
// is swapped at the next frame all the same.
void sapp_skip_present();
// Marks the current event as used; nothing reads it on this platform.
void sapp_consume_event();

// --- queries (zeros, sizes of 1 and nulls outside a run) --------------------------

bool sapp_isvalid();
void* sapp_userdata();
sapp_desc sapp_query_desc(); // with the defaults in place; the title points at the layer's buffer
std::uint64_t sapp_frame_count();
double sapp_frame_duration();            // seconds, the tick interval while ticking at full rate
double sapp_frame_duration_unfiltered(); // seconds between the last two frames, clamped to 1e-6 .. 0.1
int sapp_width();  // framebuffer pixels, at least 1
int sapp_height();
float sapp_widthf();
float sapp_heightf();
int sapp_color_format(); // 4
int sapp_depth_format(); // 7
int sapp_sample_count();
bool sapp_high_dpi();    // high_dpi asked for and a scale of at least 1.5
float sapp_dpi_scale();  // framebuffer pixels per point
bool sapp_is_fullscreen();
bool sapp_keyboard_shown(); // always false
void sapp_show_keyboard(bool show); // does nothing
sapp_environment sapp_get_environment();
sapp_swapchain sapp_get_swapchain();
void* sapp_sdl_get_window(); // the SDL_Window of the run; null outside one
int sapp_gl_get_major_version(); // 3 during a run
int sapp_gl_get_minor_version(); // 3 during a run
bool sapp_gl_is_gles();          // false
// Getters of other platforms: always null, 0 or nothing.
const void* sapp_macos_get_window();
const void* sapp_ios_get_window();
const void* sapp_egl_get_display();
const void* sapp_egl_get_context();
const void* sapp_d3d11_get_swap_chain();
const void* sapp_win32_get_hwnd();
const void* sapp_x11_get_window();
const void* sapp_x11_get_display();
const void* sapp_android_get_native_activity();
std::uint32_t sapp_html5_get_dropped_file_size(int index);
void sapp_html5_fetch_dropped_file(const void* request);
void sapp_html5_ask_leave_site(bool ask); // only stored

// --- window, clipboard, cursors, icon, drop ------------------------------------------

void sapp_set_window_title(const char* utf8); // cut to 127 bytes
void sapp_toggle_fullscreen();
// Nothing while the clipboard is disabled; null sets "".
void sapp_set_clipboard_string(const char* utf8);
// The system clipboard's text, cut to clipboard_size - 1 bytes; "" while
// disabled or empty. Valid until the next clipboard call.
const char* sapp_get_clipboard_string();
// Slots outside 0 to 26 are ignored.
void sapp_set_mouse_cursor(sapp_mouse_cursor cursor);
sapp_mouse_cursor sapp_get_mouse_cursor();
// A custom cursor for the slot; an image whose pixel size is wrong is refused
// (item 124) and the slot keeps its system cursor. Returns the slot.
sapp_mouse_cursor sapp_bind_mouse_cursor_image(sapp_mouse_cursor cursor, const sapp_image_desc* image);
void sapp_unbind_mouse_cursor_image(sapp_mouse_cursor cursor);
void sapp_show_mouse(bool show);
bool sapp_mouse_shown();
// Locked: the cursor is hidden and mouse events carry raw movement.
void sapp_lock_mouse(bool lock);
bool sapp_mouse_locked();
void sapp_set_icon(const sapp_icon_desc* icon);
int sapp_get_num_dropped_files();
// The path (normalised: no "." or ".." segments) of the last drop; "" when
// drop is disabled or the index is outside 0 to max_dropped_files - 1.
const char* sapp_get_dropped_file_path(int index);

// --- text input -----------------------------------------------------------------------

// While on, input-method compositions arrive as composition events (type 24)
// and commits as character events; switching off ends a composition with
// one empty composition event. Starts off.
void sapp_ime_set_enabled(bool enabled);
// The caret in framebuffer pixels, where the input method puts its window.
void sapp_ime_set_rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h);
