// The App benchmarks' builder: 1,000 keyed rows of a label, a button and a
// slider, with or without handlers on the button and the slider.
#pragma once

#include "orvaneui/view.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::bench {

inline constexpr std::size_t kRows = 1000;

struct ChannelRows {
    std::vector<std::string> labels;
    std::vector<double> levels;
    int clicks = 0;
    bool bound = true; // the buttons and sliders carry handlers

    ChannelRows() {
        for (std::size_t i = 0; i < kRows; ++i) {
            labels.push_back("Channel " + std::to_string(i));
            levels.push_back(double(i % 100) / 100.0);
        }
    }

    void build(View& v) {
        View::Scope list = v.panel("rows");
        for (std::size_t i = 0; i < kRows; ++i) {
            const std::string n = std::to_string(i);
            View::Scope row = v.container("row", "row-" + n);
            v.paragraph(labels[i], "", "label-" + n);
            WidgetRef solo = v.button("Solo", false, "solo-" + n);
            WidgetRef level = v.slider("Level", levels[i], 0, 1, "level-" + n);
            if (!bound) continue;
            solo.on_click([this] { ++clicks; });
            level.on_change([this, i](std::string_view) { levels[i] = 0; });
        }
    }
};

} // namespace orvaneui::bench
