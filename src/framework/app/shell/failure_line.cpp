// Failure lines of the shell, on standard error.
#include "app/shell/failure_line.hpp"

#include <cstdio>
#include <exception>

namespace orvaneui::detail {

void print_current_failure(const char* label) noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "OrvaneUI %s failed: %s\n", label, e.what());
    } catch (...) {
        std::fprintf(stderr, "OrvaneUI %s failed\n", label);
    }
}

} // namespace orvaneui::detail
