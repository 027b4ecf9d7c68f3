// Input events as a document receives them, what the document reports back
// from one dispatch, and the cursor codes of the hovered element. Plain
// copyable values: the window layer or an embedding host fills an Event and
// hands it to Document::dispatch.
#pragma once

#include "orvaneui/types.hpp"

#include <cstdint>
#include <string>

namespace orvaneui {

// What happened. The document handles MouseMove, MouseDown, MouseUp,
// MouseWheel, KeyDown, TextInput and Composition; every other value (also
// one above Composition) is ignored and answers all flags false.
enum class EventType : std::uint8_t {
    None = 0,
    MouseMove = 1,
    MouseDown = 2,
    MouseUp = 3,
    MouseWheel = 4,
    KeyDown = 5,
    KeyUp = 6,
    TextInput = 7,
    Resize = 8,
    FocusLost = 9,
    FocusGained = 10,
    Composition = 11,
};

// The built-in controls react to Left only.
enum class MouseButton : std::uint8_t {
    Left = 0,
    Right = 1,
    Middle = 2,
};

// A key independent of the keyboard layout. A to Space and the punctuation
// after it are the printable keys: their text arrives separately as TextInput.
enum class Key : std::uint16_t {
    Unknown = 0,
    Escape = 1,
    Tab = 2,
    Enter = 3,
    Backspace = 4,
    Delete = 5,
    ArrowLeft = 6,
    ArrowRight = 7,
    ArrowUp = 8,
    ArrowDown = 9,
    Home = 10,
    End = 11,
    A = 12, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z, // Z = 37
    Digit0 = 38, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, // Digit9 = 47
    Space = 48,
    Minus = 49,
    Equal = 50,
    BracketLeft = 51,
    BracketRight = 52,
};

// Keys A (12) to BracketRight (52).
constexpr bool is_printable_key(Key key) {
    return std::uint16_t(key) >= std::uint16_t(Key::A) && std::uint16_t(key) <= std::uint16_t(Key::BracketRight);
}

// One input event. Default-constructed: a None event at (0, 0), every other
// field zero, false or empty.
struct Event {
    EventType type = EventType::None;
    Point pos; // CSS px of the document; read by the four mouse events
    MouseButton button = MouseButton::Left;
    float wheel_dx = 0; // carried for the application; the document ignores it
    float wheel_dy = 0; // wheel units; positive scrolls towards the top
    Key key = Key::Unknown;
    int key_code = 0; // the window layer's raw code; the document never reads it
    std::string text; // committed text (TextInput) or pre-edit text (Composition), UTF-8
    // Composition only: byte offsets into `text`; negative means none given.
    int composition_cursor = 0;
    int composition_clause_begin = 0;
    int composition_clause_end = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;   // Option
    bool super = false; // Command

    // The modifier of every editing shortcut: Control or Command.
    bool command() const { return ctrl || super; }
};

// What one dispatch did. Flags are only ever set, never cleared, during a
// dispatch; pointer events never set event_consumed.
struct DispatchResult {
    // The next frame must show something new (a handler changed the
    // document, hover, active or focus moved, a scroll or drag moved, a layer
    // closed, text or its caret changed, blocks were rebuilt).
    bool redraw_requested = false;
    // A press on a dock tab switched the pane's tab: rebuild the view.
    bool invalidate_view = false;
    // A colour-field drag began or moves: hold widget changes back and
    // coalesce them.
    bool color_drag = false;
    // The docked or floating arrangement changed.
    bool layout_changed = false;
    // The document used the event for its own editing (a focused text
    // control took it, or it was Escape): keep it from the application.
    bool event_consumed = false;
};

// What Document::hovered_cursor answers; the host maps it to a system cursor.
// 1 to 7 are also the values of the CSS cursor property as styles store it.
enum class CursorCode : int {
    Default = 0,
    Pointer = 1,
    Text = 2,
    Crosshair = 3,
    Move = 4,
    NotAllowed = 5,
    EwResize = 6,
    NsResize = 7,
    NwseResize = 8, // top-left to bottom-right; floating-panel corners only
    NeswResize = 9, // top-right to bottom-left; floating-panel corners only
};

} // namespace orvaneui
