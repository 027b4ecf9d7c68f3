// Generation-stamped block marks.
#include "input/block_marks.hpp"

#include <algorithm>

namespace orvaneui::detail {

void BlockMarks::begin(std::size_t blocks) {
    // Entries added here start at 0, which no pass uses as its generation, so they read as
    // unmarked; kept entries hold older generations and need no clearing.
    stamps_.resize(blocks);
    if (++generation_ == 0) {
        // Wrapped: old stamps could match again.
        std::fill(stamps_.begin(), stamps_.end(), 0u);
        // Zero stays reserved for blocks never marked, so the pass after 4294967295 runs as 1.
        generation_ = 1;
    }
}

void BlockMarks::mark(int block) {
    ++steps_;
    if (block >= 0 && std::size_t(block) < stamps_.size()) stamps_[std::size_t(block)] = generation_;
}

bool BlockMarks::marked(int block) {
    ++steps_;
    return block >= 0 && std::size_t(block) < stamps_.size() && stamps_[std::size_t(block)] == generation_;
}

} // namespace orvaneui::detail
