// The cursor keyword table, valued by the public cursor codes.
#include "css/grammar/cursor_keyword.hpp"

#include "orvaneui/event.hpp"

namespace orvaneui::detail {

// The table is scanned in order with an exact compare, so an empty word matches no row and ends at
// the default code.
std::uint8_t parse_cursor_keyword(std::string_view word) {
    struct Entry {
        std::string_view word;
        CursorCode code;
    };
    // Two words may share one code: col-resize gives the same EwResize as ew-resize, so a code
    // cannot be turned back into the word written.
    static constexpr Entry kTable[] = {
        {"pointer", CursorCode::Pointer},      {"text", CursorCode::Text},
        {"crosshair", CursorCode::Crosshair},  {"move", CursorCode::Move},
        {"not-allowed", CursorCode::NotAllowed}, {"ew-resize", CursorCode::EwResize},
        {"col-resize", CursorCode::EwResize},  {"ns-resize", CursorCode::NsResize},
        {"row-resize", CursorCode::NsResize},
    };
    for (const Entry& e : kTable) {
        if (e.word == word) return std::uint8_t(e.code);
    }
    return std::uint8_t(CursorCode::Default);
}

} // namespace orvaneui::detail
