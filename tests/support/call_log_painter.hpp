// A Painter for tests that logs every drawing call as one readable line and
// answers font and image queries from a simple model: a font of pixel size s
// advances s/2 per code point, rises 0.8 s above the baseline and 0.2 s below,
// and spaces lines 1.2 s apart.
//
// Lines look like
//   fill_rect 10 20 30 40 #ff0000ff
//   draw_text font=65552 at 4 8 #000000ff "Hello"
//   fill_path M20 0 L100 0 Z paint=solid #000000ff
// Numbers print with %g. Queries (fonts, measuring, image sizes) are logged
// only when log_queries is set, so layout tests see drawing alone.
#pragma once

#include "support/line_log.hpp"
#include "orvaneui/image_handle.hpp"
#include "orvaneui/painter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::test {

// Turns painter calls into text lines in one vector, so a test can compare what was drawn without
// a window or a real font. Overrides format their arguments with the static helpers for
// rectangles, colours, radii, paths and paints, then pass them to add, or to query when the caller
// wants an answer back. Font answers are worked out from the handle alone, because the pixel size
// is packed into it. Image answers come from a map filled when an image is loaded or created and
// trimmed when it is deleted. No call needs an earlier begin_frame, and the log grows across
// frames until it is cleared.
class CallLogPainter : public Painter {
public:
    // Entries stand in call order; with log_queries on, queries are interleaved with the drawing
    // they led to.
    std::vector<std::string> calls;
    // May be switched in the middle of a test, since it is read at each query. Creating, updating
    // and deleting images are logged either way because they go through add.
    bool log_queries = false;
    // Images known by id: what load_image and create_image_rgba made.
    std::map<int, Size> images;
    // The size load_image gives every file that is not in `missing_files`.
    Size loaded_image_size{16, 16};
    // Names are compared whole with the string given to load_image, so an entry must be spelled
    // exactly as the caller passes it.
    std::vector<std::string> missing_files;
    // Faces register_font_face accepted, as "family:weight:italic".
    std::vector<std::string> registered_faces;

    // The whole log, one call per line.
    std::string log() const { return join_lines(calls); }
    // Empties the log only. Known images, registered faces and the next image id stay, so ids
    // handed out before remain valid.
    void clear() { calls.clear(); }

    // --- the font model ---------------------------------------------------------------
    static std::uint32_t font_handle(int face, int pixel_size) {
        // The face sits in the high 16 bits and the size in the low 16: face 1 at 16 px is 65536 +
        // 16 = 65552. Sizes above 65535 lose their upper bits.
        return (static_cast<std::uint32_t>(face) << 16) | (static_cast<std::uint32_t>(pixel_size) & 0xFFFFu);
    }
    // Undoes the packing in font_handle: 65552 gives 16. Handle 0 gives size 0, hence zero advance
    // and zero line height.
    static int font_size(std::uint32_t font) { return static_cast<int>(font & 0xFFFFu); }
    static int code_points(std::string_view text) {
        int n = 0;
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so the two bytes C3 A9
        // count as one code point. The comparison adds 0 or 1.
        for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return n;
    }

    // --- frame --------------------------------------------------------------------------
    void begin_frame(int width, int height, float ratio) override {
        add("begin_frame %d %d %g", width, height, ratio);
    }
    void end_frame() override { add("end_frame"); }

    // --- shapes -------------------------------------------------------------------------
    void fill_rect(const Rect& r, Color c) override { add("fill_rect %s %s", rect(r).c_str(), color(c).c_str()); }
    void stroke_rect(const Rect& r, Color c, float width) override {
        add("stroke_rect %s %s w=%g", rect(r).c_str(), color(c).c_str(), width);
    }
    void draw_line(Color c, float x0, float y0, float x1, float y1, float width) override {
        add("draw_line %g %g %g %g %s w=%g", x0, y0, x1, y1, color(c).c_str(), width);
    }
    void fill_circle(Color c, float cx, float cy, float r) override {
        add("fill_circle %g %g r=%g %s", cx, cy, r, color(c).c_str());
    }
    void stroke_arc(Color c, float cx, float cy, float r, float start, float end, float width) override {
        add("stroke_arc %g %g r=%g %g..%g %s w=%g", cx, cy, r, start, end, color(c).c_str(), width);
    }
    void fill_rounded_rect(const Rect& r, Color c, float radius) override {
        add("fill_rounded_rect %s %s r=%g", rect(r).c_str(), color(c).c_str(), radius);
    }
    void stroke_rounded_rect(const Rect& r, Color c, float radius, float width) override {
        add("stroke_rounded_rect %s %s r=%g w=%g", rect(r).c_str(), color(c).c_str(), radius, width);
    }
    void fill_rounded_rect_varying(const Rect& r, Color c, float tl, float tr, float br, float bl) override {
        // Corner radii are printed in the order top left, top right, bottom right, bottom left, so
        // a shape rounded only at the top by 4 ends in r=4,4,0,0.
        add("fill_rounded_rect_varying %s %s r=%s", rect(r).c_str(), color(c).c_str(), radii(tl, tr, br, bl).c_str());
    }
    void stroke_rounded_rect_varying(const Rect& r, Color c, float tl, float tr, float br, float bl,
                                     float width) override {
        add("stroke_rounded_rect_varying %s %s r=%s w=%g", rect(r).c_str(), color(c).c_str(),
            radii(tl, tr, br, bl).c_str(), width);
    }
    void fill_border_ring(const Rect& r, Color c, float radius, float width) override {
        add("fill_border_ring %s %s r=%g w=%g", rect(r).c_str(), color(c).c_str(), radius, width);
    }
    void fill_linear_gradient(const Rect& r, Color from, Color to, float angle, float tl, float tr, float br,
                              float bl) override {
        add("fill_linear_gradient %s %s %s angle=%g r=%s", rect(r).c_str(), color(from).c_str(), color(to).c_str(),
            angle, radii(tl, tr, br, bl).c_str());
    }
    void fill_radial_gradient(const Rect& r, Color inner, Color outer, float tl, float tr, float br, float bl,
                              float cx, float cy, float radius) override {
        // The doubled percent signs print one each: the centre and radius are logged as
        // percentages, just as passed and not converted to pixels. They follow the corner radii,
        // as in the parameter list.
        add("fill_radial_gradient %s %s %s r=%s at %g%% %g%% radius=%g%%", rect(r).c_str(), color(inner).c_str(),
            color(outer).c_str(), radii(tl, tr, br, bl).c_str(), cx, cy, radius);
    }
    void fill_stripe_pattern(const Rect& r, Color c, float angle, float period, float tl, float tr, float br,
                             float bl) override {
        add("fill_stripe_pattern %s %s angle=%g period=%g r=%s", rect(r).c_str(), color(c).c_str(), angle, period,
            radii(tl, tr, br, bl).c_str());
    }
    void fill_path(const float* commands, std::size_t count, const PathPaint& paint) override {
        add("fill_path %s paint=%s", path(commands, count).c_str(), paint_text(paint).c_str());
    }
    void stroke_path(const float* commands, std::size_t count, const PathPaint& paint, LineCap cap, LineJoin join,
                     float width) override {
        // Cap and join are logged as the numeric values of their enums, so reordering the
        // enumerators would change expected logs.
        add("stroke_path %s paint=%s cap=%d join=%d w=%g", path(commands, count).c_str(), paint_text(paint).c_str(),
            static_cast<int>(cap), static_cast<int>(join), width);
    }
    void fill_tile_pattern(const Rect& r, Color c, float cell, float line, float tl, float tr, float br,
                           float bl) override {
        add("fill_tile_pattern %s %s cell=%g line=%g r=%s", rect(r).c_str(), color(c).c_str(), cell, line,
            radii(tl, tr, br, bl).c_str());
    }
    void draw_box_shadow(const Rect& r, Color c, bool inset, float radius, float dx, float dy, float blur,
                         float spread) override {
        add("draw_box_shadow %s %s%s r=%g d=%g %g blur=%g spread=%g", rect(r).c_str(), color(c).c_str(),
            inset ? " inset" : "", radius, dx, dy, blur, spread);
    }

    // --- fonts and text ---------------------------------------------------------------
    std::uint32_t resolve_font(std::string_view families, int pixel_size, int weight, bool italic) override {
        query("resolve_font \"%.*s\" %d %d%s", static_cast<int>(families.size()), families.data(), pixel_size, weight,
              italic ? " italic" : "");
        // Handle 0 means no font, and the measuring methods answer it with empty sizes. Any other
        // request gets face 1, whatever the families, weight or slant, so these never alter
        // measured widths.
        if (families.empty() || pixel_size <= 0) return 0;
        return font_handle(1, pixel_size);
    }
    bool register_font_face(std::string_view family, int weight, bool italic,
                            std::span<const std::uint8_t> data) override {
        query("register_font_face \"%.*s\" %d%s %zu bytes", static_cast<int>(family.size()), family.data(), weight,
              italic ? " italic" : "", data.size());
        // Empty data is refused and leaves no entry. Other bytes are accepted without being
        // parsed, and registering the same face twice records it twice. A bold italic face is
        // noted like Body:700:1.
        if (data.empty()) return false;
        registered_faces.push_back(std::string(family) + ":" + std::to_string(weight) + ":" + (italic ? "1" : "0"));
        return true;
    }
    int measure_text(std::uint32_t font, std::string_view text) override {
        query("measure_text font=%u \"%.*s\"", font, static_cast<int>(text.size()), text.data());
        // Rounds up to whole pixels: five code points at 16 px give 40, at 15 px 37.5 becomes 38.
        // There is no wrapping here, and a newline counts as one more code point.
        return static_cast<int>(std::ceil(advance(font) * static_cast<float>(code_points(text))));
    }
    FontMetrics font_metrics(std::uint32_t font) override {
        query("font_metrics font=%u", font);
        const float s = static_cast<float>(font_size(font));
        // Without a font the metrics are value-initialised. At 10 px the line below gives 8 above
        // the baseline, 2 below and a spacing of 12.
        if (font == 0) return {};
        return FontMetrics{0.8f * s, 0.2f * s, 1.2f * s};
    }
    void draw_text(std::uint32_t font, const Point& origin, std::string_view text, Color c) override {
        add("draw_text font=%u at %d %d %s \"%.*s\"", font, origin.x, origin.y, color(c).c_str(),
            static_cast<int>(text.size()), text.data());
    }
    Size measure_text_box(std::uint32_t font, std::string_view text, float max_width, float line_height_factor,
                          float letter_spacing) override {
        query("measure_text_box font=%u \"%.*s\" max=%g lh=%g ls=%g", font, static_cast<int>(text.size()),
              text.data(), max_width, line_height_factor, letter_spacing);
        if (font == 0) return {};
        return text_box_size(font, text, max_width, line_height_factor, letter_spacing);
    }
    void draw_text_box(std::uint32_t font, std::string_view text, Color c, TextAlign align, float x, float y,
                       float max_width, float line_height_factor, float letter_spacing) override {
        // Logs the box as requested and does not wrap the text, so a test that needs the wrapped
        // size must ask measure_text_box with the same values.
        add("draw_text_box font=%u at %g %g %s align=%d max=%g lh=%g ls=%g \"%.*s\"", font, x, y, color(c).c_str(),
            static_cast<int>(align), max_width, line_height_factor, letter_spacing, static_cast<int>(text.size()),
            text.data());
    }

    // --- images -------------------------------------------------------------------------
    int load_image(std::string_view file) override {
        query("load_image \"%.*s\"", static_cast<int>(file.size()), file.data());
        // The file is never opened; success depends only on this list. Each successful load makes
        // a new id, even for a name loaded before.
        for (const std::string& missing : missing_files) {
            if (missing == file) return 0;
        }
        // Takes the size as it is now, so changing loaded_image_size affects later loads and not
        // images already made.
        return new_image(loaded_image_size);
    }
    Size image_size(int image) override {
        query("image_size %d", image);
        auto it = images.find(image);
        // Unknown and deleted ids both answer an empty size.
        return it != images.end() ? it->second : Size{};
    }
    void draw_image(int image, const Rect& dest, const Rect& src) override {
        add("draw_image %d %s from %s", image, rect(dest).c_str(), rect(src).c_str());
    }
    void draw_image_handle(const ImageHandle& image, const Rect& dest, const Rect& src) override {
        add("draw_image_handle %u %s from %s", image.backend_id(), rect(dest).c_str(), rect(src).c_str());
    }
    void draw_texture(std::uint64_t texture, int width, int height, bool flip_y, const Rect& dest) override {
        // The cast matches %llu exactly, as std::uint64_t is a different type on some platforms.
        add("draw_texture %llu %dx%d%s %s", static_cast<unsigned long long>(texture), width, height,
            flip_y ? " flip" : "", rect(dest).c_str());
    }
    int create_image_rgba(int width, int height, const std::uint8_t* pixels) override {
        // Logged before the check, so a refused creation still shows in the log. The pixels are
        // only tested for null, never read or kept.
        add("create_image_rgba %dx%d", width, height);
        if (pixels == nullptr || width <= 0 || height <= 0) return 0;
        return new_image(Size{width, height});
    }
    void update_image(int image, const std::uint8_t*) override { add("update_image %d", image); }
    void delete_image(int image) override {
        add("delete_image %d", image);
        // Erasing an id that is not in the map does nothing, but the call is still logged.
        images.erase(image);
    }

    // --- state --------------------------------------------------------------------------
    void push_clip(const Rect& r) override { add("push_clip %s", rect(r).c_str()); }
    void pop_clip() override { add("pop_clip"); }
    void push_opacity(float alpha) override { add("push_opacity %g", alpha); }
    void pop_opacity() override { add("pop_opacity"); }
    void push_transform(const Transform2D& t) override {
        add("push_transform %g %g %g %g %g %g", t.a, t.b, t.c, t.d, t.e, t.f);
    }
    void pop_transform() override { add("pop_transform"); }

    // --- formatting -----------------------------------------------------------------
    static std::string rect(const Rect& r) {
        return format("%d %d %d %d", r.x, r.y, r.w, r.h);
    }
    static std::string color(Color c) { return format("#%02x%02x%02x%02x", c.r, c.g, c.b, c.a); }
    static std::string radii(float tl, float tr, float br, float bl) {
        return format("%g,%g,%g,%g", tl, tr, br, bl);
    }
    static std::string path(const float* commands, std::size_t count) {
        std::string out;
        // Walks the flat float array one command at a time; p points at the coordinates of the
        // current verb, and Close reads none. A triangle might come out as M0 0 L10 0 L10 10 Z.
        detail::for_each_path_command(commands, count, [&out](PathVerb verb, const float* p) {
            if (!out.empty()) out += ' ';
            switch (verb) {
            case PathVerb::MoveTo: out += format("M%g %g", p[0], p[1]); break;
            case PathVerb::LineTo: out += format("L%g %g", p[0], p[1]); break;
            case PathVerb::CubicTo:
                out += format("C%g %g %g %g %g %g", p[0], p[1], p[2], p[3], p[4], p[5]);
                break;
            case PathVerb::Close: out += 'Z'; break;
            }
        });
        // A path that yields no command gets a visible word, so the log line does not show a blank
        // where the path belongs.
        return out.empty() ? "(empty)" : out;
    }
    static std::string paint_text(const PathPaint& paint) {
        std::string out;
        switch (paint.kind) {
        case PathPaintKind::Linear:
            out = format("linear %g %g -> %g %g", paint.x0, paint.y0, paint.x1, paint.y1);
            break;
        case PathPaintKind::Radial:
            out = format("radial %g %g inner=%g r=%g %g", paint.x0, paint.y0, paint.inner_radius, paint.radius_x,
                         paint.radius_y);
            break;
        // Every kind other than linear and radial is printed as solid from the first stop colour,
        // and returns before the stop list, so stop_count plays no part.
        default: return "solid " + color(paint.stop_colors[0]);
        }
        // Capped so that a larger stop_count cannot take the loop past kMaxStops entries. Two
        // stops from red to blue append 0 #ff0000ff 1 #0000ffff after the geometry.
        const int n = paint.stop_count < PathPaint::kMaxStops ? paint.stop_count : PathPaint::kMaxStops;
        for (int i = 0; i < n; ++i) out += format(" %g %s", paint.stop_offsets[i], color(paint.stop_colors[i]).c_str());
        return out;
    }

protected:
    // Arguments end up in a C variadic call, so strings must be passed as c_str() and scoped enums
    // cast to int. The temporaries behind those pointers live until the whole add statement ends.
    template <class... Args>
    void add(const char* fmt, Args... args) {
        calls.push_back(format(fmt, args...));
    }
    template <class... Args>
    void query(const char* fmt, Args... args) {
        // With the flag off only the formatting is skipped; the caller has already evaluated the
        // arguments.
        if (log_queries) calls.push_back(format(fmt, args...));
    }
    template <class... Args>
    static std::string format(const char* fmt, Args... args) {
        // The first pass writes nothing and returns the length needed, without the terminator, so
        // lines have no length limit. A negative result, meaning a formatting error, becomes an
        // empty string.
        const int n = std::snprintf(nullptr, 0, fmt, args...);
        std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
        // The extra one leaves room for the terminator, which lands on the string's own closing
        // null. Without it the last character would be cut off.
        std::snprintf(out.data(), out.size() + 1, fmt, args...);
        return out;
    }
    // Chosen over the template when there are no arguments. The text is taken literally, so a
    // percent sign in it would not be treated as a conversion.
    static std::string format(const char* fmt) { return fmt; }

private:
    static float advance(std::uint32_t font) { return 0.5f * static_cast<float>(font_size(font)); }

    float line_height(std::uint32_t font, float factor) {
        const float s = static_cast<float>(font_size(font));
        // A factor of zero or less falls back to the font model's normal spacing: at 10 px, factor
        // 1.5 gives 15 and factor 0 gives 12.
        return factor > 0 ? s * factor : 1.2f * s;
    }

    // Greedy word wrap at max_width (unbounded from 60000), newlines always break.
    Size text_box_size(std::uint32_t font, std::string_view text, float max_width, float factor, float spacing) {
        const bool bounded = max_width < 60000.0f;
        // Letter spacing is added to every code point, spaces and the last letter of a line
        // included.
        const float step = advance(font) + spacing;
        float widest = 0;
        int lines = 0;
        std::size_t start = 0;
        // Using <= gives empty text one line of zero width, and makes a trailing newline open one
        // more empty line.
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            float line = 0;
            std::size_t word_start = start;
            ++lines;
            while (word_start < end) {
                std::size_t word_end = text.find(' ', word_start);
                // The search may find a space beyond this line's newline, or none at all; either
                // way the word stops at the end of the line.
                if (word_end == std::string_view::npos || word_end > end) word_end = end;
                const float word = step * static_cast<float>(code_points(text.substr(word_start, word_end - word_start)));
                // The space is charged only when something precedes the word. Two spaces in a row
                // yield an empty word that still adds one step, while a leading space adds
                // nothing.
                const float with_space = line > 0 ? line + step + word : word;
                // The line > 0 test keeps a word wider than the box whole on its own line, instead
                // of leaving an empty line before it. At 10 px with a limit of 30, "aa bbb cc"
                // reaches 10, then exactly 30, which still fits; adding cc would make 45, so it
                // wraps and the box is 30 by 24.
                if (bounded && line > 0 && with_space > max_width) {
                    widest = std::max(widest, line);
                    ++lines;
                    // The space at the break is dropped, so the new line starts with the word
                    // alone.
                    line = word;
                } else {
                    line = with_space;
                }
                word_start = word_end + 1;
            }
            // The last line of a paragraph never passes through the wrap branch, so its width is
            // taken into account here.
            widest = std::max(widest, line);
            start = end + 1;
        }
        return Size{static_cast<int>(std::ceil(widest)),
                    static_cast<int>(std::ceil(line_height(font, factor) * static_cast<float>(lines)))};
    }

    int new_image(Size size) {
        // Ids only count up and are not reused after a delete, so a stale id cannot match a newer
        // image. Starting at 1 keeps 0 free as the failure answer.
        const int id = next_image_++;
        images[id] = size;
        return id;
    }

    int next_image_ = 1;
};

} // namespace orvaneui::test
