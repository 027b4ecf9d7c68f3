// An index over the block list that answers hit tests and scrollbar lookups
// without a pass over every block: the blocks' on-screen boxes sorted into
// horizontal bands, and the list of blocks that may scroll. Its answers are
// those of hit_test_blocks and find_vertical_scrollbar_at. A box under a
// clipping ancestor keeps a reference to the chain of clips (padding boxes)
// it must also lie in; the clips move with their own scroll groups.
//
// The index is built on first use and kept until invalidate(), which every
// change to what a hit test reads must call: the block list (rebuild),
// rectangles (layout), a restyle that changes position, overflow, z-index or
// transform, and block attributes. A change of scroll offsets calls
// scrolled(): the boxes are kept in groups by the scroll container they move
// with, and a query moves the point by how far each group scrolled since the
// build, so scrolling rebuilds nothing (unless a group that moved holds a
// transformed box, or there are too many groups to visit per query). While CSS
// animations run or a layer displaces a box that takes the pointer (a floating
// panel being dragged), transforms change without such a call, so the index is
// bypassed (every query is a full pass).
#pragma once

#include "orvaneui/transform_2d.hpp"
#include "orvaneui/types.hpp"

#include <cstdint>
#include <vector>

namespace orvaneui::detail {

struct DocumentImpl;

class HitIndex {
public:
    void invalidate() {
        built_ = false;
        statics_built_ = false;
    }
    // A scroll offset changed: the boxes move, nothing else does.
    void scrolled() {
        if (groups_.size() > kMaxGroups) built_ = false;
    }
    // Whether queries may use the index now (see above).
    static bool usable(const DocumentImpl& doc);

    // hit_test_blocks(doc, x, y).
    int hit(const DocumentImpl& doc, int x, int y) const;
    // Blocks with overflow scroll or auto, in block order: the only ones
    // that can show a vertical scrollbar.
    const std::vector<int>& scroll_containers(const DocumentImpl& doc) const;

private:
    struct Entry {
        std::int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0; // the box, or a transformed box's bounds
        int z = 0;
        int transform = -1; // into transforms_; -1 for the identity
        int clip = -1;      // into clips_: the innermost clip of the box; -1 for none
        int block = 0;
    };
    // One clipping block's padding box where it was at the build, the group
    // it moves with and the clip around it (-1: none).
    struct ClipNode {
        Rect box;
        int group = 0;
        int outer = -1;
    };
    struct Transformed {
        Transform2D m;
        std::int64_t x = 0, y = 0, w = 0, h = 0; // the box before the transform
    };

    // The entries that move with one scroll container (block -1: with none).
    // Its bands are band_first .. band_first + band_count - 1 of the shared
    // band arrays: the entries of band k are
    // band_items_[band_start_[k] .. band_start_[k + 1]).
    struct Group {
        int block = -1;
        int parent = 0;                // the group the container itself moves with
        std::int64_t built_scroll = 0; // how far its boxes were scrolled at the build
        bool transformed = false;      // holds a transformed entry: a shift is not exact
        std::int64_t band_origin = 0;
        std::int64_t lo = INT64_MAX, hi = INT64_MIN; // the banded entries' extent (lo > hi: none)
        int band_first = 0;
        int band_count = 0;
        std::vector<int> tall; // entries tested at every point, in entry order
    };
    // Beyond this many groups a query would visit too many: scrolling rebuilds.
    static constexpr std::size_t kMaxGroups = 32;

    // Also collects the statics when an invalidate() dropped them.
    void build(const DocumentImpl& doc) const;
    // Sorts the entries into their groups' bands. group_of_entry: per entry,
    // its group, or ~group for one tested at every point (the entries this
    // finds too tall are marked so).
    void band(std::vector<int>& group_of_entry, std::size_t blocks) const;
    // Whether the entry holds the point, `gy` being y moved into the entry's
    // group as built; its clips are tested at y moved into theirs.
    bool hits(const Entry& e, int x, int y, std::int64_t gy) const;
    bool inside_clips(int clip, double x, double y) const;
    // Fills shifts_ with how far each group scrolled since the build; false
    // when a group holding a transformed box moved (the index must be rebuilt).
    bool measure_shifts(const DocumentImpl& doc) const;

    mutable std::vector<Entry> entries_; // blocks that can be hit, in block order
    mutable std::vector<Transformed> transforms_;
    mutable std::vector<ClipNode> clips_;
    mutable std::vector<Group> groups_;
    mutable std::vector<int> band_start_; // every group's bands, one after another, and an end
    mutable std::vector<int> band_items_;
    mutable std::vector<std::int64_t> scrolls_; // per group, how far its boxes are scrolled now
    mutable std::vector<std::int64_t> shifts_;  // and how much further than at the build
    mutable std::vector<int> scrollers_;
    mutable bool built_ = false;
    // What only an invalidate() changes: which blocks skip hit testing and
    // which may scroll.
    mutable std::vector<std::uint8_t> skips_;
    mutable bool statics_built_ = false;
};

} // namespace orvaneui::detail
