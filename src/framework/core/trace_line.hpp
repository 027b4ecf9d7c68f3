// One diagnostic line for standard error, numbers written independently of
// the C locale (a host may set LC_NUMERIC; printf would then write "1,50").
#pragma once

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace orvaneui::detail {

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
        std::fputs(text_.c_str(), stderr);
        std::fflush(stderr);
    }

private:
    std::string text_;
};

} // namespace orvaneui::detail
