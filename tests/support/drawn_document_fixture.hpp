// Documents parsed by lexbor, laid out with real Yoga (fixed text measuring)
// and drawn into the call-logging painter; helpers pick calls by their name.
// Loading and block lookups are the layout tests' fixture.
#pragma once

#include "support/layout_fixture.hpp"
#include "support/call_log_painter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::test {

// Every page starts from a body without margin or background, so boxes sit
// where their styles put them and the first call is the first block's.
inline std::string page(std::string_view body, std::string_view css = "") {
    return "<style>body{margin:0;padding:0;background:transparent}" + std::string(css) + "</style>" + std::string(body);
}

class DrawnDocument : public LaidOutDocument {
protected:
    // The draw calls of one frame.
    std::vector<std::string> draw() {
        painter.clear();
        document.draw(painter);
        return painter.calls;
    }
    // The calls that start with one of the prefixes, in order.
    static std::vector<std::string> only(const std::vector<std::string>& calls,
                                         std::initializer_list<std::string_view> prefixes) {
        std::vector<std::string> out;
        for (const std::string& call : calls) {
            for (std::string_view prefix : prefixes) {
                if (std::string_view(call).starts_with(prefix)) {
                    out.push_back(call);
                    break;
                }
            }
        }
        return out;
    }
    std::vector<std::string> drawn(std::initializer_list<std::string_view> prefixes) { return only(draw(), prefixes); }

    CallLogPainter painter;
};

} // namespace orvaneui::test
