// The change strings of virtual lists and trees under hostile input: the
// fuzz target's seeds and a bounded run of random strings through the same
// checks.
#include "fuzz/virtual_change_fuzz_input.hpp"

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
    return fuzz::run_virtual_change_input(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

TEST(VirtualChangeFuzz, SeedsAndRandomStringsCallOnlyWhatTheyName) {
    int seeds = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(ORVANEUI_FUZZ_CORPUS_DIR) / "virtual_change")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string input{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_TRUE(run(input)) << entry.path();
        ++seeds;
    }
    EXPECT_GT(seeds, 0);

    // A known prefix (or none), then bytes favouring digits and colons.
    static const char* const kPrefixes[] = {"", "activate:", "check:", "toggle:", "activ", "check", "Toggle:"};
    static const char kTail[] = "0123456789:::rangetogglex\x00\xff-";
    std::mt19937 rng(42);
    const char* env = std::getenv("ORVANEUI_FUZZ_ITERATIONS");
    const int iterations = env && *env ? std::atoi(env) : 3000;
    for (int i = 0; i < iterations; ++i) {
        std::string change = kPrefixes[rng() % std::size(kPrefixes)];
        const std::size_t tail = rng() % 28;
        for (std::size_t k = 0; k < tail; ++k) change += kTail[rng() % (sizeof kTail - 1)];
        ASSERT_TRUE(run(change)) << change;
    }
}

} // namespace
} // namespace orvaneui
