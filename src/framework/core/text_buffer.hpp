// Bounded text building for fixed-format lines, independent of the C locale
// (a host may set LC_NUMERIC; printf would then write "1,50").
#pragma once

#include <charconv>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace orvaneui::detail {

class TextBuffer {
public:
    TextBuffer(char* buf, std::size_t size) : buf_(buf), size_(size) {}

    TextBuffer& str(std::string_view s) {
        if (!ok_ || s.size() >= size_ - len_) return fail();
        std::memcpy(buf_ + len_, s.data(), s.size());
        len_ += s.size();
        return *this;
    }
    template <typename Int>
    TextBuffer& num(Int v) {
        if (!ok_) return *this;
        auto r = std::to_chars(buf_ + len_, buf_ + size_, v);
        return advance(r);
    }
    // Like "%.<precision>f".
    TextBuffer& fixed(double v, int precision) {
        if (!ok_) return *this;
        auto r = std::to_chars(buf_ + len_, buf_ + size_, v, std::chars_format::fixed, precision);
        return advance(r);
    }
    // Two digits, zero-padded: "%02u".
    TextBuffer& two_digits(unsigned v) {
        const char d[2] = {char('0' + (v / 10) % 10), char('0' + v % 10)};
        return str(std::string_view(d, 2));
    }

    // Length of the NUL-terminated text, or 0 when it did not fit.
    std::size_t finish() {
        if (!ok_ || len_ >= size_) return 0;
        buf_[len_] = '\0';
        return len_;
    }

private:
    TextBuffer& advance(std::to_chars_result r) {
        if (r.ec != std::errc()) return fail();
        len_ = static_cast<std::size_t>(r.ptr - buf_);
        if (len_ >= size_) return fail(); // no room left for the terminator
        return *this;
    }
    TextBuffer& fail() {
        ok_ = false;
        return *this;
    }

    char* buf_;
    std::size_t size_;
    std::size_t len_ = 0;
    bool ok_ = true;
};

} // namespace orvaneui::detail
