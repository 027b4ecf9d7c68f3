// The fuzz targets' seed corpora (the reproductions of faults they found)
// replayed through the same input runners, in every build.
#include "fuzz/css_fuzz_input.hpp"
#include "fuzz/document_fuzz_input.hpp"

#include "orvaneui/memory.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

std::vector<std::filesystem::path> seeds(const char* corpus) {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ORVANEUI_FUZZ_CORPUS_DIR) / corpus)) {
        if (entry.is_regular_file()) out.push_back(entry.path());
    }
    return out;
}

std::string bytes_of(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A hang fails by the test timeout; a crash or a leaked block fails here.
TEST(FuzzSeeds, EveryCorpusInputEndsCleanly) {
    for (const char* corpus : {"css", "document"}) {
        const auto inputs = seeds(corpus);
        EXPECT_FALSE(inputs.empty()) << corpus;
        for (const auto& path : inputs) {
            const std::string input = bytes_of(path);
            const auto* data = reinterpret_cast<const std::uint8_t*>(input.data());
            const mem::Stats before = mem::stats();
            if (std::string_view(corpus) == "css") {
                fuzz::run_css_input(data, input.size());
            } else {
                fuzz::run_document_input(data, input.size());
            }
            EXPECT_EQ(mem::stats().live_blocks, before.live_blocks) << path;
        }
    }
}

} // namespace
} // namespace orvaneui
