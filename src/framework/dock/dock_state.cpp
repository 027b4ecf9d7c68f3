// What dock's record does when the document loads or loses an element, the
// offset its gestures give a box, and the rest of its document extension.
#include "dock/dock_state.hpp"

#include "dock/dock_hit_test.hpp"
#include "dock/dock_state_text.hpp"
#include "document/effective_transform.hpp"

namespace orvaneui::detail {
namespace {

bool same_point(const Point& p, const Point& q) { return p.x == q.x && p.y == q.y; }

void notify(void* record, DocumentImpl& /*doc*/, DocumentEvent event) {
    if (event != DocumentEvent::ContentForgotten) return;
    DockState& s = *static_cast<DockState*>(record);
    s.float_drag = {};
    s.float_resize = {};
    s.tab_drag = {};
    s.tab_ghost.element = nullptr;
}

bool holds_elements(const void* record) {
    const DockState& s = *static_cast<const DockState*>(record);
    return s.float_drag.element != nullptr || s.float_resize.element != nullptr || s.tab_drag.tab != nullptr ||
           s.tab_drag.pane != nullptr || s.tab_ghost.element != nullptr;
}

void element_leaving(void* record, const lxb_dom_element_t* el) {
    DockState& s = *static_cast<DockState*>(record);
    if (s.float_drag.element == el) s.float_drag = {};
    if (s.float_resize.element == el) s.float_resize = {};
    if (s.tab_drag.tab == el || s.tab_drag.pane == el) s.tab_drag = {};
    if (s.tab_ghost.element == el) {
        s.tab_ghost.element = nullptr;
        s.tab_ghost.block = -1;
    }
}

void displace(const void* record, const lxb_dom_element_t* element, int block, Transform2D& m) {
    const DockState& s = *static_cast<const DockState*>(record);
    const DockState::FloatDrag& drag = s.float_drag;
    if (drag.element == element && drag.block == block && !same_point(drag.current, drag.start)) {
        m = compose_transforms(m, translation_between(drag.current, drag.start));
    }
    const DockState::TabGhost& ghost = s.tab_ghost;
    if (ghost.element == element && ghost.block == block && !same_point(ghost.current, ghost.origin)) {
        m = compose_transforms(m, translation_between(ghost.current, ghost.origin));
    }
}

// Only a floating panel's move changes what a hit test finds: the ghost never
// takes the pointer (its style turns pointer events off, and it has no boxes
// below it), so hover keeps the hit index while it follows the pointer.
bool displacing(const void* record) {
    const DockState& s = *static_cast<const DockState*>(record);
    return s.float_drag.element != nullptr;
}

// Layout lies below docking, so docking traces its state from here.
void trace_state_after_layout(DocumentImpl& doc) { dock_trace_state_if_changed(doc, "layout"); }

} // namespace

const DocumentExtension DockState::kExtension{
    .make = make_extension_record<DockState>,
    .destroy = destroy_extension_record<DockState>,
    .notify = notify,
    .holds_elements = holds_elements,
    .element_leaving = element_leaving,
    .displace = displace,
    .displacing = displacing,
    .after_layout_pass = trace_state_after_layout,
    .hit_test_skips = dock_hit_test_skips,
};

} // namespace orvaneui::detail
