// Built-in stylesheet texts: the user-agent defaults every document starts
// from, and the theme presets (empty; nothing attaches them).
#pragma once

#include <string_view>

namespace orvaneui::theme {

std::string_view ua_default();

std::string_view material_dark();
std::string_view material_light();
std::string_view bootstrap_dark();
std::string_view bootstrap_light();

} // namespace orvaneui::theme
