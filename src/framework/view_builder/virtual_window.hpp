// The window of a provider list or tree: which rows a build makes, and the
// sizes of the spacers that stand for the rows it does not make. Also the
// CSS length texts the lists write.
//
// Row sizes come from the provider: on_item_size(i) when it is set and
// answers a finite number above 0, else default_item_size. Without
// on_item_size the window takes constant time; with it, a build asks only
// for the rows of its window and those no earlier build asked for, the
// sums being kept between builds (row_size_sums.hpp says when they start
// over).
//
// A list lies within the layout's coordinate range (kMaxLayoutPx): rows that
// would start beyond it are not part of the window, and a viewport extent
// above it counts as that range.
#pragma once

#include "view_builder/row_size_sums.hpp"
#include "core/layout_limits.hpp"
#include "orvaneui/virtual_list.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace orvaneui::detail {

// The rows a build makes: [first, last), the first row in view, and the
// sizes of the rows before first, from last to the end, and of all rows.
struct VirtualWindow {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    std::uint64_t first_visible = 0;
    double lead = 0;
    double trail = 0;
    double total = 0;
};

// Rows built beyond the visible ones on each side, and the rows a list
// builds when it does not know its extent.
inline constexpr std::uint64_t kVirtualOverscan = 2;
inline constexpr std::uint64_t kVirtualFallbackRows = 96;

// A size as a CSS length: at least 0, three decimals at most, trailing
// zeros and point dropped, then "px" ("24px", "12.5px", "0px"); "0px" for a
// value that is not finite or needs 64 characters or more. The same in
// every C locale.
std::string format_fixed3(double size);

// The style of a spacer: "width:<L>;flex:0 0 auto" across, "height:<L>"
// along a vertical list.
std::string virtual_spacer_style(Axis axis, double size);

// A row count from a computed number: 0 for NaN and below 0, saturating at
// the largest count.
inline std::uint64_t row_count_of(double value) {
    if (!(value > 0)) return 0;
    if (value >= 18446744073709551615.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(value);
}

inline std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

template <class Provider>
double provider_row_size(const Provider& provider, std::size_t row) {
    if (provider.on_item_size) {
        const double size = provider.on_item_size(row);
        if (std::isfinite(size) && size > 0) return size;
    }
    return provider.default_item_size;
}

template <class Provider>
std::uint64_t provider_row_count(const Provider& provider) {
    return provider.on_item_count ? provider.on_item_count() : 0;
}

// Rows a sized list asks for at once when its sums start over, so a short
// list knows its whole extent from its first build.
inline constexpr std::uint64_t kRowsMeasuredAtOnce = 4096;

// The window of a list with on_item_size (see compute_virtual_window).
template <class Provider>
VirtualWindow sized_virtual_window(const Provider& provider, RowSizeSums& sums, std::uint64_t count,
                                   double scrolled, double viewport, bool known, std::uint64_t overscan,
                                   std::uint64_t fallback_rows) {
    constexpr double range = double(kMaxLayoutPx);
    const double fallback = provider.default_item_size;
    const WeakHandle handle = provider.weak_handle();
    sums.use({handle.slot(), handle.generation(), count, fallback});
    count = std::min<std::uint64_t>(count, std::uint64_t(kMaxLayoutPx));
    if (count == 0) return {};
    const std::uint64_t asked_before = sums.measured();
    const auto size = [&](std::uint64_t row) { return std::max(provider_row_size(provider, std::size_t(row)), 0.0); };
    // Rows that start inside the range, up to `end` or until one ends
    // beyond `px`.
    const auto measure = [&](std::uint64_t end, double px) {
        end = std::min(end, count);
        for (std::uint64_t m = sums.measured(); m < end; ++m) {
            const double start = sums.sum_to(m);
            if (start >= range || start > px) break;
            sums.append(size(m));
        }
    };
    constexpr double kNoLimit = std::numeric_limits<double>::infinity();
    for (int attempt = 0;; ++attempt) {
        measure(kRowsMeasuredAtOnce, kNoLimit);
        measure(count, scrolled + viewport);
        // The list: the rows kept, then estimated ones until the count or
        // the range ends it.
        const std::uint64_t m = sums.measured();
        const double kept_size = sums.sum_to(m);
        std::uint64_t n = m < count && kept_size >= range ? m : count;
        double total = kept_size;
        if (m < n) {
            const double mean = m > 0 ? kept_size / double(m) : 0.0;
            const double estimate = std::isfinite(fallback) && fallback > 0 ? fallback : mean;
            if (estimate > 0) {
                const std::uint64_t fit = row_count_of(std::ceil((range - kept_size) / estimate));
                n = std::min(n, saturating_add(m, std::max<std::uint64_t>(fit, 1)));
                total += double(n - m) * estimate;
            }
        }
        VirtualWindow w;
        w.total = total;
        const double s = std::min(std::max(total - viewport, 0.0), scrolled);
        if (s > 0) w.first_visible = std::min(sums.row_ending_after(s), n - 1);
        std::uint64_t rows = fallback_rows;
        if (known) {
            std::uint64_t added = 0;
            double sum = 0;
            for (std::uint64_t row = w.first_visible; row < n && sum < viewport; ++row, ++added) {
                measure(row + 1, kNoLimit);
                if (sums.measured() <= row) break;
                sum += sums.size_of(row);
            }
            rows = added + 1;
        }
        const std::uint64_t v = std::min(overscan, rows);
        w.first = w.first_visible >= v ? w.first_visible - v : 0;
        w.last = std::min(saturating_add(saturating_add(w.first_visible, v), rows), n);
        measure(w.last, kNoLimit);
        w.last = std::max(std::min(w.last, sums.measured()), w.first);
        // The window's rows that an earlier build asked for, asked again: a
        // size that changed drops the sums from its row on, and the window
        // is worked out once more.
        bool changed = false;
        for (std::uint64_t row = w.first; attempt == 0 && row < std::min(w.last, asked_before); ++row) {
            if (sums.sum_to(row) + size(row) != sums.sum_to(row + 1)) {
                sums.drop_from(row);
                changed = true;
                break;
            }
        }
        if (changed) continue;
        w.lead = sums.sum_to(w.first);
        w.trail = std::max(total - sums.sum_to(w.last), 0.0);
        return w;
    }
}

// The window for a list scrolled by `offset` with a viewport of `extent`
// (both CSS px along the list): the first row in view (the offset clamped
// to the scrollable range), the rows until their sizes reach the extent
// plus one (without on_item_size: extent / size + 2), and `overscan` rows on
// each side, at most as many as the rows in view. An extent that is not a
// finite number above 0 builds `fallback_rows` rows. The rows counted are
// those that start within the coordinate range, so the total stays inside
// it.
//
// Without on_item_size the window takes constant time. With it, the sizes
// are summed in `kept` (a fresh RowSizeSums when null) only as far as
// needed: the first kRowsMeasuredAtOnce rows, then up to the end of the
// window; rows beyond count as default_item_size each (the mean of the rows
// asked when that is not above 0), and the count saturates where that
// estimate fills the range. A sized list counts 2^24 rows at most: no more
// rows can each start at a whole layout pixel of the range, and the kept
// sums stay within 128 MiB whatever the provider answers.
// With `kept` carried from build to build, a build asks for the rows of its
// window and those no earlier build asked for.
template <class Provider>
VirtualWindow compute_virtual_window(const Provider& provider, std::int64_t offset, std::uint64_t overscan,
                                     std::uint64_t fallback_rows, double extent, RowSizeSums* kept = nullptr) {
    VirtualWindow w;
    if (!provider.on_item_count) return w;
    const double fallback = provider.default_item_size;
    constexpr double range = double(kMaxLayoutPx);
    std::uint64_t count = provider.on_item_count();
    const bool known = std::isfinite(extent) && extent > 0;
    const double viewport = known ? std::min(extent, range) : 0.0;
    const double scrolled = offset > 0 ? double(offset) : 0.0;
    if (provider.on_item_size) {
        RowSizeSums local;
        return sized_virtual_window(provider, kept != nullptr ? *kept : local, count, scrolled, viewport, known,
                                    overscan, fallback_rows);
    }
    // Rows past the coordinate range could not be placed: the count stops
    // at the first row that would start beyond it.
    if (fallback > 0 && double(count) * fallback > range) {
        count = std::max<std::uint64_t>(row_count_of(std::ceil(range / fallback)), 1);
    }
    if (count == 0) return w;
    w.total = double(count) * fallback;
    const double s = std::min(std::max(w.total - viewport, 0.0), scrolled);
    if (s > 0 && fallback > 0) w.first_visible = std::min(row_count_of(std::floor(s / fallback)), count - 1);
    const std::uint64_t rows =
        known ? saturating_add(row_count_of(std::floor(viewport / (fallback > 1 ? fallback : 1.0))), 2) : fallback_rows;
    const std::uint64_t v = std::min(overscan, rows);
    w.first = w.first_visible >= v ? w.first_visible - v : 0;
    w.last = std::min(saturating_add(saturating_add(w.first_visible, v), rows), count);
    w.lead = double(w.first) * fallback;
    w.trail = std::max(w.total - double(w.last) * fallback, 0.0);
    return w;
}

} // namespace orvaneui::detail
