// libFuzzer entry for the devtools JSON reader (clang -fsanitize=fuzzer);
// seeds in tests/fuzz/corpus/tools_json/.
#include "fuzz/tools_json_fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!orvaneui::fuzz::run_tools_json_input(data, size)) __builtin_trap();
    return 0;
}
