// SDL scancodes to the layer's key codes.
#include "platform/sdl/key_table.hpp"

#include <SDL_scancode.h>

namespace orvaneui::detail {

// Builds the array that turns an SDL scancode into the layer's key code. It is indexed by
// scancode, cleared once and then filled group by group; key_event reads it through
// key_code_for_scancode. The assertion ties the array's size to SDL's own count, so each scancode
// constant used as an index below lies inside it.
static_assert(SDL_NUM_SCANCODES == kKeyTableSize);

void fill_key_table(std::int32_t (&t)[kKeyTableSize]) {
    // Clearing first is what makes a scancode without an entry give 0, also when the table is
    // filled again.
    for (std::int32_t& entry : t) entry = 0;
    // SDL numbers the letters in a row, so A gives 65 and Z gives 90, their ASCII capitals.
    for (int i = 0; i < 26; ++i) t[SDL_SCANCODE_A + i] = 65 + i;
    for (int i = 0; i < 9; ++i) t[SDL_SCANCODE_1 + i] = 49 + i;
    // Set apart from the loop because SDL places 0 after 9, while its code comes before that of 1.
    t[SDL_SCANCODE_0] = 48;
    t[SDL_SCANCODE_SPACE] = 32;
    t[SDL_SCANCODE_APOSTROPHE] = 39;
    t[SDL_SCANCODE_COMMA] = 44;
    t[SDL_SCANCODE_MINUS] = 45;
    t[SDL_SCANCODE_PERIOD] = 46;
    t[SDL_SCANCODE_SLASH] = 47;
    t[SDL_SCANCODE_SEMICOLON] = 59;
    t[SDL_SCANCODE_EQUALS] = 61;
    t[SDL_SCANCODE_LEFTBRACKET] = 91;
    t[SDL_SCANCODE_BACKSLASH] = 92;
    t[SDL_SCANCODE_RIGHTBRACKET] = 93;
    t[SDL_SCANCODE_GRAVE] = 96;
    t[SDL_SCANCODE_NONUSBACKSLASH] = 161;

    t[SDL_SCANCODE_ESCAPE] = 256;
    t[SDL_SCANCODE_RETURN] = 257;
    t[SDL_SCANCODE_TAB] = 258;
    t[SDL_SCANCODE_BACKSPACE] = 259;
    t[SDL_SCANCODE_INSERT] = 260;
    t[SDL_SCANCODE_DELETE] = 261;
    t[SDL_SCANCODE_RIGHT] = 262;
    t[SDL_SCANCODE_LEFT] = 263;
    t[SDL_SCANCODE_DOWN] = 264;
    t[SDL_SCANCODE_UP] = 265;
    t[SDL_SCANCODE_PAGEUP] = 266;
    t[SDL_SCANCODE_PAGEDOWN] = 267;
    t[SDL_SCANCODE_HOME] = 268;
    t[SDL_SCANCODE_END] = 269;
    // key_event returns on Caps Lock before it looks here, so this code reaches no key event.
    t[SDL_SCANCODE_CAPSLOCK] = 280;
    t[SDL_SCANCODE_NUMLOCKCLEAR] = 282;
    for (int i = 0; i < 12; ++i) t[SDL_SCANCODE_F1 + i] = 290 + i;
    // A second loop because SDL's F13 does not follow F12 directly. The codes do run on: F12 is
    // 301, F13 is 302 and F20 is 309.
    for (int i = 0; i < 8; ++i) t[SDL_SCANCODE_F13 + i] = 302 + i;

    t[SDL_SCANCODE_KP_0] = 320;
    for (int i = 0; i < 9; ++i) t[SDL_SCANCODE_KP_1 + i] = 321 + i;
    t[SDL_SCANCODE_KP_PERIOD] = 330;
    t[SDL_SCANCODE_KP_DIVIDE] = 331;
    t[SDL_SCANCODE_KP_MULTIPLY] = 332;
    t[SDL_SCANCODE_KP_MINUS] = 333;
    t[SDL_SCANCODE_KP_PLUS] = 334;
    t[SDL_SCANCODE_KP_ENTER] = 335;
    t[SDL_SCANCODE_KP_EQUALS] = 336;

    // The order of these eight matters: is_modifier_key tests for 340 to 347, and
    // reported_modifier_key subtracts 4 to get from a right-hand key to its left-hand one, as from
    // 344 to 340.
    t[SDL_SCANCODE_LSHIFT] = 340;
    t[SDL_SCANCODE_LCTRL] = 341;
    t[SDL_SCANCODE_LALT] = 342;
    t[SDL_SCANCODE_LGUI] = 343;
    t[SDL_SCANCODE_RSHIFT] = 344;
    t[SDL_SCANCODE_RCTRL] = 345;
    t[SDL_SCANCODE_RALT] = 346;
    t[SDL_SCANCODE_RGUI] = 347;
    // Just past the modifier range, so it is reported like an ordinary key, repeats included.
    t[SDL_SCANCODE_APPLICATION] = 348;
}

} // namespace orvaneui::detail
