// What the assembly hands the router: the gestures and click handlers of the
// layers above input, each list in the order the router offers its steps.
// Input names none of them; the order is the assembly's (one table for
// every document, given to input's record at install).
#pragma once

#include "input/click_handler.hpp"
#include "input/gesture.hpp"

#include <span>

namespace orvaneui::detail {

struct RouterTable {
    // Presses (at their stage), motion, releases and cancels, in this order.
    std::span<const Gesture* const> gestures;
    // Presses, settles, clicks, hover and Escape, in this order.
    std::span<const ClickHandler* const> clicks;
    // The gestures asked for the cursor, in this order.
    std::span<const Gesture* const> cursors;
};

} // namespace orvaneui::detail
