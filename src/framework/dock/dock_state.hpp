// Docking's own state in a document: the gestures on dock tabs and floating
// panels and what the user changed at run time (placements, active tabs).
// Held in the document's extension table (document/extension.hpp) at the
// slot the assembly hands out.
//
// Invariants:
// - Every element pointer names an element in the document's DOM: when an
//   element leaves it, the gesture naming it goes back to idle.
// - set_html puts the gestures back to idle (the ghost loses its element
//   only); placements, active tabs, the trace and a pending tab press
//   survive it, and only Document::reset_dock_state empties the first two.
// - A floating-panel drag and the tab ghost move their block's box by the
//   pointer's travel without a relayout: effective_transform_for composes
//   that offset through the slot's displace operation.
#pragma once

#include "dock/drop_target.hpp"
#include "document/document_impl.hpp"
#include "document/extension.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/types.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvaneui::detail {

struct DockState {
    // Dock's plug into the document: the record's operations, the offset its
    // gestures give a box, the state trace after each layout pass and the
    // decorations hit testing passes over.
    static const DocumentExtension kExtension;

    explicit DockState(const DocumentImpl& /*doc*/) {}

    struct FloatDrag {
        lxb_dom_element_t* element = nullptr;
        int block = -1;
        Point start_pointer;
        Point start;
        Point current;
        Point cb_origin;
        Size size;
        Rect bounds;
        std::string dock_id;
    };

    struct FloatResize {
        lxb_dom_element_t* element = nullptr;
        int dir = 0; // n 1, s 2, w 4, e 8
        Point start_pointer;
        Rect start_rect;
        Point cb_origin;
        Rect bounds;
        std::string dock_id;
    };

    struct DropTarget {
        std::string parent;
        DropZone zone = DropZone::None;
        Rect preview;
        bool valid = false;
    };

    struct TabDrag {
        lxb_dom_element_t* tab = nullptr;
        lxb_dom_element_t* pane = nullptr;
        std::string panel_id;
        std::string source_pane_id;
        std::string kind = "panels";
        std::string title;
        std::vector<std::string> source_tabs;
        Document::DockPlacement source_placement;
        Rect source_bounds;
        bool has_source_bounds = false;
        Point press;
        bool started = false;
        bool has_last_target = false;
        DropTarget last_target;
        bool switched_on_press = false;
    };

    struct TabGhost {
        lxb_dom_element_t* element = nullptr; // id "__dockghost"
        int block = -1;
        Point origin;
        Point current;
    };

    struct PendingTabPress {
        std::string panel_id; // empty: no press pending
        Point point;
        bool switched = false;
    };

    // --- run-time arrangement --------------------------------------------------
    std::unordered_map<std::string, Document::DockPlacement> dock_overrides;
    std::unordered_map<std::string, std::string> dock_active_tabs;
    std::string dock_trace_last;

    // --- gestures ----------------------------------------------------------------
    FloatDrag float_drag;
    FloatResize float_resize;
    TabDrag tab_drag;
    TabGhost tab_ghost;
    PendingTabPress pending_tab_press;
};

// Dock's place in every document's extension table; the assembly installs
// the layers in the order these slots give, and checks it.
inline constexpr ExtensionSlot kDockSlot{3};

// The document's dock record, made idle on first ask.
inline DockState& dock_state(DocumentImpl& doc) { return extension_record<DockState>(doc, kDockSlot); }
inline const DockState& dock_state(const DocumentImpl& doc) { return extension_record<DockState>(doc, kDockSlot); }

} // namespace orvaneui::detail
