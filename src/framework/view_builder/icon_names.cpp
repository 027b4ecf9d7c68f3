// Icon name lookup, and the one warning per unknown name: an unknown name
// still makes its element (the page shows no glyph), so a misspelt icon is
// found from the log.
#include "view_builder/icon_names.hpp"

#include "orvaneui/log.hpp"

#include <algorithm>
#include <mutex>
#include <set>
#include <string>

namespace orvaneui::detail {

bool is_icon_name(std::string_view name) {
    const std::span<const std::string_view> names = icon_names();
    return std::binary_search(names.begin(), names.end(), name);
}

void check_icon_name(std::string_view name) {
    if (name.empty() || is_icon_name(name)) return;
    static std::mutex mutex;
    static std::set<std::string, std::less<>> reported;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!reported.emplace(name).second) return;
    }
    log_msg(LogLevel::Warn,
            ("[orvaneui] unknown icon name \"" + std::string(name) + "\": the tavrin-icons font has no such glyph")
                .c_str());
}

} // namespace orvaneui::detail
