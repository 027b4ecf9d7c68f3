// libFuzzer entry for the whole road of a page's font (font_fuzz_input.hpp).
// Seeds come from font_fuzz_seeds (tools/test.sh writes them before the run).
#include "fuzz/font_fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvaneui::fuzz::run_font_input(data, size);
    return 0;
}
