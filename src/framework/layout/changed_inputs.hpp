// The blocks whose layout input may differ from the last pass's, which the
// Yoga sync visits (with the nodes that read them) instead of every block.
//
// Invariant: unless `all`, every block whose BlockLayoutInput (any field,
// the bytes of its style included) may differ from what the last pass laid
// out is listed (possibly more than once); `all` when a step could not
// tell. Each run starts with `all`; the step that keeps its inputs clears it
// and reports what it writes.
#pragma once

#include <vector>

namespace orvaneui::detail {

struct ChangedInputs {
    bool all = true;
    std::vector<int> blocks;
    void add(int block) {
        if (!all) blocks.push_back(block);
    }
    void set_all() {
        all = true;
        blocks.clear();
    }
    // From here on each write is reported.
    void start_reporting() {
        all = false;
        blocks.clear();
    }
};

} // namespace orvaneui::detail
