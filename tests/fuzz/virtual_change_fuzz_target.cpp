// libFuzzer entry for the change strings of virtual lists and trees (clang
// -fsanitize=fuzzer); seeds in tests/fuzz/corpus/virtual_change/.
#include "fuzz/virtual_change_fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!orvaneui::fuzz::run_virtual_change_input(data, size)) __builtin_trap();
    return 0;
}
