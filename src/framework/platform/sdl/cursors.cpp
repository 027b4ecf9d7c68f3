// The mouse cursor: 27 slots (system cursors in 1 to 10, images the
// application binds in any slot), hiding, and locking for raw movement.
#include "platform/sdl/icon_images.hpp"
#include "platform/sdl/layer_state.hpp"
#include "platform/sdl/window_parts.hpp"

namespace orvaneui::detail {

namespace {

// Chooses the SDL cursor to show from two tables in the layer state, custom images and system
// cursors, both indexed by slot. start_cursors fills the system table and release_cursors empties
// both. Binding an image first unbinds the slot, and a change to the current slot is applied at
// once. The public calls that take a slot check it here, where the unsigned comparison also turns
// negative values away.
bool valid_slot(sapp_mouse_cursor cursor) { return std::uint32_t(cursor) < std::uint32_t(SAPP_NUM_CURSOR_SLOTS); }

// The slot's custom cursor, else its system cursor, else the arrow.
void apply_cursor(std::uint32_t slot) {
    LayerState& s = layer();
    if (!s.window || slot >= std::uint32_t(SAPP_NUM_CURSOR_SLOTS)) return;
    SDL_Cursor* cursor = s.custom_cursor_bound[slot] ? s.custom_cursors[slot] : s.standard_cursors[slot];
    // Slot 0 and the slots above 10 have no system cursor, so they end here when nothing is bound.
    // SDL's default stands in if the arrow could not be created.
    if (!cursor) cursor = s.standard_cursors[1];
    if (!cursor) cursor = SDL_GetDefaultCursor();
    if (cursor) SDL_SetCursor(cursor);
}

void unbind(std::uint32_t slot) {
    LayerState& s = layer();
    if (!s.custom_cursor_bound[slot]) return;
    // The flag is cleared before apply_cursor runs, so that it picks the fallback and SDL has
    // moved off the custom cursor before that is freed.
    s.custom_cursor_bound[slot] = false;
    if (slot == s.mouse.current_cursor) apply_cursor(slot);
    SDL_FreeCursor(s.custom_cursors[slot]);
    s.custom_cursors[slot] = nullptr;
}

} // namespace

void start_cursors() {
    LayerState& s = layer();
    const SDL_SystemCursor system[] = {
        SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_IBEAM,    SDL_SYSTEM_CURSOR_CROSSHAIR,
        SDL_SYSTEM_CURSOR_HAND,     SDL_SYSTEM_CURSOR_SIZEWE,   SDL_SYSTEM_CURSOR_SIZENS,
        SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_SIZENESW, SDL_SYSTEM_CURSOR_SIZEALL,
        SDL_SYSTEM_CURSOR_NO,
    };
    // Shifted by one: system[0], the arrow, lands in slot 1. A cursor SDL cannot create stays
    // null, which apply_cursor tolerates.
    for (int i = 0; i < 10; ++i) s.standard_cursors[i + 1] = SDL_CreateSystemCursor(system[i]);
}

void release_cursors() {
    LayerState& s = layer();
    for (std::uint32_t slot = 0; slot < std::uint32_t(SAPP_NUM_CURSOR_SLOTS); ++slot) {
        // Unbinding comes first because it may show this slot's system cursor, which therefore
        // must still exist.
        unbind(slot);
        if (s.standard_cursors[slot]) SDL_FreeCursor(s.standard_cursors[slot]);
        // Nulled so that a later apply_cursor finds an empty entry and not a freed cursor.
        s.standard_cursors[slot] = nullptr;
    }
}

} // namespace orvaneui::detail

using namespace orvaneui::detail;

void sapp_set_mouse_cursor(sapp_mouse_cursor cursor) {
    LayerState& s = layer();
    if (!valid_slot(cursor) || std::uint32_t(cursor) == s.mouse.current_cursor) return;
    apply_cursor(std::uint32_t(cursor));
    s.mouse.current_cursor = std::uint32_t(cursor);
}

sapp_mouse_cursor sapp_get_mouse_cursor() { return sapp_mouse_cursor(layer().mouse.current_cursor); }

sapp_mouse_cursor sapp_bind_mouse_cursor_image(sapp_mouse_cursor cursor, const sapp_image_desc* image) {
    LayerState& s = layer();
    if (!valid_slot(cursor)) return cursor;
    const std::uint32_t slot = std::uint32_t(cursor);
    // The old image goes before the new one is checked, so a rejected image leaves the slot on its
    // system cursor. The return value is the slot passed in either way.
    unbind(slot);
    // The pixels are read as width x height x 4 bytes: only when they are that many.
    if (!image || !image_pixels_match(*image)) {
        layer_report(LayerLog::Error, 124, __LINE__);
        return cursor;
    }
    if (!s.window) return cursor;
    // The surface borrows the caller's pixels, while the colour cursor made from it keeps its own
    // copy. The surface can thus be freed at once, and the pixels need not outlive this call.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(image->pixels.ptr), image->width,
                                                              image->height, 32, image->width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (surface) {
        s.custom_cursors[slot] = SDL_CreateColorCursor(surface, image->cursor_hotspot_x, image->cursor_hotspot_y);
        SDL_FreeSurface(surface);
    }
    // Still null if either SDL call failed; the slot then counts as unbound.
    s.custom_cursor_bound[slot] = s.custom_cursors[slot] != nullptr;
    if (slot == s.mouse.current_cursor) apply_cursor(slot);
    return cursor;
}

void sapp_unbind_mouse_cursor_image(sapp_mouse_cursor cursor) {
    if (valid_slot(cursor)) unbind(std::uint32_t(cursor));
}

void sapp_show_mouse(bool show) {
    LayerState& s = layer();
    if (show == s.mouse.shown) return;
    if (s.window) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    apply_cursor(s.mouse.current_cursor);
    s.mouse.shown = show;
}

bool sapp_mouse_shown() { return layer().mouse.shown; }

void sapp_lock_mouse(bool lock) {
    LayerState& s = layer();
    if (lock == s.mouse.locked) return;
    // Movement measured in the old mode must not carry over into the new one.
    s.mouse.dx = s.mouse.dy = 0;
    s.mouse.locked = lock;
    // Relative mode hides the cursor and reports raw movement.
    if (s.window) SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE);
}

bool sapp_mouse_locked() { return layer().mouse.locked; }
