// Recording painter calls as display-list records.
#include "paint/display_list_builder.hpp"

#include "paint/coord16.hpp"
#include "paint/display_list_bounds.hpp"

#include <cmath>

namespace orvaneui::detail {

namespace {

// --- compact field conversions ------------------------------------------------------------

std::uint16_t low16(std::int64_t v) { return static_cast<std::uint16_t>(static_cast<std::uint64_t>(v) & 0xFFFFu); }
// Keeps the low 16 bits, so a value out of range wraps instead of saturating: 40000 becomes
// -25536.
std::int16_t low16_signed(std::int64_t v) { return static_cast<std::int16_t>(low16(v)); }
// Radii kept in one byte lose their fraction and stop at 255: 12.9 is stored as 12 and 300 as 255.
std::uint8_t radius8(float r) { return static_cast<std::uint8_t>(clamp_trunc(r, 0, 255)); }

// Round half away from zero, then limit; NaN gives lo.
std::uint8_t percent8(float v, double lo, double hi) { return static_cast<std::uint8_t>(clamp_trunc(std::round(v), lo, hi)); }

// Stores the corners clockwise from the top left, one byte each, for the gradient and pattern
// records.
void put_radii8(DisplayCommand& c, std::size_t at, float tl, float tr, float br, float bl) {
    c.put(at, radius8(tl));
    c.put(at + 1, radius8(tr));
    c.put(at + 2, radius8(br));
    c.put(at + 3, radius8(bl));
}

// TextBox coordinates: floor as 16 bits and the fraction in sixteenths (at most 15).
struct SubPixel {
    std::int64_t whole = 0;
    std::uint8_t sixteenths = 0;
};
// Flooring keeps the fraction non-negative for negative input: -1.25 gives whole -2 and 0.75,
// stored as 12 sixteenths. 0.99 would round to 16 sixteenths, so it is held at 15, which still
// fits the four bits draw_text_box gives it.
SubPixel sub_pixel(float v) {
    const double whole = std::floor(static_cast<double>(v));
    const double fraction = static_cast<double>(v) - whole;
    SubPixel s;
    s.whole = trunc_to_i64(whole);
    s.sixteenths = static_cast<std::uint8_t>(std::min<std::int64_t>(15, trunc_to_i64(fraction * 16.0 + 0.5)));
    return s;
}

std::uint16_t clamp16u(std::int64_t v) { return static_cast<std::uint16_t>(std::clamp<std::int64_t>(v, 0, 65535)); }

} // namespace

// --- frame --------------------------------------------------------------------------------

DisplayCommand& DisplayListBuilder::append(DisplayOp op) {
    // The caller fills a record after append returns, so its bytes are final only when the next
    // one is appended. That is when it enters the running hash, leaving just the newest record for
    // end_frame.
    if (hashed_ + 1 == list_.commands.size()) {
        running_hash_ = fnv1a_continue(running_hash_, list_.commands[hashed_].bytes, sizeof(DisplayCommand));
        ++hashed_;
    }
    // The new record starts as all zeros, which keeps bytes no op writes at 0 for the hash. The
    // returned reference lasts only until the next append, as the vector may reallocate.
    DisplayCommand& c = list_.commands.emplace_back();
    c.set_op(op);
    return c;
}

// Nothing of the frame's size or scale is recorded; the list, hash and hash position restart
// together, since they must describe the same records.
void DisplayListBuilder::begin_frame(int, int, float) {
    list_.clear();
    running_hash_ = kFnvOffsetBasis;
    hashed_ = 0;
}

void DisplayListBuilder::end_frame() {
    if (hashed_ > list_.commands.size()) {
        running_hash_ = kFnvOffsetBasis; // the list was emptied behind our back: start over
        hashed_ = 0;
    }
    // Works on a copy, so the running state still covers exactly the first hashed_ records.
    std::uint64_t h = running_hash_;
    const std::size_t rest = list_.commands.size() - hashed_;
    if (rest > 0) h = fnv1a_continue(h, list_.commands[hashed_].bytes, rest * sizeof(DisplayCommand));
    // The payload can only be hashed now, because its bytes come after those of every record. The
    // result equals display_list_hash for the same list.
    list_.hash = fnv1a_continue(h, list_.payload.data(), list_.payload.size());
    // Runs last because group bounds are read from finished records and their text bounds.
    finalize_display_list(list_);
}

// --- shapes -------------------------------------------------------------------------------

void DisplayListBuilder::fill_rect(const Rect& rect, Color color) {
    // Fields are 16-bit, so the rect goes through fit_rect16 first; when that gives nothing, no
    // record is made. The other rect-based shapes follow the same rule.
    const std::optional<Rect> r = fit_rect16(rect);
    if (!r) return;
    DisplayCommand& c = append(DisplayOp::FillRect);
    c.set_rect(4, *r);
    c.set_color(12, color);
}

void DisplayListBuilder::stroke_rect(const Rect& rect, Color color, float width) {
    // A stroke paints beyond its rect, so its width, rounded up, is passed as the reach for the
    // range test.
    const std::optional<Rect> r = fit_rect16(rect, ceil_to_i64(width));
    if (!r) return;
    DisplayCommand& c = append(DisplayOp::StrokeRect);
    c.set_rect(4, *r);
    c.set_color(12, color);
    c.put(16, width);
}

// Coordinates are stored as full floats, so no range test applies and a line is always recorded.
// Circles and arcs work the same way.
void DisplayListBuilder::draw_line(Color color, float x0, float y0, float x1, float y1, float width) {
    DisplayCommand& c = append(DisplayOp::Line);
    c.put(4, x0);
    c.put(8, y0);
    c.put(12, x1);
    c.put(16, y1);
    c.set_color(20, color);
    c.put(24, width);
}

void DisplayListBuilder::fill_circle(Color color, float cx, float cy, float r) {
    DisplayCommand& c = append(DisplayOp::Circle);
    c.put(4, cx);
    c.put(8, cy);
    c.put(12, r);
    c.set_color(16, color);
}

void DisplayListBuilder::stroke_arc(Color color, float cx, float cy, float r, float start_degrees,
                                    float end_degrees, float width) {
    DisplayCommand& c = append(DisplayOp::Arc);
    c.put(4, cx);
    c.put(8, cy);
    c.put(12, r);
    c.set_color(16, color);
    // Angles are cut to whole degrees and keep their low 16 bits: -90 is stored as 65446, which
    // reads as -90 when taken as signed, and 359.9 becomes 359.
    c.put(20, low16(trunc_to_i64(start_degrees)));
    c.put(22, low16(trunc_to_i64(end_degrees)));
    c.put(24, width);
}

void DisplayListBuilder::fill_rounded_rect(const Rect& rect, Color color, float radius) {
    const std::optional<Rect> r = fit_rect16(rect);
    if (!r) return;
    DisplayCommand& c = append(DisplayOp::FillRoundedRect);
    c.set_rect(4, *r);
    c.set_color(12, color);
    // A single radius keeps its full float value, unlike the per-corner radii of the varying ops.
    c.put(16, radius);
}

void DisplayListBuilder::stroke_rounded_rect(const Rect& rect, Color color, float radius, float width) {
    const std::optional<Rect> r = fit_rect16(rect, ceil_to_i64(width));
    if (!r) return;
    DisplayCommand& c = append(DisplayOp::StrokeRoundedRect);
    c.set_rect(4, *r);
    c.set_color(12, color);
    c.put(16, radius);
    c.put(20, width);
}

void DisplayListBuilder::fill_rounded_rect_varying(const Rect& rect, Color color, float top_left, float top_right,
                                                   float bottom_right, float bottom_left) {
    const std::optional<Rect> r = fit_rect16(rect);
    if (!r) return;
    DisplayCommand& c = append(DisplayOp::FillRoundedRectVarying);
    c.set_rect(4, *r);
    c.set_color(12, color);
    // Four corners share eight bytes, so each is cut to a whole number: 12.7 is stored as 12.
    c.put(16, low16(trunc_to_i64(top_left)));
    c.put(18, low16(trunc_to_i64(top_right)));
    c.put(20, low16(trunc_to_i64(bottom_right)));
    c.put(22, low16(trunc_to_i64(bottom_left)));
}

void DisplayListBuilder::stroke_rounded_rect_varying(const Rect& rect, Color color, float top_left,
                                                     float top_right, float bottom_right, float bottom_left,
                                                     float width) {
    const std::optional<Rect> r = fit_rect16(rect, ceil_to_i64(width));
    if (!r) return;
    DisplayCommand& c = append(DisplayOp::StrokeRoundedRectVarying);
    c.set_rect(4, *r);
    c.set_color(12, color);
    c.put(16, low16(trunc_to_i64(top_left)));
    c.put(18, low16(trunc_to_i64(top_right)));
    c.put(20, low16(trunc_to_i64(bottom_right)));
    c.put(22, low16(trunc_to_i64(bottom_left)));
    // The width follows the four packed radii, at byte 24; display_command_local_bounds reads it
    // from there.
    c.put(24, width);
}

void DisplayListBuilder::fill_border_ring(const Rect& rect, Color color, float radius, float width) {
    // The ring is an inset shadow without offset or blur, with the width as its spread. The spread
    // is stored as a whole number, so a width of 1.5 is recorded as 1.
    draw_box_shadow(rect, color, true, radius, 0, 0, 0, width);
}

void DisplayListBuilder::fill_linear_gradient(const Rect& rect, Color from, Color to, float angle, float top_left,
                                              float top_right, float bottom_right, float bottom_left) {
    const std::optional<Rect> r = fit_rect16(rect);
    if (!r) return;
    DisplayCommand& c = append(DisplayOp::LinearGradient);
    c.set_rect(4, *r);
    // A negative angle wraps in the same way as an arc's: -45 is stored as 65491.
    c.put(12, low16(trunc_to_i64(angle)));
    put_radii8(c, 14, top_left, top_right, bottom_right, bottom_left);
    c.set_color(20, from);
    c.set_color(24, to);
}

void DisplayListBuilder::fill_radial_gradient(const Rect& rect, Color inner, Color outer, float top_left,
                                              float top_right, float bottom_right, float bottom_left,
                                              float center_x_percent, float center_y_percent,
                                              float radius_percent) {
    const std::optional<Rect> r = fit_rect16(rect);
    if (!r) return;
    DisplayCommand& c = append(DisplayOp::RadialGradient);
    c.set_rect(4, *r);
    put_radii8(c, 12, top_left, top_right, bottom_right, bottom_left);
    // Percentages take one byte each. The centre may be anywhere from 0 to 100, while the radius
    // starts at 1 so that it is never zero: 0.3 rounds to 0 and is stored as 1.
    c.put(16, percent8(center_x_percent, 0, 100));
    c.put(17, percent8(center_y_percent, 0, 100));
    c.put(18, percent8(radius_percent, 1, 100));
    c.set_color(20, inner);
    c.set_color(24, outer);
}

void DisplayListBuilder::fill_stripe_pattern(const Rect& rect, Color color, float angle, float period,
                                             float top_left, float top_right, float bottom_right,
                                             float bottom_left) {
    const std::optional<Rect> r = fit_rect16(rect);
    if (!r) return;
    DisplayCommand& c = append(DisplayOp::StripePattern);
    c.set_rect(4, *r);
    c.put(12, low16(trunc_to_i64(angle)));
    // A period under 1 is raised to 1, so the record never holds a zero period.
    c.put(14, static_cast<std::uint16_t>(clamp_trunc(period, 1, 65535)));
    put_radii8(c, 16, top_left, top_right, bottom_right, bottom_left);
    c.set_color(20, color);
}

void DisplayListBuilder::fill_path(const float* commands, std::size_t count, const PathPaint& paint) {
    // The cap, join and width are placeholders: record_path_command writes them for strokes only,
    // so a fill's bytes there stay 0.
    record_path_command(*this, DisplayOp::FillPath, commands, count, paint, LineCap::Butt, LineJoin::Miter, 0);
}

void DisplayListBuilder::stroke_path(const float* commands, std::size_t count, const PathPaint& paint, LineCap cap,
                                     LineJoin join, float width) {
    // Written as a negated comparison so that NaN is refused along with zero and negative widths.
    if (!(width > 0)) return;
    record_path_command(*this, DisplayOp::StrokePath, commands, count, paint, cap, join, width);
}

void DisplayListBuilder::fill_tile_pattern(const Rect& rect, Color color, float cell_size, float line_width,
                                           float top_left, float top_right, float bottom_right, float bottom_left) {
    const std::optional<Rect> r = fit_rect16(rect);
    if (!r) return;
    DisplayCommand& c = append(DisplayOp::TilePattern);
    c.set_rect(4, *r);
    // Both sizes are at least 1 in the record, even when the caller passes 0.
    c.put(12, static_cast<std::uint16_t>(clamp_trunc(cell_size, 1, 65535)));
    c.put(14, static_cast<std::uint16_t>(clamp_trunc(line_width, 1, 65535)));
    put_radii8(c, 16, top_left, top_right, bottom_right, bottom_left);
    c.set_color(20, color);
}

void DisplayListBuilder::draw_box_shadow(const Rect& rect, Color color, bool inset, float radius, float dx,
                                         float dy, float blur, float spread) {
    // The values are narrowed before the reach is computed, so the range test uses exactly what
    // the record will hold. An offset of (4, 6) with blur 8 and spread 2 gives a reach of 6 + 2 +
    // 8 + 2 = 18.
    const std::int16_t sdx = low16_signed(trunc_to_i64(dx));
    const std::int16_t sdy = low16_signed(trunc_to_i64(dy));
    const std::int16_t sblur = low16_signed(trunc_to_i64(blur));
    const std::int16_t sspread = low16_signed(trunc_to_i64(spread));
    // The shadow reaches its offset plus blur and spread beyond the rect.
    const std::int64_t reach = std::max(std::abs(std::int64_t{sdx}), std::abs(std::int64_t{sdy})) +
                               std::max<std::int64_t>(sspread, 0) + std::max<std::int64_t>(sblur, 0) + 2;
    // The rect itself may lie out of range while its shadow still comes into it, which is why the
    // reach goes along.
    const std::optional<Rect> r = fit_rect16(rect, reach);
    if (!r) return;
    DisplayCommand& c = append(DisplayOp::BoxShadow);
    c.set_rect(4, *r);
    c.set_color(12, color);
    c.put(16, sdx);
    c.put(18, sdy);
    c.put(20, sblur);
    c.put(22, sspread);
    // Radius is cut to a whole number and held to 16 bits, unlike the offsets, which wrap.
    c.put(24, static_cast<std::uint16_t>(clamp_trunc(radius, 0, 65535)));
    c.put(26, static_cast<std::uint8_t>(inset ? 1 : 0));
}

// --- fonts and text -----------------------------------------------------------------------

std::uint32_t DisplayListBuilder::resolve_font(std::string_view families, int pixel_size, int weight, bool italic) {
    // Fonts belong to the delegate. Without one, the font and measuring calls answer with zeros or
    // false, and recording goes on with unmeasured text.
    return delegate_ ? delegate_->resolve_font(families, pixel_size, weight, italic) : 0;
}

bool DisplayListBuilder::register_font_face(std::string_view family, int weight, bool italic,
                                            std::span<const std::uint8_t> data) {
    return delegate_ ? delegate_->register_font_face(family, weight, italic, data) : false;
}

int DisplayListBuilder::measure_text(std::uint32_t font, std::string_view text) {
    return delegate_ ? delegate_->measure_text(font, text) : 0;
}

FontMetrics DisplayListBuilder::font_metrics(std::uint32_t font) {
    return delegate_ ? delegate_->font_metrics(font) : FontMetrics{};
}

Size DisplayListBuilder::measure_text_box(std::uint32_t font, std::string_view text, float max_width,
                                          float line_height_factor, float letter_spacing) {
    return delegate_ ? delegate_->measure_text_box(font, text, max_width, line_height_factor, letter_spacing)
                     : Size{};
}

// Stores a run at the end of the payload and returns its offset, giving the record's length
// through length_field. It may reallocate the payload, so no pointer into it may be held across
// the call.
std::uint32_t DisplayListBuilder::append_text(std::string_view text, std::uint16_t& length_field) {
    // Payload offsets are 32 bits: a run is cut (at a UTF-8 boundary) to what they can reach.
    std::size_t room = 0xFFFFFFFFu - kLongTextPrefix;
    // Bytes left after the existing payload, with space for a length prefix always set aside; 0
    // rather than a wrapped value when nothing is left.
    room = room > list_.payload.size() ? room - list_.payload.size() : 0;
    if (text.size() > room) {
        // Reading text[cut] is in bounds because the text is longer than room. Continuation bytes
        // have the form 10xxxxxx, so stepping back over them stops at the lead byte and the split
        // character is dropped whole.
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text = text.substr(0, cut);
    }
    // Taken before any prefix is written, so the slice of a long run begins at its prefix.
    const auto offset = static_cast<std::uint32_t>(list_.payload.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    // The comparison is strict because 0xFFFF marks the long form: a run of exactly 65535 bytes
    // has to use the prefix as well.
    if (text.size() < kLongTextLength) {
        length_field = static_cast<std::uint16_t>(text.size());
    } else {
        // Too long for the 16-bit field: the real length goes in front of the text.
        length_field = kLongTextLength;
        // A run of 70000 bytes stores 70000 in the prefix and takes 70004 bytes of payload.
        const auto real = static_cast<std::uint32_t>(text.size());
        const auto* prefix = reinterpret_cast<const std::uint8_t*>(&real);
        list_.payload.insert(list_.payload.end(), prefix, prefix + kLongTextPrefix);
    }
    list_.payload.insert(list_.payload.end(), bytes, bytes + text.size());
    return offset;
}

void DisplayListBuilder::set_text_bounds(const Rect& bounds) {
    // Must follow the append of its command, since the last entry is taken to be that command's.
    // Commands recorded since the previous text get empty entries, which local_rect passes over:
    // after a fill and a text, entry 0 is empty and entry 1 holds the text's bounds.
    list_.text_bounds.resize(list_.commands.size());
    list_.text_bounds.back() = bounds;
}

void DisplayListBuilder::draw_text(std::uint32_t font, const Point& origin, std::string_view text, Color color) {
    // The origin is stored in 16 bits; text placed beyond them is not drawn.
    if (!coord_fits(origin.x) || !coord_fits(origin.y)) return;
    std::uint16_t length = 0;
    const std::uint32_t offset = append_text(text, length);
    std::int64_t width = 0;
    std::int64_t height = 0;
    // Without a delegate both sizes stay 0, and display_command_local_bounds then reports the text
    // as having no bounds.
    if (delegate_ != nullptr) {
        width = delegate_->measure_text(font, text);
        const FontMetrics m = delegate_->font_metrics(font);
        // One line is as tall as ascender plus descender, rounded up so that a fraction of a pixel
        // still counts.
        height = ceil_to_i64(static_cast<double>(m.ascender + m.descender));
    }
    const std::uint16_t w = clamp16u(width);
    const std::uint16_t h = clamp16u(height);
    DisplayCommand& c = append(DisplayOp::Text);
    c.put(4, font);
    c.put(8, static_cast<std::int16_t>(origin.x));
    c.put(10, static_cast<std::int16_t>(origin.y));
    c.set_color(12, color);
    c.put(16, offset);
    c.put(20, length);
    c.put(22, w);
    c.put(24, h);
    // Uses the clamped sizes, so the side table and the record describe the same rect.
    set_text_bounds(Rect{origin.x, origin.y, w, h});
}

void DisplayListBuilder::draw_text_box(std::uint32_t font, std::string_view text, Color color, TextAlign align,
                                       float x, float y, float max_width, float line_height_factor,
                                       float letter_spacing) {
    // The origin is split into a 16-bit floor and sixteenths, so a text box keeps sub-pixel
    // placement that draw_text has no field for.
    const SubPixel sx = sub_pixel(x);
    const SubPixel sy = sub_pixel(y);
    if (!coord_fits(sx.whole) || !coord_fits(sy.whole)) return;
    std::uint16_t length = 0;
    const std::uint32_t offset = append_text(text, length);
    Size measured{};
    if (delegate_ != nullptr) {
        measured = delegate_->measure_text_box(font, text, max_width, line_height_factor, letter_spacing);
    }
    DisplayCommand& c = append(DisplayOp::TextBox);
    c.put(4, font);
    c.put(8, static_cast<std::int16_t>(sx.whole));
    c.put(10, static_cast<std::int16_t>(sy.whole));
    c.set_color(12, color);
    c.put(16, offset);
    c.put(20, length);
    // Anything above the field's range, infinity included, is stored as 65535.
    c.put(22, max_width > 65535.0f ? std::uint16_t{65535} : static_cast<std::uint16_t>(clamp_trunc(max_width, 0, 65535)));
    // Line height and letter spacing are kept in hundredths: a factor of 1.5 is stored as 150.
    // Spacing may be negative, so -0.5 is stored as -50 in a signed field.
    c.put(24, static_cast<std::uint16_t>(clamp_trunc(static_cast<double>(line_height_factor) * 100.0, 0, 65535)));
    c.put(26, static_cast<std::int16_t>(clamp_trunc(static_cast<double>(letter_spacing) * 100.0, -32768, 32767)));
    c.put(28, static_cast<std::uint8_t>(align));
    // x takes the high four bits and y the low four: x = 10.3 and y = 20.5 give 5 and 8
    // sixteenths, stored as 5 * 16 + 8 = 88.
    c.put(29, static_cast<std::uint8_t>((sx.sixteenths << 4) | sy.sixteenths));
    c.put(30, clamp16u(measured.height));

    const std::int64_t w = std::max(measured.width, 0);
    const std::int64_t h = std::max(measured.height, 0);
    std::int64_t left = sx.whole;
    // The bounds follow the measured text inside the box. With a maximum width of 200 and text 80
    // wide, right alignment moves left by 120 and centring by 60.
    if (align == TextAlign::Right) left += floor_to_i64(static_cast<double>(max_width) - static_cast<double>(w));
    else if (align == TextAlign::Center) left += floor_to_i64((static_cast<double>(max_width) - static_cast<double>(w)) * 0.5);
    // The extra 1 on each extent makes up for the fraction lost when the origin was floored.
    set_text_bounds(Rect{static_cast<std::int32_t>(std::clamp<std::int64_t>(left, INT32_MIN, INT32_MAX)),
                         static_cast<std::int32_t>(sy.whole), static_cast<std::int32_t>(w + 1),
                         static_cast<std::int32_t>(h + 1)});
}

// --- images -------------------------------------------------------------------------------

int DisplayListBuilder::load_image(std::string_view path) { return delegate_ ? delegate_->load_image(path) : 0; }

Size DisplayListBuilder::image_size(int image) { return delegate_ ? delegate_->image_size(image) : Size{}; }

void DisplayListBuilder::draw_image(int image, const Rect& destination, const Rect& source) {
    const std::optional<Rect> dest = fit_rect16(destination);
    if (!dest) return;
    DisplayCommand& c = append(DisplayOp::Image);
    c.put(4, static_cast<std::int32_t>(image));
    c.set_rect(8, *dest);
    // The source only selects image pixels, so it is clamped to 16 bits and never causes the draw
    // to be dropped.
    c.set_rect(16, clamp_rect16(source));
}

void DisplayListBuilder::draw_image_handle(const ImageHandle& image, const Rect& destination, const Rect& source) {
    // The destination is tested here as well as in draw_image, so a handle is kept only when a
    // record that uses it follows.
    if (!image.is_valid() || !fit_rect16(destination)) return;
    list_.images.push_back(image);
    draw_image(static_cast<int>(image.backend_id()), destination, source);
}

void DisplayListBuilder::draw_texture(std::uint64_t texture, int width, int height, bool flip_y,
                                      const Rect& destination) {
    // A zero texture or an empty size on either side draws nothing and leaves no record. Both
    // sizes are therefore positive below and need only an upper limit.
    if (texture == 0 || width <= 0 || height <= 0 || destination.w <= 0 || destination.h <= 0) return;
    const std::optional<Rect> dest = fit_rect16(destination);
    if (!dest) return;
    DisplayCommand& c = append(DisplayOp::Texture);
    // The handle is 64 bits wide and fills bytes 4 to 11, which puts the destination at 12 rather
    // than at 8 as for images.
    c.put(4, texture);
    c.set_rect(12, *dest);
    c.put(20, static_cast<std::uint16_t>(std::min(width, 65535)));
    c.put(22, static_cast<std::uint16_t>(std::min(height, 65535)));
    c.put(24, static_cast<std::uint8_t>(flip_y ? 1 : 0));
}

int DisplayListBuilder::create_image_rgba(int width, int height, const std::uint8_t* pixels) {
    // Creating, updating and deleting images act on the delegate at once and are not recorded, so
    // they take effect before the list is drawn by anyone reading it later.
    return delegate_ ? delegate_->create_image_rgba(width, height, pixels) : 0;
}

void DisplayListBuilder::update_image(int image, const std::uint8_t* pixels) {
    if (delegate_ != nullptr) delegate_->update_image(image, pixels);
}

void DisplayListBuilder::delete_image(int image) {
    if (delegate_ != nullptr) delegate_->delete_image(image);
}

// --- state --------------------------------------------------------------------------------

void DisplayListBuilder::push_clip(const Rect& rect) {
    // Never dropped: its pop must find it. A clip beyond the range becomes empty.
    append(DisplayOp::PushClip).set_rect(4, clamp_rect16(rect));
}

void DisplayListBuilder::pop_clip() { append(DisplayOp::PopClip); }

// The alpha is stored as given, without limiting it to 0 to 1.
void DisplayListBuilder::push_opacity(float alpha) { append(DisplayOp::PushOpacity).put(4, alpha); }

void DisplayListBuilder::pop_opacity() { append(DisplayOp::PopOpacity); }

void DisplayListBuilder::push_transform(const Transform2D& t) {
    // Recorded even for an identity transform, so that each push has a record for its pop to match
    // in finalize_display_list.
    DisplayCommand& c = append(DisplayOp::PushTransform);
    c.put(4, t.a);
    c.put(8, t.b);
    c.put(12, t.c);
    c.put(16, t.d);
    c.put(20, t.e);
    c.put(24, t.f);
}

void DisplayListBuilder::pop_transform() { append(DisplayOp::PopTransform); }

// --- paths --------------------------------------------------------------------------------

void record_path_command(DisplayListBuilder& builder, DisplayOp op, const float* commands, std::size_t count,
                         const PathPaint& paint, LineCap cap, LineJoin join, float width) {
    // Nothing is written for an empty path, neither payload nor record.
    if (commands == nullptr || count == 0) return;
    bool any = false;
    float min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    auto see = [&](float x, float y) {
        // The first point sets all four limits; starting from the zeros above would stretch the
        // bounds to the origin.
        if (!any) {
            min_x = max_x = x;
            min_y = max_y = y;
            any = true;
            return;
        }
        min_x = std::min(min_x, x);
        max_x = std::max(max_x, x);
        min_y = std::min(min_y, y);
        max_y = std::max(max_y, y);
    };
    for_each_path_command(commands, count, [&](PathVerb verb, const float* p) {
        switch (verb) {
        case PathVerb::MoveTo:
        case PathVerb::LineTo: see(p[0], p[1]); break;
        // A cubic stays within the hull of its end and control points, so including the control
        // points bounds it without solving for its extremes. The box may be larger than the curve.
        case PathVerb::CubicTo:
            see(p[0], p[1]);
            see(p[2], p[3]);
            see(p[4], p[5]);
            break;
        case PathVerb::Close: break;
        }
    });
    // A path made only of closes has no point to bound and is dropped.
    if (!any) return;

    // A stroke adds half its width to the margin of 1: width 4 gives 3, while a fill gets 1.
    const double pad = op == DisplayOp::StrokePath ? 0.5 * static_cast<double>(width) + 1.0 : 1.0;
    const std::int64_t left = floor_to_i64(static_cast<double>(min_x) - pad);
    const std::int64_t top = floor_to_i64(static_cast<double>(min_y) - pad);
    const std::int64_t right = ceil_to_i64(static_cast<double>(max_x) + pad);
    const std::int64_t bottom = ceil_to_i64(static_cast<double>(max_y) + pad);
    // Decided before the payload is touched, so a path out of range leaves no stray bytes in the
    // hash.
    if (axis_outside16(left, right - left, 0) || axis_outside16(top, bottom - top, 0)) return;
    const Axis16 bx = clamp_axis16(left, right - left);
    const Axis16 by = clamp_axis16(top, bottom - top);

    DisplayList& list = builder.list();
    std::vector<std::uint8_t>& payload = list.payload;
    // Rounds the payload size up to a multiple of 4, as text runs can end anywhere: 13 becomes 16.
    // The filler is zero because it is hashed with the rest.
    payload.resize((payload.size() + 3) & ~std::size_t{3}, 0);
    const auto offset = static_cast<std::uint32_t>(payload.size());
    const std::uint32_t n = std::min<std::uint32_t>(paint.stop_count, PathPaint::kMaxStops);
    // Each stop takes 8 bytes, 4 for its offset and 4 for its colour, and count is in floats. Two
    // stops and 10 floats make 36 + 16 + 40 = 92 bytes.
    const std::size_t length = kPathHeaderBytes + 8 * std::size_t{n} + 4 * count;
    payload.resize(payload.size() + length);
    // Taken after the last resize, since growing the payload may move it; nothing below may add to
    // the payload while block is in use.
    std::uint8_t* block = payload.data() + offset;
    auto put = [&block](std::size_t at, auto v) { std::memcpy(block + at, &v, sizeof v); };
    put(0, static_cast<std::uint32_t>(paint.kind));
    const float geometry[7] = {paint.x0, paint.y0, paint.x1, paint.y1, paint.inner_radius, paint.radius_x,
                               paint.radius_y};
    std::memcpy(block + 4, geometry, sizeof geometry);
    put(32, n);
    for (std::uint32_t i = 0; i < n; ++i) {
        // All offsets come first, then all colours. With two stops the offsets are at 36 and 40,
        // the colours at 44 and 48, and the path floats begin at 52.
        put(kPathHeaderBytes + 4 * i, paint.stop_offsets[i]);
        put(kPathHeaderBytes + 4 * (n + i), style_word_from_color(paint.stop_colors[i]));
    }
    std::memcpy(block + kPathHeaderBytes + 8 * n, commands, 4 * count);

    // Appending changes only the command vector, so the payload block written above stays where
    // offset says.
    DisplayCommand& c = builder.append(op);
    c.put(4, offset);
    c.put(8, static_cast<std::uint32_t>(length));
    c.set_rect(12, Rect{static_cast<std::int32_t>(bx.pos), static_cast<std::int32_t>(by.pos),
                        static_cast<std::int32_t>(bx.extent), static_cast<std::int32_t>(by.extent)});
    // Fills leave these bytes at 0, so two equal fills have equal records.
    if (op == DisplayOp::StrokePath) {
        c.put(20, width);
        c.put(24, static_cast<std::uint8_t>(cap));
        c.put(25, static_cast<std::uint8_t>(join));
    }
}

} // namespace orvaneui::detail
