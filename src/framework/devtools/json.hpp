// Strict JSON reader for devtools requests, the request parameter readers and
// the escaping used for every string the bridge writes into JSON.
//
// The reader walks one message in place, with a nesting budget, and accepts
// nothing beyond the JSON grammar except unvalidated UTF-8 inside strings.
// Whitespace is exactly space, tab, line feed and carriage return.
#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::detail {

enum class JsonKind : std::uint8_t { Null = 0, Boolean = 1, Number = 2, String = 3, Array = 4, Object = 5 };

struct JsonMember;

struct JsonValue {
    JsonKind kind = JsonKind::Null;
    bool boolean = false;
    double number = 0;
    std::string string; // escapes resolved
    std::vector<JsonValue> elements;
    std::vector<JsonMember> members; // document order, duplicates kept

    // First member named key of an object; null for other kinds or no such member.
    const JsonValue* member(std::string_view key) const;
};

// One (key, value) pair of an object.
struct JsonMember {
    std::string key;
    JsonValue value;
};

// Nesting budget of the devtools protocol.
inline constexpr std::int32_t kJsonNestingBudget = 32;

struct JsonReader {
    const char* pos;
    const char* end;
    std::int32_t budget = kJsonNestingBudget; // containers still allowed to open
};

// Each parser returns false on failure and leaves pos where the failure was
// found; a partly built value is to be discarded.

// One value after optional whitespace; pos ends just behind it.
bool json_parse_value(JsonReader& r, JsonValue& out);
// A string whose opening quote is at pos.
bool json_parse_string(JsonReader& r, std::string& out);
// -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)? of 1 to 63 bytes.
bool json_parse_number(JsonReader& r, double& out);
// Four hexadecimal digits of either case.
bool json_parse_hex4(JsonReader& r, std::uint32_t& unit);

void utf8_append(std::string& out, std::uint32_t code_point);

// "nid": an array of exactly three finite integral numbers within 0..2^32-1,
// else (0, 0, 0). params need not be an object.
std::array<std::uint32_t, 3> json_node_id_param(const JsonValue& params);
// A finite integral number member within the signed 32-bit range, else -1.
std::int32_t json_int_param(const JsonValue& params, std::string_view name);

// Appends the integer in decimal, whatever the C locale.
template <typename Int>
void tools_json_append_int(std::string& out, Int v) {
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, v);
    out.append(digits, r.ptr);
}

// Appends text escaped for a JSON string: \t \n \r \" \\ and \u00XX for the
// other bytes below 0x20; everything else, UTF-8 included, unchanged.
void tools_json_escape(std::string& out, std::string_view text);

} // namespace orvaneui::detail
