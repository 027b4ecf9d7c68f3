// The loca and glyf steps of the font validation. stb_truetype parses a
// glyph's contour ends, flags and coordinates without bounds, recurses into
// composite components without a depth limit, turns component transforms
// into 16-bit coordinates, and sizes fontstash's atlas slot from the glyph
// header's box; each of those is checked here.
#include "paint/font_table_checks.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvaneui::detail {

namespace {

// Composite nesting below a glyph; stb_truetype recurses once per level.
constexpr int kMaxCompositeDepth = 8;
// Glyph parses one glyph may expand to, counting repeated components.
constexpr std::uint32_t kMaxCompositeCost = 1024;
// Component coordinates are stored in 16 bits after the transform.
constexpr double kMaxCoordinate = 32767.0;

constexpr std::uint16_t kArgsAreWords = 0x0001;
constexpr std::uint16_t kArgsAreXyValues = 0x0002;
constexpr std::uint16_t kHaveScale = 0x0008;
constexpr std::uint16_t kMoreComponents = 0x0020;
constexpr std::uint16_t kHaveXyScale = 0x0040;
constexpr std::uint16_t kHaveTwoByTwo = 0x0080;

// Bounds of every coordinate the shape of a glyph holds, the origin included
// (line and move vertices carry a (0, 0) control point).
struct PointBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    void add(double x, double y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
};

struct GlyphState {
    enum class Mark : std::uint8_t { unseen, open, done } mark = Mark::unseen;
    int height = 0;         // composite levels below this glyph
    std::uint32_t cost = 1; // glyph parses including components
    PointBox box;
};

class OutlineCheck {
public:
    explicit OutlineCheck(const FaceFacts& face) : face_(face), font_(face.font), states_(face.num_glyphs) {}

    FontFault run() {
        if (FontFault f = read_loca(); f != FontFault::none) return f;
        for (std::uint32_t g = 0; g < face_.num_glyphs; ++g) {
            if (FontFault f = check(g, 0); f != FontFault::none) return f;
        }
        return FontFault::none;
    }

private:
    // Absolute start of each glyph plus the end of the last.
    FontFault read_loca() {
        const std::uint64_t entries = std::uint64_t(face_.num_glyphs) + 1;
        const std::uint64_t width = face_.long_loca ? 4 : 2;
        if (face_.tables.loca.length < entries * width) return FontFault::loca;
        offsets_.resize(entries);
        std::uint64_t previous = 0;
        for (std::uint64_t i = 0; i < entries; ++i) {
            const std::uint64_t at = face_.tables.loca.offset + i * width;
            const std::uint64_t offset = face_.long_loca ? std::uint64_t(*font_.u32(at)) : 2 * std::uint64_t(*font_.u16(at));
            if (offset < previous || offset > face_.tables.glyf.length) return FontFault::loca;
            offsets_[i] = face_.tables.glyf.offset + offset;
            previous = offset;
        }
        return FontFault::none;
    }

    FontFault check(std::uint32_t g, int depth) {
        GlyphState& s = states_[g];
        if (s.mark == GlyphState::Mark::open) return FontFault::composite; // a cycle
        if (s.mark == GlyphState::Mark::done) {
            return depth + s.height > kMaxCompositeDepth ? FontFault::composite : FontFault::none;
        }
        s.mark = GlyphState::Mark::open;
        const FontFault f = check_unseen(g, depth);
        states_[g].mark = GlyphState::Mark::done;
        return f;
    }

    FontFault check_unseen(std::uint32_t g, int depth) {
        const std::uint64_t start = offsets_[g], end = offsets_[g + 1];
        if (start == end) return FontFault::none; // empty: the rasteriser skips it
        if (end - start < 10) return FontFault::glyph_box;
        const std::int16_t contours = *font_.s16(start);
        const std::int16_t x_min = *font_.s16(start + 2), y_min = *font_.s16(start + 4);
        const std::int16_t x_max = *font_.s16(start + 6), y_max = *font_.s16(start + 8);
        if (x_min > x_max || y_min > y_max) return FontFault::glyph_box;
        if (contours > 0) return check_simple(g, start, end, std::uint32_t(contours));
        if (contours < 0) return check_composite(g, start, end, depth);
        return FontFault::none;
    }

    FontFault check_simple(std::uint32_t g, std::uint64_t start, std::uint64_t end, std::uint32_t contours) {
        // Contour ends strictly increase, so each contour starts exactly once.
        const std::uint64_t ends_at = start + 10;
        if (!within(ends_at, 2 * std::uint64_t(contours) + 2, end)) return FontFault::glyph_outline;
        std::int64_t previous = -1;
        std::vector<std::uint32_t> starts;
        starts.reserve(contours);
        for (std::uint32_t k = 0; k < contours; ++k) {
            const std::int64_t last = *font_.u16(ends_at + 2 * k);
            if (last <= previous) return FontFault::glyph_outline;
            starts.push_back(std::uint32_t(previous + 1));
            previous = last;
        }
        const std::uint32_t points = std::uint32_t(previous + 1);
        const std::uint64_t instructions = *font_.u16(ends_at + 2 * std::uint64_t(contours));
        std::uint64_t p = ends_at + 2 * std::uint64_t(contours) + 2 + instructions;
        if (p > end) return FontFault::glyph_outline;

        std::vector<std::uint8_t> flags(points);
        std::uint8_t flag = 0, repeat = 0;
        for (std::uint32_t i = 0; i < points; ++i) {
            if (repeat == 0) {
                if (p >= end) return FontFault::glyph_outline;
                flag = *font_.u8(p++);
                if (flag & 8) {
                    if (p >= end) return FontFault::glyph_outline;
                    repeat = *font_.u8(p++);
                }
            } else {
                --repeat;
            }
            flags[i] = flag;
        }
        std::vector<std::int16_t> xs(points), ys(points);
        if (!read_coordinates(flags, 2, 16, p, end, xs) || !read_coordinates(flags, 4, 32, p, end, ys)) {
            return FontFault::glyph_outline;
        }
        // A contour that opens off the curve also reads the point after its
        // first; the last point has none.
        for (std::uint32_t s : starts) {
            if (!(flags[s] & 1) && s + 1 == points) return FontFault::glyph_outline;
        }
        PointBox box;
        for (std::uint32_t i = 0; i < points; ++i) box.add(xs[i], ys[i]);
        states_[g].box = box;
        return FontFault::none;
    }

    // One coordinate array as stb_truetype reads it: a byte with its sign in
    // `same_or_positive` under `short_bit`, a repeat of the last value, or a
    // 16-bit delta; the running sum is kept in 16 bits.
    bool read_coordinates(const std::vector<std::uint8_t>& flags, std::uint8_t short_bit, std::uint8_t same_or_positive,
                          std::uint64_t& p, std::uint64_t end, std::vector<std::int16_t>& out) const {
        std::int32_t v = 0;
        for (std::size_t i = 0; i < flags.size(); ++i) {
            const std::uint8_t f = flags[i];
            if (f & short_bit) {
                if (p >= end) return false;
                const std::int32_t d = *font_.u8(p++);
                v += (f & same_or_positive) ? d : -d;
            } else if (!(f & same_or_positive)) {
                if (!within(p, 2, end)) return false;
                v += *font_.s16(p);
                p += 2;
            }
            out[i] = std::int16_t(v);
        }
        return true;
    }

    FontFault check_composite(std::uint32_t g, std::uint64_t start, std::uint64_t end, int depth) {
        if (depth >= kMaxCompositeDepth) return FontFault::composite;
        PointBox box;
        std::uint32_t cost = 1;
        int height = 0;
        std::uint64_t p = start + 10;
        for (bool more = true; more;) {
            if (!within(p, 4, end)) return FontFault::composite;
            const std::uint16_t flags = *font_.u16(p);
            const std::uint16_t component = *font_.u16(p + 2);
            p += 4;
            // Point matching (no x/y offsets) is not supported by the rasteriser.
            if (!(flags & kArgsAreXyValues) || component >= face_.num_glyphs) return FontFault::composite;
            double m[6] = {1, 0, 0, 1, 0, 0};
            if (flags & kArgsAreWords) {
                if (!within(p, 4, end)) return FontFault::composite;
                m[4] = *font_.s16(p);
                m[5] = *font_.s16(p + 2);
                p += 4;
            } else {
                if (!within(p, 2, end)) return FontFault::composite;
                m[4] = std::int8_t(*font_.u8(p));
                m[5] = std::int8_t(*font_.u8(p + 1));
                p += 2;
            }
            if (!read_transform(flags, p, end, m)) return FontFault::composite;

            if (FontFault f = check(component, depth + 1); f != FontFault::none) return f;
            const GlyphState& child = states_[component];
            cost += child.cost;
            height = std::max(height, child.height + 1);
            if (cost > kMaxCompositeCost) return FontFault::composite;
            if (!transform_box(child.box, m, box)) return FontFault::composite;
            more = flags & kMoreComponents;
        }
        GlyphState& s = states_[g];
        s.box = box;
        s.cost = cost;
        s.height = height;
        return FontFault::none;
    }

    bool read_transform(std::uint16_t flags, std::uint64_t& p, std::uint64_t end, double (&m)[6]) const {
        auto f2dot14 = [&](std::uint64_t at) { return double(*font_.s16(at)) / 16384.0; };
        if (flags & kHaveScale) {
            if (!within(p, 2, end)) return false;
            m[0] = m[3] = f2dot14(p);
            p += 2;
        } else if (flags & kHaveXyScale) {
            if (!within(p, 4, end)) return false;
            m[0] = f2dot14(p);
            m[3] = f2dot14(p + 2);
            p += 4;
        } else if (flags & kHaveTwoByTwo) {
            if (!within(p, 8, end)) return false;
            m[0] = f2dot14(p);
            m[1] = f2dot14(p + 2);
            m[2] = f2dot14(p + 4);
            m[3] = f2dot14(p + 6);
            p += 8;
        }
        return true;
    }

    // The child's corners through stb_truetype's transform: x' = sx * (a x +
    // c y + e), y' = sy * (b x + d y + f) with sx, sy the column lengths.
    // Every result must fit 16 bits; the union goes into `box`.
    static bool transform_box(const PointBox& child, const double (&m)[6], PointBox& box) {
        const double sx = std::sqrt(m[0] * m[0] + m[1] * m[1]);
        const double sy = std::sqrt(m[2] * m[2] + m[3] * m[3]);
        for (double x : {child.x0, child.x1}) {
            for (double y : {child.y0, child.y1}) {
                const double tx = sx * (m[0] * x + m[2] * y + m[4]);
                const double ty = sy * (m[1] * x + m[3] * y + m[5]);
                if (std::fabs(tx) > kMaxCoordinate || std::fabs(ty) > kMaxCoordinate) return false;
                box.add(std::floor(tx), std::floor(ty));
                box.add(std::ceil(tx), std::ceil(ty));
            }
        }
        return true;
    }

    static bool within(std::uint64_t at, std::uint64_t n, std::uint64_t end) { return at <= end && n <= end - at; }

    const FaceFacts& face_;
    const SfntReader& font_;
    std::vector<std::uint64_t> offsets_;
    std::vector<GlyphState> states_;
};

} // namespace

FontFault check_glyph_outlines(const FaceFacts& face) { return OutlineCheck(face).run(); }

} // namespace orvaneui::detail
