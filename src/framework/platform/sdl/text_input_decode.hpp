// The characters of text input: UTF-8 from the platform, one code point at a
// time, ill-formed bytes never passed on as values of their own.
#pragma once

#include "core/utf8_boundaries.hpp"
#include "core/utf8_text.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace orvaneui::detail {

// Calls emit(code_point) for each character of `text` in order: each
// ill-formed sequence (its maximal subpart) gives one U+FFFD, NUL bytes give
// nothing, so no lone surrogate or raw byte value is ever emitted. `scratch`
// is used only for ill-formed text; reusing it saves allocations.
template <class Emit>
void for_each_code_point(std::string_view text, std::string& scratch, Emit&& emit) {
    const std::string_view valid = valid_utf8_text(text, scratch);
    for (std::size_t at = 0; at < valid.size(); at = next_utf8_boundary(valid, at)) emit(utf8_decode(valid, at));
}

// Byte length of the first `chars` characters of well-formed or not UTF-8
// text (the whole length when it has fewer; 0 for chars <= 0).
std::int32_t utf8_prefix_bytes(std::string_view text, std::int64_t chars);

// Byte offsets of an input method's pre-edit text from its character
// offsets: the caret (`start`; negative means none, -1) and, when `length`
// is above 0, the clause [start, start + length); both 0 otherwise.
struct CompositionOffsets {
    std::int32_t cursor = -1;
    std::int32_t clause_begin = 0;
    std::int32_t clause_end = 0;
};
CompositionOffsets composition_offsets(std::string_view text, std::int32_t start, std::int32_t length);

} // namespace orvaneui::detail
