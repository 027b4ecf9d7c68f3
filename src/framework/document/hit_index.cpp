// The banded hit-test index.
#include "document/hit_index.hpp"

#include "document/block_rects.hpp"
#include "document/document_impl.hpp"
#include "document/effective_transform.hpp"
#include "document/hit_test.hpp"
#include "document/overflow_clip.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>

namespace orvaneui::detail {
namespace {

constexpr std::int64_t kBandHeight = 32;
// A box crossing more bands than this is tested at every point instead.
constexpr std::int64_t kMaxBandsPerEntry = 256;

// skips_ per block: asked only of a block whose box holds a queried point, so
// a build does not ask every block.
constexpr std::uint8_t kSkipUnknown = 2;

constexpr int kBandShift = 5;
static_assert(kBandHeight == std::int64_t(1) << kBandShift);

// The band holding y, rounded down: an arithmetic shift floors negatives too.
std::int64_t floor_band(std::int64_t y, std::int64_t origin) { return (y - origin) >> kBandShift; }

} // namespace

bool HitIndex::usable(const DocumentImpl& doc) {
    // A dragged floating panel moves its box without a relayout.
    return doc.active_animation_count == 0 && !doc.extensions.displacing();
}

namespace {

// What the build carries down from a block to its descendants, in one
// forward pass over the list (parents come first): the values of
// inherit_for_hit without the clip rectangle, which the index keeps as a
// chain of clip nodes instead. The rules are written again here rather than
// shared with inherit_for_hit: called through one shared step, the build cost
// two instructions more per block.
struct Walk {
    std::int64_t scroll = 0; // scroll offsets of the block and its scrolling ancestors
    int z = 0;               // the largest z-index of the chain, at least 0
    int transform = -1;      // into the build's chain transforms; -1 for the identity
    int group = 0;           // the group the block's box moves with
    int scroller_group = -1; // a scroll container's: the group its children move with
    int clip = -1;           // the innermost clip of the block
    int child_clip = -2;     // the clip its children get; -2 until a child asks
    bool scrolls = false;    // overflow scroll or auto
};

} // namespace

void HitIndex::build(const DocumentImpl& doc) const {
    const std::size_t n = doc.blocks.size();
    resolve_block_rects(doc);
    const bool fill_statics = !statics_built_ || skips_.size() != n;
    if (fill_statics) {
        skips_.assign(n, kSkipUnknown);
        scrollers_.clear();
    }
    entries_.clear();
    entries_.reserve(n);
    transforms_.clear();
    clips_.clear();
    groups_.assign(1, Group{}); // group 0: boxes no scroll container moves
    std::vector<Walk> walk(n);
    std::vector<Transform2D> chain; // the non-identity effective transforms
    // Per entry, its group; ~group for one tested at every point.
    std::vector<int> group_of_entry;
    group_of_entry.reserve(n);
    const StyleStore& store = doc.styles.style_store;
    // No slot transforms its box: every effective transform is the identity.
    const bool any_transform = store.transformed_slots() != 0;
    // A clipping block's padding box sits where the scrolling above it put
    // it at the build, and moves with the group the block moves with.
    auto children_clip = [&](int p) {
        Walk& pw = walk[std::size_t(p)];
        if (pw.child_clip != -2) return pw.child_clip;
        const Block& pb = doc.blocks[std::size_t(p)];
        const ComputedStyle& pc = store.computed(pb.element);
        const std::int64_t moved = pw.scroll - (pw.scrolls ? pb.scroll_y : 0);
        ClipNode node;
        if (!overflow_clip_box(doc, pb, pc, moved, node.box)) return pw.child_clip = pw.clip;
        node.group = pw.group;
        node.outer = pw.clip;
        pw.child_clip = int(clips_.size());
        clips_.push_back(node);
        return pw.child_clip;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const Block& b = doc.blocks[i];
        const ComputedStyle& style = store.computed(b.element);
        Walk& w = walk[i];
        w.scrolls = overflow_scrolls(style.overflow);
        if (fill_statics && w.scrolls) scrollers_.push_back(int(i));
        const int p = b.parent;
        // A parent index that does not point backwards counts as none.
        Walk* up = p >= 0 && std::size_t(p) < i ? &walk[std::size_t(p)] : nullptr;
        const bool fixed = style.position == ComputedStyle::Position::Fixed;
        const std::int64_t scroll = fixed || up == nullptr ? 0 : up->scroll;
        w.scroll = (w.scrolls ? b.scroll_y : 0) + scroll;
        w.z = std::max<int>(up != nullptr ? up->z : 0, style.z_index);
        if (any_transform) {
            // Without drags (see usable()) only local transforms extend the chain.
            const bool local = has_local_transform(store.animated(b.element));
            const int outer = up != nullptr ? up->transform : -1;
            if (local || outer >= 0) {
                const Transform2D m = extend_transform(doc, int(i), outer >= 0 ? chain[std::size_t(outer)] : Transform2D{},
                                                       local ? float(scroll) : 0.0f);
                if (!m.is_identity()) {
                    w.transform = int(chain.size());
                    chain.push_back(m);
                }
            }
        }
        if (up != nullptr && !fixed) {
            w.clip = children_clip(p);
            if (up->scrolls) {
                if (up->scroller_group < 0) {
                    up->scroller_group = int(groups_.size());
                    Group g;
                    g.block = p;
                    g.parent = up->group;
                    g.built_scroll = up->scroll;
                    groups_.push_back(std::move(g));
                }
                w.group = up->scroller_group;
            } else {
                w.group = up->group;
            }
        }

        // Blocks that skip hit testing take an entry too; a query passes
        // over them (see hit()).
        const Rect& r = resolved_block_rect(doc, i);
        if (r.w <= 0 || r.h <= 0) continue;
        Entry e;
        e.z = w.z;
        e.clip = w.clip;
        e.block = int(i);
        const std::int64_t top = std::int64_t(r.y) - scroll;
        bool finite = true;
        if (w.transform < 0) {
            e.x0 = r.x;
            e.x1 = std::int64_t(r.x) + r.w;
            e.y0 = top;
            e.y1 = top + r.h;
        } else {
            groups_[std::size_t(w.group)].transformed = true;
            const Transform2D& m = chain[std::size_t(w.transform)];
            e.transform = int(transforms_.size());
            transforms_.push_back({m, r.x, top, r.w, r.h});
            // The bounds of the mapped corners, widened so that rounding in
            // the exact test can never fall outside them.
            const double xs[2] = {double(r.x), double(r.x) + r.w};
            const double ys[2] = {double(top), double(top) + r.h};
            double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
            bool first = true;
            for (double x : xs) {
                for (double y : ys) {
                    const double px = double(m.a) * x + double(m.c) * y + double(m.e);
                    const double py = double(m.b) * x + double(m.d) * y + double(m.f);
                    if (first) {
                        x0 = x1 = px;
                        y0 = y1 = py;
                        first = false;
                    }
                    x0 = std::min(x0, px);
                    x1 = std::max(x1, px);
                    y0 = std::min(y0, py);
                    y1 = std::max(y1, py);
                }
            }
            constexpr double kLimit = 4.0e18;
            finite = std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1) &&
                     std::fabs(x0) < kLimit && std::fabs(x1) < kLimit && std::fabs(y0) < kLimit && std::fabs(y1) < kLimit;
            if (finite) {
                e.x0 = std::int64_t(std::floor(x0)) - 2;
                e.x1 = std::int64_t(std::ceil(x1)) + 2;
                e.y0 = std::int64_t(std::floor(y0)) - 2;
                e.y1 = std::int64_t(std::ceil(y1)) + 2;
            } else {
                // Tested exactly at every point; the bounds say nothing.
                e.x0 = INT64_MIN;
                e.x1 = INT64_MAX;
            }
        }
        entries_.push_back(e);
        if (!finite) {
            group_of_entry.push_back(~w.group);
            continue;
        }
        group_of_entry.push_back(w.group);
        Group& g = groups_[std::size_t(w.group)];
        g.lo = std::min(g.lo, e.y0);
        g.hi = std::max(g.hi, e.y1);
    }
    if (fill_statics) statics_built_ = true;
    band(group_of_entry, n);
    built_ = true;
}

void HitIndex::band(std::vector<int>& group_of_entry, std::size_t blocks) const {
    // Each group's bands follow the previous group's in the shared arrays.
    std::size_t total = 0;
    for (Group& g : groups_) {
        g.band_first = int(total);
        g.band_count = 0;
        if (g.lo > g.hi) continue;
        g.band_origin = g.lo;
        const std::int64_t bands = floor_band(g.hi - 1, g.lo) + 1;
        // Too many bands for the extent: everything becomes tall, still exact.
        g.band_count = int(std::min<std::int64_t>(bands, std::int64_t(4) * std::int64_t(blocks) + 1024));
        total += std::size_t(g.band_count);
    }
    // Counts per band (band_start_[k] counts band k), then the running sums:
    // band_start_[k] is where band k ends.
    band_start_.assign(total + 1, 0);
    for (std::size_t entry = 0; entry < entries_.size(); ++entry) {
        const int gi = group_of_entry[entry];
        if (gi < 0) {
            groups_[std::size_t(~gi)].tall.push_back(int(entry));
            continue;
        }
        Group& g = groups_[std::size_t(gi)];
        const Entry& e = entries_[entry];
        const std::int64_t first = floor_band(e.y0, g.band_origin);
        const std::int64_t last = floor_band(e.y1 - 1, g.band_origin);
        if (last - first + 1 > kMaxBandsPerEntry || last >= g.band_count) {
            g.tall.push_back(int(entry));
            group_of_entry[entry] = ~gi;
            continue;
        }
        int* count = band_start_.data() + g.band_first;
        for (std::int64_t k = first; k <= last; ++k) ++count[k];
    }
    for (std::size_t k = 1; k < total; ++k) band_start_[k] += band_start_[k - 1];
    if (total > 0) band_start_[total] = band_start_[total - 1];
    band_items_.resize(std::size_t(band_start_[total]));
    // Filled from the last entry back, each band from its end: a band's
    // entries stay in entry order and band_start_[k] ends where band k starts.
    for (std::size_t entry = entries_.size(); entry-- > 0;) {
        const int gi = group_of_entry[entry];
        if (gi < 0) continue;
        const Group& g = groups_[std::size_t(gi)];
        const Entry& e = entries_[entry];
        const std::int64_t first = floor_band(e.y0, g.band_origin);
        const std::int64_t last = floor_band(e.y1 - 1, g.band_origin);
        int* start = band_start_.data() + g.band_first;
        for (std::int64_t k = first; k <= last; ++k) band_items_[std::size_t(--start[k])] = int(entry);
    }
}

bool HitIndex::inside_clips(int clip, double x, double y) const {
    for (int c = clip; c >= 0; c = clips_[std::size_t(c)].outer) {
        const ClipNode& node = clips_[std::size_t(c)];
        if (!clip_contains(node.box, x, y + double(shifts_[std::size_t(node.group)]))) return false;
    }
    return true;
}

bool HitIndex::hits(const Entry& e, int x, int y, std::int64_t gy) const {
    if (x < e.x0 || x >= e.x1) return false;
    if (e.transform < 0) return e.y0 <= gy && gy < e.y1 && inside_clips(e.clip, x, y);
    // The exact test of hit_test_blocks: the point mapped back into the box,
    // and into its clips (a group holding a transformed box has not moved).
    const Transformed& t = transforms_[std::size_t(e.transform)];
    const Transform2D& m = t.m;
    const float det = m.a * m.d - m.b * m.c;
    if (std::fabs(det) < 1e-6f) return false;
    const float dx = float(x) - m.e;
    const float dy = float(gy) - m.f;
    const float lx = (m.d * dx - m.c * dy) / det;
    const float ly = (m.a * dy - m.b * dx) / det;
    const float left = float(t.x);
    const float top = float(t.y);
    return left <= lx && lx < left + float(t.w) && top <= ly && ly < top + float(t.h) && inside_clips(e.clip, lx, ly);
}

bool HitIndex::measure_shifts(const DocumentImpl& doc) const {
    shifts_.assign(groups_.size(), 0);
    scrolls_.assign(groups_.size(), 0);
    for (std::size_t g = 1; g < groups_.size(); ++g) {
        const Group& group = groups_[g];
        scrolls_[g] = std::int64_t(doc.blocks[std::size_t(group.block)].scroll_y) + scrolls_[std::size_t(group.parent)];
        shifts_[g] = scrolls_[g] - group.built_scroll;
        if (shifts_[g] != 0 && group.transformed) return false;
    }
    return true;
}

int HitIndex::hit(const DocumentImpl& doc, int x, int y) const {
    if (!usable(doc)) {
        built_ = false;
        return hit_test_blocks(doc, x, y);
    }
    if (!built_ || !measure_shifts(doc)) {
        build(doc);
        measure_shifts(doc);
    }
    // The highest z wins and, among equals, the later block: the largest
    // (z, block) pair, whatever order the candidates come in. A group's boxes
    // sit where they were built; the point moves by how far it scrolled since.
    int best_entry = -1;
    auto consider = [&](int entry, std::int64_t gy) {
        const Entry& e = entries_[std::size_t(entry)];
        if (!hits(e, x, y, gy)) return;
        const std::size_t block = std::size_t(e.block);
        if (skips_[block] == kSkipUnknown) skips_[block] = hit_test_skips(doc, doc.blocks[block]) ? 1 : 0;
        if (skips_[block] != 0) return;
        if (best_entry < 0 || e.z > entries_[std::size_t(best_entry)].z ||
            (e.z == entries_[std::size_t(best_entry)].z && entry > best_entry)) {
            best_entry = entry;
        }
    };
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        const Group& group = groups_[g];
        const std::int64_t gy = std::int64_t(y) + shifts_[g];
        for (int entry : group.tall) consider(entry, gy);
        const std::int64_t band = floor_band(gy, group.band_origin);
        if (band >= 0 && band < group.band_count) {
            const std::size_t k = std::size_t(group.band_first + band);
            for (int j = band_start_[k]; j < band_start_[k + 1]; ++j) consider(band_items_[std::size_t(j)], gy);
        }
    }
    return best_entry < 0 ? -1 : entries_[std::size_t(best_entry)].block;
}

const std::vector<int>& HitIndex::scroll_containers(const DocumentImpl& doc) const {
    // The build collects them; a hit test at the same point (every caller
    // makes one) then finds the index built, unless it is not usable()
    // then: that test walks the blocks and drops the index.
    if (!statics_built_ || skips_.size() != doc.blocks.size()) build(doc);
    return scrollers_;
}

} // namespace orvaneui::detail
