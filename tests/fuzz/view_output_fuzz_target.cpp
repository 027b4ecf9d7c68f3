// libFuzzer entry for a View's HTML and patch output (clang
// -fsanitize=fuzzer); seeds in tests/fuzz/corpus/view_output/.
#include "fuzz/view_output_fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!orvaneui::fuzz::run_view_output_input(data, size)) __builtin_trap();
    return 0;
}
