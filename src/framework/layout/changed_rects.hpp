// The blocks whose rects a Yoga read-back wrote other than it found them,
// which is what placement must carry to the document's blocks. Rects are
// relative to the offset parent: a block whose parent moved keeps its own.
#pragma once

#include <utility>
#include <vector>

namespace orvaneui::detail {

// Invariant: unless `all`, every block whose position or exact position in
// the read-back's spans differs from what the spans held before lies in one
// of `ranges` ([begin, end) block indices, increasing and disjoint; a block
// in them may have kept its rects), and every other block whose size did is
// listed in `resized`, in increasing order. `moved` lists, in increasing
// order, the blocks whose height changed, and `moved_tops` those whose top
// alone did.
struct ChangedRects {
    bool all = true;
    std::vector<std::pair<int, int>> ranges;
    std::vector<int> resized;
    std::vector<int> moved;
    std::vector<int> moved_tops;
    // Before a pass's read-back: nothing changed yet.
    void reset() {
        all = false;
        ranges.clear();
        resized.clear();
        moved.clear();
        moved_tops.clear();
    }
    // The read-back could not tell: every block counts as changed.
    void set_all() {
        all = true;
        ranges.clear();
        resized.clear();
        moved.clear();
        moved_tops.clear();
    }
    // Blocks at or after the end of the last range.
    void add(int begin, int end) {
        if (!ranges.empty() && ranges.back().second == begin) {
            ranges.back().second = end;
        } else {
            ranges.emplace_back(begin, end);
        }
    }
};

} // namespace orvaneui::detail
