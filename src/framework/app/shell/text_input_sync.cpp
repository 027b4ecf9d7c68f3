// The input method follows the focused text control and its caret.
#include "app/shell/text_input_sync.hpp"

#include "orvaneui/sapp.hpp"

namespace orvaneui::detail {
namespace {

bool same_rect(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

} // namespace

void sync_text_input(AppImpl& r) {
    const bool active = r.document.text_input_active();
    // The last state told is kept in the record, so events that leave the focus state alone cause
    // no call to the window layer.
    if (active != r.ime_enabled) {
        r.ime_enabled = active;
        sapp_ime_set_enabled(active);
    }
    if (!active) return;
    const Rect caret = r.renderer.caret_rect(r.document);
    if (caret.w <= 0 || caret.h <= 0 || same_rect(caret, r.last_caret_rect)) return;
    r.last_caret_rect = caret;
    const float live = sapp_dpi_scale();
    const float s = live > 0 ? live : (r.dpi > 0 ? r.dpi : 1.0f);
    // The caret is scaled from CSS to framebuffer pixels, and the casts drop the fraction: x = 11
    // at scale 1.25 is 13.75 and is sent as 13.
    sapp_ime_set_rect(std::int32_t(float(caret.x) * s), std::int32_t(float(caret.y) * s),
                      std::int32_t(float(caret.w) * s), std::int32_t(float(caret.h) * s));
}

} // namespace orvaneui::detail
