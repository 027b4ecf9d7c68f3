// Whether a rendered picture is blank, the check the demos fail on: a page
// that drew nothing, or only its background, leaves one colour everywhere.
#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

namespace orvaneui::demo {

// Blank: fewer than 1 % of the RGBA pixels differ from the first one.
inline bool blank(const std::vector<unsigned char>& pixels) {
    std::size_t differing = 0;
    for (std::size_t i = 4; i + 3 < pixels.size(); i += 4)
        if (std::memcmp(&pixels[i], &pixels[0], 3) != 0) ++differing;
    return differing < pixels.size() / 4 / 100;
}

} // namespace orvaneui::demo
