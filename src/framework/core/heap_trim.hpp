// Handing the C heap's free pages back to the system once a burst of work
// (a first frame, a drawing spell) is over.
#pragma once

namespace orvaneui::detail {

// Returns free pages of every malloc arena to the system; the blocks in use
// stay where they are. True when the C library could do it and did.
bool return_free_heap_pages();

} // namespace orvaneui::detail
