// One fuzz input for the devtools JSON reader: parse it as a request would be
// parsed, read the request parameters, and check that a value that parsed
// writes back (strings through tools_json_escape) into text that parses to
// the same tree.
#pragma once

#include "devtools/json.hpp"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace orvaneui::fuzz {

// Carries a JSON tree through a round trip. run_tools_json_input parses the bytes, write_json
// walks the tree depth first and appends its text, and after a second parse same_json walks both
// trees in step. An input the reader rejects passes if the reader stopped within its range, so
// only an accepted value reaches the writer. Both parses get the same nesting budget, so the
// writer must not add a level of its own.
inline void write_json(const detail::JsonValue& v, std::string& out) {
    using detail::JsonKind;
    switch (v.kind) {
    case JsonKind::Null: out += "null"; break;
    case JsonKind::Boolean: out += v.boolean ? "true" : "false"; break;
    case JsonKind::Number:
        // std::to_chars would spell an infinity as inf, which is not a JSON number.
        if (std::isinf(v.number)) {
            out += v.number < 0 ? "-1e999" : "1e999"; // reads back as infinity
        } else {
            // Without a precision std::to_chars gives the shortest digits that read back to the
            // same value, which same_json relies on; they fit well within 64 characters.
            char digits[64];
            out.append(digits, std::to_chars(digits, digits + sizeof digits, v.number).ptr);
        }
        break;
    case JsonKind::String:
        out += '"';
        detail::tools_json_escape(out, v.string);
        out += '"';
        break;
    case JsonKind::Array:
        out += '[';
        for (std::size_t i = 0; i < v.elements.size(); ++i) {
            if (i) out += ',';
            write_json(v.elements[i], out);
        }
        out += ']';
        break;
    case JsonKind::Object:
        out += '{';
        for (std::size_t i = 0; i < v.members.size(); ++i) {
            if (i) out += ',';
            out += '"';
            detail::tools_json_escape(out, v.members[i].key);
            out += "\":";
            write_json(v.members[i].value, out);
        }
        out += '}';
        break;
    }
}

// Members are compared by position, so order and repeated keys count: {"a":1,"b":2} is not the
// same as {"b":2,"a":1}.
inline bool same_json(const detail::JsonValue& a, const detail::JsonValue& b) {
    if (a.kind != b.kind || a.boolean != b.boolean || a.string != b.string) return false;
    // NaN is unequal to itself, so two NaNs are let through here; 0 and -0 compare equal.
    if (a.number != b.number && !(std::isnan(a.number) && std::isnan(b.number))) return false;
    if (a.elements.size() != b.elements.size() || a.members.size() != b.members.size()) return false;
    for (std::size_t i = 0; i < a.elements.size(); ++i) {
        if (!same_json(a.elements[i], b.elements[i])) return false;
    }
    for (std::size_t i = 0; i < a.members.size(); ++i) {
        if (a.members[i].key != b.members[i].key || !same_json(a.members[i].value, b.members[i].value)) {
            return false;
        }
    }
    return true;
}

// False when an invariant breaks (the fuzz target traps on it).
inline bool run_tools_json_input(const std::uint8_t* data, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    detail::JsonReader reader{text, text + size, detail::kJsonNestingBudget};
    detail::JsonValue value;
    const bool ok = detail::json_parse_value(reader, value);
    // Tested before ok, because a failed parse must stay in range too.
    if (reader.pos < text || reader.pos > text + size) return false;
    if (!ok) return true;
    detail::json_node_id_param(value);
    detail::json_int_param(value, "index");

    std::string written;
    write_json(value, written);
    detail::JsonReader again{written.data(), written.data() + written.size(), detail::kJsonNestingBudget};
    detail::JsonValue reread;
    // The first parse may stop before the end of the input, but this one must use up all the text,
    // as write_json puts nothing after the value.
    return detail::json_parse_value(again, reread) && again.pos == written.data() + written.size() &&
           same_json(value, reread);
}

} // namespace orvaneui::fuzz
