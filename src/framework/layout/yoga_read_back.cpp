// The read-back of a Yoga layout: node layouts to block rects relative to
// their offset parents, kept subtrees placed from their last reads.
#include "layout/yoga_read_back.hpp"

#include "core/layout_limits.hpp"
#include "layout/yoga_text_measure.hpp"

#include <yoga/Yoga.h>
#include <yoga/node/Node.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace orvaneui::detail {

namespace {

bool same_float(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// Bit for bit, so that a kept rect is the one a new placement would write
// (compared field by field: a call to memcmp per rect shows at 100,000
// blocks).
bool same_rects(const Rect& a, const RectF& af, const Rect& b, const RectF& bf) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h && same_float(af.x, bf.x) &&
           same_float(af.y, bf.y) && same_float(af.w, bf.w) && same_float(af.h, bf.h);
}

class ReadBack {
public:
    ReadBack(KeptYogaTree& tree, std::span<const BlockLayoutInput> inputs, std::span<Rect> rects,
             std::span<RectF> rectsf)
        : tree_(tree), b_(tree.bridge_buffers()), inputs_(inputs), rects_(rects), rectsf_(rectsf) {}

    void run(bool rects_kept, ChangedRects* changed);

private:
    KeptYogaTree::ReadLayout read_node(std::size_t i) const;
    void read_moved_node(std::size_t i, KeptYogaTree::ReadLayout& l) const;
    KeptYogaTree::ReadLayout read_folded_text(std::size_t i) const;
    bool folded_text(std::size_t i) const { return b_.fold_of(i) == BridgeBuffers::kFoldedText; }
    bool laid_out(std::size_t i) const;
    bool only_moved(std::size_t i) const;
    void place_read(std::size_t i, const KeptYogaTree::ReadLayout& l) const;
    void place_kept(std::size_t begin, std::size_t end) const;
    void clear_grid_marks(std::size_t n) const;

    KeptYogaTree& tree_;
    BridgeBuffers& b_;
    std::span<const BlockLayoutInput> inputs_;
    std::span<Rect> rects_;
    std::span<RectF> rectsf_;
};

// The layout Yoga gives a block's node, offset by its grid row and track;
// reading clears the node's new-layout mark (a row's and a track's are
// cleared once every cell is read, see run()).
KeptYogaTree::ReadLayout ReadBack::read_node(std::size_t i) const {
    YGNodeRef node = tree_.node(b_.nodes[i]);
    KeptYogaTree::ReadLayout l;
    RectF& f = l.exact;
    f = RectF{YGNodeLayoutGetLeft(node), YGNodeLayoutGetTop(node), YGNodeLayoutGetWidth(node),
              YGNodeLayoutGetHeight(node)};
    // A run that folds its text keeps the mark for the text, read next.
    if (b_.fold_of(i) != BridgeBuffers::kFoldingRun) YGNodeSetHasNewLayout(node, false);
    if (b_.row_of(i) >= 0) {
        YGNodeRef row = tree_.node(b_.row_of(i));
        YGNodeRef track = tree_.node(b_.track_of(i));
        f.x += YGNodeLayoutGetLeft(row) + YGNodeLayoutGetLeft(track);
        f.y += YGNodeLayoutGetTop(row) + YGNodeLayoutGetTop(track);
    }
    l.px = Rect{layout_px(f.x), layout_px(f.y), layout_px(f.w), layout_px(f.h)};
    return l;
}

// read_node() for a node Yoga only moved, into its last read: its size is
// the one read then.
void ReadBack::read_moved_node(std::size_t i, KeptYogaTree::ReadLayout& l) const {
    YGNodeRef node = tree_.node(b_.nodes[i]);
    RectF& f = l.exact;
    f.x = YGNodeLayoutGetLeft(node);
    f.y = YGNodeLayoutGetTop(node);
    YGNodeSetHasNewLayout(node, false);
    if (b_.row_of(i) >= 0) {
        YGNodeRef row = tree_.node(b_.row_of(i));
        YGNodeRef track = tree_.node(b_.track_of(i));
        f.x += YGNodeLayoutGetLeft(row) + YGNodeLayoutGetLeft(track);
        f.y += YGNodeLayoutGetTop(row) + YGNodeLayoutGetTop(track);
    }
    l.px.x = layout_px(f.x);
    l.px.y = layout_px(f.y);
}

// A text its run's node measures, placed in the run as the run's only item
// would be: as wide as its text at the run's width, as tall as its lines,
// at the start, centre or end of the run's line (Yoga's leading space, which
// a narrower run makes negative). Clears the run's new-layout mark.
KeptYogaTree::ReadLayout ReadBack::read_folded_text(std::size_t i) const {
    YGNodeRef run = tree_.node(b_.nodes[i]);
    const float width = YGNodeLayoutGetWidth(run);
    KeptYogaTree::ReadLayout l;
    // A run that measures text is never 0 high but under display: none,
    // which leaves every box below it at zero.
    if (YGNodeLayoutGetHeight(run) == 0 && width == 0) {
        YGNodeSetHasNewLayout(run, false);
        return l;
    }
    const YGSize text = measure_text_cb(run, width, YGMeasureModeExactly, YGUndefined, YGMeasureModeUndefined);
    const float free = width - text.width;
    float lead = 0;
    switch (YGNodeStyleGetJustifyContent(run)) {
    case YGJustifyCenter: lead = free / 2; break;
    case YGJustifyFlexEnd: lead = free; break;
    default: break;
    }
    YGNodeSetHasNewLayout(run, false);
    l.exact = RectF{lead, 0, text.width, text.height};
    l.px = Rect{layout_px(lead), 0, layout_px(text.width), layout_px(text.height)};
    return l;
}

// Whether Yoga laid out the node of block i, or the grid row or track its
// read layout is offset by, in this pass: a row can move while its cells
// keep their layouts.
bool ReadBack::laid_out(std::size_t i) const {
    if (YGNodeGetHasNewLayout(tree_.node(b_.nodes[i]))) return true;
    return b_.row_of(i) >= 0 &&
           (YGNodeGetHasNewLayout(tree_.node(b_.row_of(i))) || YGNodeGetHasNewLayout(tree_.node(b_.track_of(i))));
}

// Whether Yoga only moved the node of block i in this pass (a stack placed
// it again): every node below keeps its layout, and its blocks their rects
// relative to it. Asked of blocks that fold no text (a run that folds its
// text is read with its text).
bool ReadBack::only_moved(std::size_t i) const {
    return facebook::yoga::resolveRef(tree_.node(b_.nodes[i]))->getHasNewLayoutOnlyMoved();
}

void ReadBack::place_read(std::size_t i, const KeptYogaTree::ReadLayout& l) const {
    rects_[i] = l.px;
    if (i < rectsf_.size()) rectsf_[i] = l.exact;
}

// place_read() for the blocks [begin, end) from their last read layouts.
void ReadBack::place_kept(std::size_t begin, std::size_t end) const {
    const KeptYogaTree::ReadLayout* reads = tree_.reads();
    const int* slots = b_.nodes.data();
    for (std::size_t i = begin; i < end; ++i) place_read(i, folded_text(i) ? read_folded_text(i) : reads[slots[i]]);
}

void ReadBack::clear_grid_marks(std::size_t n) const {
    for (std::size_t i = 0; i < n && !b_.grid_blocks.empty(); ++i) {
        if (b_.row_of(i) < 0) continue;
        YGNodeSetHasNewLayout(tree_.node(b_.grid_row[i]), false);
        YGNodeSetHasNewLayout(tree_.node(b_.grid_track[i]), false);
    }
}

// A node Yoga did not lay out in this pass kept its layout, and so did every
// node below it: Yoga reaches a node only through its owner. Its block's
// subtree then takes the layouts read last time; when `rects_kept` (the
// spans hold the last call's results for the same blocks) those are the
// rects already there, relative to their offset parents wherever these went.
// A node Yoga only moved is read, and its subtree taken as kept.
void ReadBack::run(bool rects_kept, ChangedRects* changed) {
    const std::size_t n = std::min(inputs_.size(), rects_.size());
    const bool kept = tree_.reads_kept() && n == inputs_.size();
    const bool skip_kept = kept && rects_kept && rectsf_.size() >= n;
    const std::uint32_t* subtree_end = b_.subtree_end.data();
    // Without the last rects to compare with, every block counts as changed.
    ChangedRects* listed = nullptr;
    if (changed != nullptr && !changed->all) {
        if (skip_kept) {
            listed = changed;
        } else {
            changed->set_all();
        }
    }
    for (std::size_t i = 0; i < n;) {
        if (kept && !laid_out(i)) {
            const std::size_t end = subtree_end[i];
            if (!skip_kept) place_kept(i, end);
            i = end;
            continue;
        }
        const char fold = b_.fold_of(i);
        const bool moved = kept && fold == BridgeBuffers::kNotFolded && only_moved(i);
        KeptYogaTree::ReadLayout text_read;
        KeptYogaTree::ReadLayout& l =
            fold == BridgeBuffers::kFoldedText ? text_read : tree_.read_layout(b_.nodes[i]);
        if (moved) {
            read_moved_node(i, l);
        } else {
            l = fold == BridgeBuffers::kFoldedText ? read_folded_text(i) : read_node(i);
        }
        if (skip_kept) {
            const Rect r = rects_[i];
            const RectF f = rectsf_[i];
            place_read(i, l);
            if (listed != nullptr && !same_rects(r, f, rects_[i], rectsf_[i])) {
                // A block that only changed size leaves its children where
                // they were.
                if (r.x != rects_[i].x || r.y != rects_[i].y || !same_float(f.x, rectsf_[i].x) ||
                    !same_float(f.y, rectsf_[i].y)) {
                    listed->add(static_cast<int>(i), static_cast<int>(i + 1));
                } else {
                    listed->resized.push_back(static_cast<int>(i));
                }
                if (r.h != rects_[i].h) {
                    listed->moved.push_back(static_cast<int>(i));
                } else if (r.y != rects_[i].y) {
                    listed->moved_tops.push_back(static_cast<int>(i));
                }
            }
        } else {
            place_read(i, l);
        }
        if (moved) {
            const std::size_t end = subtree_end[i];
            if (!skip_kept) place_kept(i + 1, end);
            i = end;
            continue;
        }
        ++i;
    }
    clear_grid_marks(n);
    if (n == inputs_.size()) tree_.reads_recorded();
}

} // namespace

void read_back_rects(KeptYogaTree& tree, std::span<const BlockLayoutInput> inputs, std::span<Rect> rects,
                     std::span<RectF> rectsf, bool rects_kept, ChangedRects* changed) {
    ReadBack(tree, inputs, rects, rectsf).run(rects_kept, changed);
}

} // namespace orvaneui::detail
