// Top-level @media rules of attached sheets, set aside because lexbor's
// cascade evaluates no media condition; a block is attached as a sheet of its
// own when the viewport width lies within its min-width and max-width.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::detail {

struct MediaBlock {
    std::int32_t min_width = -1; // CSS px; -1 when the prelude has none
    std::int32_t max_width = -1;
    std::string css; // the text between the rule's braces, as written
};

// Only min-width and max-width count; media types and other features are
// ignored, so a block without either matches every width.
constexpr bool media_block_matches(const MediaBlock& block, int width) {
    return (block.min_width < 0 || block.min_width <= width) && (block.max_width < 0 || width <= block.max_width);
}

// The px value of `name: <number>px` in the prelude (truncated), or -1.
std::int32_t media_feature_px(std::string_view prelude, std::string_view name);

// Which media blocks match `width`: equal signatures attach the same blocks.
std::uint64_t media_match_signature(const std::vector<MediaBlock>& blocks, int width);

} // namespace orvaneui::detail
