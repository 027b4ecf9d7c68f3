// The performance overlay's frame-time ring and text.
#include "app/shell/perf_overlay.hpp"

#include "orvaneui/sapp.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace orvaneui::detail {
namespace {

constexpr double kTextRefreshSeconds = 0.5;

// The head is the next slot to write, so once the ring is full each new gap overwrites the oldest.
// A gap of zero or less is left out of the ring and of the rate sums alike.
void record_gap(AppImpl& r, double gap_ms) {
    if (gap_ms <= 0) return;
    r.frame_times[std::size_t(r.frame_time_head)] = float(gap_ms);
    r.frame_time_head = (r.frame_time_head + 1) % kFrameTimeSlots;
    // The count saturates at the ring's size: 10 becomes 11, while 64 becomes 63 + 1 = 64 again.
    r.frame_time_count = std::min(r.frame_time_count, kFrameTimeSlots - 1) + 1;
    r.overlay_accum_s += gap_ms / 1000.0;
    r.overlay_frames += 1;
}

char flag(std::uint8_t on, char letter) { return on ? letter : '-'; }
double ms(std::uint32_t us) { return double(us) / 1000.0; }

// The text shows the statistics of the previous rendered frame.
void rebuild_text(AppImpl& r) {
    // 30 frames over 0.5 s give 60 fps and 1000 / 60 = 16.7 ms per frame. The first rebuild can
    // come before a positive gap was recorded; both figures are then 0 instead of a division by
    // zero.
    r.overlay_fps = r.overlay_accum_s > 0 ? double(r.overlay_frames) / r.overlay_accum_s : 0.0;
    r.overlay_ms_per_frame = r.overlay_fps > 0 ? 1000.0 / r.overlay_fps : 0.0;
    const CssSize css = overlay_css_size(r);
    const RenderStats& s = r.renderer.stats();
    // An overlong text is cut to the buffer and still ends in a null, which update_perf_overlay
    // needs for its strlen. The dirty share is kept in hundredths of a percent: 1234 prints as
    // 12.34%.
    std::snprintf(r.overlay_text.data(), r.overlay_text.size(),
                  "%.1f ms/frame  %.1f fps\ngap^ %.1f ms  skip %llu\nfb %dx%d css %dx%d dpi %.2f\n"
                  "work prep %.2f layout %.2f dl %.2f\nrast %.2f comp %.2f ms layer %ux%u%s\n"
                  "ops %u culled %u rects %u dirty %u.%02u%%\nflags %c%c%c%c%c%c%c",
                  r.overlay_ms_per_frame, r.overlay_fps, double(r.max_gap_ms), (unsigned long long)r.skipped_total,
                  sapp_width(), sapp_height(), css.width, css.height, double(css.scale), ms(s.prep_us),
                  ms(s.layout_us), ms(s.dl_us), ms(s.rast_us), ms(s.comp_us), s.layer_width, s.layer_height,
                  s.layer_allocated ? " alloc" : "", s.ops_cached, s.ops_culled, s.dirty_rects,
                  s.dirty_pct_x100 / 100, s.dirty_pct_x100 % 100, flag(s.rec, 'R'), flag(s.dl, 'D'),
                  flag(s.partial, 'p'), flag(s.direct, 'q'), flag(s.layout_needed, 'L'), flag(s.paint_dirty, 'P'),
                  flag(s.anim, 'A'));
    // A new averaging window starts here, so rate and peak gap cover only the time since this
    // rebuild.
    r.overlay_accum_s = 0;
    r.overlay_frames = 0;
    r.max_gap_ms = 0;
}

} // namespace

CssSize overlay_css_size(const AppImpl& r) {
    const float live = sapp_dpi_scale();
    // Both fallbacks keep the divisor above zero. Adding 0.5 before the cast rounds to nearest:
    // 1000 pixels at 1.5 give 666.67, hence 667.
    const float d = live > 0 ? live : (r.dpi > 0 ? r.dpi : 1.0f);
    return CssSize{int(float(sapp_width()) / d + 0.5f), int(float(sapp_height()) / d + 0.5f), d};
}

OverlayFrame update_perf_overlay(AppImpl& r, double gap_ms, std::span<float, kFrameTimeSlots> samples) {
    record_gap(r, gap_ms);
    if (r.overlay_accum_s >= kTextRefreshSeconds || r.overlay_text[0] == '\0') rebuild_text(r);
    const int count = r.frame_time_count;
    // The oldest entry lies count slots behind the head; adding the ring size keeps the index from
    // going negative. With head 5 and count 5 the copy starts at slot 0, with head 3 and a full
    // ring at slot 3.
    for (int i = 0; i < count; ++i)
        samples[std::size_t(i)] =
            r.frame_times[std::size_t((r.frame_time_head - count + i + kFrameTimeSlots) % kFrameTimeSlots)];
    return OverlayFrame{std::string_view(r.overlay_text.data(), std::strlen(r.overlay_text.data())),
                        samples.first(std::size_t(count))};
}

} // namespace orvaneui::detail
