// The base stylesheet of every served page, generated at build time from
// base_stylesheet.css (tools/base_css_pieces.py): four pieces, each
// beginning with a line feed, one rule per line.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace orvaneui::detail {

std::span<const std::string_view> base_css_pieces();
// The length of the four pieces together.
std::size_t base_css_size();

} // namespace orvaneui::detail
