// A Tavrin knob the View builds shows one needle, at its value: the painter's
// (from data-value), with no stylesheet indicator beside it; a knob written
// by hand without data-tvr-knob keeps the stylesheet's indicator.
#include "support/call_log_painter.hpp"
#include "support/tavrin_page.hpp"

#include <orvaneui/document.hpp>
#include <orvaneui/tavrin.hpp>
#include <orvaneui/view.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

constexpr std::string_view kAccent = "#4d9fffff";

class TavrinKnob : public ::testing::Test {
protected:
    std::vector<std::string> draw(const std::string& markup) {
        document = Document();
        tavrin::apply(document);
        document.set_html(test::tavrin_page(markup));
        document.layout(400, 300, nullptr);
        painter.calls.clear();
        document.draw(painter);
        return painter.calls;
    }
    static std::vector<std::string> with(const std::vector<std::string>& calls, std::string_view part) {
        std::vector<std::string> out;
        for (const std::string& call : calls) {
            if (call.find(part) != std::string::npos) out.push_back(call);
        }
        return out;
    }

    Document document;
    test::CallLogPainter painter;
};

TEST_F(TavrinKnob, TheBuiltKnobShowsOneNeedleAtItsValue) {
    for (double value : {0.0, 0.25, 0.75, 1.0}) {
        SCOPED_TRACE(value);
        View view(ViewTheme::Tavrin);
        view.begin(nullptr);
        view.knob("Pan", value, 0, 1, false, "pan");
        view.end();
        const std::vector<std::string> calls = draw(view.to_html_fragment());
        // Straight strokes are needles; the ring's arcs are curves.
        std::vector<std::string> needles;
        for (const std::string& call : with(calls, "stroke_path M")) {
            if (call.find(" C") == std::string::npos) needles.push_back(call);
        }
        ASSERT_EQ(needles.size(), 1u);
        // The stylesheet's indicator would be a 2 px wide rounded bar.
        for (const std::string& call : with(calls, "fill_rounded_rect")) {
            EXPECT_EQ(call.find(" 2 "), std::string::npos) << call;
        }
        EXPECT_NE(needles[0].find(kAccent), std::string::npos);
        // From the cap's centre, 0.59375 of its size long, turned from 12
        // o'clock by value * 270 - 135 degrees.
        const Rect cap = document.find_element_rect("[class=tvr-knob__cap]");
        ASSERT_GT(cap.w, 0);
        const double cx = cap.x + cap.w / 2.0, cy = cap.y + cap.h / 2.0;
        const double length = cap.w * 0.59375, angle = (value * 270 - 135) * std::numbers::pi / 180;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        ASSERT_EQ(std::sscanf(needles[0].c_str(), "stroke_path M%lf %lf L%lf %lf", &x0, &y0, &x1, &y1), 4);
        EXPECT_NEAR(x0, cx, 1e-3);
        EXPECT_NEAR(y0, cy, 1e-3);
        EXPECT_NEAR(x1, cx + length * std::sin(angle), 1e-3);
        EXPECT_NEAR(y1, cy - length * std::cos(angle), 1e-3);
    }
}

TEST_F(TavrinKnob, AKnobWrittenByHandKeepsTheStylesheetIndicator) {
    const std::vector<std::string> calls = draw(R"(<div class="tvr-knob" style="--angle:90deg"></div>)");
    EXPECT_EQ(with(calls, "stroke_path").size(), 0u);
    EXPECT_EQ(with(with(calls, "fill_rounded_rect"), kAccent).size(), 1u);
}

} // namespace
} // namespace orvaneui
