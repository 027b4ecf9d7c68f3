// JSON pieces of the devtools replies: escaped strings, rectangles, integer
// arrays and the size cuts. Replies carry no whitespace.
#pragma once

#include "core/utf8_boundaries.hpp"
#include "devtools/json.hpp"
#include "orvaneui/types.hpp"

#include <cstddef>
#include <string>
#include <string_view>

namespace orvaneui::detail {

// "text", escaped.
inline void tools_append_string(std::string& out, std::string_view text) {
    out += '"';
    tools_json_escape(out, text);
    out += '"';
}

// [a,b,...] in decimal.
template <typename... Int>
void tools_append_int_array(std::string& out, Int... values) {
    out += '[';
    const char* separator = "";
    ((out += separator, separator = ",", tools_json_append_int(out, values)), ...);
    out += ']';
}

// [x,y,w,h]
inline void tools_append_rect(std::string& out, const Rect& r) { tools_append_int_array(out, r.x, r.y, r.w, r.h); }

// Cuts text longer than limit at the last character boundary at or below
// limit (never inside a UTF-8 sequence); true when it cut.
inline bool tools_cut_text(std::string& text, std::size_t limit) {
    if (text.size() <= limit) return false;
    text.resize(snap_utf8_boundary(text, limit));
    return true;
}

} // namespace orvaneui::detail
