// Measuring and drawing text on a NanoVG context for the painter's five text
// operations. Measuring and drawing share their arithmetic, so a box measured
// at a width draws into exactly the rows that were measured.
//
// Every function does nothing (and measures 0) for font handle 0. All but
// font_line_metrics first let the registry attach the CJK fallback faces when
// the text needs them. The text is UTF-8 passed to NanoVG unchecked.
#pragma once

#include <cstdint>
#include <string_view>

#include <orvaneui/painter.hpp>
#include <orvaneui/types.hpp>

namespace orvaneui::detail {

class FontRegistry;

// A maximum width at or above this means no wrapping.
inline constexpr float kUnboundedTextWidth = 60000.0f;

// Vertical metrics of a face at a size: rounded ascender A, rounded
// descender D (positive), the line gap G and the font line height H
// (NanoVG's when positive, else A + D + G, else the px size, at least 1).
struct FontLineMetrics {
    float ascender = 0;
    float descender = 0;
    float gap = 0;
    float line_height = 0;
};

FontLineMetrics font_line_metrics(FontRegistry& fonts, std::uint32_t font);

// ceil of the advance of the text on one line.
int measure_text(FontRegistry& fonts, std::uint32_t font, std::string_view text);

// One line with its top-left corner at `origin`.
void draw_text(FontRegistry& fonts, std::uint32_t font, Point origin, std::string_view text, Color color);

// The size draw_text_box covers with the same values; (0, 0) for empty text.
// A line-height factor above 0 makes rows px × factor high, else the font
// line height; rows are at least 1 px high.
Size measure_text_box(FontRegistry& fonts, std::uint32_t font, std::string_view text, float max_width,
                      float line_height_factor, float letter_spacing);

// A text block whose top is y, the first baseline centred in its row.
// Alignment values outside TextAlign draw as Left.
void draw_text_box(FontRegistry& fonts, std::uint32_t font, std::string_view text, Color color, TextAlign align,
                   float x, float y, float max_width, float line_height_factor, float letter_spacing);

// ORVANEUI_TEXT_TRACE: on when set at all; read once.
bool text_trace_enabled();

} // namespace orvaneui::detail
