// A View's output under scripted hostile input: the fuzz target's seeds and
// a bounded run of random scripts through the same checks.
#include "fuzz/view_output_fuzz_input.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace orvaneui {
namespace {

bool run(const std::string& input) {
    return fuzz::run_view_output_input(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

TEST(ViewOutputFuzz, SeedsAndRandomScriptsKeepTheOutputSafe) {
    int seeds = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(ORVANEUI_FUZZ_CORPUS_DIR) / "view_output")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string input{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_TRUE(run(input)) << entry.path();
        ++seeds;
    }
    EXPECT_GT(seeds, 0);

    // Bytes favouring the ones that matter to tags, names and JSON.
    static const char kAlphabet[] = "aZ0 \t\n\"'<>/=&\\\x01\x1b\x7f\x80\xc3\xa9\xe2\xff.-_";
    std::mt19937 rng(38);
    const char* env = std::getenv("ORVANEUI_FUZZ_ITERATIONS");
    const int iterations = env && *env ? std::atoi(env) : 3000;
    for (int i = 0; i < iterations; ++i) {
        std::string script(1 + rng() % 64, '\0');
        for (char& c : script) c = rng() % 3 == 0 ? static_cast<char>(rng() % 8) : kAlphabet[rng() % (sizeof kAlphabet - 1)];
        ASSERT_TRUE(run(script)) << i;
    }
}

} // namespace
} // namespace orvaneui
