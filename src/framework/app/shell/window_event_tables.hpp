// The fixed tables between the window layer and the document: key codes to
// keys, character codes to text, modifier bits, mouse buttons, cursor
// codes to window cursors, and the performance overlay's box and corners.
// Pure functions, no window needed.
#pragma once

#include "orvaneui/event.hpp"
#include "orvaneui/renderer.hpp"
#include "orvaneui/sapp.hpp"

#include <cstdint>
#include <string>

namespace orvaneui::detail {

// ESCAPE ... END, A to Z and 0 to 9; every other code is Unknown.
Key key_for_code(std::int32_t key_code);

// The text of a character event: false (nothing appended) for control
// characters (below 32, and 127), for surrogate halves (U+D800 to U+DFFF,
// which have no UTF-8 form) and for values above U+10FFFF.
bool append_character_text(std::string& out, std::uint32_t code_point);

// Shift 1, ctrl 2, alt 4, super 8 onto the event's four flags.
void apply_modifier_bits(Event& event, std::uint32_t modifiers);

// Window buttons 0, 1, 2 are Left, Right, Middle; any other is Left.
MouseButton button_for(sapp_mousebutton button);

// The document's hovered cursor code onto the window's cursor.
sapp_mouse_cursor window_cursor_for(int cursor_code);

// The overlay's box, 330 x 132 CSS px, 10 px in from its corner of a window
// of `css_width` x `css_height` CSS px; an unknown corner puts it at (0, 0).
Rect overlay_box(DebugOverlayCorner corner, int css_width, int css_height);
// Top-left, top-right, bottom-right, bottom-left and round; an unknown
// corner goes to top-right.
DebugOverlayCorner next_overlay_corner(DebugOverlayCorner corner);

} // namespace orvaneui::detail
