// Text repaired to valid UTF-8 without NUL, as the document stores it.
#include "core/utf8_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvaneui {
namespace {

TEST(Utf8Text, IllFormedSequencesAndNul) {
    struct Case {
        std::string in;
        std::string out;
    };
    const std::string r = "\xef\xbf\xbd"; // U+FFFD
    const Case cases[] = {
        {"plain", "plain"},
        {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"}, // é € 😀
        {std::string("a\0b", 3), "ab"},
        {"a\xff" "b", "a" + r + "b"},
        {"\xc3", r},                              // cut short at the end
        {"\xf0\x9f\x98", r},                      // one maximal subpart
        {"\xf0\x9f\x98" "x", r + "x"},
        {"\xc0\xaf", r + r},                      // overlong: both bytes
        {"\xe0\x80\x80", r + r + r},
        {"\xed\xa0\x80", r + r + r},              // a surrogate
        {"\xf4\x90\x80\x80", r + r + r + r},      // above U+10FFFF
        {"\x80\xbf", r + r},                      // lone continuations
        {"\xe2\x82" "\xe2\x82\xac", r + "\xe2\x82\xac"},
        {std::string("\xc3\0\xa9", 3), r + r},    // NUL inside a sequence
    };
    for (const Case& c : cases) {
        std::string storage;
        EXPECT_EQ(std::string(detail::valid_utf8_text(c.in, storage)), c.out) << c.in;
    }
}

TEST(Utf8Text, ValidTextIsReturnedAsItIs) {
    const std::string text = "caf\xc3\xa9";
    std::string storage;
    const std::string_view out = detail::valid_utf8_text(text, storage);
    EXPECT_EQ(out.data(), text.data());
    EXPECT_TRUE(storage.empty());
}

} // namespace
} // namespace orvaneui
