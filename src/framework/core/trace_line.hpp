// Trace output: every diagnostic line with a fixed format goes to standard
// error through write_trace_text, flushed at once. TraceLine builds a line
// with numbers written independently of the C locale (a host may set
// LC_NUMERIC; printf would then write "1,50"); trace_printf is for formats
// without floating-point conversions.
#pragma once

#include <charconv>
#include <string>
#include <string_view>

namespace orvaneui::detail {

// Writes `text` as it stands (the caller ends it with a line feed) to
// standard error and flushes.
void write_trace_text(std::string_view text);

// printf into one write_trace_text call; no %f, %e or %g (see above).
[[gnu::format(printf, 1, 2)]] void trace_printf(const char* format, ...);

class TraceLine {
public:
    TraceLine& str(std::string_view s) {
        text_ += s;
        return *this;
    }
    template <typename Int>
    TraceLine& num(Int v) {
        char digits[24];
        const auto r = std::to_chars(digits, digits + sizeof digits, v);
        text_.append(digits, r.ptr);
        return *this;
    }
    // Like "%0<width>x".
    TraceLine& hex(unsigned long long v, int width) {
        char digits[24];
        const auto r = std::to_chars(digits, digits + sizeof digits, v, 16);
        for (int pad = width - int(r.ptr - digits); pad > 0; --pad) text_ += '0';
        text_.append(digits, r.ptr);
        return *this;
    }
    // Like "%.<precision>f".
    TraceLine& fixed(double v, int precision) {
        char digits[64];
        const auto r = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, precision);
        if (r.ec == std::errc()) {
            text_.append(digits, r.ptr);
        } else {
            text_ += "inf";
        }
        return *this;
    }
    // Writes the line and a line feed, then flushes.
    void emit() {
        text_ += '\n';
        write_trace_text(text_);
    }

private:
    std::string text_;
};

} // namespace orvaneui::detail
