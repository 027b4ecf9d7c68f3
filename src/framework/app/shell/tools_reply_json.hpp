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

// The bytes of page text (names, values, labels) one reply may still carry,
// so that building and sending it takes a bounded time whatever the page
// holds; `cut` notes that something was cut or left out.
struct ToolsTextBudget {
    std::size_t left;
    bool cut = false;
};

// Cuts text longer than limit at the last character boundary at or below
// limit (never inside a UTF-8 sequence); true when it cut.
inline bool tools_cut_text(std::string& text, std::size_t limit) {
    if (text.size() <= limit) return false;
    text.resize(snap_utf8_boundary(text, limit));
    return true;
}

// "text", escaped, cut to what the budget has left, which it then spends.
inline void tools_append_string(std::string& out, std::string_view text, ToolsTextBudget& budget) {
    if (text.size() > budget.left) {
        text = text.substr(0, snap_utf8_boundary(text, budget.left));
        budget.cut = true;
    }
    budget.left -= text.size();
    tools_append_string(out, text);
}

} // namespace orvaneui::detail
