// The debug overlay: a translucent panel of text lines and a frame-time graph
// drawn with NanoVG straight into the open pass, outside the display list so
// it never counts as damage.
#include "render/renderer_state.hpp"

#include <algorithm>
#include <string>

#include <nanovg.h>

namespace orvaneui {

namespace {

// Draws a fixed-size panel in a chosen corner, with wrapped text above a line graph of recent
// frame times. Sizes are in logical pixels, and NanoVG gets the pixel ratio to scale them. Every
// early return comes before nvgBeginFrame, so a frame once begun is always ended.
constexpr float kPanelWidth = 330.0f;
constexpr float kPanelHeight = 132.0f;
constexpr float kMargin = 10.0f;
constexpr float kGraphWidth = 314.0f;
constexpr float kGraphHeight = 14.0f;
constexpr float kGraphTop = 93.0f;
// Samples of this many milliseconds or more touch the top of the graph.
constexpr float kGraphFullMs = 50.0f;

struct Origin {
    float x = 0, y = 0;
};

Origin panel_origin(DebugOverlayCorner corner, int logical_width, int logical_height) {
    // In a window too small for the panel the margin wins: at width 300 the difference is -40, so
    // x becomes 10 and the panel runs off the right edge instead of the left.
    const float right = std::max(float(logical_width) - (kPanelWidth + kMargin), kMargin);
    const float bottom = std::max(float(logical_height) - (kPanelHeight + kMargin), kMargin);
    switch (corner) {
    case DebugOverlayCorner::TopLeft: return {kMargin, kMargin};
    case DebugOverlayCorner::TopRight: return {right, kMargin};
    case DebugOverlayCorner::BottomRight: return {right, bottom};
    case DebugOverlayCorner::BottomLeft: return {kMargin, bottom};
    }
    return {0.0f, 0.0f};
}

} // namespace

void Renderer::draw_debug_overlay(std::string_view text, std::span<const float> samples, int width, int height,
                                  float dpr, DebugOverlayCorner corner) {
    if (!impl || !impl->ready || !impl->vg || text.empty()) return;
    NVGcontext* vg = impl->vg;
    const float scale = dpr > 0.0f ? dpr : 1.0f;
    // Rounds to the nearest logical pixel: 1920 at a ratio of 1.5 gives 1280.
    const int lw = int(float(width) / scale + 0.5f);
    const int lh = int(float(height) / scale + 0.5f);
    if (lw < 1 || lh < 1) return;
    // The view need not end with NUL, but nvgTextBox with a null end pointer reads up to one.
    const std::string line_text(text);
    const Origin o = panel_origin(corner, lw, lh);

    nvgBeginFrame(vg, float(lw), float(lh), scale);
    nvgBeginPath(vg);
    nvgRoundedRect(vg, o.x, o.y, kPanelWidth, kPanelHeight, 6.0f);
    nvgFillColor(vg, nvgRGBA(10, 12, 18, 210));
    nvgFill(vg);
    nvgStrokeColor(vg, nvgRGBA(255, 255, 255, 42));
    nvgStrokeWidth(vg, 1.0f);
    // Outlines the same rounded rectangle, since NanoVG keeps the current path after a fill.
    nvgStroke(vg);

    nvgFontFace(vg, "sans");
    nvgFontSize(vg, 12.0f);
    nvgFillColor(vg, nvgRGBA(236, 241, 248, 245));
    nvgTextAlign(vg, NVG_ALIGN_LEFT | NVG_ALIGN_TOP);
    nvgTextBox(vg, o.x + 8.0f, o.y + 7.0f, kGraphWidth, line_text.c_str(), nullptr);

    if (!samples.empty()) {
        nvgBeginPath(vg);
        nvgRect(vg, o.x + 8.0f, o.y + kGraphTop, kGraphWidth, kGraphHeight);
        nvgFillColor(vg, nvgRGBA(255, 255, 255, 18));
        nvgFill(vg);
        // Points are joined by one gap fewer than their count: 158 samples give 314 / 157 = 2
        // pixels each. The minimum of 1 keeps a single sample from dividing by zero.
        const float step = kGraphWidth / float(std::max<std::size_t>(samples.size() - 1, 1));
        const float base = o.y + kGraphTop + kGraphHeight;
        nvgBeginPath(vg);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const float x = o.x + 8.0f + float(i) * step;
            // y grows downwards, so longer frames are subtracted from the base: 25 ms is half of
            // the full scale and rises 7 of the 14 pixels.
            const float y = base - std::min(samples[i], kGraphFullMs) / kGraphFullMs * kGraphHeight;
            if (i == 0) nvgMoveTo(vg, x, y);
            else nvgLineTo(vg, x, y);
        }
        nvgStrokeColor(vg, nvgRGBA(103, 232, 249, 230));
        nvgStrokeWidth(vg, 1.5f);
        nvgStroke(vg);
    }
    nvgEndFrame(vg);
}

} // namespace orvaneui
