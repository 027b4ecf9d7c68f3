// Arrays the document's drawing walk reuses from frame to frame, so that a
// frame allocates nothing once the block list stops growing. Drawing keeps
// this record in the document's Drawing slot (document/state_slots.hpp) once
// it stands on the document; paint itself sees core alone.
#pragma once

#include <cstdint>
#include <vector>

namespace orvaneui::detail {

struct DrawScratch {
    std::vector<std::int32_t> paint_child_count;
    std::vector<std::int32_t> paint_first_child;
    std::vector<std::int32_t> list_item_ordinal;
    std::vector<std::int32_t> list_item_counter;
    std::vector<std::int32_t> paint_order;
};

} // namespace orvaneui::detail
