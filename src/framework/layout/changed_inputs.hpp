// The blocks whose layout input may differ from the last pass's, which the
// Yoga sync visits (with the nodes that read them) instead of every block.
//
// Invariant: unless `all`, every block whose BlockLayoutInput (any field,
// the bytes of its style included) may differ from what the last pass laid
// out is listed (possibly more than once); `all` when a step could not
// tell. Each run starts with `all`; the step that keeps its inputs clears it
// and reports what it writes.
#pragma once

#include <cstddef>
#include <utility>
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
        min_w_before.clear();
    }
    // From here on each write is reported.
    void start_reporting() {
        all = false;
        blocks.clear();
        min_w_before.clear();
    }
    // A minimum width a step puts back to be raised again: the blocks
    // (ascending: the step sorts them once its holds are done) and the widths the last pass laid out, compared once the
    // raises are done (report_min_widths()), so that a width raised to
    // what it was is no change.
    std::vector<std::pair<int, int>> min_w_before;
    void hold_min_w(int block, int before) {
        if (!all) min_w_before.emplace_back(block, before);
    }
    // Whether the block's width is held; `at` walks min_w_before along with
    // blocks asked in ascending order.
    bool holds_min_w(int block, std::size_t& at) const {
        while (at < min_w_before.size() && min_w_before[at].first < block) ++at;
        return at < min_w_before.size() && min_w_before[at].first == block;
    }
    template <class Inputs>
    void report_min_widths(const Inputs& inputs) {
        for (const auto& [block, before] : min_w_before) {
            if (inputs[static_cast<std::size_t>(block)].min_w != before) add(block);
        }
        min_w_before.clear();
    }
};

} // namespace orvaneui::detail
