// The window of a provider list or tree: which rows a build makes, and the
// sizes of the spacers that stand for the rows it does not make. Also the
// CSS length texts the lists write.
//
// Row sizes come from the provider: on_item_size(i) when it is set and
// answers a finite number above 0, else default_item_size. Without
// on_item_size the window takes constant time; with it, every build sums
// the sizes of all rows.
//
// A list lies within the layout's coordinate range (kMaxLayoutPx): rows that
// would start beyond it are not part of the window, and a viewport extent
// above it counts as that range.
#pragma once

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

// The window for a list scrolled by `offset` with a viewport of `extent`
// (both CSS px along the list): the first row in view (the offset clamped
// to the scrollable range), the rows until their sizes reach the extent
// plus one (without on_item_size: extent / size + 2), and `overscan` rows on
// each side. An extent that is not a finite number above 0 builds
// `fallback_rows` rows. The rows counted are those that start within the
// coordinate range (laid_out_row_count), so the total stays inside it.
template <class Provider>
VirtualWindow compute_virtual_window(const Provider& provider, std::int64_t offset, std::uint64_t overscan,
                                     std::uint64_t fallback_rows, double extent) {
    VirtualWindow w;
    if (!provider.on_item_count) return w;
    const bool sized = static_cast<bool>(provider.on_item_size);
    const double fallback = provider.default_item_size;
    const auto size = [&](std::uint64_t row) { return provider_row_size(provider, std::size_t(row)); };
    constexpr double range = double(kMaxLayoutPx);
    // Rows past the coordinate range could not be placed: the count stops
    // at the first row that would start beyond it.
    std::uint64_t count = provider.on_item_count();
    if (!sized && fallback > 0 && double(count) * fallback > range) {
        count = std::max<std::uint64_t>(row_count_of(std::ceil(range / fallback)), 1);
    }
    if (count == 0) return w;
    // Sum of the sizes of rows [0, end).
    const auto sum_to = [&](std::uint64_t end) {
        if (!sized) return double(end) * fallback;
        double sum = 0;
        for (std::uint64_t row = 0; row < end; ++row) sum += size(row);
        return sum;
    };

    if (sized) {
        double sum = 0;
        for (std::uint64_t row = 0; row < count; ++row) {
            if (sum >= range) {
                count = row;
                break;
            }
            sum += size(row);
        }
        w.total = sum;
    } else {
        w.total = sum_to(count);
    }
    const bool known = std::isfinite(extent) && extent > 0;
    const double viewport = known ? std::min(extent, range) : 0.0;
    const double scrolled = offset > 0 ? double(offset) : 0.0;
    const double s = std::min(std::max(w.total - viewport, 0.0), scrolled);

    if (s > 0) {
        if (sized) {
            w.first_visible = count - 1;
            double end = 0;
            for (std::uint64_t row = 0; row < count; ++row) {
                end += size(row);
                if (end > s) {
                    w.first_visible = row;
                    break;
                }
            }
        } else if (fallback > 0) {
            w.first_visible = std::min(row_count_of(std::floor(s / fallback)), count - 1);
        }
    }

    std::uint64_t rows = fallback_rows;
    if (known) {
        if (sized) {
            std::uint64_t added = 0;
            double sum = 0;
            for (std::uint64_t row = w.first_visible; row < count && sum < viewport; ++row, ++added) sum += size(row);
            rows = added + 1;
        } else {
            rows = saturating_add(row_count_of(std::floor(viewport / (fallback > 1 ? fallback : 1.0))), 2);
        }
    }

    w.first = w.first_visible >= overscan ? w.first_visible - overscan : 0;
    w.last = std::min(saturating_add(saturating_add(w.first_visible, overscan), rows), count);
    w.lead = sum_to(w.first);
    w.trail = std::max(w.total - sum_to(w.last), 0.0);
    return w;
}

} // namespace orvaneui::detail
