// The built-in controls' own state in a document: the records of their
// gestures (splitter, colour field, tree row, live control) and of their
// clicks (the pressed menu item and button, a menu toggled by the press),
// and the select anchors. Each gesture's record is defined next to its code.
// Held in the document's extension table (document/extension.hpp) at the slot
// the assembly hands out.
//
// Invariants:
// - Every element pointer names an element in the document's DOM: when an
//   element leaves it, each record naming it goes back to idle.
// - Block indices in the records index the current block list: set_html
//   resets the gestures; detaching DocumentScript::UiControls resets the
//   colour-field, tree-row and live-control drags.
#pragma once

#include "controls/color_field.hpp"
#include "controls/live_controls.hpp"
#include "controls/row_controls.hpp"
#include "controls/splitters.hpp"
#include "controls/transient_layers.hpp"
#include "document/document_impl.hpp"
#include "document/extension.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <unordered_map>

namespace orvaneui::detail {

struct ControlsState {
    // The controls' plug into the document: the record's operations and
    // vector-field compression as a layout step.
    static const DocumentExtension kExtension;

    explicit ControlsState(const DocumentImpl& /*doc*/) {}

    // --- gestures ------------------------------------------------------------------
    SplitterDrag splitter_drag;
    ColorFieldDrag color_drag;
    TreeDrag tree_drag;
    LiveControlDrag live_control;
    // The live control a press claimed (idle when none), started after the
    // click handlers; written by every left press that reaches the claims.
    LiveControlDrag claimed_live;

    // --- clicks --------------------------------------------------------------------
    PressedMenuItem pressed_menu_item;
    lxb_dom_element_t* pressed_element = nullptr;
    bool menu_toggled_by_press = false;
    // What the release took back from the press, for its click; written by
    // every release before its clicks read them.
    lxb_dom_element_t* released_menu_item = nullptr;
    lxb_dom_element_t* released_button = nullptr;

    std::unordered_map<const lxb_dom_element_t*, lxb_dom_element_t*> select_anchors;
};

// The controls' place in every document's extension table; the assembly installs
// the layers in the order these slots give, and checks it.
inline constexpr ExtensionSlot kControlsSlot{2};

inline ControlsState& controls_state(DocumentImpl& doc) { return extension_record<ControlsState>(doc, kControlsSlot); }
inline const ControlsState& controls_state(const DocumentImpl& doc) {
    return extension_record<ControlsState>(doc, kControlsSlot);
}

} // namespace orvaneui::detail
