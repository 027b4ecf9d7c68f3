// Lexical path normalisation.
#include "platform/sdl/path_normalise.hpp"

#include <vector>

namespace orvaneui::detail {

// Splits the path at its slashes into views of the input, keeps them as a stack from which ".."
// pops, and joins what is left: "/a/./b//../c/" becomes "/a/c".
std::string normalise_path(std::string_view path) {
    const bool absolute = !path.empty() && path.front() == '/';
    std::vector<std::string_view> segments;
    std::size_t i = 0;
    // With <= a trailing slash or an empty path yields one last empty segment, which is skipped.
    while (i <= path.size()) {
        std::size_t end = path.find('/', i);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view segment = path.substr(i, end - i);
        i = end + 1;
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") {
            // A ".." that was kept cannot be cancelled, so "../../a" stays whole.
            if (!segments.empty() && segments.back() != "..") {
                segments.pop_back();
                continue;
            }
            if (absolute) continue;
        }
        segments.push_back(segment);
    }
    if (segments.empty()) return std::string(1, absolute ? '/' : '.');
    std::string out;
    out.reserve(path.size());
    for (const std::string_view segment : segments) {
        if (absolute || !out.empty()) out.push_back('/');
        out.append(segment.data(), segment.size());
    }
    return out;
}

} // namespace orvaneui::detail
