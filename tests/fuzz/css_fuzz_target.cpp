// libFuzzer entry (clang -fsanitize=fuzzer); built by tests/CMakeLists.txt.
#include "fuzz/css_fuzz_input.hpp"

#include "orvaneui/memory.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvaneui::mem::install_lexbor_hooks();
    orvaneui::fuzz::run_css_input(data, size);
    return 0;
}
