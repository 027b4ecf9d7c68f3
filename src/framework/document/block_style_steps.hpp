// Style steps that the rule passes provide and the block builder runs on each
// element after the cascade: pseudo-state overlay, extension rules, the
// textarea size the user chose, and the readers of the generated-content
// values.
#pragma once

#include "css/resolved_style.hpp"
#include "document/block.hpp"
#include "document/grid_track_hint.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::detail {

struct DocumentImpl;

// Hover, active and focus rules matching the block, onto the style.
void apply_pseudo_overlay(DocumentImpl& doc, const Block& block, ResolvedStyle& style);

// The matching extension rules; both grid outputs may be null.
void apply_font_family_fills(DocumentImpl& doc, std::string_view tag, std::string_view id,
                             const std::vector<std::string>& classes, int parent_index,
                             std::uint8_t state_bits, ResolvedStyle& style,
                             GridTrackHint (*tracks_out)[kMaxGridTracks], std::uint8_t* track_count_out);
void apply_user_textarea_size(DocumentImpl& doc, lxb_dom_element_t* element, ResolvedStyle& style);
// Track count 0 to 8.
int parse_grid_template_columns(const std::string& value, GridTrackHint (&tracks)[kMaxGridTracks]);
// Resize code in the low byte, 1 in the high byte when recognised.
std::uint16_t parse_resize_keyword(const std::string& value);

bool generated_content_enabled(std::string content, const ResolvedStyle& style);
std::string generated_content_text(std::string content, const ResolvedStyle& style);
int parse_generated_length_px(std::string value, const ResolvedStyle& style);

} // namespace orvaneui::detail
