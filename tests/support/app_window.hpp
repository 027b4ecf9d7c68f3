// An App run headless: window_harness's child process runs the body, which
// builds an App, scripts it from on_frame (pushing SDL input through
// sdl_input.hpp, so window layer, event callback and dispatch are real) and
// notes what it sees; a recorder notes every event the App's handlers are
// offered.
#pragma once

#include "support/app_probe.hpp"
#include "support/sdl_input.hpp"
#include "support/window_harness.hpp"

#include "orvaneui/app.hpp"

#include <cstdio>
#include <string>

namespace orvaneui::test {

inline const char* event_type_name(EventType type) {
    switch (type) {
    case EventType::MouseMove: return "MouseMove";
    case EventType::MouseDown: return "MouseDown";
    case EventType::MouseUp: return "MouseUp";
    case EventType::MouseWheel: return "MouseWheel";
    case EventType::KeyDown: return "KeyDown";
    case EventType::KeyUp: return "KeyUp";
    case EventType::TextInput: return "TextInput";
    case EventType::Resize: return "Resize";
    case EventType::Composition: return "Composition";
    default: return "other";
    }
}

inline const char* button_name(MouseButton button) {
    switch (button) {
    case MouseButton::Left: return "Left";
    case MouseButton::Right: return "Right";
    case MouseButton::Middle: return "Middle";
    }
    return "?";
}

inline std::string key_name(Key key) {
    static const char* const named[] = {"Unknown", "Escape", "Tab", "Enter", "Backspace", "Delete", "ArrowLeft",
                                        "ArrowRight", "ArrowUp", "ArrowDown", "Home", "End"};
    const int k = int(key);
    if (k >= 0 && k <= int(Key::End)) return named[k];
    if (key >= Key::A && key <= Key::Z) return std::string(1, char('A' + (k - int(Key::A))));
    if (key >= Key::Digit0 && key <= Key::Digit9) return "Digit" + std::to_string(k - int(Key::Digit0));
    return "Key" + std::to_string(k);
}

inline std::string modifier_text(const Event& e) {
    std::string mods;
    if (e.shift) mods += "+shift";
    if (e.ctrl) mods += "+ctrl";
    if (e.alt) mods += "+alt";
    if (e.super) mods += "+super";
    return mods;
}

// One line per event: its type and the fields that type carries.
inline std::string describe_event(const Event& e) {
    char line[256];
    const char* name = event_type_name(e.type);
    switch (e.type) {
    case EventType::MouseMove:
        std::snprintf(line, sizeof line, "%s %d,%d", name, e.pos.x, e.pos.y);
        break;
    case EventType::MouseDown:
    case EventType::MouseUp:
        std::snprintf(line, sizeof line, "%s %s %d,%d", name, button_name(e.button), e.pos.x, e.pos.y);
        break;
    case EventType::MouseWheel:
        std::snprintf(line, sizeof line, "%s %g,%g at %d,%d", name, double(e.wheel_dx), double(e.wheel_dy), e.pos.x,
                      e.pos.y);
        break;
    case EventType::KeyDown:
    case EventType::KeyUp:
        std::snprintf(line, sizeof line, "%s %s %d", name, key_name(e.key).c_str(), e.key_code);
        break;
    case EventType::TextInput:
    case EventType::Composition: {
        std::string bytes;
        for (unsigned char c : e.text) {
            char hex[4];
            std::snprintf(hex, sizeof hex, " %02X", c);
            bytes += hex;
        }
        std::snprintf(line, sizeof line, "%s%s cursor=%d clause=%d,%d", name, bytes.c_str(), e.composition_cursor,
                      e.composition_clause_begin, e.composition_clause_end);
        break;
    }
    default: std::snprintf(line, sizeof line, "%s", name); break;
    }
    return std::string(line) + modifier_text(e);
}

// Notes every event the App's handlers are offered, first of all; takes none.
inline void record_events(App& app, WindowRun& run) {
    app.on_event_capture([&run](const Event& e, const std::vector<Document::HoverInfo>&) {
        run.note("%s", describe_event(e).c_str());
        return false;
    });
}

} // namespace orvaneui::test
