// Turning display-list records back into Painter calls.
#include "paint/display_list_replay.hpp"

#include "paint/display_list_bounds.hpp"
#include "paint/display_list_pairing.hpp"

#include <cstring>

namespace orvaneui::detail {

namespace {

// Decodes the packed fields of display-list records and issues the matching Painter calls, either
// for a whole list or only for what can show inside one area. A switch on the op reads each field
// at a fixed byte offset in the record; text and path data come from the list's payload. The area
// replay runs the same decoder after leaving out drawing commands that are covered, lie in a
// ring's hole or fall outside the area. Clip, opacity and transform commands still go through,
// except where a whole transform group is skipped, so the painter's pushes and pops stay paired.
float radius8(const DisplayCommand& c, std::size_t at) { return static_cast<float>(c.u8(at)); }

// The record holds only the block's location and, for strokes, the line style; the paint and the
// geometry are in the payload. After the header come n stop offsets, n colour words, then the path
// floats. With n = 2 the offsets start at header + 0, the colours at header + 8 and the path at
// header + 16.
void replay_path(const DisplayList& list, const DisplayCommand& c, Painter& painter) {
    const PayloadSlice block = payload_slice(list, c.u32(4), c.u32(8));
    if (block.data == nullptr || block.size < kPathHeaderBytes) return;
    auto read = [&block](std::size_t at, auto& v) { std::memcpy(&v, block.data + at, sizeof v); };
    PathPaint paint;
    std::uint32_t kind = 0;
    read(0, kind);
    paint.kind = static_cast<PathPaintKind>(kind & 0xFFu);
    float geometry[7];
    std::memcpy(geometry, block.data + 4, sizeof geometry);
    paint.x0 = geometry[0];
    paint.y0 = geometry[1];
    paint.x1 = geometry[2];
    paint.y1 = geometry[3];
    paint.inner_radius = geometry[4];
    paint.radius_x = geometry[5];
    paint.radius_y = geometry[6];
    std::uint32_t count = 0;
    read(32, count);
    const std::uint32_t n = std::min<std::uint32_t>(count, PathPaint::kMaxStops);
    // The stop count comes from the block itself, so the size is checked again before any stop is
    // read. Past this point the subtraction that sizes the path cannot wrap below zero.
    if (block.size < kPathHeaderBytes + 8 * n) return;
    paint.stop_count = static_cast<std::uint8_t>(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        read(kPathHeaderBytes + 4 * i, paint.stop_offsets[i]);
        std::uint32_t word = 0;
        read(kPathHeaderBytes + 4 * (n + i), word);
        paint.stop_colors[i] = color_from_style_word(word);
    }
    // The path floats are copied out: the payload gives them no float alignment guarantee.
    const std::size_t floats = (block.size - kPathHeaderBytes - 8 * n) / 4;
    // Kept per thread so that its storage is reused from one path to the next. The pointer handed
    // to the painter holds these floats only until the next path is replayed on the same thread.
    thread_local std::vector<float> path;
    path.resize(floats);
    if (floats > 0) std::memcpy(path.data(), block.data + kPathHeaderBytes + 8 * n, floats * 4);
    if (c.is(DisplayOp::FillPath)) {
        painter.fill_path(path.data(), floats, paint);
    } else {
        painter.stroke_path(path.data(), floats, paint, static_cast<LineCap>(c.u8(24)), static_cast<LineJoin>(c.u8(25)),
                            c.f32(20));
    }
}

// The fraction is always added, so a negative position is stored rounded down: -2 with 4
// sixteenths gives -1.75.
float sub_pixel(std::int16_t whole, unsigned sixteenths) {
    return static_cast<float>(whole) + static_cast<float>(sixteenths) * 0.0625f;
}

} // namespace

void replay_display_command(const DisplayList& list, const DisplayCommand& c, Painter& p) {
    // Rejects op values outside the enumeration before the cast, so the switch needs no default.
    if (c.op() >= kDisplayOpCount) return;
    switch (static_cast<DisplayOp>(c.op())) {
    case DisplayOp::FillRect: p.fill_rect(c.rect(4), c.color(12)); break;
    case DisplayOp::StrokeRect: p.stroke_rect(c.rect(4), c.color(12), c.f32(16)); break;
    case DisplayOp::Line: p.draw_line(c.color(20), c.f32(4), c.f32(8), c.f32(12), c.f32(16), c.f32(24)); break;
    case DisplayOp::Circle: p.fill_circle(c.color(16), c.f32(4), c.f32(8), c.f32(12)); break;
    case DisplayOp::Arc:
        p.stroke_arc(c.color(16), c.f32(4), c.f32(8), c.f32(12), c.i16(20), c.i16(22), c.f32(24));
        break;
    case DisplayOp::FillRoundedRect: p.fill_rounded_rect(c.rect(4), c.color(12), c.f32(16)); break;
    case DisplayOp::StrokeRoundedRect: p.stroke_rounded_rect(c.rect(4), c.color(12), c.f32(16), c.f32(20)); break;
    case DisplayOp::FillRoundedRectVarying:
        p.fill_rounded_rect_varying(c.rect(4), c.color(12), c.u16(16), c.u16(18), c.u16(20), c.u16(22));
        break;
    case DisplayOp::StrokeRoundedRectVarying:
        p.stroke_rounded_rect_varying(c.rect(4), c.color(12), c.u16(16), c.u16(18), c.u16(20), c.u16(22),
                                      c.f32(24));
        break;
    case DisplayOp::LinearGradient:
        p.fill_linear_gradient(c.rect(4), c.color(20), c.color(24), c.i16(12), radius8(c, 14), radius8(c, 15),
                               radius8(c, 16), radius8(c, 17));
        break;
    case DisplayOp::RadialGradient:
        p.fill_radial_gradient(c.rect(4), c.color(20), c.color(24), radius8(c, 12), radius8(c, 13), radius8(c, 14),
                               radius8(c, 15), c.u8(16), c.u8(17), c.u8(18));
        break;
    case DisplayOp::StripePattern:
        p.fill_stripe_pattern(c.rect(4), c.color(20), c.i16(12), c.u16(14), radius8(c, 16), radius8(c, 17),
                              radius8(c, 18), radius8(c, 19));
        break;
    case DisplayOp::TilePattern:
        p.fill_tile_pattern(c.rect(4), c.color(20), c.u16(12), c.u16(14), radius8(c, 16), radius8(c, 17),
                            radius8(c, 18), radius8(c, 19));
        break;
    case DisplayOp::BoxShadow:
        // The arguments do not follow record order: the inset flag at byte 26 and the value at 24
        // go first. in_ring_hole reads bytes 26 and 20 of the same record, so a change of layout
        // must reach both.
        p.draw_box_shadow(c.rect(4), c.color(12), c.u8(26) != 0, c.u16(24), c.i16(16), c.i16(18), c.i16(20),
                          c.i16(22));
        break;
    case DisplayOp::Text:
        p.draw_text(c.u32(4), Point{c.i16(8), c.i16(10)}, command_text(list, c), c.color(12));
        break;
    case DisplayOp::TextBox: {
        // One byte carries both sixteenth-pixel fractions, x in the high four bits and y in the
        // low four. 0x84 adds 0.5 to x and 0.25 to y.
        const std::uint8_t sub = c.u8(29);
        p.draw_text_box(c.u32(4), command_text(list, c), c.color(12), static_cast<TextAlign>(c.u8(28)),
                        sub_pixel(c.i16(8), sub >> 4), sub_pixel(c.i16(10), sub & 0x0Fu), c.u16(22),
                        static_cast<float>(c.u16(24)) / 100.0f, static_cast<float>(c.i16(26)) / 100.0f);
        break;
    }
    case DisplayOp::Image: p.draw_image(c.i32(4), c.rect(8), c.rect(16)); break;
    case DisplayOp::Texture:
        p.draw_texture(c.get<std::uint64_t>(4), c.u16(20), c.u16(22), c.u8(24) != 0, c.rect(12));
        break;
    case DisplayOp::PushClip: p.push_clip(c.rect(4)); break;
    case DisplayOp::PopClip: p.pop_clip(); break;
    case DisplayOp::PushOpacity: p.push_opacity(c.f32(4)); break;
    case DisplayOp::PopOpacity: p.pop_opacity(); break;
    case DisplayOp::PushTransform: p.push_transform(command_transform(c)); break;
    case DisplayOp::PopTransform: p.pop_transform(); break;
    case DisplayOp::FillPath:
    case DisplayOp::StrokePath: replay_path(list, c, p); break;
    }
}

void replay_display_list(const DisplayList& list, Painter& painter) {
    for (const DisplayCommand& c : list.commands) replay_display_command(list, c, painter);
}

namespace {

// Room for antialiased edges around a command's bounds.
constexpr std::int64_t kEdgeRoom = 2;

// These commands change painter state and draw nothing, so they are neither dropped on their own
// nor counted as left out.
bool is_state_op(DisplayOp op) {
    switch (op) {
    case DisplayOp::PushClip:
    case DisplayOp::PopClip:
    case DisplayOp::PushOpacity:
    case DisplayOp::PopOpacity:
    case DisplayOp::PushTransform:
    case DisplayOp::PopTransform: return true;
    default: return false;
    }
}

// Both rectangles are half-open, so sharing an edge is not meeting. With x = 10, w = 5 and room 2
// the span is 8 to 17: an area starting at 16 meets it, one starting at 17 does not. The sums are
// 64-bit so that large coordinates cannot overflow.
bool meets(const Rect& r, std::int64_t room, const Rect& area) {
    const std::int64_t x0 = std::int64_t(r.x) - room, y0 = std::int64_t(r.y) - room;
    const std::int64_t x1 = std::int64_t(r.x) + r.w + room, y1 = std::int64_t(r.y) + r.h + room;
    return x0 < std::int64_t(area.x) + area.w && area.x < x1 && y0 < std::int64_t(area.y) + area.h && area.y < y1;
}

std::int64_t room_for(const DisplayCommand& c) { return kEdgeRoom + display_command_reach(c); }

// The area with a logical pixel to spare on every side, which holds every
// device pixel that covers it at the scales drawn.
Rect with_room(const Rect& area) { return Rect{area.x - 1, area.y - 1, area.w + 2, area.h + 2}; }

// What is drawn before the last opaque plain fill that covers the area
// with room never shows there (last_covering_fill).
std::size_t first_shown(const DisplayList& list, const Rect& area) {
    // The search returns the list's size when no fill covers the area; that becomes 0, which
    // leaves nothing out. The fill itself is still drawn, since only lower indices are skipped.
    const std::size_t fill = last_covering_fill(list, with_room(area));
    return fill < list.commands.size() ? fill : 0;
}

// Whether the area lies in the hole of an unblurred inset shadow (a border
// ring), which paints only within its edge zone of the box.
bool in_ring_hole(const DisplayCommand& c, const Rect& area) {
    if (!c.is(DisplayOp::BoxShadow) || c.u8(26) == 0 || c.i16(20) != 0) return false;
    const std::int32_t zone = display_command_edge_zone(c);
    const Rect box = c.rect(4);
    // Edge zones that meet in the middle leave no hole: a box 20 wide with zone 10 is refused,
    // while zone 3 leaves a hole 14 wide starting 3 in.
    if (zone < 0 || 2 * std::int64_t{zone} >= box.w || 2 * std::int64_t{zone} >= box.h) return false;
    return rect_contains(Rect{box.x + zone, box.y + zone, box.w - 2 * zone, box.h - 2 * zone}, with_room(area));
}

} // namespace

std::uint32_t replay_display_list_within(const DisplayList& list, Painter& painter, const Rect& area,
                                         std::vector<Rect>& bounds, std::vector<std::uint8_t>& known) {
    display_command_bounds(list, bounds, known);
    return replay_display_list_within_bounds(list, painter, area, bounds, known);
}

// Both vectors are indexed by command position, so they must come from this same list and hold an
// entry for each command.
std::uint32_t replay_display_list_within_bounds(const DisplayList& list, Painter& painter, const Rect& area,
                                                const std::vector<Rect>& bounds,
                                                const std::vector<std::uint8_t>& known) {
    const std::size_t n = list.commands.size();
    const std::size_t first = first_shown(list, area);
    std::uint32_t left_out = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const DisplayCommand& c = list.commands[i];
        const DisplayOp op = DisplayOp(c.op());
        if (!is_state_op(op) && (i < first || in_ring_hole(c, area))) {
            ++left_out;
            continue;
        }
        // A group with unknown bounds is not skipped whole; its push is issued and its contents
        // are tested one by one below.
        if (op == DisplayOp::PushTransform && known[i] != 0 && !meets(bounds[i], kEdgeRoom, area)) {
            // The whole group, its pop included, lies elsewhere.
            const std::uint32_t pop = i < list.transform_groups.size() ? list.transform_groups[i].pop_index : 0xFFFFFFFFu;
            // Jumping is allowed only to a matching pop later in the list. Otherwise the push is
            // issued as usual, and the loop cannot move backwards or past the end.
            if (pop != 0xFFFFFFFFu && pop > i && pop < n) {
                for (std::size_t k = i + 1; k < pop; ++k) left_out += is_state_op(DisplayOp(list.commands[k].op())) ? 0 : 1;
                // The loop's increment then steps past the pop. For a push at 4 and a pop at 9,
                // replay resumes at 10 with neither issued, so the transform stack stays balanced.
                i = pop;
                continue;
            }
        }
        // Unknown bounds mean the command is drawn. The room here includes the command's own
        // reach, beyond the fixed edge room used for groups.
        if (!is_state_op(op) && known[i] != 0 && !meets(bounds[i], room_for(c), area)) {
            ++left_out;
            continue;
        }
        replay_display_command(list, c, painter);
    }
    return left_out;
}

} // namespace orvaneui::detail
