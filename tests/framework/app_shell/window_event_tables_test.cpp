// The event callback's tables: key codes, character codes, cursors and the
// performance overlay's box and corners.
#include "app/shell/window_event_tables.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvaneui::detail {
namespace {

// Pins each mapping by calling it with literal inputs and comparing against literal results; the
// tests share no state and can run in any order. Inputs sit at range edges and beyond them,
// negative codes included, so a shifted bound or an unguarded lookup shows up as a failure. Input
// without a mapping still has a defined answer: Key::Unknown, no text appended, the default
// cursor, or a box at the origin.
TEST(WindowEventTables, KeyCodes) {
    const struct {
        std::int32_t code;
        Key key;
    } cases[] = {
        {256, Key::Escape}, {257, Key::Enter}, {258, Key::Tab}, {259, Key::Backspace}, {261, Key::Delete},
        {262, Key::ArrowRight}, {263, Key::ArrowLeft}, {264, Key::ArrowDown}, {265, Key::ArrowUp},
        {268, Key::Home}, {269, Key::End}, {65, Key::A}, {73, Key::I}, {90, Key::Z}, {48, Key::Digit0},
        {57, Key::Digit9},
        // everything else, printable keys included
        {260, Key::Unknown}, {266, Key::Unknown}, {267, Key::Unknown}, {301, Key::Unknown}, {32, Key::Unknown},
        {45, Key::Unknown}, {61, Key::Unknown}, {91, Key::Unknown}, {93, Key::Unknown}, {97, Key::Unknown},
        {64, Key::Unknown}, {0, Key::Unknown}, {-1, Key::Unknown},
    };
    // Letters are probed at both ends of their range: 65 and 90 map, while 64, 91 and the
    // lowercase 97 do not. 260, 266 and 267 are gaps between mapped codes.
    for (const auto& c : cases) EXPECT_EQ(key_for_code(c.code), c.key) << c.code;
}

// The cases straddle the points where the encoding grows: 0x7FF still fits two bytes, 0x800 needs
// three, 0x10000 four. For 0x20AC the bits split into 0010, 000010 and 101100, which gives e2 82
// ac. Surrogates, 0xD800 to 0xDFFF, are dropped.
TEST(WindowEventTables, CharacterCodesAsUtf8) {
    const struct {
        std::uint32_t code;
        const char* text; // null: dropped
    } cases[] = {
        {31, nullptr},        {32, " "},           {126, "~"},          {127, nullptr},
        {9, nullptr},         {13, nullptr},       {0xE9, "\xc3\xa9"},  {0x7FF, "\xdf\xbf"},
        {0x800, "\xe0\xa0\x80"}, {0x20AC, "\xe2\x82\xac"}, {0xD7FF, "\xed\x9f\xbf"},
        {0xD800, nullptr},    {0xDBFF, nullptr},   {0xDC00, nullptr},   {0xDFFF, nullptr},
        {0xE000, "\xee\x80\x80"}, {0xFFFF, "\xef\xbf\xbf"}, {0x10000, "\xf0\x90\x80\x80"},
        {0x10FFFF, "\xf4\x8f\xbf\xbf"}, {0x110000, nullptr}, {0xFFFFFFFF, nullptr},
    };
    for (const auto& c : cases) {
        // Starting from a non-empty string shows that text is appended rather than assigned, and
        // that a dropped code leaves the string untouched.
        std::string out = "<";
        EXPECT_EQ(append_character_text(out, c.code), c.text != nullptr) << c.code;
        EXPECT_EQ(out, std::string("<") + (c.text ? c.text : "")) << c.code;
    }
}

TEST(WindowEventTables, CursorCodes) {
    // The array index is the cursor code, so reordering these entries changes the expected
    // mapping.
    const sapp_mouse_cursor expected[] = {
        sapp_mouse_cursor::default_,   sapp_mouse_cursor::pointing_hand, sapp_mouse_cursor::ibeam,
        sapp_mouse_cursor::crosshair,  sapp_mouse_cursor::resize_all,    sapp_mouse_cursor::not_allowed,
        sapp_mouse_cursor::resize_ew,  sapp_mouse_cursor::resize_ns,     sapp_mouse_cursor::resize_nwse,
        sapp_mouse_cursor::resize_nesw,
    };
    for (int code = 0; code < 10; ++code) EXPECT_EQ(window_cursor_for(code), expected[code]) << code;
    // 10 and -1 lie just outside the ten codes and must fall back instead of indexing past the
    // table.
    EXPECT_EQ(window_cursor_for(10), sapp_mouse_cursor::default_);
    EXPECT_EQ(window_cursor_for(-1), sapp_mouse_cursor::default_);
}

TEST(WindowEventTables, OverlayBoxAndCorners) {
    const auto box = [](DebugOverlayCorner corner, int w, int h) {
        const Rect r = overlay_box(corner, w, h);
        return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
               std::to_string(r.h);
    };
    EXPECT_EQ(box(DebugOverlayCorner::TopLeft, 1024, 768), "10,10 330x132");
    // The 10 px margin also holds at the far edges: x = 1024 - 330 - 10 = 684, and for the bottom
    // corners y = 768 - 132 - 10 = 626.
    EXPECT_EQ(box(DebugOverlayCorner::TopRight, 1024, 768), "684,10 330x132");
    EXPECT_EQ(box(DebugOverlayCorner::BottomRight, 1024, 768), "684,626 330x132");
    EXPECT_EQ(box(DebugOverlayCorner::BottomLeft, 1024, 768), "10,626 330x132");
    EXPECT_EQ(box(DebugOverlayCorner(7), 1024, 768), "0,0 330x132");
    // A window smaller than the box keeps it 10 px in from the top left.
    EXPECT_EQ(box(DebugOverlayCorner::BottomRight, 200, 100), "10,10 330x132");
    // A zero or negative window size is clamped as well: 0 - 330 - 10 = -340 and -5 - 132 - 10 =
    // -147 both become 10.
    EXPECT_EQ(box(DebugOverlayCorner::BottomRight, 0, -5), "10,10 330x132");

    EXPECT_EQ(next_overlay_corner(DebugOverlayCorner::TopLeft), DebugOverlayCorner::TopRight);
    EXPECT_EQ(next_overlay_corner(DebugOverlayCorner::TopRight), DebugOverlayCorner::BottomRight);
    EXPECT_EQ(next_overlay_corner(DebugOverlayCorner::BottomRight), DebugOverlayCorner::BottomLeft);
    EXPECT_EQ(next_overlay_corner(DebugOverlayCorner::BottomLeft), DebugOverlayCorner::TopLeft);
    // A value outside the four corners rejoins the clockwise cycle with the same successor as
    // TopLeft.
    EXPECT_EQ(next_overlay_corner(DebugOverlayCorner(7)), DebugOverlayCorner::TopRight);
}

} // namespace
} // namespace orvaneui::detail
