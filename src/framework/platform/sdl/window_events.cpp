// What happens to the window: size and scale, minimise and restore, focus,
// close and quit.
#include "platform/sdl/dimension_rounding.hpp"
#include "platform/sdl/layer_state.hpp"
#include "platform/sdl/sdl_events.hpp"

namespace orvaneui::detail {

// Turns SDL window events into layer state and application events. handle_sdl_event sends window
// events to handle_window_event, SDL_QUIT to the close protocol and the rest to the input handler.
// Size changes are measured anew from SDL here instead of being read from the event. Minimising
// and hiding share one slower tick source, which ends only when neither holds. Closing just sets a
// flag that the run loop tests before its next event.
void update_dimensions() {
    LayerState& s = layer();
    if (!s.window) return;
    int w = 0, h = 0, fb_w = 0, fb_h = 0;
    SDL_GetWindowSize(s.window, &w, &h);
    SDL_GL_GetDrawableSize(s.window, &fb_w, &fb_h);
    s.window_width = round_dimension(float(w));
    s.window_height = round_dimension(float(h));
    // With high_dpi, an 800-wide window with a 1600-wide drawable gives 2.0; the width checks
    // prevent a division by zero. Without high_dpi the scale is 1 and the framebuffer takes the
    // window's size.
    s.dpi_scale = (s.desc.high_dpi && w > 0 && fb_w > 0) ? float(fb_w) / float(w) : 1.0f;
    s.framebuffer_width = round_dimension(s.desc.high_dpi ? float(fb_w) : float(w) * s.dpi_scale);
    s.framebuffer_height = round_dimension(s.desc.high_dpi ? float(fb_h) : float(h) * s.dpi_scale);
    s.fullscreen = (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN) != 0;
    // The drawable size is the last one seen here, so a repeated report of the same size sends no
    // second event.
    if (s.framebuffer_width == s.drawable_width && s.framebuffer_height == s.drawable_height) return;
    s.drawable_width = s.framebuffer_width;
    s.drawable_height = s.framebuffer_height;
    if (!s.first_frame) send_plain_event(sapp_event_type::resized);
}

void run_should_close() {
    LayerState& s = layer();
    if (should_close(s.quit, [] { send_plain_event(sapp_event_type::quit_requested); })) s.closing = true;
}

// Minimised or hidden: the fallback tick; the first tick of the new source
// comes one period from now.
void enter_fallback_ticks() {
    LayerState& s = layer();
    // A window hidden while already minimised must not have its next tick pushed back again.
    if (s.ticks.fallback) return;
    s.ticks.fallback = true;
    s.ticks.next_tick_ns = clock_now_ns() + std::uint64_t(kFallbackTickSeconds * 1e9);
}

void leave_fallback_ticks() {
    LayerState& s = layer();
    // After minimise and then hide, a restore alone returns here; the later show clears the last
    // cause and brings full-rate ticks back.
    if (!s.ticks.fallback || s.ticks.minimised || s.ticks.hidden) return;
    s.ticks.fallback = false;
    s.ticks.next_tick_ns = clock_now_ns() + s.ticks.period_ns;
}

namespace {

void handle_window_event(const SDL_Event& event) {
    const SDL_WindowEvent& e = event.window;
    LayerState& s = layer();
    if (!s.window || e.windowID != SDL_GetWindowID(s.window)) return;
    switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        update_dimensions();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        // A repeated minimise report sends no second event.
        if (s.ticks.minimised) break;
        s.ticks.minimised = true;
        enter_fallback_ticks();
        send_plain_event(sapp_event_type::miniaturised);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        // SDL also says restored after a maximise; only a minimised window restores.
        if (!s.ticks.minimised) break;
        s.ticks.minimised = false;
        leave_fallback_ticks();
        send_plain_event(sapp_event_type::restored);
        break;
    case SDL_WINDOWEVENT_HIDDEN:
        s.ticks.hidden = true;
        enter_fallback_ticks();
        break;
    case SDL_WINDOWEVENT_SHOWN:
        s.ticks.hidden = false;
        leave_fallback_ticks();
        break;
    // Makes the next frame swap even if it draws nothing; run_wake clears the flag.
    case SDL_WINDOWEVENT_EXPOSED: s.exposed = true; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: send_plain_event(sapp_event_type::focused); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: send_plain_event(sapp_event_type::unfocused); break;
    case SDL_WINDOWEVENT_CLOSE: run_should_close(); break;
    default: handle_input_event(event); break; // enter and leave
    }
}

} // namespace

void handle_sdl_event(const SDL_Event& event) {
    switch (event.type) {
    case SDL_WINDOWEVENT: handle_window_event(event); break;
    case SDL_QUIT: run_should_close(); break;
    default: handle_input_event(event); break;
    }
}

} // namespace orvaneui::detail
