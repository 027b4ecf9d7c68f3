// Devtools JSON reader: valid and invalid texts, strings, numbers, nesting,
// the request parameter readers and escaping; plus bounded fuzzing.
#include "fuzz/tools_json_fuzz_input.hpp"
#include "support/tools_test_support.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <random>

namespace orvaneui {
namespace {

using detail::JsonKind;
using detail::JsonValue;

// Canonical text of a parsed value, or "FAIL" when the text is refused.
// Numbers as shortest round-trip text; strings re-escaped.
std::string canonical(std::string_view text, std::int32_t budget = detail::kJsonNestingBudget) {
    // The reader holds raw pointers to the first byte of text and one past its last, so the text
    // must outlive the reader and its end is known by pointer, not by a terminating zero.
    detail::JsonReader reader{text.data(), text.data() + text.size(), budget};
    JsonValue value;
    if (!detail::json_parse_value(reader, value)) return "FAIL";
    std::string out;
    fuzz::write_json(value, out);
    // Parsing stops after one value and does not refuse what follows. The unread part joins the
    // result so a table can show where the reader stopped: "01" gives "0 |rest:1", because a
    // leading zero ends the number.
    if (reader.pos != text.data() + text.size()) out += " |rest:" + std::string(reader.pos, text.data() + text.size());
    return out;
}

// The expected texts are canonical, so they also pin what parsing keeps: spacing and number
// spelling are lost (1.5e+3 becomes 1500), while the sign of -0 survives.
TEST(ToolsJson, ValuesTable) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"[1, 2 ,3]", "[1,2,3]"},
        {"[1,2,]", "FAIL"},
        {"[,1]", "FAIL"},
        {"[1 2]", "FAIL"},
        {"[1,2", "FAIL"},
        {"[]", "[]"},
        {"{}", "{}"},
        {" \t\r\n{ \"a\" : [ ] , \"b\":{}}", "{\"a\":[],\"b\":{}}"},
        {"{\"a\":1,}", "FAIL"},
        {"{\"a\" 1}", "FAIL"},
        {"{a:1}", "FAIL"},
        {"{\"a\":}", "FAIL"},
        {"{\"a\":1", "FAIL"},
        {"true", "true"},
        {"false", "false"},
        {"null", "null"},
        {"nul", "FAIL"},
        {"tru", "FAIL"},
        {"True", "FAIL"},
        {"nullx", "null |rest:x"}, // what follows a literal is the caller's business
        {"\f1", "FAIL"},            // form feed is no JSON whitespace
        {"", "FAIL"},
        {"   ", "FAIL"},
        {"-0", "-0"},
        {"1.5e+3", "1500"},
        {"0.25", "0.25"},
        {"2E-2", "0.02"},
        {"-12.5e1", "-125"},
        {"01", "0 |rest:1"},
        {"+1", "FAIL"},
        {".5", "FAIL"},
        {"1.", "FAIL"},
        {"1e", "FAIL"},
        {"1e+", "FAIL"},
        {"-", "FAIL"},
        {"-a", "FAIL"},
        {"1e400", "1e999"}, // out of range reads as infinity
        {"x", "FAIL"},
        {"\"a\\u00e9\"", "\"a\xC3\xA9\""},
    };
    for (const auto& c : cases) EXPECT_EQ(canonical(c.text), c.expected) << "text: " << c.text;
}

// member() returns a pointer to the first entry with the key, and null both for an absent key and
// for a value that is not an object. The members stay in source order, so the later "a" is still
// reachable by index.
TEST(ToolsJson, DuplicateKeysKeptLookupTakesFirst) {
    auto v = test::parse_json("{\"a\":1,\"b\":true,\"a\":2}");
    ASSERT_TRUE(v);
    ASSERT_EQ(v->members.size(), 3u);
    EXPECT_EQ(v->members[2].key, "a");
    EXPECT_EQ(v->members[2].value.number, 2);
    ASSERT_NE(v->member("a"), nullptr);
    EXPECT_EQ(v->member("a")->number, 1);
    EXPECT_EQ(v->member("c"), nullptr);
    EXPECT_EQ(test::parse_json("[1]")->member("a"), nullptr); // not an object
}

// A surrogate pair must be complete: D83D and DE00 join as 0x10000 + (0x3D << 10) + 0x200 =
// 0x1F600, four bytes in UTF-8, while a lone half is refused. The expected text is a std::string
// because a char pointer would lose the zero byte of one case.
TEST(ToolsJson, StringsTable) {
    struct Case {
        const char* text;
        std::string expected; // "FAIL" for refused
    } cases[] = {
        {"\"\\ud83d\\ude00\"", "\xF0\x9F\x98\x80"},
        {"\"\\uD83D\\uDE00\"", "\xF0\x9F\x98\x80"},
        {"\"\\ude00\"", "FAIL"},
        {"\"\\ud83d\"", "FAIL"},
        {"\"\\ud83dx\"", "FAIL"},
        {"\"\\ud83d\\u0041\"", "FAIL"},
        {"\"a\tb\"", "FAIL"},
        {"\"a\\tb\"", "a\tb"},
        {"\"\\\"\\/\\\\\\b\\f\\n\\r\\t\"", "\"/\\\b\f\n\r\t"},
        {"\"\\u0000\"", std::string(1, '\0')},
        {"\"\\u007f\\u0080\\u07FF\\u0800\\uffff\"", "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
        {"\"\\x\"", "FAIL"},
        {"\"\\u12\"", "FAIL"},
        {"\"\\u12g4\"", "FAIL"},
        {"\"abc", "FAIL"},
        {"\"abc\\", "FAIL"},
        {"\"\xFF\xFE\"", "\xFF\xFE"}, // UTF-8 is not validated
    };
    for (const auto& c : cases) {
        // The end comes from strlen, so the unterminated cases stop exactly where their text does
        // and the reader must notice its end pointer before a closing quote turns up.
        detail::JsonReader reader{c.text, c.text + std::strlen(c.text), detail::kJsonNestingBudget};
        std::string out;
        const bool ok = detail::json_parse_string(reader, out);
        // Whatever a refused string left in out is ignored.
        EXPECT_EQ(ok ? out : std::string("FAIL"), c.expected) << "text: " << c.text;
    }
}

TEST(ToolsJson, NumberLengthLimit) {
    const std::string longest = "1." + std::string(61, '5'); // 63 bytes
    EXPECT_NE(canonical(longest), "FAIL");
    // A number that is too long is refused as a whole, not cut to the limit.
    EXPECT_EQ(canonical(longest + "5"), "FAIL"); // 64 bytes
    // The minus sign counts too: 1 + 63 digits is 64 bytes.
    EXPECT_EQ(canonical("-" + std::string(63, '9')), "FAIL");
}

TEST(ToolsJson, NumbersIgnoreTheNumericLocale) {
    const std::string locpath = test::comma_locale_dir();
    ASSERT_FALSE(locpath.empty()) << "localedef could not build de_DE";
    // The locale and the environment belong to the whole process, so the change is made in a child
    // and later tests keep theirs. German writes a decimal comma; locale-bound conversion would
    // stop reading 1.5 at the point or print it as "1,5".
    int rc = test::run_in_child([&] {
        setenv("LOCPATH", locpath.c_str(), 1);
        // Code 2 keeps a locale that could not be set apart from a wrong conversion, which is code
        // 1.
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) return 2;
        return canonical("[1.5,2e-1]") == "[1.5,0.2]" ? 0 : 1;
    });
    EXPECT_EQ(rc, 0);
}

TEST(ToolsJson, NestingBudget) {
    auto nested = [](int depth, const char* inner) {
        return std::string(depth, '[') + inner + std::string(depth, ']');
    };
    // A scalar costs a level just as a container does. 32 empty arrays use up the budget of 32;
    // with a number inside, 31 arrays + 1 scalar still fit and 32 + 1 do not.
    EXPECT_NE(canonical(nested(32, "")), "FAIL");
    EXPECT_EQ(canonical(nested(33, "")), "FAIL");
    EXPECT_NE(canonical(nested(31, "1")), "FAIL");
    EXPECT_EQ(canonical(nested(32, "1")), "FAIL");
    EXPECT_EQ(canonical(nested(100000, "")), "FAIL"); // no deep recursion
    std::string objects;
    // Objects draw on the same budget: 31 objects and the innermost number make 32 levels.
    for (int i = 0; i < 31; ++i) objects += "{\"a\":";
    EXPECT_NE(canonical(objects + "1" + std::string(31, '}')), "FAIL");
    // The limit comes from the reader's own budget field, so a smaller one takes effect at once.
    EXPECT_EQ(canonical(nested(2, ""), 2), "[[]]");
    EXPECT_EQ(canonical(nested(3, ""), 2), "FAIL");
}

// The id is read whole or not at all: a wrong count, or one element that is negative, fractional,
// above 4294967295 or no number, gives three zeros. The value counts, not the spelling, so 7e0 is
// a valid 7.
TEST(ToolsJson, NodeIdParam) {
    struct Case {
        const char* params;
        std::array<std::uint32_t, 3> expected;
    } cases[] = {
        {"{\"nid\":[1, 2, 3]}", {1, 2, 3}},
        {"{\"nid\":[4294967295,0,7e0]}", {4294967295u, 0, 7}},
        {"{\"nid\":[1,2]}", {0, 0, 0}},
        {"{\"nid\":[1,2,3,4]}", {0, 0, 0}},
        {"{\"nid\":[1,2,-1]}", {0, 0, 0}},
        {"{\"nid\":[1,2,3.5]}", {0, 0, 0}},
        {"{\"nid\":[1,2,4294967296]}", {0, 0, 0}},
        {"{\"nid\":[1,2,1e400]}", {0, 0, 0}},
        {"{\"nid\":[1,2,\"3\"]}", {0, 0, 0}},
        {"{\"nid\":{\"0\":1}}", {0, 0, 0}},
        {"{\"nid\":[5,6,7],\"nid\":[1,2,3]}", {5, 6, 7}},
        {"{}", {0, 0, 0}},
        {"[[1,2,3]]", {0, 0, 0}},
        {"null", {0, 0, 0}},
    };
    for (const auto& c : cases) {
        auto v = test::parse_json(c.params);
        // Each params text is valid JSON, so a zero id below comes from the parameter reader and
        // not from a parse failure.
        ASSERT_TRUE(v) << c.params;
        EXPECT_EQ(detail::json_node_id_param(*v), c.expected) << c.params;
    }
}

// -1 stands for a missing, non-numeric, fractional or out-of-range value, so a caller cannot tell
// it from a -1 that was sent. As 2.0 has an integral value, it reads as 2.
TEST(ToolsJson, IntParam) {
    struct Case {
        const char* params;
        std::int32_t expected;
    } cases[] = {
        {"{\"index\":3}", 3},
        {"{\"index\":0}", 0},
        {"{\"index\":-2147483648}", INT32_MIN},
        {"{\"index\":2147483647}", INT32_MAX},
        {"{\"index\":2147483648}", -1},
        {"{\"index\":-2147483649}", -1},
        {"{\"index\":1.5}", -1},
        {"{\"index\":2.0}", 2},
        {"{\"index\":\"2\"}", -1},
        {"{\"index\":null}", -1},
        {"{\"other\":2}", -1},
        {"[2]", -1},
    };
    for (const auto& c : cases) {
        auto v = test::parse_json(c.params);
        ASSERT_TRUE(v) << c.params;
        EXPECT_EQ(detail::json_int_param(*v, "index"), c.expected) << c.params;
    }
}

TEST(ToolsJson, EscapeGolden) {
    // The leading x shows that escaping appends to out and keeps what was there.
    std::string out = "x";
    detail::tools_json_escape(out, std::string_view("\"\\\n\x01\t\r\b\f\x1f\x7f/\xC3\xA9 a", 15));
    EXPECT_EQ(out, "x\\\"\\\\\\n\\u0001\\t\\r\\u0008\\u000c\\u001f\x7f/\xC3\xA9 a");
    out.clear();
    // The explicit length carries the zero byte into the view; without it the view would end after
    // "a".
    detail::tools_json_escape(out, std::string_view("a\0b", 3));
    EXPECT_EQ(out, "a\\u0000b");
}

// The code points sit on both sides of each change in length: 0x7F is the last with one byte,
// 0x7FF the last with two and 0xFFFF the last with three.
TEST(ToolsJson, Utf8Append) {
    struct Case {
        std::uint32_t cp;
        const char* bytes;
    } cases[] = {
        {0x41, "A"}, {0x7F, "\x7F"}, {0x80, "\xC2\x80"}, {0x7FF, "\xDF\xBF"}, {0x800, "\xE0\xA0\x80"},
        {0xFFFF, "\xEF\xBF\xBF"}, {0x10000, "\xF0\x90\x80\x80"}, {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        std::string out;
        detail::utf8_append(out, c.cp);
        EXPECT_EQ(out, c.bytes) << std::hex << c.cp;
    }
}

// --- bounded fuzzing (the libFuzzer target runs the same checks) -------------------

TEST(ToolsJsonFuzz, MutatedRequestsRoundTrip) {
    const std::string seeds[] = {
        "{\"method\":\"hello\",\"id\":1,\"params\":{\"token\":\"00112233445566778899aabbccddeeff\"}}",
        "{\"method\":\"dom.children\",\"id\":42,\"params\":{\"nid\":[1,2,3]}}",
        "[1, 2 ,3, -0, 1.5e+3, 0.25, true, false, null, {}, [], \"\\ud83d\\ude00\\t\\u0001\"]",
        "{\"a\":{\"b\":[[[{\"c\":\"d\\\"\"}]]]}}",
    };
    static const char kAlphabet[] = "{}[]:,\"\\utfnrbe+-.0123456789 \t\nabcdEFx";
    // The fixed seed gives the same inputs on each run, so a failing iteration can be repeated.
    std::mt19937 rng(24);
    const char* env = std::getenv("ORVANEUI_FUZZ_ITERATIONS");
    // Unset or empty means 20000. Text without a leading number becomes 0, and the loop then runs
    // no input.
    const int iterations = env && *env ? std::atoi(env) : 20000;
    for (int i = 0; i < iterations; ++i) {
        std::string s = seeds[rng() % std::size(seeds)];
        const int rounds = 1 + static_cast<int>(rng() % 6);
        for (int r = 0; r < rounds; ++r) {
            // Erasing can leave s empty; the check avoids a modulo by zero, and 0 is still a valid
            // place to insert.
            const std::size_t pos = s.empty() ? 0 : rng() % s.size();
            switch (rng() % 5) {
            // The - 1 leaves out the array's terminating zero.
            case 0: if (!s.empty()) s[pos] = kAlphabet[rng() % (sizeof kAlphabet - 1)]; break;
            case 1: s.insert(pos, 1, kAlphabet[rng() % (sizeof kAlphabet - 1)]); break;
            // Removes one to four bytes; erase stops at the end of the string if fewer remain.
            case 2: if (!s.empty()) s.erase(pos, 1 + rng() % 4); break;
            case 3: s.insert(pos, seeds[rng() % std::size(seeds)]); break;
            case 4: if (!s.empty()) s[pos] = static_cast<char>(rng() & 0xFF); break;
            }
        }
        // The size is passed along because case 4 can write zero bytes into the text.
        ASSERT_TRUE(fuzz::run_tools_json_input(reinterpret_cast<const std::uint8_t*>(s.data()), s.size())) << s;
    }
}

} // namespace
} // namespace orvaneui
