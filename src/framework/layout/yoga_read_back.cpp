// The read-back of a Yoga layout: node layouts to block rects, kept
// subtrees placed from their last reads.
#include "layout/yoga_read_back.hpp"

#include "core/layout_limits.hpp"

#include <yoga/Yoga.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace orvaneui::detail {

namespace {

// Whole pixels in the layout range: adding them is rounding their sum.
int add_layout_px(int a, int b) { return std::clamp(a + b, -kMaxLayoutPx, kMaxLayoutPx); }

// Bit for bit, so that a kept rect is the one a new placement would write.
bool same_rects(const Rect& a, const RectF& af, const Rect& b, const RectF& bf) {
    return std::memcmp(&a, &b, sizeof(Rect)) == 0 && std::memcmp(&af, &bf, sizeof(RectF)) == 0;
}

class ReadBack {
public:
    ReadBack(KeptYogaTree& tree, std::span<const BlockLayoutInput> inputs, std::span<Rect> rects,
             std::span<RectF> rectsf)
        : tree_(tree), b_(tree.bridge_buffers()), inputs_(inputs), rects_(rects), rectsf_(rectsf) {}

    void run(bool rects_kept, ChangedRects* changed);

private:
    KeptYogaTree::ReadLayout read_node(std::size_t i) const;
    bool laid_out(std::size_t i) const;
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
    YGNodeSetHasNewLayout(node, false);
    if (b_.row_of(i) >= 0) {
        YGNodeRef row = tree_.node(b_.row_of(i));
        YGNodeRef track = tree_.node(b_.track_of(i));
        f.x += YGNodeLayoutGetLeft(row) + YGNodeLayoutGetLeft(track);
        f.y += YGNodeLayoutGetTop(row) + YGNodeLayoutGetTop(track);
    }
    l.px = Rect{layout_px(f.x), layout_px(f.y), layout_px(f.w), layout_px(f.h)};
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

void ReadBack::place_read(std::size_t i, const KeptYogaTree::ReadLayout& l) const {
    const int p = b_.offset_parent[i];
    Rect r = l.px;
    if (p >= 0) {
        r.x = add_layout_px(r.x, rects_[static_cast<std::size_t>(p)].x);
        r.y = add_layout_px(r.y, rects_[static_cast<std::size_t>(p)].y);
    }
    rects_[i] = r;
    if (i < rectsf_.size()) {
        RectF f = l.exact;
        if (p >= 0) {
            f.x += rectsf_[static_cast<std::size_t>(p)].x;
            f.y += rectsf_[static_cast<std::size_t>(p)].y;
        }
        rectsf_[i] = f;
    }
}

// place_read() for the blocks [begin, end) from their last read layouts.
void ReadBack::place_kept(std::size_t begin, std::size_t end) const {
    const KeptYogaTree::ReadLayout* reads = tree_.reads();
    const int* slots = b_.nodes.data();
    if (rectsf_.size() < end) {
        for (std::size_t i = begin; i < end; ++i) place_read(i, reads[slots[i]]);
        return;
    }
    const int* offset_parent = b_.offset_parent.data();
    Rect* r = rects_.data();
    RectF* f = rectsf_.data();
    for (std::size_t i = begin; i < end; ++i) {
        const KeptYogaTree::ReadLayout& l = reads[slots[i]];
        Rect px = l.px;
        RectF exact = l.exact;
        const int p = offset_parent[i];
        if (p >= 0) {
            px.x = add_layout_px(px.x, r[p].x);
            px.y = add_layout_px(px.y, r[p].y);
            exact.x += f[p].x;
            exact.y += f[p].y;
        }
        r[i] = px;
        f[i] = exact;
    }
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
// subtree then takes the layouts read last time, placed under its parent's
// new position; when `rects_kept` (the spans hold the last call's results
// for the same blocks) and the parent has not moved, the subtree's rects are
// those already there.
void ReadBack::run(bool rects_kept, ChangedRects* changed) {
    const std::size_t n = std::min(inputs_.size(), rects_.size());
    const bool kept = tree_.reads_kept() && n == inputs_.size();
    const bool skip_unmoved = kept && rects_kept && rectsf_.size() >= n;
    const std::uint32_t* subtree_end = b_.subtree_end.data();
    // Without the last rects to compare with, every block counts as changed.
    ChangedRects* listed = nullptr;
    if (changed != nullptr && !changed->all) {
        if (skip_unmoved) {
            listed = changed;
        } else {
            changed->set_all();
        }
    }
    // By block: its rects may differ from those the spans held. Only blocks
    // read from Yoga are compared; a kept subtree counts as moved, which at
    // worst places a subtree again where it was.
    std::vector<char>& moved = b_.moved;
    // The changed blocks found last, listed once a block after them is not.
    std::pair<std::size_t, std::size_t> open{0, 0};
    auto open_range = [listed](std::pair<std::size_t, std::size_t> range, std::size_t begin, std::size_t end) {
        if (range.second == begin && range.first < range.second) return std::pair{range.first, end};
        if (range.first < range.second) listed->add(static_cast<int>(range.first), static_cast<int>(range.second));
        return std::pair{begin, end};
    };
    if (skip_unmoved) moved.assign(n, 0);
    for (std::size_t i = 0; i < n;) {
        if (kept && !laid_out(i)) {
            const int p = inputs_[i].parent;
            const std::size_t end = subtree_end[i];
            if (skip_unmoved && !(p >= 0 && static_cast<std::size_t>(p) < i && moved[static_cast<std::size_t>(p)])) {
                i = end;
                continue;
            }
            place_kept(i, end);
            if (skip_unmoved) std::fill(moved.begin() + static_cast<std::ptrdiff_t>(i), moved.begin() + static_cast<std::ptrdiff_t>(end), 1);
            if (listed != nullptr) open = open_range(open, i, end);
            i = end;
            continue;
        }
        KeptYogaTree::ReadLayout& l = tree_.read_layout(b_.nodes[i]);
        l = read_node(i);
        if (skip_unmoved) {
            const Rect r = rects_[i];
            const RectF f = rectsf_[i];
            place_read(i, l);
            moved[i] = !same_rects(r, f, rects_[i], rectsf_[i]);
            if (listed != nullptr) {
                const int p = inputs_[i].parent;
                if (moved[i]) {
                    open = open_range(open, i, i + 1);
                } else if (p >= 0 && static_cast<std::size_t>(p) < i && moved[static_cast<std::size_t>(p)]) {
                    listed->stayed_under.push_back(p);
                }
            }
        } else {
            place_read(i, l);
        }
        ++i;
    }
    if (listed != nullptr && open.first < open.second) {
        listed->add(static_cast<int>(open.first), static_cast<int>(open.second));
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
