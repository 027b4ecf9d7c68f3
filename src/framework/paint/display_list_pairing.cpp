// Which commands of two recorded frames stayed and which moved by one
// translation, found by what they draw rather than by their positions.
#include "paint/display_list_pairing.hpp"

#include "paint/display_list_diff.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace orvaneui::detail {

namespace {

bool shift_i16(DisplayCommand& c, std::size_t at, std::int32_t by) {
    const std::int32_t v = std::int32_t{c.i16(at)} + by;
    if (v < INT16_MIN || v > INT16_MAX) return false;
    c.put(at, static_cast<std::int16_t>(v));
    return true;
}

// Floats move only on 1/16 steps, where sums stay exact at any scale the
// layer uses.
bool shift_f32(DisplayCommand& c, std::size_t at, std::int32_t by) {
    const float v = c.f32(at);
    if (!(std::abs(v) < 16384.0f) || std::floor(v * 16.0f) != v * 16.0f) return false;
    c.put(at, v + float(by));
    return true;
}

// Whether the painter draws a blurred shadow from its texture (at most 256
// pixels a side, padded by the blur), not from a gradient.
bool shadow_from_texture(const DisplayCommand& c) {
    const std::int32_t blur = c.i16(20), spread = c.i16(22);
    if (blur <= 0 || (c.u32(12) & 0xFFu) == 0) return false;
    const std::int64_t pad = std::max<std::int64_t>(2 * std::int64_t{blur}, 1);
    const bool inset = c.u8(26) != 0;
    const std::int64_t w = std::int64_t{c.i16(8)} + (inset ? 0 : 2 * std::int64_t{spread}) + 2 * pad;
    const std::int64_t h = std::int64_t{c.i16(10)} + (inset ? 0 : 2 * std::int64_t{spread}) + 2 * pad;
    return w > 2 * pad && h > 2 * pad && w <= 256 && h <= 256;
}

// A blurred outer shadow the painter draws as a box gradient over a plain
// rectangle, in paint space that moves with it by whole pixels. An inset one
// differs at some places at scale 2.
bool shadow_from_outer_gradient(const DisplayCommand& c) {
    return c.i16(20) > 0 && !shadow_from_texture(c) && c.u8(26) == 0;
}

// The largest corner radius of a linear gradient's box.
std::int32_t gradient_radius(const DisplayCommand& c) {
    return std::max({std::int32_t{c.u8(14)}, std::int32_t{c.u8(15)}, std::int32_t{c.u8(16)}, std::int32_t{c.u8(17)}});
}

// A level or upright gradient's corners are all alike.
bool one_radius(const DisplayCommand& c) {
    return c.i16(12) % 90 == 0 && c.u8(14) == c.u8(15) && c.u8(15) == c.u8(16) && c.u8(16) == c.u8(17);
}

} // namespace

bool display_command_translated(const DisplayList& a, const DisplayCommand& command, const DisplayList& b,
                                const DisplayCommand& target, std::int32_t dx, std::int32_t dy) {
    if (command.op() != target.op()) return false;
    DisplayCommand m = command;
    bool ok = true;
    // Only what our painter draws to the same pixels wherever it is moved by
    // whole device pixels (measured by drawing each op moved: the translated
    // pixels test): rectangles, square unblurred shadows and rings, and
    // blurred shadows, which come from a texture at a whole-pixel origin or
    // from a box gradient over a rectangle; level and upright linear
    // gradients, whose paint moves with them.
    // Rounded fills, rings of one width and gradients with one radius too:
    // the painter draws them from their distance field at each pixel's
    // centre. Varying rounded fills, other rounded unblurred shadows and
    // gradients with varying radii do so but in their corners, whose curves
    // are tessellated in absolute coordinates (rounding differs from one
    // place to another): the shift redraws those
    // (display_command_move_residue). Circles and gradients differ all over;
    // a stroked rectangle does moved across.
    switch (DisplayOp(command.op())) {
    case DisplayOp::FillRect:
    case DisplayOp::FillRoundedRect:
    case DisplayOp::FillRoundedRectVarying:
    case DisplayOp::PushClip: ok = shift_i16(m, 4, dx) && shift_i16(m, 6, dy); break;
    case DisplayOp::BoxShadow:
        ok = (command.i16(20) == 0 || shadow_from_texture(command) || shadow_from_outer_gradient(command)) &&
             shift_i16(m, 4, dx) && shift_i16(m, 6, dy);
        break;
    case DisplayOp::LinearGradient:
        ok = command.i16(12) % 90 == 0 && shift_i16(m, 4, dx) && shift_i16(m, 6, dy);
        break;
    case DisplayOp::StrokeRect: ok = dx == 0 && shift_i16(m, 6, dy); break;
    case DisplayOp::Image: ok = shift_i16(m, 8, dx) && shift_i16(m, 10, dy); break;
    // Level and upright lines (borders): their corners are the ends moved
    // by half the width along an axis.
    case DisplayOp::Line:
        ok = (command.f32(4) == command.f32(12) || command.f32(8) == command.f32(16)) && shift_f32(m, 4, dx) &&
             shift_f32(m, 8, dy) && shift_f32(m, 12, dx) && shift_f32(m, 16, dy);
        break;
    // The pen adds glyph advances to the origin across the line: only a
    // move down or up keeps its sums.
    case DisplayOp::Text:
    case DisplayOp::TextBox: ok = dx == 0 && shift_i16(m, 8, dx) && shift_i16(m, 10, dy); break;
    default: return false;
    }
    return ok && display_commands_equal(a, m, b, target);
}

std::int32_t display_command_edge_zone(const DisplayCommand& c) {
    const auto whole = [](float v) { return std::isfinite(v) && v >= 0.0f && v < 4096.0f ? std::int32_t(std::ceil(v)) : -1; };
    switch (DisplayOp(c.op())) {
    case DisplayOp::FillRect: return 0;
    case DisplayOp::FillRoundedRect: return whole(c.f32(16));
    case DisplayOp::FillRoundedRectVarying:
        return std::max({std::int32_t{c.u16(16)}, std::int32_t{c.u16(18)}, std::int32_t{c.u16(20)}, std::int32_t{c.u16(22)}});
    case DisplayOp::BoxShadow: {
        // The blur's texture pad and kernel, the spread, corner and offsets.
        const std::int32_t blur = std::max<std::int32_t>(c.i16(20), 0);
        const std::int64_t zone = 4 * std::int64_t{blur} + std::abs(std::int32_t{c.i16(22)}) + c.u16(24) +
                                  std::abs(std::int32_t{c.i16(16)}) + std::abs(std::int32_t{c.i16(18)}) + 2;
        return zone < 4096 ? std::int32_t(zone) : -1;
    }
    default: return -1;
    }
}

std::vector<Rect> display_command_move_residue(const DisplayCommand& c, const Rect& bounds) {
    // Rounded fills, rings of one width (a spread alone, around or inside a
    // box) and level or upright gradients with one radius have no residue:
    // they are drawn from their distance field (nanovg_rounded_box.hpp).
    const bool ring = c.is(DisplayOp::BoxShadow) && c.i16(16) == 0 && c.i16(18) == 0 && c.i16(22) > 0;
    bool curved = false;
    if (c.is(DisplayOp::FillRoundedRectVarying)) curved = (c.u32(16) | c.u32(20)) != 0;
    else if (c.is(DisplayOp::BoxShadow)) curved = c.i16(20) == 0 && c.u16(24) != 0 && !ring;
    else if (c.is(DisplayOp::LinearGradient)) curved = gradient_radius(c) > 0 && !one_radius(c);
    // Each corner square is grown by what antialiasing reaches past it.
    constexpr std::int32_t fringe = 2;
    const std::int32_t zone = c.is(DisplayOp::LinearGradient) ? gradient_radius(c) : display_command_edge_zone(c);
    if (!curved || zone < 0) return {};
    const Rect all{bounds.x - fringe, bounds.y - fringe, bounds.w + 2 * fringe, bounds.h + 2 * fringe};
    if (2 * std::int64_t{zone} >= bounds.w || 2 * std::int64_t{zone} >= bounds.h) return {all};
    const std::int32_t side = zone + 2 * fringe;
    const std::int32_t right = bounds.x + bounds.w - zone - fringe, bottom = bounds.y + bounds.h - zone - fringe;
    return {Rect{all.x, all.y, side, side}, Rect{right, all.y, side, side}, Rect{all.x, bottom, side, side},
            Rect{right, bottom, side, side}};
}

void DisplayListPairing::unpair(std::uint32_t i) {
    if (next_of[i] == kNone) return;
    previous_of[next_of[i]] = kNone;
    next_of[i] = kNone;
    kind[i] = PairKind::None;
}

namespace {

// A command that may move: what it draws apart from where (a hash of its
// bytes with the position cleared, and of its text), and where.
struct Placed {
    std::uint64_t key = 0;
    float x = 0.0f, y = 0.0f;
};

std::uint64_t fnv(std::uint64_t h, const std::uint8_t* data, std::size_t size) {
    for (std::size_t k = 0; k < size; ++k) h = (h ^ data[k]) * 0x100000001b3ull;
    return h;
}

// False for ops that never move to the pixel.
bool placed(const DisplayList& list, const DisplayCommand& c, Placed& out) {
    DisplayCommand m = c;
    const auto clear = [&m](std::size_t at, std::size_t size) { std::memset(m.bytes + at, 0, size); };
    switch (DisplayOp(c.op())) {
    case DisplayOp::FillRect:
    case DisplayOp::StrokeRect:
    case DisplayOp::FillRoundedRect:
    case DisplayOp::FillRoundedRectVarying:
    case DisplayOp::PushClip:
    case DisplayOp::BoxShadow:
    case DisplayOp::LinearGradient:
        out.x = c.i16(4), out.y = c.i16(6);
        clear(4, 4);
        break;
    case DisplayOp::Image:
        out.x = c.i16(8), out.y = c.i16(10);
        clear(8, 4);
        break;
    case DisplayOp::Line:
        out.x = c.f32(4), out.y = c.f32(8);
        clear(4, 16);
        break;
    case DisplayOp::Text:
    case DisplayOp::TextBox:
        out.x = c.i16(8), out.y = c.i16(10);
        clear(8, 4);
        clear(16, 4); // where the text sits in the payload
        break;
    default: return false;
    }
    std::uint64_t h = fnv(0xcbf29ce484222325ull, m.bytes, sizeof m.bytes);
    if (c.is(DisplayOp::Text) || c.is(DisplayOp::TextBox)) {
        const PayloadSlice text = stored_text_slice(list, c);
        h = fnv(h, text.data, text.size);
    }
    out.key = h;
    return true;
}

struct Vote {
    std::int32_t dx, dy;
    std::uint32_t weight;
};

// Candidates beyond this many make a command too common to vote.
constexpr std::size_t kMaxCandidates = 8;
constexpr std::uint32_t kVote = 840; // divisible by every candidate count up to 8

} // namespace

bool dominant_display_translation(const DisplayList& previous, const DisplayList& next, DisplayTranslation& t) {
    const std::size_t np = previous.commands.size(), nn = next.commands.size();
    std::size_t head = 0;
    while (head < np && head < nn && display_commands_equal(previous, previous.commands[head], next, next.commands[head]))
        ++head;
    std::size_t tail = 0;
    while (tail < np - head && tail < nn - head &&
           display_commands_equal(previous, previous.commands[np - 1 - tail], next, next.commands[nn - 1 - tail]))
        ++tail;
    if (head + tail >= np || head + tail >= nn) return false; // only added or removed

    // The next list's movable commands between head and tail, by what they draw.
    struct Entry {
        std::uint64_t key;
        std::uint32_t index;
    };
    std::vector<Entry> entries;
    std::vector<Placed> where(nn - tail - head);
    entries.reserve(where.size());
    for (std::size_t j = head; j < nn - tail; ++j)
        if (placed(next, next.commands[j], where[j - head])) entries.push_back({where[j - head].key, std::uint32_t(j)});
    const auto by_key = [](const Entry& a, const Entry& b) { return a.key < b.key || (a.key == b.key && a.index < b.index); };
    std::sort(entries.begin(), entries.end(), by_key);

    std::vector<Vote> votes;
    for (std::size_t i = head; i < np - tail; ++i) {
        Placed p;
        if (!placed(previous, previous.commands[i], p)) continue;
        const auto first = std::lower_bound(entries.begin(), entries.end(), Entry{p.key, 0}, by_key);
        auto last = first;
        while (last != entries.end() && last->key == p.key && std::size_t(last - first) <= kMaxCandidates) ++last;
        const std::size_t count = std::size_t(last - first);
        if (count == 0 || count > kMaxCandidates) continue;
        for (auto e = first; e != last; ++e) {
            const Placed& q = where[e->index - head];
            const float fx = q.x - p.x, fy = q.y - p.y;
            if (!(std::abs(fx) < 32768.0f && std::abs(fy) < 32768.0f)) continue;
            const auto dx = std::int32_t(fx), dy = std::int32_t(fy);
            if (float(dx) != fx || float(dy) != fy || (dx == 0 && dy == 0)) continue;
            if (!display_command_translated(previous, previous.commands[i], next, next.commands[e->index], dx, dy))
                continue;
            votes.push_back({dx, dy, kVote / std::uint32_t(count)});
        }
    }
    if (votes.empty()) return false;
    std::sort(votes.begin(), votes.end(),
              [](const Vote& a, const Vote& b) { return a.dx < b.dx || (a.dx == b.dx && a.dy < b.dy); });
    std::uint64_t best = 0;
    for (std::size_t k = 0; k < votes.size();) {
        std::size_t end = k;
        std::uint64_t sum = 0;
        for (; end < votes.size() && votes[end].dx == votes[k].dx && votes[end].dy == votes[k].dy; ++end)
            sum += votes[end].weight;
        if (sum > best) {
            best = sum;
            t = DisplayTranslation{votes[k].dx, votes[k].dy};
        }
        k = end;
    }
    return true;
}

namespace {

// How far ahead a walk looks for the pairing that resumes it.
constexpr std::uint32_t kResumeReach = 64;

} // namespace

bool pair_display_lists(const DisplayList& previous, const DisplayList& next, DisplayTranslation t,
                        DisplayListPairing& pairing) {
    constexpr std::uint32_t none = DisplayListPairing::kNone;
    const auto np = std::uint32_t(previous.commands.size()), nn = std::uint32_t(next.commands.size());
    pairing.next_of.assign(np, none);
    pairing.previous_of.assign(nn, none);
    pairing.kind.assign(np, PairKind::None);
    std::uint64_t cost = 0;
    const std::uint64_t budget = 8ull * (np + nn) + 4096;
    const auto pairs = [&](std::uint32_t i, std::uint32_t j) {
        ++cost;
        const DisplayCommand& a = previous.commands[i];
        const DisplayCommand& b = next.commands[j];
        if (a.op() != b.op()) return PairKind::None;
        if (display_commands_equal(previous, a, next, b)) return PairKind::Stayed;
        if (display_command_translated(previous, a, next, b, t.dx, t.dy)) return PairKind::Moved;
        // Equal but for the size, which starts at byte 8.
        if (display_command_edge_zone(a) >= 0 && std::memcmp(a.bytes, b.bytes, 8) == 0 &&
            std::memcmp(a.bytes + 12, b.bytes + 12, sizeof a.bytes - 12) == 0)
            return PairKind::Resized;
        return PairKind::None;
    };
    std::uint32_t i = 0, j = 0;
    while (i < np && j < nn) {
        if (const PairKind k = pairs(i, j); k != PairKind::None) {
            pairing.next_of[i] = j;
            pairing.previous_of[j] = i;
            pairing.kind[i] = k;
            ++i, ++j;
            continue;
        }
        // Commands added to the next list, removed from the previous one, or
        // replaced: the nearest step where the walk pairs again, and goes on
        // pairing (repeated boxes pair by chance where a row came or went).
        const auto resumes = [&](std::uint32_t a, std::uint32_t b) {
            return a < np && b < nn && pairs(a, b) != PairKind::None &&
                   (a + 1 == np || b + 1 == nn || pairs(a + 1, b + 1) != PairKind::None);
        };
        std::uint32_t skip_i = 1, skip_j = 1;
        for (std::uint32_t d = 1; d <= kResumeReach; ++d) {
            if (resumes(i, j + d)) {
                skip_i = 0, skip_j = d;
                break;
            }
            if (resumes(i + d, j)) {
                skip_i = d, skip_j = 0;
                break;
            }
            if (resumes(i + d, j + d)) {
                skip_i = skip_j = d;
                break;
            }
            if (j + d >= nn && i + d >= np) break;
        }
        i += skip_i, j += skip_j;
        if (cost > budget) return false;
    }
    return true;
}

} // namespace orvaneui::detail
