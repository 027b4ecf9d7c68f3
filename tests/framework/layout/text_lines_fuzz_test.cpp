// The line breaker's fuzz input over its seed corpus and bounded random
// inputs: lines and stops stay on character boundaries of any bytes, and
// edited lines equal a fresh break. Run under ASan/UBSan in CI.
#include "fuzz/text_lines_fuzz_input.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

bool run(const std::string& input) {
    return fuzz::run_text_lines_input(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

TEST(TextLinesFuzz, SeedsAndRandomInputsKeepTheLinesSound) {
    int seeds = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(ORVANEUI_FUZZ_CORPUS_DIR) / "text_lines")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string input{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_TRUE(run(input)) << entry.path().filename();
        ++seeds;
    }
    EXPECT_GT(seeds, 0);
    // Text drawn from bytes that matter to breaking: spaces, feeds, CJK and
    // its marks, and stray and cut UTF-8.
    const char* pieces[] = {" ", "\n", "\t", "a", "bb", "\x80", "\xBF", "\xE6\xBC", "漢", "。", "（", "\xF0\x9F\x98\x80"};
    std::mt19937 random(7);
    for (int i = 0; i < 500; ++i) {
        std::string input;
        for (int h = 0; h < 6; ++h) input += char(random() & 0xFF);
        const int length = int(random() % 60);
        for (int p = 0; p < length; ++p) input += pieces[random() % std::size(pieces)];
        ASSERT_TRUE(run(input)) << testing::PrintToString(input);
    }
}

// Every one-byte edit (a byte replaced, inserted or erased) of every text of
// up to four bytes drawn from letters, spaces, line feeds, a lead byte and a
// stray continuation byte at 40 px in a box 1 px wide; and of up to three
// bytes with letter spacing, and as a nowrap password.
TEST(TextLinesFuzz, EveryOneByteEditOfShortMalformedTextsEqualsAFreshBreak) {
    const char bytes[] = {'a', ' ', '\n', '\x80', '\xE6'};
    struct Header {
        std::uint8_t bytes[2]; // width - 1, flags
        std::size_t longest;
    };
    const Header headers[] = {{{0, 8}, 4}, {{19, 4}, 3}, {{15, 3}, 3}};
    int runs = 0;
    // `text` with `insert` put in for `erase` bytes at `at`.
    const auto edit = [&](const Header& h, const std::string& text, std::size_t at, std::size_t erase,
                          const std::string& insert) {
        ++runs;
        const std::string in{char(h.bytes[0]), char(h.bytes[1]), char(at), char(0), char(erase), char(insert.size())};
        return run(in + text + insert);
    };
    std::vector<std::string> texts = {""};
    for (std::size_t from = 0; texts[from].size() < 4; ++from) {
        for (char b : bytes) texts.push_back(texts[from] + b);
    }
    for (const std::string& text : texts) {
        for (const Header& h : headers) {
            if (text.size() > h.longest) continue;
            for (std::size_t at = 0; at <= text.size(); ++at) {
                const std::string where = testing::PrintToString(text) + " at " + std::to_string(at);
                // Nothing erased and nothing put in: an update with no change.
                for (std::size_t erase = 0; erase <= 1 && at + erase <= text.size(); ++erase) {
                    ASSERT_TRUE(edit(h, text, at, erase, "")) << where;
                    for (char b : bytes) ASSERT_TRUE(edit(h, text, at, erase, std::string(1, b))) << where;
                }
            }
        }
    }
    EXPECT_GT(runs, 20000);
}

} // namespace
} // namespace orvaneui
