// Bounds of display-list commands in their own and in device coordinates, and
// the finalisation that fills the transform groups of a recorded list.
//
// Walks that follow transforms keep at most 64 saved transforms; pushes beyond
// that only count an overflow, and what lies inside them has no device bounds
// (a change there makes a diff non-partial) but still draws.
#pragma once

#include "orvaneui/transform_2d.hpp"
#include "paint/display_list.hpp"

#include <cstdint>
#include <vector>

namespace orvaneui::detail {

inline constexpr int kTransformStackDepth = 64;

// The matrix mapping p to current(pushed(p)): a push composes inside.
Transform2D compose_transform(const Transform2D& current, const Transform2D& pushed);

// The transform stack of the bounds walks.
class TransformWalk {
public:
    explicit TransformWalk(const Transform2D& start = {}) : current_(start) {}

    const Transform2D& current() const { return current_; }
    bool overflowed() const { return overflow_ > 0; }
    void push(const Transform2D& t);
    void pop();
    // Updates the stack for a PushTransform or PopTransform record; other ops are ignored.
    void follow(const DisplayCommand& command);

private:
    struct Saved {
        float m[6]; // left uninitialised: only entries below depth_ are read
    };
    Transform2D current_;
    Saved saved_[kTransformStackDepth];
    int depth_ = 0;
    std::uint32_t overflow_ = 0;
};

// The Transform2D of a PushTransform record.
Transform2D command_transform(const DisplayCommand& command);

// Fills transform_groups: for every PushTransform its matching pop and, when
// every command inside can be bounded, the group's bounds under the push's own transform.
void finalize_display_list(DisplayList& list);

// Union of the device bounds of the commands in [first, end) under `transform`;
// false when some command cannot be bounded (nesting overflow).
bool transform_group_bounds(const DisplayList& list, std::uint32_t first, std::uint32_t end, Rect& out,
                            const Transform2D& transform);

// Bounds of a command in its own coordinates; false for ops without bounds.
bool display_command_local_bounds(const DisplayCommand& command, Rect& out);

// The device rectangle covering the transformed rectangle (grown by 1 unless
// the transform is exactly the identity).
Rect transform_rect_bounds(const Rect& rect, const Transform2D& transform);

// A command's device bounds under `transform`; false when unknown or empty.
bool display_command_device_bounds(const DisplayList& list, std::uint32_t index, const Transform2D& transform,
                                   Rect& out);

// How far past its bounds a command may paint: glyphs of a text command
// reach past the measured box by up to half the font's pixel size; 0 for
// other ops.
std::int32_t display_command_reach(const DisplayCommand& command);

// Device bounds and a known flag for every command, in command order.
void display_command_bounds(const DisplayList& list, std::vector<Rect>& bounds, std::vector<std::uint8_t>& known);

// --- rect rules shared with the diff -------------------------------------------------------

inline bool rect_empty(const Rect& r) { return r.w < 1 || r.h < 1; }

// b when a is empty (even if b is too), a when b is empty, else the smallest rect holding both.
Rect rect_union(const Rect& a, const Rect& b);

// The overlap of a and b; empty (all zero) when they do not overlap.
Rect rect_intersection(const Rect& a, const Rect& b);

inline std::int64_t rect_area(const Rect& r) { return std::int64_t{r.w} * std::int64_t{r.h}; }

// Whether `inner` lies wholly in `outer`.
inline bool rect_contains(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           std::int64_t{inner.x} + inner.w <= std::int64_t{outer.x} + outer.w &&
           std::int64_t{inner.y} + inner.h <= std::int64_t{outer.y} + outer.h;
}

// The last opaque plain fill under no clip, opacity or transform whose rect
// holds `area`: it sets every pixel there to its colour, so nothing drawn
// before it shows there. The list's size when there is none.
std::size_t last_covering_fill(const DisplayList& list, const Rect& area);

} // namespace orvaneui::detail
