// What the controls' record does when the document loads, detaches the
// controls or loses an element, and the rest of its document extension.
#include "controls/controls_state.hpp"

#include "controls/vector_compression.hpp"
#include "controls/watched_candidates.hpp"

namespace orvaneui::detail {
namespace {

void reset_control_drags(ControlsState& s) {
    s.live_control = {};
    s.color_drag = {};
    s.tree_drag = {};
}

// Kept across a load: the pressed menu item and element.
void notify(void* record, DocumentImpl& /*doc*/, DocumentEvent event) {
    ControlsState& s = *static_cast<ControlsState*>(record);
    switch (event) {
    case DocumentEvent::ContentForgotten:
        s.splitter_drag = {};
        reset_control_drags(s);
        s.select_anchors.clear();
        break;
    case DocumentEvent::ControlsDetached: reset_control_drags(s); break;
    case DocumentEvent::BlocksRecollected:
    case DocumentEvent::HoverForgotten: break;
    }
}

// The claimed live control and the released menu item and button are written
// afresh by every press and release before they are read, so they do not
// count here.
bool holds_elements(const void* record) {
    const ControlsState& s = *static_cast<const ControlsState*>(record);
    const TreeDrag& tree = s.tree_drag;
    return !s.select_anchors.empty() || s.splitter_drag.previous != nullptr || s.splitter_drag.next != nullptr ||
           s.pressed_menu_item.item != nullptr || s.pressed_element != nullptr || s.color_drag.field != nullptr ||
           s.color_drag.part != nullptr || tree.tree != nullptr || tree.row != nullptr || tree.target != nullptr ||
           tree.select_container != nullptr || tree.select_row != nullptr || s.live_control.element != nullptr;
}

void element_leaving(void* record, const lxb_dom_element_t* el) {
    ControlsState& s = *static_cast<ControlsState*>(record);
    if (!s.select_anchors.empty()) {
        s.select_anchors.erase(el);
        std::erase_if(s.select_anchors, [el](const auto& entry) { return entry.second == el; });
    }
    if (s.splitter_drag.previous == el || s.splitter_drag.next == el) s.splitter_drag = {};
    if (s.pressed_menu_item.item == el) s.pressed_menu_item = {};
    if (s.pressed_element == el) s.pressed_element = nullptr;
    if (s.color_drag.field == el || s.color_drag.part == el) s.color_drag = {};
    const TreeDrag& tree = s.tree_drag;
    if (tree.tree == el || tree.row == el || tree.target == el || tree.select_container == el ||
        tree.select_row == el) {
        s.tree_drag = {};
    }
    if (s.live_control.element == el) s.live_control = {};
    if (s.claimed_live.element == el) s.claimed_live = {};
    if (s.released_menu_item == el) s.released_menu_item = nullptr;
    if (s.released_button == el) s.released_button = nullptr;
}

} // namespace

const DocumentExtension ControlsState::kExtension{
    .make = make_extension_record<ControlsState>,
    .destroy = destroy_extension_record<ControlsState>,
    .notify = notify,
    .holds_elements = holds_elements,
    .element_leaving = element_leaving,
    .layout_step = update_tvr_vec_compression_now,
    .watched_classes = kControlsWatchedClasses,
    .watched_attributes = kControlsWatchedAttributes,
};

} // namespace orvaneui::detail
