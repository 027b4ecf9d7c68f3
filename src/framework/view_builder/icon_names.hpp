// The icon names of the tavrin-icons font, which every personality draws
// icons with, and the warning for a name the font does not have.
#pragma once

#include <span>
#include <string_view>

namespace orvaneui::detail {

// Every icon name, in byte order (generated from tools/tavrin_icon_names.py).
std::span<const std::string_view> icon_names();

bool is_icon_name(std::string_view name);

// Logs a warning through the log the first time the process meets a name
// that is not an icon name; the same name again, a known name or the empty
// one (no icon) logs nothing. Safe on any thread.
void check_icon_name(std::string_view name);

} // namespace orvaneui::detail
