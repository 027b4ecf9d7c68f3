// Where a text control's text goes and how it breaks into lines: the records
// of the per-document line-layout cache. Layout fills the cache, painting,
// caret placement and the caret rectangle read it.
//
// Invariants of a TextLayoutEntry that was built:
// - at least one line and one stop;
// - stop_offsets, stop_x and stop_lines have one element per stop, and the
//   stops ascend by offset (consecutive lines keep offset order);
// - a stop's x is relative to its line's left edge (aligned_line_origin_x).
#pragma once

#include <lexbor/dom/interfaces/element.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace orvaneui::detail {

struct TextControlGeometry {
    std::uint32_t font = 0;  // Painter::resolve_font handle
    std::int32_t x = 0;      // left edge of the text, document coordinates
    std::int32_t y = 0;      // top of the first line
    float width = 1;         // available to the text, at least 1
    float letter_spacing = 0; // px
    float line_height = 0;   // factor of the font size; 0 normal
    std::uint8_t align = 0;  // 0 left, 1 centre, 2 right
    bool nowrap = false;     // lines break only at line feeds
};

struct TextLayoutEntry {
    std::uint64_t key = 0;
    std::vector<std::uint64_t> stop_offsets; // byte offsets of the caret stops
    std::vector<float> stop_x;
    std::vector<std::uint16_t> stop_lines;
    std::vector<float> line_widths;
    float line_height = 1; // px, at least 1
    float font_line_height = 0;
    std::int32_t origin_x = 0;
    std::int32_t origin_y = 0;
    float width = 1;
    std::uint8_t align = 0;
    bool nowrap = false;

    std::size_t line_count() const { return line_widths.size(); }
};

// The cache: entries by key, and the key of each control's current entry.
// Entries are never dropped one by one; past kMaxEntries the whole cache goes.
struct TextLayoutCache {
    static constexpr std::size_t kMaxEntries = 256;
    std::unordered_map<std::uint64_t, TextLayoutEntry> entries;
    std::unordered_map<const lxb_dom_element_t*, std::uint64_t> keys;

    void clear() {
        entries.clear();
        keys.clear();
    }
};

} // namespace orvaneui::detail
