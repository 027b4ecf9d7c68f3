// The record of changed blocks: rebuilt ranges moving the entries after them,
// and the merged answer the layout reads.
#include "document/changed_blocks.hpp"

#include <algorithm>

namespace orvaneui::detail {

void ChangedBlocks::rebuilt(std::size_t begin, std::size_t old_end, std::size_t new_end, int parent) {
    if (whole_) return;
    const std::ptrdiff_t grown = std::ptrdiff_t(new_end) - std::ptrdiff_t(old_end);
    std::erase_if(entries_, [&](const Entry& e) {
        return std::size_t(e.block) >= begin && std::size_t(e.block) < old_end;
    });
    for (Entry& e : entries_) {
        if (std::size_t(e.block) >= old_end) e.block = int(std::ptrdiff_t(e.block) + grown);
    }
    // Subtrees nest or lie apart: a kept range holds the new one, lies
    // inside it (and goes), or lies before or after it.
    bool held = false;
    std::erase_if(ranges_, [&](const RebuiltRange& r) { return r.begin >= begin && r.end <= old_end; });
    for (RebuiltRange& r : ranges_) {
        if (r.begin <= begin && r.end >= old_end) {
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
    if (parent >= 0) note(parent, BlockChange::Structure);
}

std::vector<ChangedBlocks::Entry> ChangedBlocks::entries() const {
    std::vector<Entry> out = entries_;
    for (const RebuiltRange& r : ranges_) {
        for (std::size_t i = r.begin; i < r.end; ++i) out.push_back(Entry{int(i), BlockChange::Structure});
    }
    const auto by_block = [](const Entry& a, const Entry& b) { return a.block < b.block; };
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

void ChangedBlocks::compact() {
    // By counting: one pass gathers each block's kinds, one walks the blocks
    // in order (the blocks, not the notes, bound both).
    int last = -1;
    for (const Entry& e : entries_) last = std::max(last, e.block);
    std::vector<std::uint8_t> kinds(std::size_t(last) + 1, 0);
    for (const Entry& e : entries_) {
        kinds[std::size_t(e.block)] = std::uint8_t(merged(BlockChange(kinds[std::size_t(e.block)]), e.kinds));
    }
    entries_.clear();
    for (std::size_t b = 0; b < kinds.size(); ++b) {
        if (kinds[b] != 0) entries_.push_back(Entry{int(b), BlockChange(kinds[b])});
    }
    // Room for three times as many notes again before the next compaction.
    if (entries_.size() > entries_.capacity() / 4) entries_.reserve(entries_.capacity() * 4);
}

BlockChange ChangedBlocks::kinds_of(int block) const {
    if (whole_) {
        return BlockChange::LayoutStyle | BlockChange::PaintStyle | BlockChange::Text | BlockChange::Structure;
    }
    BlockChange kinds = BlockChange::None;
    for (const Entry& e : entries_) {
        if (e.block == block) kinds = merged(kinds, e.kinds);
    }
    for (const RebuiltRange& r : ranges_) {
        if (block >= 0 && std::size_t(block) >= r.begin && std::size_t(block) < r.end) {
            kinds = kinds | BlockChange::Structure;
        }
    }
    return kinds;
}

} // namespace orvaneui::detail
