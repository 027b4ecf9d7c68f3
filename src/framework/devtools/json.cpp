// Devtools JSON reader, parameter readers and escaping.
#include "devtools/json.hpp"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace orvaneui::detail {
namespace {

void skip_whitespace(JsonReader& r) {
    while (r.pos < r.end && (*r.pos == ' ' || *r.pos == '\t' || *r.pos == '\n' || *r.pos == '\r')) ++r.pos;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool at(const JsonReader& r, char c) { return r.pos < r.end && *r.pos == c; }

// Numbers convert under the "C" locale whatever the host has set LC_NUMERIC to.
locale_t c_locale() {
    // Created on first use and kept for the life of the process, so number parsing does not build
    // a locale each time.
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// Matches a prefix only: "trueish" succeeds and leaves "ish" at pos. Inside an array or object the
// check for a comma or closing bracket then refuses it.
bool parse_literal(JsonReader& r, std::string_view word) {
    if (static_cast<std::size_t>(r.end - r.pos) < word.size()) return false;
    if (std::memcmp(r.pos, word.data(), word.size()) != 0) return false;
    r.pos += word.size();
    return true;
}

// Expects pos at '['. The budget is lowered on entry and given back on success, so it limits
// nesting depth and not the number of elements. With a budget of 2, "[[]]" passes, but "[[1]]"
// fails because the innermost value finds the budget at 0. A failure does not give it back, so a
// reader is not reusable after one.
bool parse_array(JsonReader& r, JsonValue& out) {
    out.kind = JsonKind::Array;
    ++r.pos;
    --r.budget;
    skip_whitespace(r);
    if (at(r, ']')) {
        ++r.pos;
        ++r.budget;
        return true;
    }
    for (;;) {
        JsonValue element;
        // After a comma a value is required, so "[1,]" fails here: ']' goes to the number parser,
        // which finds no digit.
        if (!json_parse_value(r, element)) return false;
        out.elements.push_back(std::move(element));
        skip_whitespace(r);
        if (at(r, ']')) {
            ++r.pos;
            ++r.budget;
            return true;
        }
        if (!at(r, ',')) return false;
        ++r.pos;
    }
}

bool parse_object(JsonReader& r, JsonValue& out) {
    out.kind = JsonKind::Object;
    ++r.pos;
    --r.budget;
    skip_whitespace(r);
    if (at(r, '}')) {
        ++r.pos;
        ++r.budget;
        return true;
    }
    for (;;) {
        skip_whitespace(r);
        std::string key;
        // A key is required after each comma too, so "{\"a\":1,}" is refused.
        if (!json_parse_string(r, key)) return false;
        skip_whitespace(r);
        if (!at(r, ':')) return false;
        ++r.pos;
        JsonValue value;
        if (!json_parse_value(r, value)) return false;
        // Duplicate keys are all kept in input order; member() returns the first.
        out.members.push_back({std::move(key), std::move(value)});
        skip_whitespace(r);
        if (at(r, '}')) {
            ++r.pos;
            ++r.budget;
            return true;
        }
        if (!at(r, ',')) return false;
        ++r.pos;
    }
}

// The \u escape at pos (backslash already consumed, 'u' at pos), with a
// surrogate pair resolved into one code point.
bool parse_unicode_escape(JsonReader& r, std::string& out) {
    ++r.pos; // 'u'
    std::uint32_t unit = 0;
    if (!json_parse_hex4(r, unit)) return false;
    if (unit >= 0xDC00 && unit <= 0xDFFF) return false; // low half alone
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        if (r.end - r.pos < 2 || r.pos[0] != '\\' || r.pos[1] != 'u') return false;
        r.pos += 2;
        std::uint32_t low = 0;
        if (!json_parse_hex4(r, low)) return false;
        if (low < 0xDC00 || low > 0xDFFF) return false;
        unit = (unit - 0xD800) * 0x400 + (low - 0xDC00) + 0x10000;
    }
    utf8_append(out, unit);
    return true;
}

// Works on the value, not the spelling, so 1.0 and 1e2 pass. Infinity, which a literal like 1e999
// converts to, is refused.
bool integral_in(double v, double lo, double hi) {
    return std::isfinite(v) && std::trunc(v) == v && v >= lo && v <= hi;
}

} // namespace

// The pointer refers into this value's own members, so it lasts only while they are unchanged. A
// value that is not an object has no members, which lets the parameter readers skip that check.
const JsonValue* JsonValue::member(std::string_view key) const {
    if (kind != JsonKind::Object) return nullptr;
    for (const JsonMember& m : members) {
        if (m.key == key) return &m.value;
    }
    return nullptr;
}

// --- values --------------------------------------------------------------------

bool json_parse_value(JsonReader& r, JsonValue& out) {
    // Checked for scalars as well as containers, which bounds the recursion through parse_array
    // and parse_object.
    if (r.budget <= 0) return false;
    skip_whitespace(r);
    if (r.pos >= r.end) return false;
    switch (*r.pos) {
    case '"':
        // The kind is set before the content is read, so `out` may be half filled when the result
        // is false and must then be dropped.
        out.kind = JsonKind::String;
        return json_parse_string(r, out.string);
    case '[': return parse_array(r, out);
    case '{': return parse_object(r, out);
    case 't':
        out.kind = JsonKind::Boolean;
        out.boolean = true;
        return parse_literal(r, "true");
    case 'f':
        out.kind = JsonKind::Boolean;
        out.boolean = false;
        return parse_literal(r, "false");
    case 'n':
        out.kind = JsonKind::Null;
        return parse_literal(r, "null");
    default:
        out.kind = JsonKind::Number;
        return json_parse_number(r, out.number);
    }
}

// Skips no blanks, so pos must already be at the opening quote. Decoded text replaces what `out`
// held.
bool json_parse_string(JsonReader& r, std::string& out) {
    if (!at(r, '"')) return false;
    ++r.pos;
    out.clear();
    while (r.pos < r.end) {
        const char c = *r.pos;
        if (c == '"') {
            ++r.pos;
            return true;
        }
        // Control characters must arrive escaped. The cast keeps bytes from 0x80 up, as in UTF-8
        // text, from comparing as negative and being refused.
        if (static_cast<unsigned char>(c) < 0x20) return false;
        if (c != '\\') {
            out.push_back(c);
            ++r.pos;
            continue;
        }
        ++r.pos;
        if (r.pos >= r.end) return false;
        switch (*r.pos) {
        case '"': out.push_back('"'); break;
        case '/': out.push_back('/'); break;
        case '\\': out.push_back('\\'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u':
            if (!parse_unicode_escape(r, out)) return false;
            // The escape reader has already moved past its digits, so the shared step below the
            // switch must be skipped or it would swallow the next character.
            continue;
        default: return false;
        }
        ++r.pos;
    }
    return false;
}

// The JSON grammar is checked by hand first because strtod also accepts forms JSON forbids, such
// as "0x10", "inf" or "+1".
bool json_parse_number(JsonReader& r, double& out) {
    const char* start = r.pos;
    if (at(r, '-')) ++r.pos;
    if (r.pos >= r.end || !is_digit(*r.pos)) return false;
    if (*r.pos == '0') {
        // "01" therefore reads as 0 and leaves the '1' behind, which an enclosing array or object
        // refuses for want of a comma.
        ++r.pos; // no digits after a leading zero
    } else {
        while (r.pos < r.end && is_digit(*r.pos)) ++r.pos;
    }
    if (at(r, '.')) {
        ++r.pos;
        if (r.pos >= r.end || !is_digit(*r.pos)) return false;
        while (r.pos < r.end && is_digit(*r.pos)) ++r.pos;
    }
    if (at(r, 'e') || at(r, 'E')) {
        ++r.pos;
        if (at(r, '+') || at(r, '-')) ++r.pos;
        if (r.pos >= r.end || !is_digit(*r.pos)) return false;
        while (r.pos < r.end && is_digit(*r.pos)) ++r.pos;
    }
    const std::size_t len = static_cast<std::size_t>(r.pos - start);
    char text[64];
    // Numbers of up to 63 characters fit with the terminator; longer ones are refused, not cut.
    if (len == 0 || len >= sizeof text) return false;
    // The input is bounded by `end` and need not be null-terminated, while strtod_l needs a
    // terminator. Under a locale with a decimal comma it would stop at the point and read "1.5" as
    // 1.
    std::memcpy(text, start, len);
    text[len] = '\0';
    out = strtod_l(text, nullptr, c_locale());
    return true;
}

// Writes `unit` only on success. "00e9" gives 14 * 16 + 9 = 233. A bad digit leaves pos on that
// digit; too little input leaves pos where it was.
bool json_parse_hex4(JsonReader& r, std::uint32_t& unit) {
    if (r.end - r.pos < 4) return false;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = r.pos[i];
        std::uint32_t d;
        if (c >= '0' && c <= '9') {
            d = static_cast<std::uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            d = static_cast<std::uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            d = static_cast<std::uint32_t>(c - 'A' + 10);
        } else {
            r.pos += i;
            return false;
        }
        v = v * 16 + d;
    }
    r.pos += 4;
    unit = v;
    return true;
}

// The lead byte holds the top bits and each following byte six more: 0xE9 becomes C3 A9, and
// 0x1F600 becomes F0 9F 98 80. Surrogates are not filtered here; parse_unicode_escape resolves or
// refuses them beforehand.
void utf8_append(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp <= 0xFFFF) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | ((cp >> 18) & 0x07)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// --- request parameters ----------------------------------------------------------

std::array<std::uint32_t, 3> json_node_id_param(const JsonValue& params) {
    // The answer is all or nothing: one bad element gives three zeros, never a partly read id.
    const JsonValue* nid = params.member("nid");
    if (!nid || nid->kind != JsonKind::Array || nid->elements.size() != 3) return {0, 0, 0};
    std::array<std::uint32_t, 3> id{};
    for (std::size_t i = 0; i < 3; ++i) {
        const JsonValue& e = nid->elements[i];
        // The bounds are those of an unsigned 32-bit integer, which a double holds exactly, so the
        // cast below cannot go out of range.
        if (e.kind != JsonKind::Number || !integral_in(e.number, 0.0, 4294967295.0)) return {0, 0, 0};
        id[i] = static_cast<std::uint32_t>(e.number);
    }
    return id;
}

// A missing, fractional or out-of-range number gives -1, so callers cannot tell these from a real
// -1.
std::int32_t json_int_param(const JsonValue& params, std::string_view name) {
    const JsonValue* v = params.member(name);
    if (!v || v->kind != JsonKind::Number || !integral_in(v->number, -2147483648.0, 2147483647.0)) return -1;
    return static_cast<std::int32_t>(v->number);
}

// --- escaping --------------------------------------------------------------------

void tools_json_escape(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    // For a"b the quote at index 1 flushes "a", sets this to 2 and adds the escape; the append
    // after the loop then brings in "b".
    std::size_t plain = 0; // start of the run of bytes copied unchanged
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x20 && b != '"' && b != '\\') continue;
        out.append(text.data() + plain, i - plain);
        plain = i + 1;
        switch (b) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default: {
            const char esc[6] = {'\\', 'u', '0', '0', kHex[b >> 4], kHex[b & 15]};
            out.append(esc, 6);
        }
        }
    }
    out.append(text.data() + plain, text.size() - plain);
}

} // namespace orvaneui::detail
