// Text-control geometry, the layout key and the per-document line-layout
// cache.
#include "document/layout/text_control_geometry.hpp"

#include "document/block_helpers.hpp"
#include "document/document_impl.hpp"
#include "document/layout/box_edges.hpp"
#include "document/layout/text_line_layout.hpp"
#include "orvaneui/painter.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace orvaneui::detail {

// --- laid-out text ---------------------------------------------------------------------

namespace {

// Null until a source is installed; laid_out_text then uses the control's own value.
std::atomic<ComposedTextSource> g_composed_text_source{nullptr};

// A width limit large enough that measuring a text never wraps it.
constexpr float kUnboundedWidth = 1000000.0f;

} // namespace

void set_composed_text_source(ComposedTextSource source) { g_composed_text_source.store(source); }

std::string_view laid_out_text(const DocumentImpl& doc, int block, const Block& control) {
    const ComposedTextSource source = g_composed_text_source.load();
    return source != nullptr ? source(doc, block, control) : std::string_view(control.control().value);
}

// --- geometry ---------------------------------------------------------------------------

namespace {

// Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3. Negative input occurs
// when a line is taller than its box or a text wider than it.
int round_half_away(double v) { return int(std::lround(v)); }

float font_px(const ComputedStyle& c) { return c.font_size == 0 ? 16.0f : float(c.font_size); }

// The style's line height as a factor of the font size; 0 for normal.
float line_height_factor(const ComputedStyle& c) {
    // A positive line height is in hundredths of the font size, a negative one is in px: 150 gives
    // 1.5, and -24 at font size 16 gives 1.5 as well.
    if (c.line_height > 0) return float(c.line_height) / 100.0f;
    if (c.line_height < 0) return c.font_size == 0 ? 0.0f : float(-c.line_height) / float(c.font_size);
    return 0;
}

// Line height in px: from the style when it gives one, else the font's own,
// else 1.32 times the font size.
float style_line_height_px(const ComputedStyle& c, float font_line_height) {
    if (c.line_height != 0) return font_px(c) * line_height_factor(c);
    if (font_line_height > 0) return font_line_height;
    return font_px(c) * 1.32f;
}

bool single_line_input(const DocumentImpl& doc, int block, const Block& b) {
    return nearest_block_with_tag(doc.blocks, block, "textarea") < 0 && b.tag == "input" &&
           b.control().input_type != "checkbox" && b.control().input_type != "radio";
}

// Plain measuring takes no letter spacing, so spaced text goes through the box measurement,
// without a width limit.
int text_width(Painter& painter, const TextControlGeometry& g, std::string_view text) {
    if (g.letter_spacing != 0) {
        return painter.measure_text_box(g.font, text, kUnboundedWidth, g.line_height, g.letter_spacing).width;
    }
    return painter.measure_text(g.font, text);
}

} // namespace

// Works from the outside in: border box, borders and padding, scrolling, vertical centring,
// indent, then alignment. The order matters, since the percentage indent needs the content width
// and the alignment needs the width left after the indent. An index out of range gives the default
// geometry.
TextControlGeometry text_control_geometry(const DocumentImpl& doc, int block, Painter& painter) {
    TextControlGeometry g;
    if (block < 0 || std::size_t(block) >= doc.blocks.size()) return g;
    const Block& b = doc.blocks[std::size_t(block)];
    const StyleStore& store = doc.styles.style_store;
    const ComputedStyle& c = store.computed(b.element);
    g.font = painter.resolve_font(store.font_family_of(c.font_family), int(font_px(c)), c.font_weight,
                                  c.font_style != ComputedStyle::FontStyle::Normal);
    // Negative padding counts as 0 on each side.
    const int left = border_px(c, BoxSide::Left) + std::max<int>(0, c.padding_left);
    const int top = border_px(c, BoxSide::Top) + std::max<int>(0, c.padding_top);
    g.x = b.rect.x + left;
    g.y = b.rect.y + top - scroll_offset_y_for(doc.blocks, store, block);
    // A textarea's own scroll position is taken off in addition to the offset above, so g.y is
    // where its first line stands now, possibly above the box.
    if (b.tag == "textarea") g.y -= b.scroll_y;
    // At least 1, so that line breaking and alignment never work with a zero or negative width.
    g.width = std::max(1.0f, float(b.rect.w - left - border_px(c, BoxSide::Right) - std::max<int>(0, c.padding_right)));
    // Stored in hundredths of a px: 50 gives 0.5.
    g.letter_spacing = float(c.letter_spacing) / 100.0f;
    g.line_height = line_height_factor(c);
    g.align = c.text_align == ComputedStyle::TextAlign::Center  ? 1
              : c.text_align == ComputedStyle::TextAlign::Right ? 2
                                                                : 0;
    g.nowrap = c.white_space == ComputedStyle::WhiteSpace::Pre || c.white_space == ComputedStyle::WhiteSpace::Nowrap;

    if (single_line_input(doc, block, b)) {
        const int content_h =
            b.rect.h - top - border_px(c, BoxSide::Bottom) - std::max<int>(0, c.padding_bottom);
        // Centres the line in the content box: a height of 40 and a line of 19.2 move y down by
        // 10.4, rounded to 10. A line taller than the box moves up instead.
        const float lh = style_line_height_px(c, painter.font_metrics(g.font).line_height);
        g.y += round_half_away((double(content_h) - double(lh)) / 2.0);
    }

    int indent = c.text_indent;
    // The percentage is in hundredths too: 1000 means 10%, which is 20 at a width of 200.
    if (c.text_indent_percent) indent = round_half_away(double(c.text_indent) / 100.0 * double(g.width) / 100.0);
    if (indent != 0) {
        // Both change together so that the right edge stays in place: an indent of 20 turns a
        // width of 200 into 180.
        g.x += indent;
        g.width = std::max(g.width - float(indent), 1.0f);
    }

    // For unwrapped text the alignment is worked into x once, and align is reset so that aligned_x
    // does not shift the line again. Centring a text of 80 in a width of 200 adds 60; a text wider
    // than the box gives a negative shift.
    if (g.nowrap && g.align != 0) {
        const std::string text =
            b.placeholder_shown ? b.control().placeholder : text_control_display_value(b, laid_out_text(doc, block, b));
        const double free = double(g.width) - double(text_width(painter, g, text));
        g.x += round_half_away(g.align == 1 ? free / 2.0 : free);
        g.align = 0;
    }
    return g;
}

// --- key --------------------------------------------------------------------------------

namespace {

// 64-bit FNV-1a: xor with the byte, then multiply. The result depends on the order in which values
// are fed.
class Fnv1a {
public:
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            hash_ ^= p[i];
            hash_ *= 0x100000001b3ull;
        }
    }
    template <class T>
    void value(T v) {
        unsigned char raw[sizeof(T)];
        // Numbers are hashed by their raw bytes, so floats count as equal only when their bits
        // are. Types with padding bytes must not be passed.
        std::memcpy(raw, &v, sizeof(T)); // the host is little-endian
        bytes(raw, sizeof(T));
    }
    void text(std::string_view s) {
        bytes(s.data(), s.size());
        // The length closes each text, so that neighbouring texts cannot run together: "ab" then
        // "c" differs from "a" then "bc".
        value<std::uint64_t>(s.size());
    }
    std::uint64_t hash() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

} // namespace

// Whatever changes the lines or the stored origin has to be fed in here; an input left out would
// let ensure_text_layout_entry return a layout that no longer fits. As x and y are included, a
// moved or scrolled control gets a new key.
std::uint64_t text_layout_key(const DocumentImpl& doc, int block, const TextControlGeometry& g, const Block& b) {
    Fnv1a h;
    const lxb_dom_element_t* element = doc.styles.style_store.element_of(b.element);
    if (element != nullptr) {
        // The element's address identifies the control even when its block index changes; the
        // index serves only blocks without an element.
        h.value<std::uint64_t>(reinterpret_cast<std::uintptr_t>(element));
    } else {
        h.value<std::int32_t>(block);
    }
    h.text(b.tag);
    h.text(b.control().input_type);
    h.text(laid_out_text(doc, block, b));
    h.value(g.font);
    h.value(g.x);
    h.value(g.y);
    h.value(g.width);
    h.value(g.letter_spacing);
    h.value(g.line_height);
    h.value(g.align);
    h.value<std::uint8_t>(g.nowrap ? 1 : 0);
    h.value<std::uint8_t>(std::uint8_t(doc.styles.style_store.computed(b.element).white_space));
    return h.hash();
}

// --- cache ------------------------------------------------------------------------------

const TextLayoutEntry& ensure_text_layout_entry(DocumentImpl& doc, int block, const TextControlGeometry& g,
                                                const Block& b, Painter& painter) {
    TextLayoutCache& cache = doc.text_layout_cache;
    const std::uint64_t key = text_layout_key(doc, block, g, b);
    const lxb_dom_element_t* element = doc.styles.style_store.element_of(b.element);
    // Building leaves at least one stop even for an empty text, so an entry without stops counts
    // as not built.
    if (auto found = cache.entries.find(key); found != cache.entries.end() && !found->second.stop_offsets.empty()) {
        // The element may have used another key last; find_text_layout_entry follows this one.
        if (element != nullptr) cache.keys[element] = key;
        return found->second;
    }
    // The cache is dropped whole rather than entry by entry, so a reference returned by an earlier
    // call must not be kept across this one.
    if (cache.entries.size() > TextLayoutCache::kMaxEntries) cache.clear();

    TextLayoutEntry& entry = cache.entries[key];
    entry = TextLayoutEntry{};
    entry.key = key;
    entry.origin_x = g.x;
    entry.origin_y = g.y;
    entry.width = g.width;
    entry.align = g.align;
    entry.nowrap = g.nowrap;
    if (element != nullptr) cache.keys[element] = key;

    const ComputedStyle& c = doc.styles.style_store.computed(b.element);
    const float metrics_height = painter.font_metrics(g.font).line_height;
    entry.font_line_height = metrics_height > 0 ? metrics_height : float(c.font_size);
    entry.line_height = std::max(1.0f, style_line_height_px(c, entry.font_line_height));

    // The text passed on stays unmasked; the password flag only changes how it is measured, so
    // stop offsets remain byte offsets into the real text.
    const TextMeasureStyle style{g.font, g.line_height, g.letter_spacing,
                                 b.tag == "input" && b.control().input_type == "password"};
    build_text_lines(entry, laid_out_text(doc, block, b), g, style, painter);
    return entry;
}

// Needs no painter because it does not recompute the key: the result is the layout last ensured
// for the element, even if its geometry has changed since. Blocks without an element are never
// found.
const TextLayoutEntry* find_text_layout_entry(const DocumentImpl& doc, int block) {
    if (block < 0 || std::size_t(block) >= doc.blocks.size()) return nullptr;
    const lxb_dom_element_t* element = doc.styles.style_store.element_of(doc.blocks[std::size_t(block)].element);
    if (element == nullptr) return nullptr;
    const TextLayoutCache& cache = doc.text_layout_cache;
    const auto key = cache.keys.find(element);
    if (key == cache.keys.end()) return nullptr;
    const auto entry = cache.entries.find(key->second);
    if (entry == cache.entries.end() || entry->second.stop_offsets.empty()) return nullptr;
    return &entry->second;
}

// Gives the stop at the offset or the nearest one before it. With stops at 0, 1 and 4, offset 2
// gives index 1 and offset 9 the last index, 2. The entry must have at least one stop, or the
// index would wrap around.
std::size_t caret_stop_index(const TextLayoutEntry& entry, std::uint64_t offset) {
    const auto& offsets = entry.stop_offsets;
    std::size_t stop = std::size_t(std::lower_bound(offsets.begin(), offsets.end(), offset) - offsets.begin());
    if (stop == offsets.size()) return offsets.size() - 1;
    if (offsets[stop] != offset && stop > 0) --stop;
    return stop;
}

namespace {

float aligned_x(float origin, float width, std::uint8_t align, const TextLayoutEntry& entry, std::size_t line) {
    // A line index past the end counts as a line of width 0.
    const float line_width = line < entry.line_widths.size() ? entry.line_widths[line] : 0.0f;
    if (align == 1) return origin + (width - line_width) / 2.0f;
    if (align == 2) return origin + (width - line_width);
    return origin;
}

} // namespace

float aligned_line_origin_x(const TextLayoutEntry& entry, std::size_t line) {
    return aligned_x(float(entry.origin_x), entry.width, entry.align, entry, line);
}

// Takes origin, width and alignment from the given geometry instead of those stored at build time;
// only the line widths come from the entry.
float aligned_line_origin_x(const TextControlGeometry& g, const TextLayoutEntry& entry, std::size_t line) {
    return aligned_x(float(g.x), g.width, g.align, entry, line);
}

void build_text_control_layouts(DocumentImpl& doc, Painter& painter) {
    for (std::size_t i = 0; i < doc.blocks.size(); ++i) {
        const Block& b = doc.blocks[i];
        // A shown placeholder is not editable text, so it gets no caret stops.
        if (!b.text_entry || b.placeholder_shown) continue;
        const TextControlGeometry g = text_control_geometry(doc, int(i), painter);
        ensure_text_layout_entry(doc, int(i), g, b, painter);
    }
}

} // namespace orvaneui::detail
