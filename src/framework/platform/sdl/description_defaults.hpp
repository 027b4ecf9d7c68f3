// The description as the layer keeps it: every value a caller may leave zero
// (or set below its least sensible value) replaced by its default.
#pragma once

#include "orvaneui/sapp.hpp"

#include <cstddef>

namespace orvaneui::detail {

inline constexpr const char* kDefaultWindowTitle = "orvaneui";
inline constexpr const char* kDefaultCanvasSelector = "#canvas";
inline constexpr std::int32_t kDefaultClipboardSize = 8192;
inline constexpr std::int32_t kDefaultMaxDroppedFiles = 1;
inline constexpr std::int32_t kDefaultMaxDroppedPathLength = 2048;

// A copy with defaults in place: sample count, swap interval, clipboard size,
// dropped files and path length below 1 take 1, 1, 8192, 1 and 2048; a width
// or height below 1 becomes 0 (sized from the display at start-up). The
// strings are left to the caller, who copies them into its own buffers.
sapp_desc description_with_defaults(const sapp_desc& desc);

// files x path_length bytes in `bytes`; false when the product overflows.
bool drop_buffer_bytes(std::int32_t files, std::int32_t path_length, std::size_t& bytes);

} // namespace orvaneui::detail
