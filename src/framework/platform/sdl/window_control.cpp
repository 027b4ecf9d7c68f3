// The window's title, full screen and icon.
#include "platform/sdl/bounded_copy.hpp"
#include "platform/sdl/icon_images.hpp"
#include "platform/sdl/layer_state.hpp"

using namespace orvaneui::detail;

// Changes the window's title, full-screen mode and icon. The title and mode are stored in the
// shared layer state first and reach SDL only when a window exists.
void sapp_set_window_title(const char* utf8) {
    LayerState& s = layer();
    _sapp_copy_string(utf8, s.window_title, sizeof s.window_title);
    if (s.window) SDL_SetWindowTitle(s.window, s.window_title);
}

void sapp_toggle_fullscreen() {
    LayerState& s = layer();
    // update_dimensions later overwrites this with the mode the window reports.
    s.fullscreen = !s.fullscreen;
    if (s.window) SDL_SetWindowFullscreen(s.window, s.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void sapp_set_icon(const sapp_icon_desc* desc) {
    LayerState& s = layer();
    if (!desc) return;
    if (desc->use_default_icon) {
        // Built on the first request and reused by later ones; terminate() frees the pixels.
        if (!s.default_icon_pixels) {
            s.default_icon_pixels = static_cast<std::uint8_t*>(layer_alloc_zeroed(kDefaultIconBytes, __LINE__));
            _sapp_make_default_icon(s.default_icon_pixels, s.default_icon_desc);
        }
        desc = &s.default_icon_desc;
    }
    const int in_use = icon_images_in_use(*desc);
    if (in_use == 0) return;
    // Checks each image in use, not just the one picked below, so a single mismatch leaves the
    // window's icon unchanged.
    for (int i = 0; i < in_use; ++i)
        if (!image_pixels_match(desc->images[i])) {
            layer_report(LayerLog::Error, 124, __LINE__);
            return;
        }
    if (!s.window) return;
    const sapp_image_desc& image = desc->images[_sapp_icon_best_match(*desc, in_use, kIconTileSize, kIconTileSize)];
    // The surface borrows the pixels without copying, so they must outlive it. The pitch is in
    // bytes: a 32-pixel row takes 128.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(image.pixels.ptr), image.width,
                                                              image.height, 32, image.width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(s.window, surface); // SDL keeps its own copy
    SDL_FreeSurface(surface);
}
