// Tables of the event callback.
#include "app/shell/window_event_tables.hpp"

#include <algorithm>

namespace orvaneui::detail {
namespace {

// Stateless conversions between the window layer and the document. Key codes, characters, modifier
// bits and mouse buttons flow inward to Key, text, Event flags and MouseButton, while the cursor
// code flows outward to a window cursor. Values the tables do not list get a fixed fallback
// instead of an error. The two size constants serve both as the overlay's returned size and in its
// right and bottom offsets, so box and position stay in agreement.
constexpr int kOverlayWidth = 330;
constexpr int kOverlayHeight = 132;
constexpr int kOverlayMargin = 10;

} // namespace

Key key_for_code(std::int32_t code) {
    // Needs Key::A to Key::Z to be consecutive and in order, as the next line needs of the digits.
    // Code 67 ('C') gives Key::A + 2; lower-case letters lie outside both ranges.
    if (code >= 'A' && code <= 'Z') return Key(int(Key::A) + code - 'A');
    if (code >= '0' && code <= '9') return Key(int(Key::Digit0) + code - '0');
    switch (sapp_keycode(code)) {
    case sapp_keycode::escape: return Key::Escape;
    case sapp_keycode::enter: return Key::Enter;
    case sapp_keycode::tab: return Key::Tab;
    case sapp_keycode::backspace: return Key::Backspace;
    case sapp_keycode::delete_: return Key::Delete;
    case sapp_keycode::right: return Key::ArrowRight;
    case sapp_keycode::left: return Key::ArrowLeft;
    case sapp_keycode::down: return Key::ArrowDown;
    case sapp_keycode::up: return Key::ArrowUp;
    case sapp_keycode::home: return Key::Home;
    case sapp_keycode::end: return Key::End;
    default: return Key::Unknown;
    }
}

bool append_character_text(std::string& out, std::uint32_t cp) {
    // Runs before anything is appended, so a refused value leaves out as it was. The upper bound
    // also keeps the four-byte lead at 0xF4 or below, since 0x10FFFF >> 18 is 4.
    if (cp < 32 || cp == 127 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        // U+00E9 becomes C3 A9: the high bits give 3, the low six bits 0x29.
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC becomes E2 82 AC.
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        // U+1F600 becomes F0 9F 98 80.
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
    return true;
}

void apply_modifier_bits(Event& event, std::uint32_t modifiers) {
    // The flags are assigned, not or-ed, so an event that is used again loses its earlier
    // modifiers.
    event.shift = (modifiers & SAPP_MODIFIER_SHIFT) != 0;
    event.ctrl = (modifiers & SAPP_MODIFIER_CTRL) != 0;
    event.alt = (modifiers & SAPP_MODIFIER_ALT) != 0;
    event.super = (modifiers & SAPP_MODIFIER_SUPER) != 0;
}

MouseButton button_for(sapp_mousebutton button) {
    switch (button) {
    case sapp_mousebutton::right: return MouseButton::Right;
    case sapp_mousebutton::middle: return MouseButton::Middle;
    default: return MouseButton::Left;
    }
}

sapp_mouse_cursor window_cursor_for(int cursor_code) {
    switch (CursorCode(cursor_code)) {
    case CursorCode::Pointer: return sapp_mouse_cursor::pointing_hand;
    case CursorCode::Text: return sapp_mouse_cursor::ibeam;
    case CursorCode::Crosshair: return sapp_mouse_cursor::crosshair;
    case CursorCode::Move: return sapp_mouse_cursor::resize_all;
    case CursorCode::NotAllowed: return sapp_mouse_cursor::not_allowed;
    case CursorCode::EwResize: return sapp_mouse_cursor::resize_ew;
    case CursorCode::NsResize: return sapp_mouse_cursor::resize_ns;
    case CursorCode::NwseResize: return sapp_mouse_cursor::resize_nwse;
    case CursorCode::NeswResize: return sapp_mouse_cursor::resize_nesw;
    default: return sapp_mouse_cursor::default_;
    }
}

Rect overlay_box(DebugOverlayCorner corner, int css_width, int css_height) {
    // A width of 800 gives 800 - 340 = 460, and the box ends at 790. A width of 300 would give
    // -40, so the outer max lifts it to the margin and the box runs past the right edge instead of
    // starting off screen.
    const int right = std::max(css_width > 0 ? css_width - (kOverlayWidth + kOverlayMargin) : kOverlayMargin,
                               kOverlayMargin);
    // The same for the height: 600 gives 458, while 100 or an unknown height of 0 gives 10.
    const int bottom = std::max(css_height > 0 ? css_height - (kOverlayHeight + kOverlayMargin) : kOverlayMargin,
                                kOverlayMargin);
    Point origin;
    switch (corner) {
    case DebugOverlayCorner::TopLeft: origin = {kOverlayMargin, kOverlayMargin}; break;
    case DebugOverlayCorner::TopRight: origin = {right, kOverlayMargin}; break;
    case DebugOverlayCorner::BottomRight: origin = {right, bottom}; break;
    case DebugOverlayCorner::BottomLeft: origin = {kOverlayMargin, bottom}; break;
    default: break;
    }
    return Rect{origin.x, origin.y, kOverlayWidth, kOverlayHeight};
}

DebugOverlayCorner next_overlay_corner(DebugOverlayCorner corner) {
    // Four steps lead back to the starting corner, so repeated calls visit all four.
    switch (corner) {
    case DebugOverlayCorner::TopLeft: return DebugOverlayCorner::TopRight;
    case DebugOverlayCorner::TopRight: return DebugOverlayCorner::BottomRight;
    case DebugOverlayCorner::BottomRight: return DebugOverlayCorner::BottomLeft;
    case DebugOverlayCorner::BottomLeft: return DebugOverlayCorner::TopLeft;
    default: return DebugOverlayCorner::TopRight;
    }
}

} // namespace orvaneui::detail
