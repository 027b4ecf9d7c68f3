// The framework personalities a View speaks, as far as an application sees
// them: their default stylesheet versions, the stylesheet path of a version,
// and version texts parsed into numbers.
//
// A ViewTheme picks the personality: 0 Plain (bare HTML, no stylesheet),
// 2 Tavrin (the system's own component stylesheet, "tavrin-css" 0.6.2), and
// every other value Bootstrap (5.3.8). Everything here is stateless.
#pragma once

#include "orvaneui/widget_node.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace orvaneui {

// A stylesheet version as numbers; absent fields are 0.
struct FrameworkVersion {
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t patch = 0;

    // Reads up to three dot-separated digit runs from the start of the text:
    // "10.20.30" -> 10.20.30, "1..3" -> 1.0.3, ".5" -> 0.5.0, "1.2a" ->
    // 1.2.0, "1.2.3.4" -> 1.2.3; text that starts with anything but a digit
    // or "." gives 0.0.0. A run too long for 32 bits gives 2147483647.
    static FrameworkVersion parse(std::string_view text);

    friend bool operator==(const FrameworkVersion&, const FrameworkVersion&) = default;
};

// The personality's own stylesheet version: "" (Plain), "5.3.8" (Bootstrap)
// or "0.6.2" (Tavrin).
std::string_view framework_default_version(ViewTheme theme);

// The path of the personality's stylesheet for a version ("" takes the
// default version): "frameworks/css/bootstrap-<v>.min.css",
// "frameworks/css/tavrin-css-<v>.bundle.min.css", and "" for Plain. The
// version is not checked; writers escape the path.
std::string framework_bundle_href(ViewTheme theme, std::string_view version);

namespace tavrin {

// "frameworks/css/tavrin-css-<version>.bundle.min.css", with no default for
// an empty version.
std::string bundle_href(std::string_view version);

} // namespace tavrin

} // namespace orvaneui
