// Control and query functions of the window layer.
#include "platform/sdl/layer_state.hpp"

using namespace orvaneui::detail;

// Gives the application its control and query calls, nearly all of them thin reads or writes of
// the shared record behind layer(). The control calls at the top only set flags and do nothing
// else at once. Sizes, formats and sample count are also gathered into the environment and
// swapchain records, built afresh at each call. Getters that belong to other platforms return
// fixed null or zero values.
void sapp_request_quit() { layer().quit.quit_requested = true; }
// Takes back a request only; quit_ordered, set by sapp_quit, stays.
void sapp_cancel_quit() { layer().quit.quit_requested = false; }
void sapp_quit() { layer().quit.quit_ordered = true; }
void sapp_consume_event() { layer().event_consumed = true; }
void sapp_skip_present() { layer().present_skipped = true; }

bool sapp_isvalid() { return layer().valid; }
void* sapp_userdata() { return layer().desc.user_data; }
// Returns a copy, so changing it does not affect the layer, but pointers in it, such as the window
// title, still lead to the layer's own buffers.
sapp_desc sapp_query_desc() { return layer().desc; }
std::uint64_t sapp_frame_count() { return layer().frame_count; }

// Uses the measured display tick interval while ticks come from the display, and the filtered
// frame time on the fallback or when the layer is not valid.
double sapp_frame_duration() {
    const LayerState& s = layer();
    return (s.valid && !s.ticks.fallback) ? s.ticks.link_duration : s.timing.filtered_duration;
}

double sapp_frame_duration_unfiltered() { return layer().timing.raw_duration; }

// At least 1 even before a window exists, so dividing by it for an aspect ratio cannot divide by
// zero.
int sapp_width() { return layer().framebuffer_width > 0 ? layer().framebuffer_width : 1; }
int sapp_height() { return layer().framebuffer_height > 0 ? layer().framebuffer_height : 1; }
float sapp_widthf() { return float(sapp_width()); }
float sapp_heightf() { return float(sapp_height()); }
// The environment and swapchain records take this value and the depth format from these functions,
// which keeps the two in agreement.
int sapp_color_format() { return 4; }
int sapp_depth_format() { return 7; }
int sapp_sample_count() { return layer().sample_count; }
// Needs the request in the description as well as the scale: at 1.25 this is false although
// sapp_dpi_scale reports 1.25.
bool sapp_high_dpi() { return layer().desc.high_dpi && layer().dpi_scale >= 1.5f; }
float sapp_dpi_scale() { return layer().dpi_scale; }
bool sapp_is_fullscreen() { return layer().fullscreen; }
bool sapp_keyboard_shown() { return layer().onscreen_keyboard_shown; }
void sapp_show_keyboard(bool) {}

sapp_environment sapp_get_environment() {
    sapp_environment env{};
    env.color_format = sapp_color_format();
    env.depth_format = sapp_depth_format();
    env.sample_count = layer().sample_count;
    return env;
}

sapp_swapchain sapp_get_swapchain() {
    sapp_swapchain chain{};
    // Taken through the query functions, so the swapchain's size is never 0 either.
    chain.width = sapp_width();
    chain.height = sapp_height();
    chain.sample_count = layer().sample_count;
    chain.color_format = sapp_color_format();
    chain.depth_format = sapp_depth_format();
    // In OpenGL framebuffer 0 is the window's own.
    chain.gl.framebuffer = 0;
    return chain;
}

void* sapp_sdl_get_window() { return layer().window; }
// A fixed 3.3 once a context exists, not asked of the driver; 0 before that.
int sapp_gl_get_major_version() { return layer().gl_context ? 3 : 0; }
int sapp_gl_get_minor_version() { return layer().gl_context ? 3 : 0; }
bool sapp_gl_is_gles() { return false; }

// From here on the window and device getters give null whatever the layer's state; the window of
// this layer comes from sapp_sdl_get_window.
const void* sapp_macos_get_window() { return nullptr; }
const void* sapp_ios_get_window() { return nullptr; }
const void* sapp_egl_get_display() { return nullptr; }
const void* sapp_egl_get_context() { return nullptr; }
const void* sapp_d3d11_get_swap_chain() { return nullptr; }
const void* sapp_win32_get_hwnd() { return nullptr; }
const void* sapp_x11_get_window() { return nullptr; }
const void* sapp_x11_get_display() { return nullptr; }
const void* sapp_android_get_native_activity() { return nullptr; }
std::uint32_t sapp_html5_get_dropped_file_size(int) { return 0; }
void sapp_html5_fetch_dropped_file(const void*) {}
void sapp_html5_ask_leave_site(bool ask) { layer().html5_ask_leave_site = ask; }
