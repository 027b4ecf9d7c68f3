// A pointer gesture the router drives (a scrollbar thumb drag, a splitter,
// a floating panel's move, a tab drag, a colour-field drag, ...): a left
// press may start it; while it runs it takes the pointer's motion and the
// release. Each gesture keeps its record next to its code, in its own layer;
// the router knows only this table of operations. The assembly lists the
// gestures in one table (input/router_table.hpp) whose order is the order in
// which presses, motion and releases are offered.
//
// Invariants: a gesture's operations run on the document's thread inside a
// dispatch; `running` changes nothing; a gesture runs from the press that
// started it until its release, its cancel, or an event of the document
// (a load, an element leaving) that puts its record back to idle.
#pragma once

#include <cstdint>

namespace orvaneui::detail {

struct DispatchContext;
struct DocumentImpl;

// When the router offers a left press to a gesture.
enum class PressStage : std::uint8_t {
    None = 0,        // no press starts it (another gesture or a click arms it)
    BeforeHover = 1, // before hover, active and focus move; a taken press ends there
    AfterClicks = 2, // after focus moved and the click handlers saw the press
};

struct Gesture {
    PressStage stage = PressStage::None;
    // A new press puts the gesture back to idle (cancel) before anything else.
    bool cancelled_by_press = false;
    // The motion reaches it laid out: the router lays the document out before
    // offering motion to the first such gesture (the earlier ones move without).
    bool needs_layout = false;

    // A left press at the stage: true when the gesture started and took it.
    bool (*press)(DispatchContext& ctx) = nullptr;
    // After hover moved and before focus does: true when this press will start
    // the gesture at its stage; the click handlers then do not see it, and the
    // focus stays where it is when `keeps_focus` comes back true.
    bool (*claim)(DispatchContext& ctx, bool& keeps_focus) = nullptr;
    bool (*running)(const DocumentImpl& doc) = nullptr;
    // Motion while running: true when the gesture took it (nothing else sees it).
    bool (*move)(DispatchContext& ctx) = nullptr;
    // The release while running: true when the dispatch ends there; false lets
    // hover and active follow (the click handlers still do not see it).
    bool (*release)(DispatchContext& ctx) = nullptr;
    // Back to idle without finishing.
    void (*cancel)(DocumentImpl& doc) = nullptr;
    // The cursor the gesture decides: with block -1, the one it shows wherever
    // the pointer is while it runs; else the one over that block (the router
    // walks up from the hovered block). Negative: it decides none.
    int (*cursor)(const DocumentImpl& doc, int block) = nullptr;
};

} // namespace orvaneui::detail
