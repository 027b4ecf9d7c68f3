// libFuzzer entry (clang -fsanitize=fuzzer); built by tests/CMakeLists.txt.
#include "fuzz/text_lines_fuzz_input.hpp"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!orvaneui::fuzz::run_text_lines_input(data, size)) std::abort();
    return 0;
}
