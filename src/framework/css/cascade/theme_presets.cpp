/*
 * Supplies the four theme presets, each as an empty view with no rules.
 */
#include "css/cascade/theme_stylesheets.hpp"

namespace orvaneui::theme {

std::string_view material_dark() { return {}; }
std::string_view material_light() { return {}; }
std::string_view bootstrap_dark() { return {}; }
std::string_view bootstrap_light() { return {}; }

} // namespace orvaneui::theme
