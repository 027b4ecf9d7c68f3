// The performance overlay's data, kept in the App's record: a ring of the
// last 64 frame gaps and a text about the frame rate and the previous
// rendered frame, rebuilt about twice a second. Nothing here allocates.
#pragma once

#include "app/shell/app_impl.hpp"

#include <span>
#include <string_view>

namespace orvaneui::detail {

// One rendered frame's update: the gap goes into the ring (when above 0),
// the text is rebuilt when 0.5 s of gaps gathered or it is empty, and the
// ring's entries are copied oldest first into `samples`. Answers the text
// and the samples in use, both valid until the record changes again.
struct OverlayFrame {
    std::string_view text;
    std::span<const float> samples;
};
OverlayFrame update_perf_overlay(AppImpl& record, double gap_ms, std::span<float, kFrameTimeSlots> samples);

// The CSS size of the window, rounded, at the scale the overlay and its
// box use: sapp_dpi_scale(), else the record's dpi, else 1.
struct CssSize {
    int width = 0, height = 0;
    float scale = 1.0f;
};
CssSize overlay_css_size(const AppImpl& record);

} // namespace orvaneui::detail
