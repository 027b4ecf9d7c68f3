// Helpers for display-list tests: records as hex text and a recorder with a
// measuring delegate.
#pragma once

#include "paint/display_list.hpp"
#include "paint/display_list_builder.hpp"
#include "support/call_log_painter.hpp"

#include <cstdio>
#include <functional>
#include <string>

namespace orvaneui::test {

// "00 00 00 00 0a 00 ..." : the 32 bytes of a record.
inline std::string hex(const detail::DisplayCommand& c) {
    std::string out;
    for (std::uint8_t b : c.bytes) {
        char part[4];
        std::snprintf(part, sizeof part, "%02x", b);
        if (!out.empty()) out += ' ';
        out += part;
    }
    return out;
}

inline std::string hex_bytes(const std::uint8_t* p, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        char part[4];
        std::snprintf(part, sizeof part, "%02x", p[i]);
        if (!out.empty()) out += ' ';
        out += part;
    }
    return out;
}

inline constexpr const char* kZeros16 = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";

inline bool same_rect(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

inline std::string rect_text(const Rect& r) { return CallLogPainter::rect(r); }

// A recorder measuring through the call-log painter's font model.
struct Recorder {
    CallLogPainter fonts;
    detail::DisplayListBuilder builder{&fonts};

    detail::DisplayList& list() { return builder.list(); }
    const detail::DisplayCommand& last() { return builder.list().commands.back(); }
};

// One 200x200 frame recorded at scale 1; unmeasured text when `measured` is
// false, as a builder without a font delegate records it.
inline detail::DisplayList record_frame(const std::function<void(detail::DisplayListBuilder&)>& paint,
                                        bool measured = true) {
    CallLogPainter fonts;
    detail::DisplayListBuilder b(measured ? &fonts : nullptr);
    b.begin_frame(200, 200, 1);
    paint(b);
    b.end_frame();
    return std::move(b.list());
}

} // namespace orvaneui::test
