// The window layer's event callback: each window event becomes the
// document's Event (positions in CSS pixels) and goes to the application
// and the document, except what belongs to the shell itself: the devtools
// shortcut, presses and moves on the performance overlay, and window
// resizes, which the next frame delivers. Afterwards the window's cursor
// and input method follow the document.
#include "app/shell/window_callbacks.hpp"

#include "app/shell/app_impl.hpp"
#include "app/shell/failure_line.hpp"
#include "app/shell/frame_trace.hpp"
#include "app/shell/perf_overlay.hpp"
#include "app/shell/text_input_sync.hpp"
#include "app/shell/view_dispatch.hpp"
#include "app/shell/window_event_tables.hpp"
#include "orvaneui/tools.hpp"

#include <chrono>
#include <cstring>

namespace orvaneui::detail {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::int32_t kKeyI = 73;

// F12 counts with any modifiers. The other key needs Alt and Super together, which is why the
// masked bits are compared with the whole mask and not just tested for non-zero; further modifiers
// such as Shift do no harm.
bool devtools_shortcut(const AppImpl& r, const sapp_event& e) {
    if (!r.config.devtools_shortcut) return false;
    if (e.key_code == sapp_keycode::f12) return true;
    const std::uint32_t alt_super = SAPP_MODIFIER_ALT | SAPP_MODIFIER_SUPER;
    return std::int32_t(e.key_code) == kKeyI && (e.modifiers & alt_super) == alt_super;
}

// Starting point of each Event built here; fields the caller does not fill keep their defaults.
Event plain_event(EventType type, const sapp_event& e) {
    Event event;
    event.type = type;
    apply_modifier_bits(event, e.modifiers);
    return event;
}

void update_cursor(AppImpl& r) {
    const int code = r.document.hovered_cursor();
    // The window is asked only when the code differs from the last one set, so whoever sets the
    // cursor directly must also record it in `last_cursor`.
    if (code == r.last_cursor) return;
    sapp_set_mouse_cursor(window_cursor_for(code));
    r.last_cursor = code;
}

void key_event(AppImpl& r, const sapp_event& e, EventType type) {
    // The shortcut's key-down stops here, before the application and the document; its key-up is
    // dispatched like any other.
    if (type == EventType::KeyDown && devtools_shortcut(r, e)) {
        tools_open_devtools();
        return;
    }
    Event event = plain_event(type, e);
    event.key_code = std::int32_t(e.key_code);
    event.key = key_for_code(event.key_code);
    dispatch_loaded_view_event(r, event);
    if (type == EventType::KeyDown) sync_text_input(r);
}

void character_event(AppImpl& r, const sapp_event& e) {
    Event event = plain_event(EventType::TextInput, e);
    // When no text comes out of the character code, the event ends here, with no dispatch and no
    // input method sync.
    if (!append_character_text(event.text, e.char_code)) return;
    dispatch_loaded_view_event(r, event);
    sync_text_input(r);
}

// A move over the overlay's box and a left press on it are the shell's:
// the press moves the overlay to the next corner. True when taken.
bool overlay_takes(AppImpl& r, const Event& event) {
    if (!r.perf_overlay) return false;
    const bool move = event.type == EventType::MouseMove;
    const bool left_press = event.type == EventType::MouseDown && event.button == MouseButton::Left;
    // Releases, wheel turns and presses of other buttons go on to the document even over the
    // overlay.
    if (!move && !left_press) return false;
    const CssSize css = overlay_css_size(r);
    const Rect box = overlay_box(r.overlay_corner, css.width, css.height);
    const Point p = event.pos;
    // The box is half open: with x = 10 and w = 100 it takes 10 to 109, and 110 belongs to the
    // document.
    if (p.x < box.x || p.x >= box.x + box.w || p.y < box.y || p.y >= box.y + box.h) return false;
    if (move) {
        sapp_set_mouse_cursor(sapp_mouse_cursor::pointing_hand);
        // Recorded so that update_cursor, on the next move outside the box, sees a difference and
        // restores the document's cursor.
        r.last_cursor = int(CursorCode::Pointer);
    } else {
        r.overlay_corner = next_overlay_corner(r.overlay_corner);
        // frame_due draws while this counter is above zero, even when nothing is marked dirty.
        r.settle_frames = kSettleFrames;
    }
    return true;
}

void pointer_event(AppImpl& r, const sapp_event& e, EventType type) {
    const float live = sapp_dpi_scale();
    // A scale that is not positive falls back to the last known one, then to 1, so the divisions
    // below never divide by zero.
    const float d = live > 0 ? live : (r.dpi > 0 ? r.dpi : 1.0f);
    r.dpi = d;
    Event event = plain_event(type, e);
    // The cast truncates towards zero: 301 framebuffer pixels at scale 2 become 150 CSS pixels.
    event.pos = Point{std::int32_t(e.mouse_x / d), std::int32_t(e.mouse_y / d)};
    if (type == EventType::MouseDown || type == EventType::MouseUp) event.button = button_for(e.mouse_button);
    if (type == EventType::MouseWheel) {
        event.wheel_dx = e.scroll_x;
        event.wheel_dy = e.scroll_y;
    }
    // Must come before the bookkeeping below: a move the overlay took is neither counted for the
    // trace nor remembered as the document's pointer position.
    if (overlay_takes(r, event)) return;
    if (type == EventType::MouseMove) {
        // take_input_snapshot reads both counters and sets them back to zero in each frame.
        ++r.raw_moves;
        ++r.dispatched_moves;
        r.last_move_time = Clock::now();
        r.has_move_time = true;
    }
    if (type == EventType::MouseMove || type == EventType::MouseWheel) {
        // rebuild_if_asked replays a move at this position after a rebuild for scrolled lists.
        r.last_pointer = event.pos;
        r.last_pointer_valid = true;
    }
    dispatch_loaded_view_event(r, event);
    // Follows the dispatch, so the cursor is read from the document after it has handled the move.
    if (type == EventType::MouseMove) update_cursor(r);
    if (type == EventType::MouseDown || type == EventType::MouseUp) sync_text_input(r);
}

void leave_event(AppImpl& r, const sapp_event& e) {
    Event event = plain_event(EventType::MouseMove, e);
    // Leaving is told to the document as a move to a point left of and above its origin, so hover
    // is worked out by the same path as for a real move.
    event.pos = Point{-1, -1};
    dispatch_loaded_view_event(r, event);
    update_cursor(r);
}

void composition_event(AppImpl& r, const sapp_event& e) {
    Event event = plain_event(EventType::Composition, e);
    // The length is bounded by the array's size, so a text that fills it without a terminating NUL
    // is not read past its end.
    event.text.assign(e.composition_text, strnlen(e.composition_text, sizeof e.composition_text));
    event.composition_cursor = e.composition_cursor;
    event.composition_clause_begin = e.composition_clause_begin;
    event.composition_clause_end = e.composition_clause_end;
    dispatch_loaded_view_event(r, event);
    sync_text_input(r);
}

void resize_event(AppImpl& r, const sapp_event& e) {
    // Only a flag, so several resizes between two frames reach the document as one Resize event,
    // sent by deliver_pending_resize.
    r.resize_pending = true;
    if (input_trace_on()) print_resize_line(e.framebuffer_width, e.framebuffer_height);
}

void handle(AppImpl& r, const sapp_event& e) {
    switch (e.type) {
    case sapp_event_type::key_down: key_event(r, e, EventType::KeyDown); break;
    case sapp_event_type::key_up: key_event(r, e, EventType::KeyUp); break;
    case sapp_event_type::character: character_event(r, e); break;
    case sapp_event_type::mouse_down: pointer_event(r, e, EventType::MouseDown); break;
    case sapp_event_type::mouse_up: pointer_event(r, e, EventType::MouseUp); break;
    case sapp_event_type::mouse_scroll: pointer_event(r, e, EventType::MouseWheel); break;
    case sapp_event_type::mouse_move: pointer_event(r, e, EventType::MouseMove); break;
    case sapp_event_type::mouse_leave: leave_event(r, e); break;
    case sapp_event_type::resized: resize_event(r, e); break;
    case sapp_event_type::composition: composition_event(r, e); break;
    default: break; // focus changes and the rest are not the document's
    }
}

// No exception passes back into the window layer: a failure is printed, sets exit code 1 and
// requests the quit.
void handle_contained(AppImpl& r, const sapp_event& e) {
    try {
        handle(r, e);
    } catch (...) {
        print_current_failure("event callback");
        r.exit_code = 1;
        sapp_request_quit();
    }
}

} // namespace

void app_event_cb(const sapp_event* event, void* user) {
    if (event == nullptr) return;
    AppImpl& r = *static_cast<AppImpl*>(user);
    // With tracing off the clock is not read at all for timing the event.
    if (!input_trace_on()) {
        handle_contained(r, *event);
        return;
    }
    const Clock::time_point start = Clock::now();
    handle_contained(r, *event);
    // Summed over the events until the next frame's snapshot. Each event is cut to whole
    // microseconds first: 1999 ns adds 1, and 800 ns adds 0.
    r.input_time_us += std::uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count()) / 1000;
}

} // namespace orvaneui::detail
