// The layer's key codes by SDL scancode (SDL_NUM_SCANCODES is 512): printable
// keys by their US position, the rest as named. Keys not in it give 0.
#pragma once

#include <cstdint>

namespace orvaneui::detail {

inline constexpr int kKeyTableSize = 512;

// Fills all 512 entries.
void fill_key_table(std::int32_t (&table)[kKeyTableSize]);

// The table's code for a scancode; 0 outside the table.
inline std::int32_t key_code_for_scancode(const std::int32_t (&table)[kKeyTableSize], int scancode) {
    return (scancode >= 0 && scancode < kKeyTableSize) ? table[scancode] : 0;
}

// The code a modifier key reports: either Shift, Control, Alt or Super key
// gives its left-hand code (340 to 343); other codes stay as they are.
inline std::int32_t reported_modifier_key(std::int32_t code) {
    return (code >= 344 && code <= 347) ? code - 4 : code;
}

inline bool is_modifier_key(std::int32_t code) { return code >= 340 && code <= 347; }

} // namespace orvaneui::detail
