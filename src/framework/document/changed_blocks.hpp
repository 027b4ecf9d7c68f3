// Which blocks the settles since the last layout changed, and how: the
// record the settle roads fill and the layout takes as its input, so that a
// layout step can touch only what changed.
//
// Invariants:
// - Block indices are those of the list as it is now: a rebuild of a range
//   moves the entries after it with the blocks (rebuilt).
// - An entry's kinds are exact for one settle where a restyle, a text write
//   or an animation sample set them: a kind is noted only when the fields it
//   names differ before and after. A block whose layout fields changed is
//   noted LayoutStyle alone (its paint is redone with its box anyway), never
//   also PaintStyle. Kinds gather over the writes and settles before the
//   layout takes the record: a field changed and changed back (two text
//   writes in one view batch, two settles) stays noted.
// - A rebuilt range is a superset: every block in it is Structure, whether
//   or not it came out different, and so is the block it hangs from (its
//   children changed). Entries inside the range are dropped.
// - After a rebuild of the whole list (whole()) the entries say nothing:
//   every block may have changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvaneui::detail {

enum class BlockChange : std::uint8_t {
    None = 0,
    LayoutStyle = 1, // a style field that can move or resize boxes (or the grid tracks)
    PaintStyle = 2,  // a style field that only changes how the box is drawn
    Text = 4,        // the content it shows (its text, an image source, a placeholder)
    Structure = 8,   // made by a rebuild, or its children were
};

constexpr BlockChange operator|(BlockChange a, BlockChange b) {
    return BlockChange(std::uint8_t(a) | std::uint8_t(b));
}
constexpr bool has(BlockChange kinds, BlockChange kind) { return (std::uint8_t(kinds) & std::uint8_t(kind)) != 0; }
// The kinds together, PaintStyle dropped beside LayoutStyle.
constexpr BlockChange merged(BlockChange a, BlockChange b) {
    const BlockChange k = a | b;
    return has(k, BlockChange::LayoutStyle) ? BlockChange(std::uint8_t(k) & ~std::uint8_t(BlockChange::PaintStyle)) : k;
}

// Blocks [begin, end) of the list.
struct RebuiltRange {
    std::size_t begin = 0;
    std::size_t end = 0;
};

class ChangedBlocks {
public:
    struct Entry {
        int block = -1;
        BlockChange kinds = BlockChange::None;
    };

    // Notes kinds of one block; cheap enough for every restyled block, and a
    // block noted again and again between layouts keeps one entry.
    void note(int block, BlockChange kinds) {
        if (whole_ || block < 0 || kinds == BlockChange::None) return;
        if (std::size_t(block) >= kinds_.size()) kinds_.resize(std::size_t(block) + 1, 0);
        std::uint8_t& k = kinds_[std::size_t(block)];
        if (k == 0) noted_.push_back(block);
        k = std::uint8_t(merged(BlockChange(k), kinds));
    }

    // Blocks [begin, old_end) were replaced by [begin, new_end), hanging from
    // block `parent` (-1: none): entries inside go, those after move.
    void rebuilt(std::size_t begin, std::size_t old_end, std::size_t new_end, int parent);

    // Every block was rebuilt.
    void rebuilt_whole() {
        clear();
        whole_ = true;
    }

    bool whole() const { return whole_; }
    bool empty() const { return !whole_ && noted_.empty() && ranges_.empty(); }

    // One entry per block, by block index, kinds merged; the blocks of the
    // rebuilt ranges included (Structure).
    std::vector<Entry> entries() const;
    // The rebuilt ranges, as the list stands now; disjoint and in order.
    const std::vector<RebuiltRange>& rebuilt_ranges() const { return ranges_; }
    // The kinds of one block (all of them after a whole rebuild).
    BlockChange kinds_of(int block) const;

    void clear() {
        for (const int b : noted_) kinds_[std::size_t(b)] = 0;
        noted_.clear();
        ranges_.clear();
        whole_ = false;
    }
    // Hands the record to `into` (emptied first) and clears this one, both
    // keeping their storage.
    void move_to(ChangedBlocks& into) {
        into.clear();
        kinds_.swap(into.kinds_);
        noted_.swap(into.noted_);
        ranges_.swap(into.ranges_);
        std::swap(whole_, into.whole_);
    }

private:
    // The kinds noted of each block by index (0: none), and the blocks with
    // kinds, each once, in the order first noted; clear() zeroes only those.
    std::vector<std::uint8_t> kinds_;
    std::vector<int> noted_;
    std::vector<RebuiltRange> ranges_;
    bool whole_ = false;
};

} // namespace orvaneui::detail
