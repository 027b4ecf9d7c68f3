// libFuzzer entry (clang -fsanitize=fuzzer); input layout in document_fuzz_input.hpp.
#include "fuzz/document_fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvaneui::fuzz::run_document_input(data, size);
    return 0;
}
