/*
 * Checks and repairs UTF-8 text around one sequence classifier, which reports either a length to
 * accept or a number of bytes to skip. The validity check, the repair and the quoting all step
 * through their input with it. Repair copies only when the check finds something to change, so its
 * view points into either the caller's text or the caller's storage, and that owner must outlive
 * it.
 */
#include "core/utf8_text.hpp"

#include <cstddef>

namespace orvaneui::detail {
namespace {

constexpr std::string_view kReplacement = "\xef\xbf\xbd";

bool is_valid(std::string_view s) {
    std::size_t bad = 0;
    for (std::size_t i = 0; i < s.size();) {
        if (s[i] == '\0') return false;
        const std::size_t n = utf8_sequence_length(s, i, bad);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

} // namespace

std::size_t utf8_sequence_length(std::string_view s, std::size_t i, std::size_t& bad) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    bad = 1;
    if (lead < 0x80) return 1;
    std::size_t need = 0;
    unsigned char low = 0x80, high = 0xbf; // range of the first continuation byte
    if (lead >= 0xc2 && lead <= 0xdf) {
        need = 1;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        need = 2;
        // These limits shut out overlong forms (E0, F0), the surrogates U+D800 to U+DFFF (ED) and
        // values above U+10FFFF (F4).
        if (lead == 0xe0) low = 0xa0;
        if (lead == 0xed) high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        need = 3;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;
    } else {
        return 0;
    }
    for (std::size_t k = 1; k <= need; ++k) {
        if (i + k >= s.size()) return 0;
        const unsigned char c = byte(i + k);
        const bool fits = k == 1 ? (c >= low && c <= high) : (c >= 0x80 && c <= 0xbf);
        if (!fits) return 0;
        // Counts the bytes that fitted: E2 82 41 stops with bad = 2, so 41 is read again as its
        // own character.
        bad = k + 1;
    }
    return need + 1;
}

std::string quoted_utf8_text(std::string_view text) {
    std::size_t bad = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8_sequence_length(text, i, bad);
        if (n == 0) {
            std::string valid;
            // Copied because the view may point into the local `valid`.
            return std::string(valid_utf8_text(text, valid));
        }
        i += n;
    }
    return std::string(text);
}

std::string_view valid_utf8_text(std::string_view text, std::string& storage) {
    if (is_valid(text)) return text;
    storage.clear();
    storage.reserve(text.size() + 8);
    std::size_t bad = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '\0') {
            ++i;
            continue;
        }
        const std::size_t n = utf8_sequence_length(text, i, bad);
        if (n == 0) {
            storage.append(kReplacement);
            i += bad;
        } else {
            storage.append(text.substr(i, n));
            i += n;
        }
    }
    return storage;
}

} // namespace orvaneui::detail
