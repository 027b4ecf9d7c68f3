// The banded hit-test index.
#include "document/hit_index.hpp"

#include "document/document_impl.hpp"
#include "document/effective_transform.hpp"
#include "document/hit_test.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>

namespace orvaneui::detail {
namespace {

constexpr std::int64_t kBandHeight = 32;
// A box crossing more bands than this is tested at every point instead.
constexpr std::int64_t kMaxBandsPerEntry = 256;

// Per block, what hit_test_blocks hands down to descendants.
struct Inherited {
    std::int64_t scroll_from_here = 0;
    int z_index = 0;
    Transform2D transform;
};

std::int64_t floor_band(std::int64_t y, std::int64_t origin) {
    const std::int64_t d = y - origin;
    return d >= 0 ? d / kBandHeight : -((-d + kBandHeight - 1) / kBandHeight);
}

} // namespace

bool HitIndex::usable(const DocumentImpl& doc) {
    // A dragged floating panel or tab ghost moves its box without a relayout.
    return doc.active_animation_count == 0 && !doc.state_slots.displacing();
}

void HitIndex::build_statics(const DocumentImpl& doc) const {
    const std::size_t n = doc.blocks.size();
    skips_.assign(n, 0);
    scrollers_.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const Block& b = doc.blocks[i];
        if (overflow_scrolls(doc.styles.style_store.computed(b.element).overflow)) scrollers_.push_back(int(i));
        skips_[i] = block_ignores_hit_test(b) ? 1 : 0;
    }
    statics_built_ = true;
}

void HitIndex::build(const DocumentImpl& doc) const {
    const std::size_t n = doc.blocks.size();
    if (!statics_built_ || skips_.size() != n) build_statics(doc);
    block_of_.clear();
    entries_.clear();
    transforms_.clear();
    band_items_.clear();
    band_start_.clear();
    tall_.clear();
    std::vector<Inherited> inherited(n);
    std::vector<int> banded; // entries that go into bands
    std::int64_t lo = 0, hi = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Block& b = doc.blocks[i];
        const ComputedStyle& style = doc.styles.style_store.computed(b.element);
        const Inherited* up = (b.parent >= 0 && std::size_t(b.parent) < i) ? &inherited[std::size_t(b.parent)] : nullptr;
        const bool fixed = style.position == ComputedStyle::Position::Fixed;
        const std::int64_t scroll = fixed || up == nullptr ? 0 : up->scroll_from_here;
        const bool scrolls = overflow_scrolls(style.overflow);
        Inherited& own = inherited[i];
        own.scroll_from_here = (scrolls ? b.scroll_y : 0) + (fixed || up == nullptr ? 0 : up->scroll_from_here);
        own.z_index = std::max<int>(up != nullptr ? up->z_index : 0, style.z_index);
        const bool local = has_local_transform(doc.styles.style_store.animated(b.element));
        // Without drags (see usable()) only local transforms extend the chain.
        if (local || (up != nullptr && !up->transform.is_identity())) {
            own.transform = extend_transform(doc, int(i), up != nullptr ? up->transform : Transform2D{},
                                             local ? float(scroll) : 0.0f);
        }

        if (skips_[i] != 0 || b.rect.w <= 0 || b.rect.h <= 0) continue;
        Entry e;
        e.z = own.z_index;
        const std::int64_t top = std::int64_t(b.rect.y) - scroll;
        bool finite = true;
        if (own.transform.is_identity()) {
            e.x0 = b.rect.x;
            e.x1 = std::int64_t(b.rect.x) + b.rect.w;
            e.y0 = top;
            e.y1 = top + b.rect.h;
        } else {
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
            tall_.push_back(entry);
            continue;
        }
        if (banded.empty() && tall_.empty()) {
            lo = e.y0;
            hi = e.y1;
        }
        banded.push_back(entry);
        lo = std::min(lo, e.y0);
        hi = std::max(hi, e.y1);
    }

    band_origin_ = lo;
    const std::int64_t bands = banded.empty() ? 0 : floor_band(hi - 1, lo) + 1;
    // Too many bands for the extent: everything becomes tall, still exact.
    const std::int64_t band_count = std::min<std::int64_t>(bands, std::int64_t(4) * std::int64_t(n) + 1024);
    band_start_.assign(std::size_t(band_count) + 1, 0);
    auto band_span = [&](const Entry& e, std::int64_t& first, std::int64_t& last) {
        first = floor_band(e.y0, band_origin_);
        last = floor_band(e.y1 - 1, band_origin_);
        return last - first + 1 <= kMaxBandsPerEntry && last < band_count;
    };
    std::vector<int> into_bands;
    into_bands.reserve(banded.size());
    for (int entry : banded) {
        std::int64_t first = 0, last = 0;
        if (!band_span(entries_[std::size_t(entry)], first, last)) {
            tall_.push_back(entry);
            continue;
        }
        into_bands.push_back(entry);
        for (std::int64_t k = first; k <= last; ++k) ++band_start_[std::size_t(k) + 1];
    }
    std::sort(tall_.begin(), tall_.end());
    for (std::size_t k = 1; k < band_start_.size(); ++k) band_start_[k] += band_start_[k - 1];
    band_items_.resize(std::size_t(band_start_.back()));
    std::vector<int> fill(band_start_.begin(), band_start_.end() - 1);
    for (int entry : into_bands) {
        std::int64_t first = 0, last = 0;
        band_span(entries_[std::size_t(entry)], first, last);
        for (std::int64_t k = first; k <= last; ++k) band_items_[std::size_t(fill[std::size_t(k)]++)] = entry;
    }
    built_ = true;
}

bool HitIndex::hits(const Entry& e, int x, int y) const {
    if (x < e.x0 || x >= e.x1) return false;
    if (e.transform < 0) return e.y0 <= y && y < e.y1;
    // The exact test of hit_test_blocks: the point mapped back into the box.
    const Transformed& t = transforms_[std::size_t(e.transform)];
    const Transform2D& m = t.m;
    const float det = m.a * m.d - m.b * m.c;
    if (std::fabs(det) < 1e-6f) return false;
    const float dx = float(x) - m.e;
    const float dy = float(y) - m.f;
    const float lx = (m.d * dx - m.c * dy) / det;
    const float ly = (m.a * dy - m.b * dx) / det;
    const float left = float(t.x);
    const float top = float(t.y);
    return left <= lx && lx < left + float(t.w) && top <= ly && ly < top + float(t.h);
}

int HitIndex::hit(const DocumentImpl& doc, int x, int y) const {
    if (!usable(doc)) {
        built_ = false;
        return hit_test_blocks(doc, x, y);
    }
    if (!built_) build(doc);
    // The highest z wins and, among equals, the later block: the largest
    // (z, block) pair, whatever order the candidates come in.
    int best_entry = -1;
    auto consider = [&](int entry) {
        const Entry& e = entries_[std::size_t(entry)];
        if (!hits(e, x, y)) return;
        if (best_entry < 0 || e.z > entries_[std::size_t(best_entry)].z ||
            (e.z == entries_[std::size_t(best_entry)].z && entry > best_entry)) {
            best_entry = entry;
        }
    };
    for (int entry : tall_) consider(entry);
    const std::int64_t band = floor_band(y, band_origin_);
    if (band >= 0 && band + 1 < std::int64_t(band_start_.size())) {
        for (int k = band_start_[std::size_t(band)]; k < band_start_[std::size_t(band) + 1]; ++k) {
            consider(band_items_[std::size_t(k)]);
        }
    }
    return best_entry < 0 ? -1 : block_of_[std::size_t(best_entry)];
}

const std::vector<int>& HitIndex::scroll_containers(const DocumentImpl& doc) const {
    if (!statics_built_ || skips_.size() != doc.blocks.size()) build_statics(doc);
    return scrollers_;
}

} // namespace orvaneui::detail
