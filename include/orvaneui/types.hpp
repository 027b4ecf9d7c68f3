// Basic value types shared by every subsystem: plain aggregates, copied by value.
#pragma once

#include <cstdint>

namespace orvaneui {

// Straight (not premultiplied) RGBA.
struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
};

// Document coordinates in CSS pixels unless a caller says otherwise;
// origin top-left, y grows downwards.
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct Size {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Top-left corner and extent. Never normalised: zero or negative extents stay.
struct Rect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;
};

// Unrounded laid-out box, same order and meaning as Rect.
struct RectF {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
};

// --- colour words ------------------------------------------------------------
// Two 32-bit encodings exist. The style engine's colour word has red in the
// high byte ("#ff0000" is 0xff0000ff). A stored Color word (the renderer's clear
// colour) is the channel bytes read little-endian: red in the low byte.

constexpr std::uint32_t style_word_from_color(Color c) {
    return (std::uint32_t(c.r) << 24) | (std::uint32_t(c.g) << 16) | (std::uint32_t(c.b) << 8) | c.a;
}

constexpr Color color_from_style_word(std::uint32_t w) {
    return Color{std::uint8_t(w >> 24), std::uint8_t(w >> 16), std::uint8_t(w >> 8), std::uint8_t(w)};
}

constexpr std::uint32_t color_word(Color c) {
    return std::uint32_t(c.r) | (std::uint32_t(c.g) << 8) | (std::uint32_t(c.b) << 16) | (std::uint32_t(c.a) << 24);
}

constexpr Color color_from_word(std::uint32_t w) {
    return Color{std::uint8_t(w), std::uint8_t(w >> 8), std::uint8_t(w >> 16), std::uint8_t(w >> 24)};
}

// Half-open containment: the left and top edges are inside, x + w and y + h are not.
constexpr bool rect_contains(const Rect& r, int px, int py) {
    return px >= r.x && py >= r.y && px - r.x < r.w && py - r.y < r.h;
}

} // namespace orvaneui
