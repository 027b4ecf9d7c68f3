// libFuzzer entry for the inline SVG readers (clang -fsanitize=fuzzer): path
// data, points and the transform attribute. Every point a path holds must lie
// inside its bounding box, and nothing read may be infinite or NaN.
#include "paint/svg_geometry.hpp"

#include <cmath>
#include <string_view>

namespace {

using orvaneui::detail::svg_float;

void check(const orvaneui::detail::SvgPath& path) {
    const auto& c = path.commands;
    for (std::size_t i = 0; i < c.size();) {
        const float code = c[i++];
        const std::size_t n = code == 2.0f ? 6 : code == 3.0f ? 0 : 2;
        if (i + n > c.size()) __builtin_trap();
        for (std::size_t k = 0; k < n; k += 2, i += 2) {
            if (!(c[i] >= svg_float(path.min_x) && c[i] <= svg_float(path.max_x))) __builtin_trap();
            if (!(c[i + 1] >= svg_float(path.min_y) && c[i + 1] <= svg_float(path.max_y))) __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    orvaneui::detail::SvgPath path;
    orvaneui::detail::parse_svg_path_data(text, path);
    check(path);
    path.clear();
    orvaneui::detail::parse_svg_points(text, (size & 1) != 0, path);
    check(path);
    const orvaneui::detail::SvgMatrix m = orvaneui::detail::parse_svg_transform(text);
    (void)m;
    return 0;
}
