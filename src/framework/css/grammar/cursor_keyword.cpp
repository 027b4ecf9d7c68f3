#include "css/grammar/cursor_keyword.hpp"

namespace orvaneui::detail {

std::uint8_t parse_cursor_keyword(std::string_view word) {
    struct Entry {
        std::string_view word;
        std::uint8_t code;
    };
    static constexpr Entry kTable[] = {
        {"pointer", 1},   {"text", 2},        {"crosshair", 3},  {"move", 4},       {"not-allowed", 5},
        {"ew-resize", 6}, {"col-resize", 6},  {"ns-resize", 7},  {"row-resize", 7},
    };
    for (const Entry& e : kTable) {
        if (e.word == word) return e.code;
    }
    return 0;
}

} // namespace orvaneui::detail
