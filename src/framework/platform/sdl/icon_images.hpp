// Icon and cursor images without the platform: which images a description
// uses, whether an image's pixel size matches it, the best image for a tile,
// and the built-in default icon.
#pragma once

#include "orvaneui/sapp.hpp"

#include <cstddef>
#include <cstdint>

namespace orvaneui::detail {

// The size the window icon is chosen for (there is no dock tile here).
inline constexpr int kIconTileSize = 64;

// The default icon's three square images, 16, 32 and 64 pixels wide, one
// after the other in one buffer of this many bytes.
inline constexpr std::size_t kDefaultIconBytes = (16 * 16 + 32 * 32 + 64 * 64) * 4; // 21504

// The leading images with pixels, at most 8.
int icon_images_in_use(const sapp_icon_desc& desc);

// Pixels present, width and height at least 1 and pixels.size exactly
// width x height x 4 (a product that overflows never matches).
bool image_pixels_match(const sapp_image_desc& image);

// Index of the image among the first `num_images` whose area is closest to
// the tile's area; the earlier one on a tie; 0 when there is none.
int _sapp_icon_best_match(const sapp_icon_desc& desc, int num_images, int tile_width, int tile_height);

// Draws the default icon into `pixels` (kDefaultIconBytes) and describes its
// three images in `desc` (use_default_icon false, images pointing into
// `pixels`). Every image: an 8 x 8 pattern scaled up, then shadows to the
// right of and below each coloured run.
void _sapp_make_default_icon(std::uint8_t* pixels, sapp_icon_desc& desc);

} // namespace orvaneui::detail
