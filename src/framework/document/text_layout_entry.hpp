// Where a text control's text goes and how it breaks into lines: the records
// of the per-document line-layout cache. Layout fills the cache, painting,
// caret placement and the caret rectangle read it.
//
// An entry keeps the lines, not the caret stops: a line's stops are every
// character boundary from its begin to its end, and their x positions are
// measured when asked for (layout/text_line_stops.hpp), so an entry costs a
// few dozen bytes per line whatever the length of its text.
//
// Invariants of a TextLayoutEntry that was built:
// - at least one line; the first begins at 0 and the last ends at text_size;
// - lines ascend: begin <= end <= next line's begin, every begin and end on a
//   character boundary of the text (core/utf8_boundaries.hpp);
// - reach ascends and each line's reach is past its end (see TextLine).
#pragma once

#include <lexbor/dom/interfaces/element.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace orvaneui::detail {

// How a text control's lines sit in its width.
enum class TextLineAlign : std::uint8_t { Left = 0, Centre = 1, Right = 2 };

struct TextControlGeometry {
    std::uint32_t font = 0;  // Painter::resolve_font handle
    std::int32_t x = 0;      // left edge of the text, document coordinates
    std::int32_t y = 0;      // top of the first line
    float width = 1;         // available to the text, at least 1
    float letter_spacing = 0; // px
    float line_height = 0;   // factor of the font size; 0 normal
    TextLineAlign align = TextLineAlign::Left;
    bool nowrap = false;     // lines break only at line feeds
};

// How widths are measured: the display form (one bullet per code point for
// a password), with measure_text_box when letter spacing is set.
struct TextMeasureStyle {
    std::uint32_t font = 0;
    float line_height_factor = 0;
    float letter_spacing = 0;
    bool password = false;

    bool operator==(const TextMeasureStyle&) const = default;
};

// One line: the bytes [begin, end) and their measured width. The bytes
// between end and the next line's begin (the line feed, or the spaces of a
// soft break) belong to no line. `reach` bounds what breaking read: no line
// up to this one changes when only bytes at or after its reach change.
struct TextLine {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    std::uint64_t reach = 0;
    float width = 0;

    bool operator==(const TextLine&) const = default;
};

// A caret stop: its byte offset, its line and its x from the line's left edge.
struct TextStop {
    std::uint64_t offset = 0;
    std::size_t line = 0;
    float x = 0;
};

struct TextLayoutEntry {
    std::uint64_t key = 0;
    std::vector<TextLine> lines;
    float line_height = 1; // px, at least 1
    float font_line_height = 0;
    std::int32_t origin_x = 0;
    std::int32_t origin_y = 0;
    float width = 1;
    TextLineAlign align = TextLineAlign::Left;
    bool nowrap = false;

    // What the lines were broken from: the text's length and hash, and how
    // it was measured.
    std::uint64_t text_size = 0;
    std::uint64_t text_hash = 0;
    TextMeasureStyle measure;

    // Measured on demand and kept while their lines stay: the last few stops
    // asked for, the chunk widths of a few long lines, and the stops of the
    // lines layout found visible (up to the box's width), so a caller
    // without a painter finds what can be seen.
    struct LineChunks {
        std::size_t line = 0;
        std::vector<std::uint64_t> bases; // chunk starts, the first is the line's begin
        std::vector<float> widths;        // width from the line's begin to each base
    };
    struct LineStops {
        std::size_t line = 0;
        std::vector<std::uint64_t> offsets; // the line's stops from its begin on
        std::vector<float> x;
        bool whole = false; // every stop of the line
    };
    static constexpr std::size_t kRememberedStops = 16;
    static constexpr std::size_t kRememberedLines = 4;
    mutable std::vector<TextStop> measured_stops;
    mutable std::vector<LineChunks> measured_lines;
    mutable std::vector<LineStops> visible_stops; // by ascending line

    std::size_t line_count() const { return lines.size(); }
    float line_width(std::size_t line) const { return line < lines.size() ? lines[line].width : 0.0f; }
    void forget_measures() const {
        measured_stops.clear();
        measured_lines.clear();
        visible_stops.clear();
    }
    // Bytes held by the entry's lines and measures.
    std::size_t footprint_bytes() const {
        std::size_t bytes = sizeof(*this) + lines.capacity() * sizeof(TextLine) +
                            measured_stops.capacity() * sizeof(TextStop) +
                            measured_lines.capacity() * sizeof(LineChunks) + visible_stops.capacity() * sizeof(LineStops);
        for (const LineChunks& c : measured_lines) bytes += c.bases.capacity() * 8 + c.widths.capacity() * 4;
        for (const LineStops& v : visible_stops) bytes += v.offsets.capacity() * 8 + v.x.capacity() * 4;
        return bytes;
    }
};

// A control's text changed after its entry was built: how many bytes at the
// start (head) and at the end (tail) stayed, and the hash and length of the
// text after the latest change.
struct TextChange {
    std::uint64_t key = 0; // of the control's entry
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    std::uint64_t text_hash = 0;
    std::uint64_t text_size = 0;
};

// The cache: entries by key, the key of each control's current entry, and
// the controls whose text changed since their entry was built. A control has
// at most one entry (its newest layout replaces the previous one); past
// kMaxEntries the whole cache goes.
struct TextLayoutCache {
    static constexpr std::size_t kMaxEntries = 256;
    std::unordered_map<std::uint64_t, TextLayoutEntry> entries;
    std::unordered_map<const lxb_dom_element_t*, std::uint64_t> keys;
    std::unordered_map<const lxb_dom_element_t*, TextChange> changes;

    void clear() {
        entries.clear();
        keys.clear();
        changes.clear();
    }
    bool names_elements() const { return !keys.empty() || !changes.empty(); }
    // Bytes held by the entries.
    std::size_t footprint_bytes() const {
        std::size_t bytes = 0;
        for (const auto& [key, entry] : entries) bytes += entry.footprint_bytes();
        return bytes;
    }
    // An element leaves the document: its entry goes with it.
    void forget(const lxb_dom_element_t* element) {
        if (const auto found = keys.find(element); found != keys.end()) {
            entries.erase(found->second);
            keys.erase(found);
        }
        if (const auto found = changes.find(element); found != changes.end()) {
            entries.erase(found->second.key);
            changes.erase(found);
        }
    }
};

} // namespace orvaneui::detail
