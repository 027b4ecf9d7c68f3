// One font fuzz input: a font file, or (after a 0xFF marker byte) a list of
// tables that is put into a well-formed directory first, so that mutations
// land inside the tables rather than breaking the directory. The font goes
// the road of a page's font: registration, then measuring and drawing text
// through fontstash and stb_truetype on a NanoVG context without a GPU.
#pragma once

#include "paint/nanovg_painter.hpp"
#include "support/null_nanovg.hpp"
#include "support/sfnt_builder.hpp"

namespace orvaneui::fuzz {

inline constexpr std::uint8_t kTableListMarker = 0xFF;

// Table list: repeated tag (4 bytes), length (16 bits), data; a short tail
// is dropped.
inline test::Bytes font_from_input(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || data[0] != kTableListMarker) return test::Bytes(data, data + size);
    test::SfntTables tables;
    std::size_t p = 1;
    while (p + 6 <= size) {
        const std::string tag(reinterpret_cast<const char*>(data + p), 4);
        const std::size_t length = std::min<std::size_t>((data[p + 4] << 8) | data[p + 5], size - p - 6);
        tables[tag].assign(data + p + 6, data + p + 6 + length);
        p += 6 + length;
    }
    return test::assemble_sfnt(tables);
}

// The table-list form of a single font, for seeds.
inline test::Bytes table_list_input(std::span<const std::uint8_t> font) {
    test::Bytes out{kTableListMarker};
    for (const test::SfntTable& t : test::sfnt_tables(font)) {
        out.insert(out.end(), {std::uint8_t(t.tag >> 24), std::uint8_t(t.tag >> 16), std::uint8_t(t.tag >> 8),
                               std::uint8_t(t.tag), std::uint8_t(t.data.size() >> 8), std::uint8_t(t.data.size())});
        out.insert(out.end(), t.data.begin(), t.data.end());
    }
    return out;
}

// Latin, a space, digits, accents, the BMP's far end and astral code points,
// so every cmap format and the kerning of adjacent pairs get looked up. No
// CJK: that would load the system's fallback faces on every run.
inline constexpr std::string_view kFontFuzzText =
    "ab ba aab The quick brown fox jumps, 0123456789 !?\xC3\xA9\xC3\xB8\xC4\x80 \xD0\x96\xE2\x98\x83\xEF\xBF\xBD"
    "\xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF\x01\x7F";

// True when the font was registered (and then measured and drawn).
inline bool run_font_input(const std::uint8_t* data, std::size_t size) {
    const test::Bytes font = font_from_input(data, size);
    test::NullNanoVG vg;
    detail::NanoVGPainter painter(vg.get());
    if (!painter.register_font_face("Fuzz", 400, false, font)) return false;
    painter.begin_frame(640, 480, 1.0f);
    for (int px : {1, 13, 64}) {
        const std::uint32_t handle = painter.resolve_font("Fuzz", px, 400, false);
        painter.font_metrics(handle);
        painter.measure_text(handle, kFontFuzzText);
        painter.measure_text_box(handle, kFontFuzzText, 90.0f, 1.3f, 0.0f);
        painter.draw_text(handle, {4, 200}, kFontFuzzText, Color{0, 0, 0, 255});
        painter.draw_text_box(handle, kFontFuzzText, Color{0, 0, 0, 255}, TextAlign::Center, 4, 20, 120, 1.0f, 1.5f);
    }
    painter.end_frame();
    return true;
}

} // namespace orvaneui::fuzz
