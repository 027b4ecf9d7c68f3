// Documents parsed by lexbor, laid out with real Yoga (fixed text measuring)
// and drawn into the call-logging painter; helpers pick calls by their name.
#pragma once

#include "document/document_impl.hpp"
#include "orvaneui/document.hpp"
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

class DrawnDocument : public ::testing::Test {
protected:
    void load(const std::string& html, int width = 800, int height = 600) {
        document.set_html(html);
        document.layout(width, height, nullptr);
    }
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

    detail::DocumentImpl& doc() { return *document.impl; }
    int index(std::string_view id) {
        const auto& blocks = doc().blocks;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (blocks[i].id == id) return int(i);
        }
        ADD_FAILURE() << "no block with id " << id;
        return 0;
    }
    Rect rect(std::string_view id) { return doc().blocks[std::size_t(index(id))].rect; }

    Document document;
    CallLogPainter painter;
};

} // namespace orvaneui::test
