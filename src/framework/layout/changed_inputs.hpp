// The blocks whose layout input may differ from the last pass's, which the
// Yoga sync visits (with the nodes that read them) instead of every block.
//
// Invariant: unless `all`, every block whose BlockLayoutInput (any field,
// the bytes of its style included) may differ from what the last pass laid
// out is listed (possibly more than once); `all` when a step could not
// tell. Each run starts with `all`; the step that keeps its inputs clears it
// and reports what it writes.
#pragma once

#include <algorithm>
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
    // A minimum width a step puts back to be raised again: the blocks and
    // the widths the last pass laid out, compared once the raises are done
    // (report_min_widths()), so that a width raised to what it was is no
    // change. They come in the order the last pass raised them.
    std::vector<std::pair<int, int>> min_w_before;
    void hold_min_w(int block, int before) {
        if (!all) min_w_before.emplace_back(block, before);
    }
    // The held widths by block, for holds_min_w(); only a step that asks
    // for every block in order needs it (a kept step reports its raises).
    void order_held_min_widths() {
        if (!std::is_sorted(min_w_before.begin(), min_w_before.end())) std::sort(min_w_before.begin(), min_w_before.end());
    }
    // Whether the block's width is held; `at` walks min_w_before (ordered
    // by order_held_min_widths()) along with blocks asked in ascending order.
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
