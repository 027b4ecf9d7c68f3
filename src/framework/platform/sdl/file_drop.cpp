// Files dropped on the window: SDL hands them one by one between a begin and
// a complete event; the layer keeps them, normalised, in its slots and then
// sends one files-dropped event.
#include "platform/sdl/bounded_copy.hpp"
#include "platform/sdl/layer_state.hpp"
#include "platform/sdl/path_normalise.hpp"
#include "platform/sdl/sdl_events.hpp"
#include "platform/sdl/window_parts.hpp"

#include <cstring>

namespace orvaneui::detail {

namespace {

// Gathers SDL's separate drop events into fixed-size path slots and announces them with one event.
// handle_drop_event drives the steps: a begin resets the shared DropState, files are added in
// order of arrival, and completion decides whether to send. The paths stay in the buffer after the
// event, so the application can read them until the next drop begins.
void begin_drop() {
    DropState& d = layer().drop;
    if (d.enabled) std::memset(d.buffer, 0, d.buf_size);
    d.num_files = 0;
    d.failed = false;
    d.had_file = false;
    d.collecting = true;
}

void add_file(const char* path) {
    DropState& d = layer().drop;
    // Files beyond max_files are passed over without failing the drop; after a failure the rest of
    // the same drop is ignored.
    if (!d.enabled || d.failed || d.num_files >= d.max_files || !path) return;
    const std::string normalised = normalise_path(path);
    // Slots have a fixed stride: with a path length of 2048 the third file starts at byte 4096.
    char* slot = d.buffer + std::size_t(d.num_files) * std::size_t(d.max_path_length);
    if (!_sapp_copy_string(normalised.c_str(), slot, std::size_t(d.max_path_length))) {
        // One path too long discards the whole drop.
        layer_report(LayerLog::Error, 125, __LINE__);
        std::memset(d.buffer, 0, d.buf_size);
        d.num_files = 0;
        d.failed = true;
        return;
    }
    ++d.num_files;
}

void complete_drop() {
    LayerState& s = layer();
    // A drop that brought no file, or one discarded for a long path, sends nothing.
    const bool send = s.drop.had_file && !s.drop.failed;
    s.drop.collecting = false;
    s.drop.failed = false;
    if (!send || !_sapp_events_enabled()) return;
    if (!s.mouse.locked) {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        // SDL gives the position in window units, and dpi_scale turns it into framebuffer pixels.
        // The deltas are zeroed so that the jump to the drop point does not count as movement.
        s.mouse.x = float(x) * s.dpi_scale;
        s.mouse.y = float(y) * s.dpi_scale;
        s.mouse.dx = s.mouse.dy = 0;
    }
    _sapp_event_begin(sapp_event_type::files_dropped);
    s.event.modifiers = modifier_bits(SDL_GetModState());
    _sapp_event_deliver();
}

} // namespace

void handle_drop_event(const SDL_Event& event) {
    switch (event.type) {
    case SDL_DROPBEGIN: begin_drop(); break;
    case SDL_DROPFILE:
        // A file that arrives without a begin starts its own drop, so it is not appended to the
        // previous one.
        if (!layer().drop.collecting) begin_drop();
        layer().drop.had_file = true;
        add_file(event.drop.file);
        break;
    case SDL_DROPCOMPLETE:
        if (layer().drop.collecting) complete_drop();
        break;
    default: break; // dropped text is not taken
    }
    free_event_text(event);
}

} // namespace orvaneui::detail

using namespace orvaneui::detail;

int sapp_get_num_dropped_files() {
    const DropState& d = layer().drop;
    return d.enabled ? d.num_files : 0;
}

const char* sapp_get_dropped_file_path(int index) {
    const DropState& d = layer().drop;
    // The bound is max_files, not the number received: an index between the two reads a slot that
    // begin_drop zeroed, which is also "".
    if (!d.enabled || index < 0 || index >= d.max_files) return "";
    return d.buffer + std::size_t(index) * std::size_t(d.max_path_length);
}
