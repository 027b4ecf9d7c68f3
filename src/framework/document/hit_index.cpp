// The banded hit-test index.
#include "document/hit_index.hpp"

#include "document/document_impl.hpp"
#include "document/effective_transform.hpp"
#include "document/hit_inheritance.hpp"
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

std::int64_t floor_band(std::int64_t y, std::int64_t origin) {
    const std::int64_t d = y - origin;
    return d >= 0 ? d / kBandHeight : -((-d + kBandHeight - 1) / kBandHeight);
}

} // namespace

bool HitIndex::usable(const DocumentImpl& doc) {
    // A dragged floating panel moves its box without a relayout.
    return doc.active_animation_count == 0 && !doc.extensions.displacing();
}

void HitIndex::build_statics(const DocumentImpl& doc) const {
    const std::size_t n = doc.blocks.size();
    skips_.assign(n, kSkipUnknown);
    scrollers_.clear();
    for (std::size_t i = 0; i < n; ++i) {
        if (overflow_scrolls(doc.styles.style_store.computed(doc.blocks[i].element).overflow)) {
            scrollers_.push_back(int(i));
        }
    }
    statics_built_ = true;
}

void HitIndex::build(const DocumentImpl& doc) const {
    const std::size_t n = doc.blocks.size();
    if (!statics_built_ || skips_.size() != n) build_statics(doc);
    block_of_.clear();
    entries_.clear();
    transforms_.clear();
    clips_.clear();
    groups_.assign(1, Group{}); // group 0: boxes no scroll container moves
    std::vector<HitInheritance> inherited(n);
    // The group each block's box moves with, and the group a scroll
    // container's children move with (-1 until one is seen).
    std::vector<int> group_of_block(n, 0);
    std::vector<int> group_of_scroller(n, -1);
    std::vector<std::vector<int>> members(1);
    // The innermost clip of each block, and the one its children get (-2
    // until a child asks).
    std::vector<int> clip_of_block(n, -1);
    std::vector<int> clip_of_children(n, -2);
    const StyleStore& store = doc.styles.style_store;
    // A clipping block's padding box sits where the scrolling above it put
    // it at the build, and moves with the group the block moves with.
    auto children_clip = [&](int p) {
        int& made = clip_of_children[std::size_t(p)];
        if (made != -2) return made;
        const Block& pb = doc.blocks[std::size_t(p)];
        const ComputedStyle& pc = store.computed(pb.element);
        const std::int64_t moved =
            inherited[std::size_t(p)].scroll_from_here - (overflow_scrolls(pc.overflow) ? pb.scroll_y : 0);
        ClipNode node;
        if (!overflow_clip_box(pb, pc, moved, node.box)) return made = clip_of_block[std::size_t(p)];
        node.group = group_of_block[std::size_t(p)];
        node.outer = clip_of_block[std::size_t(p)];
        made = int(clips_.size());
        clips_.push_back(node);
        return made;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const Block& b = doc.blocks[i];
        // Without drags (see usable()) only local transforms extend the chain.
        const std::int64_t scroll = inherit_for_hit(doc, i, inherited, false);
        const HitInheritance& own = inherited[i];
        const int p = b.parent;
        int group = 0;
        const bool fixed = store.computed(b.element).position == ComputedStyle::Position::Fixed;
        if (p >= 0 && std::size_t(p) < i && !fixed) {
            clip_of_block[i] = children_clip(p);
            if (overflow_scrolls(store.computed(doc.blocks[std::size_t(p)].element).overflow)) {
                int& made = group_of_scroller[std::size_t(p)];
                if (made < 0) {
                    made = int(groups_.size());
                    Group g;
                    g.block = p;
                    g.parent = group_of_block[std::size_t(p)];
                    g.built_scroll = inherited[std::size_t(p)].scroll_from_here;
                    groups_.push_back(std::move(g));
                    members.emplace_back();
                }
                group = made;
            } else {
                group = group_of_block[std::size_t(p)];
            }
        }
        group_of_block[i] = group;

        // Blocks that skip hit testing take an entry too; a query passes
        // over them (see hit()).
        if (b.rect.w <= 0 || b.rect.h <= 0) continue;
        Entry e;
        e.z = own.z_index;
        e.clip = clip_of_block[i];
        const std::int64_t top = std::int64_t(b.rect.y) - scroll;
        bool finite = true;
        if (own.transform.is_identity()) {
            e.x0 = b.rect.x;
            e.x1 = std::int64_t(b.rect.x) + b.rect.w;
            e.y0 = top;
            e.y1 = top + b.rect.h;
        } else {
            groups_[std::size_t(group)].transformed = true;
            const Transform2D& m = own.transform;
            e.transform = int(transforms_.size());
            transforms_.push_back({m, b.rect.x, top, b.rect.w, b.rect.h});
            // The bounds of the mapped corners, widened so that rounding in
            // the exact test can never fall outside them.
            const double xs[2] = {double(b.rect.x), double(b.rect.x) + b.rect.w};
            const double ys[2] = {double(top), double(top) + b.rect.h};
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
            }
        }
        const int entry = int(entries_.size());
        block_of_.push_back(int(i));
        entries_.push_back(e);
        if (!finite) {
            // Tested exactly at every point; the bounds say nothing.
            entries_.back().x0 = INT64_MIN;
            entries_.back().x1 = INT64_MAX;
            groups_[std::size_t(group)].tall.push_back(entry);
            continue;
        }
        members[std::size_t(group)].push_back(entry);
    }
    for (std::size_t g = 0; g < groups_.size(); ++g) band_group(groups_[g], members[g], n);
    built_ = true;
}

void HitIndex::band_group(Group& g, const std::vector<int>& banded, std::size_t blocks) const {
    std::int64_t lo = 0, hi = 0;
    for (std::size_t k = 0; k < banded.size(); ++k) {
        const Entry& e = entries_[std::size_t(banded[k])];
        lo = k == 0 ? e.y0 : std::min(lo, e.y0);
        hi = k == 0 ? e.y1 : std::max(hi, e.y1);
    }
    g.band_origin = lo;
    const std::int64_t bands = banded.empty() ? 0 : floor_band(hi - 1, lo) + 1;
    // Too many bands for the extent: everything becomes tall, still exact.
    const std::int64_t band_count = std::min<std::int64_t>(bands, std::int64_t(4) * std::int64_t(blocks) + 1024);
    g.band_start.assign(std::size_t(band_count) + 1, 0);
    auto band_span = [&](const Entry& e, std::int64_t& first, std::int64_t& last) {
        first = floor_band(e.y0, g.band_origin);
        last = floor_band(e.y1 - 1, g.band_origin);
        return last - first + 1 <= kMaxBandsPerEntry && last < band_count;
    };
    std::vector<int> into_bands;
    into_bands.reserve(banded.size());
    for (int entry : banded) {
        std::int64_t first = 0, last = 0;
        if (!band_span(entries_[std::size_t(entry)], first, last)) {
            g.tall.push_back(entry);
            continue;
        }
        into_bands.push_back(entry);
        for (std::int64_t k = first; k <= last; ++k) ++g.band_start[std::size_t(k) + 1];
    }
    std::sort(g.tall.begin(), g.tall.end());
    for (std::size_t k = 1; k < g.band_start.size(); ++k) g.band_start[k] += g.band_start[k - 1];
    g.band_items.resize(std::size_t(g.band_start.back()));
    std::vector<int> fill(g.band_start.begin(), g.band_start.end() - 1);
    for (int entry : into_bands) {
        std::int64_t first = 0, last = 0;
        band_span(entries_[std::size_t(entry)], first, last);
        for (std::int64_t k = first; k <= last; ++k) g.band_items[std::size_t(fill[std::size_t(k)]++)] = entry;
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
        const std::size_t block = std::size_t(block_of_[std::size_t(entry)]);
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
        if (band >= 0 && band + 1 < std::int64_t(group.band_start.size())) {
            for (int k = group.band_start[std::size_t(band)]; k < group.band_start[std::size_t(band) + 1]; ++k) {
                consider(group.band_items[std::size_t(k)], gy);
            }
        }
    }
    return best_entry < 0 ? -1 : block_of_[std::size_t(best_entry)];
}

const std::vector<int>& HitIndex::scroll_containers(const DocumentImpl& doc) const {
    if (!statics_built_ || skips_.size() != doc.blocks.size()) build_statics(doc);
    return scrollers_;
}

} // namespace orvaneui::detail
