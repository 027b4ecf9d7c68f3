// libFuzzer entry for the WOFF unwrapper (clang -fsanitize=fuzzer); see the
// fuzz section of tests/CMakeLists.txt.
#include "paint/woff_unwrap.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> sfnt;
    if (orvaneui::detail::unwrap_woff({data, size}, sfnt) && sfnt.size() > orvaneui::detail::kMaxWoffSfntSize) {
        __builtin_trap();
    }
    return 0;
}
