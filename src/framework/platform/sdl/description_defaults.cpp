// Defaults of the description and the size of the drop buffer.
#include "platform/sdl/description_defaults.hpp"

#include <limits>

namespace orvaneui::detail {

namespace {

// Replaces unset numbers in a copy of the application's description and computes the drop buffer's
// size without letting the product wrap.
std::int32_t at_least_one(std::int32_t value, std::int32_t fallback) { return value < 1 ? fallback : value; }

} // namespace

sapp_desc description_with_defaults(const sapp_desc& desc) {
    sapp_desc out = desc;
    if (out.width < 1) out.width = 0;
    if (out.height < 1) out.height = 0;
    out.sample_count = at_least_one(out.sample_count, 1);
    out.swap_interval = at_least_one(out.swap_interval, 1);
    out.clipboard_size = at_least_one(out.clipboard_size, kDefaultClipboardSize);
    out.max_dropped_files = at_least_one(out.max_dropped_files, kDefaultMaxDroppedFiles);
    out.max_dropped_file_path_length = at_least_one(out.max_dropped_file_path_length, kDefaultMaxDroppedPathLength);
    return out;
}

bool drop_buffer_bytes(std::int32_t files, std::int32_t path_length, std::size_t& bytes) {
    bytes = 0;
    // Tested before the casts, since a negative count would become a huge size_t. On each failure
    // bytes stays 0.
    if (files < 0 || path_length < 0) return false;
    const std::size_t f = static_cast<std::size_t>(files);
    const std::size_t p = static_cast<std::size_t>(path_length);
    // Dividing tests the product before it is formed, and p != 0 guards the division. With a
    // 32-bit size_t, 65536 x 65536 would otherwise wrap to 0.
    if (p != 0 && f > std::numeric_limits<std::size_t>::max() / p) return false;
    bytes = f * p;
    return true;
}

} // namespace orvaneui::detail
