// An index over the block list that answers hit tests and scrollbar lookups
// without a pass over every block: the blocks' on-screen boxes sorted into
// horizontal bands, and the list of blocks that may scroll. Its answers are
// those of hit_test_blocks and find_vertical_scrollbar_at.
//
// The index is built on first use and kept until invalidate(), which every
// change to what a hit test reads must call: the block list (rebuild),
// rectangles (layout), scroll offsets, a restyle that changes position,
// overflow, z-index or transform, and block attributes. While CSS animations
// run, a floating panel is dragged or the tab ghost moves, transforms change
// without such a call, so the index is bypassed (every query is a full pass).
#pragma once

#include "orvaneui/transform_2d.hpp"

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
    void scrolled() { built_ = false; }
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
    };
    struct Transformed {
        Transform2D m;
        std::int64_t x = 0, y = 0, w = 0, h = 0; // the box before the transform
    };

    void build(const DocumentImpl& doc) const;
    void build_statics(const DocumentImpl& doc) const;
    bool hits(const Entry& e, int x, int y) const;

    mutable std::vector<int> block_of_;      // entry -> block
    mutable std::vector<Entry> entries_;     // blocks that can be hit, in block order
    mutable std::vector<Transformed> transforms_;
    mutable std::vector<int> band_start_;    // entries of band k: band_items_[band_start_[k] .. band_start_[k+1])
    mutable std::vector<int> band_items_;
    mutable std::vector<int> tall_;          // entries tested at every point
    mutable std::vector<int> scrollers_;
    mutable std::int64_t band_origin_ = 0;
    mutable bool built_ = false;
    // What only an invalidate() changes: which blocks skip hit testing and
    // which may scroll.
    mutable std::vector<std::uint8_t> skips_;
    mutable bool statics_built_ = false;
};

} // namespace orvaneui::detail
