// Fitting integer geometry into the 16-bit fields of display-list records.
//
// Records keep coordinates in signed 16 bits. Rather than let a value wrap
// (content at y 40000 would land near the top of the page), drawing outside
// -32768..32767 is dropped and geometry straddling that range is cut at it.
#pragma once

#include "orvaneui/types.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace orvaneui::detail {

inline constexpr std::int64_t kCoordMin = -32768;
inline constexpr std::int64_t kCoordMax = 32767;

inline bool coord_fits(std::int64_t v) { return v >= kCoordMin && v <= kCoordMax; }

// A float truncated toward zero as a 64-bit integer, NaN as 0 and magnitudes
// beyond 2^52 saturated there, so narrowing is defined and sums and differences
// of a few such values cannot overflow.
inline constexpr std::int64_t kSaturation = std::int64_t{1} << 52;
inline std::int64_t trunc_to_i64(double v) {
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(kSaturation)) return kSaturation;
    if (v <= -static_cast<double>(kSaturation)) return -kSaturation;
    return static_cast<std::int64_t>(v);
}

inline std::int64_t floor_to_i64(double v) { return trunc_to_i64(std::floor(v)); }
inline std::int64_t ceil_to_i64(double v) { return trunc_to_i64(std::ceil(v)); }

// The float limited to [lo, hi] (NaN gives lo), then truncated.
inline std::int64_t clamp_trunc(double v, double lo, double hi) {
    if (!(v == v)) return static_cast<std::int64_t>(lo);
    return static_cast<std::int64_t>(std::clamp(v, lo, hi));
}

struct Axis16 {
    std::int64_t pos = 0;
    std::int64_t extent = 0;
};

// One axis cut to the representable range. A positive extent keeps the part
// inside the range, at most 32767 long (dropping the side farther from 0);
// a zero or negative extent (which draws nothing) only has its edges clamped.
inline Axis16 clamp_axis16(std::int64_t pos, std::int64_t extent) {
    std::int64_t lo = std::clamp(pos, kCoordMin, kCoordMax);
    std::int64_t hi = std::clamp(pos + extent, kCoordMin, kCoordMax);
    if (extent <= 0) return Axis16{lo, std::clamp(hi - lo, kCoordMin, kCoordMax)};
    if (hi - lo > kCoordMax) {
        if (-lo > hi) lo = hi - kCoordMax;
        else hi = lo + kCoordMax;
    }
    return Axis16{lo, hi - lo};
}

// Whether [pos, pos + extent) grown by `margin` on both sides misses the range.
inline bool axis_outside16(std::int64_t pos, std::int64_t extent, std::int64_t margin) {
    const std::int64_t lo = std::min(pos, pos + extent) - margin;
    const std::int64_t hi = std::max(pos, pos + extent) + margin;
    if (lo > kCoordMax || hi < kCoordMin) return true;
    return hi == kCoordMin && hi > lo; // a non-empty span ending where the range starts
}

inline Rect clamp_rect16(const Rect& r) {
    const Axis16 x = clamp_axis16(r.x, r.w);
    const Axis16 y = clamp_axis16(r.y, r.h);
    return Rect{static_cast<std::int32_t>(x.pos), static_cast<std::int32_t>(y.pos), static_cast<std::int32_t>(x.extent),
                static_cast<std::int32_t>(y.extent)};
}

// The rect cut to the range, or nothing when it (grown by `margin`, what the
// drawing reaches beyond the rect) lies wholly outside it.
inline std::optional<Rect> fit_rect16(const Rect& r, std::int64_t margin = 0) {
    if (axis_outside16(r.x, r.w, margin) || axis_outside16(r.y, r.h, margin)) return std::nullopt;
    return clamp_rect16(r);
}

} // namespace orvaneui::detail
