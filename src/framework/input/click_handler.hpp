// What a built-in control does with a left click (a checkbox, a dropdown, a
// menu item, a button, ...), as the router offers it: the press, the
// release's settling of what the press armed, and the click itself; with the
// hover and Escape reactions of the same controls. The assembly lists the
// handlers in one table (input/router_table.hpp) whose order is the order in
// which each step is offered. Handlers keep their records in their own layer.
//
// The router offers presses and clicks only in a document with the built-in
// controls (DocumentScript::UiControls) and only for the left button; a
// press that a gesture claimed or took reaches no handler.
#pragma once

namespace orvaneui::detail {

struct DispatchContext;
struct DocumentImpl;

// What the handlers of one press share.
struct ClickPress {
    DispatchContext& ctx;
    int hit = -1;         // the hovered block when the press reached the handlers
    bool toggled = false; // a checkbox on the chain flipped: rows do not select
    bool taken = false;   // a dropdown or menu owns the press: later menu steps skip it
};

struct ClickHandler {
    // A new press forgets what the last one armed.
    void (*forget)(DocumentImpl& doc) = nullptr;
    void (*press)(ClickPress& press) = nullptr;
    // Every release, after hover and active moved: what the press armed is
    // taken back (and may act). True ends the release once every handler
    // has settled.
    bool (*settle)(DispatchContext& ctx) = nullptr;
    // The click of a left release no gesture took: true ends the chain.
    bool (*click)(DispatchContext& ctx) = nullptr;
    // The pointer moved over a block: true when the control changed what lies
    // under it (the router lays out and hit-tests again).
    bool (*hover)(DispatchContext& ctx) = nullptr;
    // Escape: true when anything closed.
    bool (*escape)(DocumentImpl& doc) = nullptr;
};

} // namespace orvaneui::detail
