// The shell's trace lines, formatted byte for byte as the viewer tools
// read them.
#include "app/shell/frame_trace.hpp"

#include "core/env_switch.hpp"
#include "orvaneui/sapp.hpp"

#include <cstdio>

namespace orvaneui::detail {
namespace {

// Any non-zero value counts as on. The letters depend on the line: R is `rast` in "[input]" but
// `rec` in "[frame]", and P is `partial` in the first but `paint_dirty` in the second.
char flag(std::uint8_t on, char letter) { return on ? letter : '-'; }
const char* flag_text(std::uint8_t on, const char* letter) { return on ? letter : "-"; }
double ms(std::uint32_t us) { return double(us) / 1000.0; }

} // namespace

bool frame_trace_on() {
    // The local static is initialised once, even with several threads calling, so later frames pay
    // no environment lookup.
    static const bool on = env_is_set("ORVANEUI_FRAME_TRACE");
    return on;
}

bool input_trace_on() {
    static const bool on = env_is_set("ORVANEUI_INPUT_TRACE");
    return on;
}

void print_skip_line(const SkipTrace& t) {
    // The zeros for dirty, anim and vp_ch are literal text: skip_frame runs only after frame_due
    // found all three false. A change to that condition must be matched here. `sc` is the size the
    // frame measured, `sapp` the window layer's answer at print time.
    std::fprintf(stderr, "[skip] gap=%.1f sc=%dx%d sapp=%dx%d dirty=0 anim=0 vp_ch=0 settle=%d pend_resize=%d\n",
                 t.gap_ms, t.width, t.height, sapp_width(), sapp_height(), t.settle, int(t.resize_pending));
    std::fflush(stderr);
}

void print_frame_line(double render_ms, const RenderStats& s) {
    // The area is stored in hundredths of a percent and divided as an integer, so 1250 prints as
    // 12% and 99 as 0%.
    std::fprintf(stderr,
                 "[frame] %7.2f ms  prep=%.1f layout=%.1f record=%.1f raster=%.1f composite=%.1f  dl_changed=%u "
                 "culled=%u dirty_rects=%u area=%u%%  %s%s%s%s%s\n",
                 render_ms, ms(s.prep_us), ms(s.layout_us), ms(s.dl_us), ms(s.rast_us), ms(s.comp_us), s.ops_changed,
                 s.ops_culled, s.dirty_rects, s.dirty_pct_x100 / 100, flag_text(s.layout_needed, "L"),
                 flag_text(s.paint_dirty, "P"), flag_text(s.rec, "R"), flag_text(s.rast, "Z"), flag_text(s.anim, "A"));
    std::fflush(stderr);
}

void print_input_line(const InputTrace& t, const RenderStats& s) {
    // Printed after drawing, so `settle` is the counter as the frame left it. `input_us` is
    // divided directly because it has 64 bits and ms() takes 32, which would cut off large values.
    std::fprintf(stderr,
                 "[input] gap=%.1f age=%.1f raw=%u dsp=%u sc=%dx%d sapp=%dx%d vp_ch=%d settle=%d rndr[%c%c%c%c%c] "
                 "rndr_vp=%d rndr_ldirty=%d rndr_pdirty=%d dlchg=%d dlops=%u cap=%ux%u ct=%ux%u | input=%.1f "
                 "prep=%.1f layout=%.1f dlrec=%.1f rast=%.1f comp=%.1f | cb=%.1f\n",
                 t.gap_ms, t.age_ms, t.raw_moves, t.dispatched_moves, t.width, t.height, sapp_width(), sapp_height(),
                 int(t.vp_changed), t.settle, flag(s.rast, 'R'), flag(s.partial, 'P'), flag(s.direct, 'D'),
                 flag(s.reused, 'u'), flag(s.layer_allocated, 'A'), int(s.viewport_changed != 0),
                 int(s.layout_needed != 0), int(s.paint_dirty != 0), int(s.dl != 0), s.ops_cached, s.layer_width,
                 s.layer_height, s.target_width, s.target_height, double(t.input_us) / 1000.0, ms(s.prep_us),
                 ms(s.layout_us), ms(s.dl_us), ms(s.rast_us), ms(s.comp_us), t.cb_ms);
    std::fflush(stderr);
}

void print_resize_line(int framebuffer_width, int framebuffer_height) {
    // `fb` is the size the event carried and `sapp` the one the window layer reports now, so the
    // line shows whether they agree.
    std::fprintf(stderr, "[resize-evt] sapp=%dx%d fb=%dx%d\n", sapp_width(), sapp_height(), framebuffer_width,
                 framebuffer_height);
    std::fflush(stderr);
}

} // namespace orvaneui::detail
