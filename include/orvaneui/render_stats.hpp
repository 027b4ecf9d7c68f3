// What the renderer measured for the last frame (and cumulative counters).
#pragma once

#include "orvaneui/types.hpp"

#include <cstdint>

namespace orvaneui {

struct RenderStats {
    // Counted from construction, never reset.
    std::uint64_t frames = 0;
    std::uint64_t frames_recorded = 0;
    std::uint64_t frames_replayed = 0;
    std::uint64_t ops_culled_total = 0;
    std::uint64_t lists_changed = 0;
    std::uint64_t lists_unchanged = 0;
    std::uint64_t layer_redraws = 0;
    std::uint64_t partial_redraws = 0;
    std::uint64_t composites = 0;
    std::uint64_t pipeline_composites = 0;
    // This frame.
    std::uint32_t ops_cached = 0;
    std::uint32_t dirty_rects = 0;
    std::uint32_t dirty_area = 0;
    std::uint32_t dirty_pct_x100 = 0; // damaged share, hundredths of a percent
    // What the root layer (or, on the direct path, the target) was redrawn
    // over this frame, in logical pixels: the whole viewport on a whole
    // redraw, the redrawn rectangle on a partial one, empty when nothing was
    // drawn. Unlike the damage, it is what the raster cost.
    Rect redrawn_rect{};
    std::uint32_t redrawn_area = 0;
    std::uint32_t redrawn_pct_x100 = 0; // redrawn share, hundredths of a percent
    // Logical pixels of the layer moved this frame instead of redrawn
    // (content that only moved), not counted as redrawn.
    std::uint32_t shifted_area = 0;
    std::uint32_t ops_culled = 0;
    std::uint32_t ops_changed = 0;
    std::uint8_t first_changed_op = 255;
    Rect first_changed_old{};
    Rect first_changed_new{};
    std::uint8_t largest_changed_op = 255;
    Rect largest_changed_rect{};
    // Stage times, microseconds.
    std::uint32_t prep_us = 0;
    std::uint32_t layout_us = 0;
    std::uint32_t dl_us = 0;
    std::uint32_t rast_us = 0;
    std::uint32_t comp_us = 0;
    std::uint32_t layer_width = 0;
    std::uint32_t layer_height = 0;
    std::uint32_t target_width = 0;
    std::uint32_t target_height = 0;
    // Flags, 0 or 1.
    std::uint8_t rec = 0;
    std::uint8_t dl = 0;
    std::uint8_t rast = 0;
    std::uint8_t partial = 0;
    std::uint8_t direct = 0;
    std::uint8_t reused = 0;
    std::uint8_t layer_allocated = 0;
    std::uint8_t viewport_changed = 0;
    std::uint8_t layout_needed = 0;
    std::uint8_t paint_dirty = 0;
    std::uint8_t anim = 0;
};

} // namespace orvaneui
