// The layer's one way of keeping a string: copied into a fixed buffer and,
// when too long, cut at the last whole UTF-8 character that fits.
#pragma once

#include <cstddef>

namespace orvaneui::detail {

// Copies `src` (NUL-terminated; null counts as "") into `dst` of `dst_size`
// bytes, always NUL-terminated. A text that does not fit is cut to at most
// dst_size - 1 bytes, ending before a character that would straddle the cut
// (ASCII cuts at exactly dst_size - 1). Answers whether the whole text fitted.
// Nothing is written when dst_size is 0.
bool _sapp_copy_string(const char* src, char* dst, std::size_t dst_size);

// The same for a text of known length (no NUL needed in `src`).
bool _sapp_copy_string(const char* src, std::size_t src_len, char* dst, std::size_t dst_size);

} // namespace orvaneui::detail
