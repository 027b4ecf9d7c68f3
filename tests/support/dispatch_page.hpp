// Laid-out documents (real parsing, real Yoga, the fixed measuring rule)
// driven through Document::dispatch, with the event builders and the state
// lookups the router tests read.
#pragma once

#include "support/layout_fixture.hpp"
#include "input/input_state.hpp"

#include "document/document_impl.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/event.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace orvaneui::test {

inline Event mouse(EventType type, int x, int y, MouseButton button = MouseButton::Left) {
    Event e;
    e.type = type;
    e.pos = {x, y};
    e.button = button;
    return e;
}

inline Event key_down(Key key) {
    Event e;
    e.type = EventType::KeyDown;
    e.key = key;
    return e;
}

inline Event text_event(EventType type, std::string text) {
    Event e;
    e.type = type;
    e.text = std::move(text);
    return e;
}

inline Event wheel(int x, int y, float dy) {
    Event e;
    e.type = EventType::MouseWheel;
    e.pos = {x, y};
    e.wheel_dy = dy;
    return e;
}

// The five flags as one text ("R...." style: R redraw, V view, C colour,
// L layout, E consumed), so a failing expectation shows all of them.
inline std::string flags(const DispatchResult& r) {
    std::string s;
    s += r.redraw_requested ? 'R' : '.';
    s += r.invalidate_view ? 'V' : '.';
    s += r.color_drag ? 'C' : '.';
    s += r.layout_changed ? 'L' : '.';
    s += r.event_consumed ? 'E' : '.';
    return s;
}

class DispatchPage : public LaidOutDocument {
protected:
    DispatchResult move(int x, int y) { return document.dispatch(mouse(EventType::MouseMove, x, y)); }
    DispatchResult down(int x, int y, MouseButton b = MouseButton::Left) {
        return document.dispatch(mouse(EventType::MouseDown, x, y, b));
    }
    DispatchResult up(int x, int y, MouseButton b = MouseButton::Left) {
        return document.dispatch(mouse(EventType::MouseUp, x, y, b));
    }
    DispatchResult press(Key key) { return document.dispatch(key_down(key)); }

    // The centre of the element's laid-out box.
    Point centre(std::string_view id) {
        const Rect r = rect(id);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    DispatchResult move_to(std::string_view id) {
        const Point p = centre(id);
        return move(p.x, p.y);
    }
    DispatchResult click(std::string_view id) {
        const Point p = centre(id);
        down(p.x, p.y);
        return up(p.x, p.y);
    }

    std::uint8_t state(std::string_view id) { return doc().styles.style_store.state_bits(block(id).element); }
    std::uint32_t background(std::string_view id) { return doc().styles.style_store.animated(block(id).element).background_color; }
    bool has_block(std::string_view id) {
        for (const Block& b : doc().blocks) {
            if (b.id == id) return true;
        }
        return false;
    }
    std::string hovered_id() { return document.hovered_info().elem_id; }
    std::string focused_id() {
        const int f = input_state(doc()).focused_block;
        return f < 0 ? std::string() : doc().blocks[std::size_t(f)].id;
    }
};

} // namespace orvaneui::test
