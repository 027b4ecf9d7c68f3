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

} // namespace
} // namespace orvaneui
