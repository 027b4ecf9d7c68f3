// Text input and input-method composition. Text input stays started (typed
// characters need it); the IME switch decides whether pre-edit text reaches
// the application as composition events.
#include "core/env_switch.hpp"
#include "platform/sdl/bounded_copy.hpp"
#include "platform/sdl/dimension_rounding.hpp"
#include "platform/sdl/layer_state.hpp"
#include "platform/sdl/text_input_decode.hpp"
#include "platform/sdl/window_parts.hpp"

#include <cstdarg>
#include <cstdio>
#include <string_view>

namespace orvaneui::detail {

namespace {

// One "[ime] " line on stderr while ORVANEUI_IME_TRACE is set (to anything),
// read at each use.
void ime_trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Nothing is added to the line here, so each format string brings its own prefix and newline. The
// arguments are evaluated by the caller even while the switch is off.
void ime_trace(const char* format, ...) {
    if (!env_is_set("ORVANEUI_IME_TRACE")) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}

// Callers test _sapp_events_enabled first; this function does not. The fields are set after
// _sapp_event_begin because that call clears the whole record.
void send_composition(std::string_view text, CompositionOffsets offsets, std::uint32_t modifiers) {
    LayerState& s = layer();
    _sapp_event_begin(sapp_event_type::composition);
    s.event.modifiers = modifiers;
    _sapp_copy_string(text.data(), text.size(), s.event.composition_text, sizeof s.event.composition_text);
    s.event.composition_cursor = offsets.cursor;
    s.event.composition_clause_begin = offsets.clause_begin;
    s.event.composition_clause_end = offsets.clause_end;
    _sapp_event_deliver();
}

} // namespace

// Only traces. key_event calls it after delivering a key-down of a non-modifier key; the text the
// key makes arrives as a separate SDL event.
void trace_key_down() {
    if (layer().ime.enabled)
        ime_trace("[ime] keyDown enabled=1 -> interpretKeyEvents\n");
    else
        ime_trace("[ime] keyDown enabled=0 -> raw characters\n");
}

// Sends one character event per code point, so the two UTF-8 bytes C3 A9 give a single event with
// char_code 233. SDL's text event carries no modifiers or repeat flag, so both come from the last
// key-down, which key_event stored in s.ime.
void handle_text_input(std::string_view text) {
    LayerState& s = layer();
    // Runs before the events check, so the state stays right even when nothing can be delivered. A
    // length left over would make a later switch-off send an empty composition for text already
    // committed.
    if (s.ime.enabled) s.ime.marked_length = 0; // a commit ends the composition
    if (!_sapp_events_enabled()) return;
    if (s.ime.enabled) ime_trace("[ime] insertText text=\"%.*s\"\n", int(text.size()), text.data());
    for_each_code_point(text, s.text_scratch, [&](std::uint32_t code_point) {
        _sapp_event_begin(sapp_event_type::character);
        s.event.char_code = code_point;
        s.event.key_repeat = s.ime.key_repeat;
        s.event.modifiers = s.ime.key_modifiers;
        _sapp_event_deliver();
    });
}

// While the IME switch is off the pre-edit text is dropped here and marked_length stays 0.
void handle_text_editing(std::string_view text, std::int32_t start, std::int32_t length) {
    LayerState& s = layer();
    if (!s.ime.enabled) return;
    ime_trace("[ime] setMarkedText text=\"%.*s\" selected=(%lu,%lu)\n", int(text.size()), text.data(),
              (unsigned long)(start < 0 ? 0 : start), (unsigned long)(length < 0 ? 0 : length));
    // Counted in bytes, not characters. Empty text sets it to 0, yet an event still goes out
    // below, which lets the application remove the pre-edit text it shows.
    s.ime.marked_length = text.size();
    if (!_sapp_events_enabled()) return;
    send_composition(text, composition_offsets(text, start, length), s.ime.key_modifiers);
}

} // namespace orvaneui::detail

using namespace orvaneui::detail;

// Switching on only sets the flag. Switching off also ends a composition in progress, and the
// application hears of it through an empty composition event.
void sapp_ime_set_enabled(bool enabled) {
    LayerState& s = layer();
    if (enabled == s.ime.enabled) return;
    ime_trace("[ime] sapp_ime_set_enabled %d -> %d\n", int(s.ime.enabled), int(enabled));
    // Lowered before the composition is cleared, so editing text that arrives afterwards is
    // ignored by handle_text_editing.
    s.ime.enabled = enabled;
    if (enabled) return;
    if (s.ime.marked_length != 0) {
        s.ime.marked_length = 0;
        if (s.window) SDL_ClearComposition();
        if (_sapp_events_enabled()) send_composition("", CompositionOffsets{0, 0, 0}, 0);
    }
    s.ime.rect_valid = false;
}

// Takes framebuffer pixels. Without a window the rectangle is only stored and SDL is not told.
void sapp_ime_set_rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    LayerState& s = layer();
    s.ime.rect_x = x;
    s.ime.rect_y = y;
    s.ime.rect_w = w;
    s.ime.rect_h = h;
    s.ime.rect_valid = true;
    if (!s.window) return;
    // SDL places the candidate window in window points.
    const float d = s.dpi_scale;
    // The reverse of the scaling in track_mouse: at a scale of 2, pixel 200 is point 100.
    SDL_Rect rect{points_from_pixels(x, d), points_from_pixels(y, d), points_from_pixels(w, d),
                  points_from_pixels(h, d)};
    SDL_SetTextInputRect(&rect);
}
