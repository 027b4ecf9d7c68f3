// One colour stop of a background gradient (the record is shared with the painter).
#pragma once

#include "orvaneui/gradient_stop.hpp"

#include <cstddef>

namespace orvaneui::detail {

inline constexpr std::size_t kMaxGradientStops = 8; // per gradient

} // namespace orvaneui::detail
