// The record of changed blocks: rebuilt ranges moving the entries after them,
// and the merged answer the layout reads.
#include "document/changed_blocks.hpp"

#include <algorithm>

namespace orvaneui::detail {

// Keeps single-block notes and rebuilt ranges in step with a block list whose parts get replaced,
// and answers from both together. A rebuild drops what lay inside the old range, shifts what
// followed it by the change in length, and records the new range. The readers then lay Structure
// from the ranges over the noted kinds.
void ChangedBlocks::rebuilt(std::size_t begin, std::size_t old_end, std::size_t new_end, int parent) {
    if (whole_) return;
    // Signed, since a range may shrink: replacing [3, 6) by [3, 4) gives -2, and a note on block 7
    // moves to 5.
    const std::ptrdiff_t grown = std::ptrdiff_t(new_end) - std::ptrdiff_t(old_end);
    std::erase_if(noted_, [&](int b) { return std::size_t(b) >= begin && std::size_t(b) < old_end; });
    for (int& b : noted_) {
        if (std::size_t(b) >= old_end) b = int(std::ptrdiff_t(b) + grown);
    }
    // The kinds move with their blocks: those of the range go, the range's
    // new blocks start with none.
    if (kinds_.size() > begin) {
        // kinds_ reaches only as far as the highest block noted so far, so the erase is capped at
        // its size.
        kinds_.erase(kinds_.begin() + std::ptrdiff_t(begin), kinds_.begin() + std::ptrdiff_t(std::min(old_end, kinds_.size())));
        // Zeros are needed only when kinds follow the range, to keep them aligned with the indices
        // moved in noted_; an index past the end reads as None.
        if (kinds_.size() > begin) kinds_.insert(kinds_.begin() + std::ptrdiff_t(begin), new_end - begin, 0);
    }
    // Subtrees nest or lie apart: a kept range holds the new one, lies
    // inside it (and goes), or lies before or after it.
    bool held = false;
    std::erase_if(ranges_, [&](const RebuiltRange& r) { return r.begin >= begin && r.end <= old_end; });
    for (RebuiltRange& r : ranges_) {
        if (r.begin <= begin && r.end >= old_end) {
            // The holding range absorbs the new one, which keeps the ranges disjoint: [2, 10)
            // becomes [2, 13) when [4, 6) turns into [4, 9).
            r.end = std::size_t(std::ptrdiff_t(r.end) + grown);
            held = true;
        } else if (r.begin >= old_end) {
            r.begin = std::size_t(std::ptrdiff_t(r.begin) + grown);
            r.end = std::size_t(std::ptrdiff_t(r.end) + grown);
        }
    }
    if (!held && new_end > begin) {
        const auto at = std::lower_bound(ranges_.begin(), ranges_.end(), begin,
                                         [](const RebuiltRange& r, std::size_t b) { return r.begin < b; });
        ranges_.insert(at, RebuiltRange{begin, new_end});
    }
    // Noted even when the new range is empty, so a pure removal still leaves a mark.
    if (parent >= 0) note(parent, BlockChange::Structure);
}

// Empty after a whole rebuild, just as for an unchanged record; whole() tells the two apart.
std::vector<ChangedBlocks::Entry> ChangedBlocks::entries() const {
    std::vector<Entry> out;
    out.reserve(noted_.size());
    for (const int b : noted_) out.push_back(Entry{b, BlockChange(kinds_[std::size_t(b)])});
    for (const RebuiltRange& r : ranges_) {
        for (std::size_t i = r.begin; i < r.end; ++i) out.push_back(Entry{int(i), BlockChange::Structure});
    }
    const auto by_block = [](const Entry& a, const Entry& b) { return a.block < b.block; };
    // noted_ is in the order of first noting; sorting puts a block's note and its range entry side
    // by side, which the merge below relies on.
    if (!std::is_sorted(out.begin(), out.end(), by_block)) std::stable_sort(out.begin(), out.end(), by_block);
    std::vector<Entry> out_merged;
    out_merged.reserve(out.size());
    for (const Entry& e : out) {
        if (!out_merged.empty() && out_merged.back().block == e.block) {
            out_merged.back().kinds = merged(out_merged.back().kinds, e.kinds);
        } else {
            out_merged.push_back(e);
        }
    }
    return out_merged;
}

BlockChange ChangedBlocks::kinds_of(int block) const {
    if (whole_) {
        return BlockChange::LayoutStyle | BlockChange::PaintStyle | BlockChange::Text | BlockChange::Structure;
    }
    BlockChange kinds = block >= 0 && std::size_t(block) < kinds_.size() ? BlockChange(kinds_[std::size_t(block)])
                                                                          : BlockChange::None;
    for (const RebuiltRange& r : ranges_) {
        if (block >= 0 && std::size_t(block) >= r.begin && std::size_t(block) < r.end) {
            kinds = kinds | BlockChange::Structure;
        }
    }
    return kinds;
}

} // namespace orvaneui::detail
