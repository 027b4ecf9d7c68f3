// The vertical scrollbar's thumb drag: a left press on a scrollbar grabs the
// thumb (off the thumb, the thumb first jumps to centre on the pointer) and
// the motion scrolls the block. The router's own gesture, first in the table.
#pragma once

#include "input/gesture.hpp"

namespace orvaneui::detail {

struct ScrollbarDrag {
    int block = -1;
    int press_y = 0;
    int scroll_at_press = 0;
    int grab_offset = 0; // pointer distance from the thumb's top edge
};

extern const Gesture kScrollbarGesture;

} // namespace orvaneui::detail
