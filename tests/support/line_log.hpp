// The one-line-per-call logs of the recording test doubles, joined.
#pragma once

#include <string>
#include <vector>

namespace orvaneui::test {

// Every line followed by a line feed.
inline std::string join_lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += line;
        out += '\n';
    }
    return out;
}

} // namespace orvaneui::test
