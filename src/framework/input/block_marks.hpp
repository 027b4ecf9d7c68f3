// Marks on blocks for one pass over a set of them (a hover or active chain):
// a block is marked when its stamp holds the pass's generation, so starting
// a pass clears every earlier mark at once and a membership test costs one
// read, however long the chain. Each mark and test counts one step, so that
// tests can hold the work to what was marked and tested.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvaneui::detail {

class BlockMarks {
public:
    // Starts a new set over a list of `blocks` blocks, with nothing marked.
    void begin(std::size_t blocks);
    // Marks a block; one outside the list is ignored.
    void mark(int block);
    // Whether the block was marked in this pass; false outside the list.
    bool marked(int block);
    // Marks and tests since the record was made.
    std::uint64_t steps() const { return steps_; }

private:
    std::vector<std::uint32_t> stamps_;
    std::uint32_t generation_ = 0;
    std::uint64_t steps_ = 0;
};

} // namespace orvaneui::detail
