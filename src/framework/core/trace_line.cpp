// Trace output to standard error.
#include "core/trace_line.hpp"

#include <cstdarg>
#include <cstdio>

namespace orvaneui::detail {

void write_trace_text(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void trace_printf(const char* format, ...) {
    char small[512];
    std::va_list args;
    va_start(args, format);
    // The first vsnprintf uses up args, so a second pass needs its own copy.
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (length < 0) {
        va_end(again);
        return;
    }
    // length leaves out the NUL: 511 characters still fit in 512 bytes, 512 do not.
    if (std::size_t(length) < sizeof small) {
        va_end(again);
        write_trace_text(std::string_view(small, std::size_t(length)));
        return;
    }
    // One extra byte for the NUL that vsnprintf writes; pop_back removes it again.
    std::string text(std::size_t(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    text.pop_back();
    write_trace_text(text);
}

} // namespace orvaneui::detail
