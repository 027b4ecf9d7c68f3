// SDL input to the layer's events: keys with modifier bits, mouse buttons,
// movement, wheel, enter and leave. Each event is built in the state's one
// record and handed to the event callback at once.
#include "platform/sdl/layer_state.hpp"
#include "platform/sdl/sdl_events.hpp"
#include "platform/sdl/window_parts.hpp"

namespace orvaneui::detail {

namespace {

constexpr std::uint32_t kHeldLeft = 1, kHeldRight = 2, kHeldMiddle = 4;

// Movement from the last position unless the position is new; without
// delta (wheel, enter, leave, drop) the movement becomes 0.
void track_mouse(float x, float y, bool with_delta) {
    LayerState& s = layer();
    const float nx = x * s.dpi_scale, ny = y * s.dpi_scale;
    if (!with_delta) {
        s.mouse.dx = s.mouse.dy = 0;
    } else if (s.mouse.pos_valid) {
        s.mouse.dx = nx - s.mouse.x;
        s.mouse.dy = ny - s.mouse.y;
    }
    s.mouse.x = nx;
    s.mouse.y = ny;
    s.mouse.pos_valid = true;
}

void key_event(const SDL_KeyboardEvent& k, bool down) {
    LayerState& s = layer();
    if (!_sapp_events_enabled()) return;
    if (k.keysym.scancode == SDL_SCANCODE_CAPSLOCK) return; // Caps Lock sends no event
    std::int32_t code = key_code_for_scancode(s.key_table, k.keysym.scancode);
    const bool modifier_key = is_modifier_key(code);
    // A modifier key reports its change only, as its left-hand key.
    if (modifier_key && k.repeat) return;
    if (modifier_key) code = reported_modifier_key(code);
    const std::uint32_t modifiers = modifier_bits(k.keysym.mod);
    _sapp_event_begin(down ? sapp_event_type::key_down : sapp_event_type::key_up);
    s.event.key_code = sapp_keycode(code);
    s.event.key_repeat = !modifier_key && k.repeat != 0;
    s.event.modifiers = modifiers;
    _sapp_event_deliver();
    if (!down || modifier_key) return;
    s.ime.key_modifiers = modifiers;
    s.ime.key_repeat = k.repeat != 0;
    trace_key_down();
    // SDL sends no text for Ctrl-V: the application reads the clipboard.
    if (s.clipboard.enabled && modifiers == SAPP_MODIFIER_CTRL && code == 86)
        send_plain_event(sapp_event_type::clipboard_pasted);
}

void button_event(const SDL_MouseButtonEvent& b, bool down) {
    LayerState& s = layer();
    sapp_mousebutton button;
    std::uint32_t held;
    switch (b.button) {
    case SDL_BUTTON_LEFT: button = sapp_mousebutton::left, held = kHeldLeft; break;
    case SDL_BUTTON_RIGHT: button = sapp_mousebutton::right, held = kHeldRight; break;
    case SDL_BUTTON_MIDDLE: button = sapp_mousebutton::middle, held = kHeldMiddle; break;
    default: return; // further buttons are not reported
    }
    if (!s.mouse.locked) track_mouse(float(b.x), float(b.y), true);
    if (down)
        s.held_buttons |= held;
    else
        s.held_buttons &= ~held;
    if (!_sapp_events_enabled()) return;
    _sapp_event_begin(down ? sapp_event_type::mouse_down : sapp_event_type::mouse_up);
    s.event.mouse_button = button;
    s.event.modifiers = modifier_bits(SDL_GetModState());
    _sapp_event_deliver();
}

void motion_event(const SDL_MouseMotionEvent& m) {
    LayerState& s = layer();
    if (s.mouse.locked) {
        s.mouse.dx = float(m.xrel);
        s.mouse.dy = float(m.yrel);
    } else {
        track_mouse(float(m.x), float(m.y), true);
    }
    if (!_sapp_events_enabled()) return;
    _sapp_event_begin(sapp_event_type::mouse_move);
    s.event.modifiers = modifier_bits(SDL_GetModState());
    _sapp_event_deliver();
}

// Wheel units; x is positive to the left, both turn with a flipped wheel.
void wheel_event(const SDL_MouseWheelEvent& w) {
    LayerState& s = layer();
    if (!s.mouse.locked) track_mouse(float(w.mouseX), float(w.mouseY), false);
    if (!_sapp_events_enabled()) return;
    float scroll_x = w.preciseX == 0 ? 0.0f : -w.preciseX, scroll_y = w.preciseY;
    if (w.direction == SDL_MOUSEWHEEL_FLIPPED) scroll_x = -scroll_x, scroll_y = -scroll_y;
    if (scroll_x == 0 && scroll_y == 0) return;
    _sapp_event_begin(sapp_event_type::mouse_scroll);
    s.event.scroll_x = scroll_x;
    s.event.scroll_y = scroll_y;
    s.event.modifiers = modifier_bits(SDL_GetModState());
    _sapp_event_deliver();
}

// Enter and leave say nothing while a button is held (a drag leaving the
// window is still the window's drag).
void crossing_event(bool enter) {
    LayerState& s = layer();
    if (!s.mouse.locked) s.mouse.dx = s.mouse.dy = 0;
    if (s.held_buttons != 0 || !_sapp_events_enabled()) return;
    _sapp_event_begin(enter ? sapp_event_type::mouse_enter : sapp_event_type::mouse_leave);
    s.event.modifiers = modifier_bits(SDL_GetModState());
    _sapp_event_deliver();
}

// Events of another window of the process are not this layer's; pushed
// events without a window count as the layer's.
bool other_window(std::uint32_t window_id) {
    const LayerState& s = layer();
    return window_id != 0 && s.window && window_id != SDL_GetWindowID(s.window);
}

// The text of a short text event's fixed array: up to its first NUL, or the
// whole array when a pushed event filled it.
template <std::size_t N>
std::string_view array_text(const char (&text)[N]) {
    return std::string_view(text, strnlen(text, N));
}

} // namespace

std::uint32_t modifier_bits(std::uint16_t key_mod) {
    std::uint32_t bits = 0;
    if (key_mod & KMOD_SHIFT) bits |= SAPP_MODIFIER_SHIFT;
    if (key_mod & KMOD_CTRL) bits |= SAPP_MODIFIER_CTRL;
    if (key_mod & KMOD_ALT) bits |= SAPP_MODIFIER_ALT;
    if (key_mod & KMOD_GUI) bits |= SAPP_MODIFIER_SUPER;
    // SDL's button state, and the layer's own for events pushed past it.
    const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    const std::uint32_t held = layer().held_buttons;
    if ((buttons & SDL_BUTTON_LMASK) || (held & kHeldLeft)) bits |= SAPP_MODIFIER_LMB;
    if ((buttons & SDL_BUTTON_RMASK) || (held & kHeldRight)) bits |= SAPP_MODIFIER_RMB;
    if ((buttons & SDL_BUTTON_MMASK) || (held & kHeldMiddle)) bits |= SAPP_MODIFIER_MMB;
    return bits;
}

void free_event_text(const SDL_Event& event) {
    if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT) SDL_free(event.drop.file);
    if (event.type == SDL_TEXTEDITING_EXT) SDL_free(event.editExt.text);
}

void handle_input_event(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (!other_window(event.key.windowID)) key_event(event.key, event.type == SDL_KEYDOWN);
        break;
    case SDL_TEXTINPUT:
        if (!other_window(event.text.windowID)) handle_text_input(array_text(event.text.text));
        break;
    case SDL_TEXTEDITING:
        if (!other_window(event.edit.windowID))
            handle_text_editing(array_text(event.edit.text), event.edit.start, event.edit.length);
        break;
    case SDL_TEXTEDITING_EXT:
        if (!other_window(event.editExt.windowID))
            handle_text_editing(event.editExt.text ? event.editExt.text : "", event.editExt.start,
                                event.editExt.length);
        free_event_text(event);
        break;
    case SDL_MOUSEMOTION:
        if (!other_window(event.motion.windowID)) motion_event(event.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (!other_window(event.button.windowID)) button_event(event.button, event.type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEWHEEL:
        if (!other_window(event.wheel.windowID)) wheel_event(event.wheel);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_ENTER) crossing_event(true);
        if (event.window.event == SDL_WINDOWEVENT_LEAVE) crossing_event(false);
        break;
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPCOMPLETE: handle_drop_event(event); break;
    default: break;
    }
}

} // namespace orvaneui::detail
