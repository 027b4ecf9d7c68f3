// Where layout put each block, relative to the box its position counts
// from, and which blocks' document coordinates still wait for a read.
#pragma once

#include "orvaneui/types.hpp"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace orvaneui::detail {

// What a block's position counts from, and whether our own rules placed it.
namespace block_origin {
inline constexpr std::uint8_t kParent = 0; // its parent block's border box
inline constexpr std::uint8_t kBody = 1;   // the document origin moved by the body's paddings
inline constexpr std::uint8_t kPlaced = 2; // bit: its place is in `placed`
// Bit: its own unrounded rect lies on whole pixels, while its children count
// from its place's unrounded position (a float placed by our own rules).
inline constexpr std::uint8_t kWhole = 4;
} // namespace block_origin

// A block's place relative to its origin, rounded and unrounded.
struct LocalRect {
    Rect px;
    RectF exact;
};

// Invariant: while `local` is sized like the block list, a block's document
// rects compose its own place (its entry in `placed` if it has one, else its
// `local` one) with its origin's document rects, the rounded ones clamped to
// the layout range at each step (without the body's paddings); that holds
// for every block but those in the subtrees of `pending` roots and the
// `pending_self` blocks, and for none while `pending_all`.
struct BlockPositions {
    // As read from the layout engine, relative to the origin.
    std::vector<Rect> local;
    std::vector<RectF> localf;
    std::vector<std::uint8_t> origin; // block_origin values
    // Places that our own rules gave (floats, fixed boxes, a box moved in
    // place by a restyle), in place of `local`.
    std::unordered_map<int, LocalRect> placed;
    int body_dx = 0;
    int body_dy = 0;
    std::vector<int> pending;      // subtree roots, in any order, may repeat
    std::vector<int> pending_self; // blocks whose children stay where they were
    bool pending_all = false;
    // Blocks resolving composed, summed over the reads: what tests pin.
    std::uint64_t composed = 0;
    // Steps the single reads composed since rects began to wait: past the
    // block count, a single read resolves every block instead.
    std::size_t single_steps = 0;

    bool any_pending() const { return pending_all || !pending.empty() || !pending_self.empty(); }
    bool sized_for(std::size_t n) const { return local.size() == n && localf.size() == n && origin.size() == n; }
    // The place a block's document rects compose from.
    LocalRect place(std::size_t i) const {
        if ((origin[i] & block_origin::kPlaced) != 0) return placed.at(static_cast<int>(i));
        return LocalRect{local[i], localf[i]};
    }
    // Its rounded part.
    const Rect& place_px(std::size_t i) const {
        if ((origin[i] & block_origin::kPlaced) != 0) return placed.at(static_cast<int>(i)).px;
        return local[i];
    }
    // Forgets every place; the blocks keep the rects they hold. The body's
    // paddings stay: the next layout gives every block a place and sets them.
    void clear() {
        local.clear();
        localf.clear();
        origin.clear();
        placed.clear();
        pending.clear();
        pending_self.clear();
        pending_all = false;
        single_steps = 0;
    }
};

} // namespace orvaneui::detail
