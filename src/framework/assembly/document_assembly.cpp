// The assembly: the one place that knows every layer. It makes each document
// with the extensions of the layers above the document installed, in one
// fixed order, at the slot each layer's header names, and hands the
// router its table of gestures and click handlers.
#include "orvaneui/document.hpp"

#include "app/view/imm_runtime.hpp"
#include "controls/click_handlers.hpp"
#include "controls/color_field.hpp"
#include "controls/controls_state.hpp"
#include "controls/live_controls.hpp"
#include "controls/row_controls.hpp"
#include "controls/splitters.hpp"
#include "dock/dock_gestures.hpp"
#include "dock/dock_state.hpp"
#include "document/document_impl.hpp"
#include "editing/editing_state.hpp"
#include "input/input_state.hpp"
#include "input/router_table.hpp"
#include "input/scrollbar_gesture.hpp"
#include "orvaneui/memory.hpp"
#include "paint/drawing_state.hpp"

namespace orvaneui {
namespace detail {
namespace {

// --- the router's table ----------------------------------------------------------

// Presses (each at its stage), motion and releases go to the gestures in this
// order; a new press cancels those that say so.
constexpr const Gesture* kGestures[] = {
    &kScrollbarGesture,   // input
    &kSplitterGesture,    // controls
    &kFloatResizeGesture, // dock
    &kFloatDragGesture,   // dock
    &kTabDragGesture,     // dock
    &kPendingTabGesture,  // dock
    &kColorFieldGesture,  // controls
    &kTreeDragGesture,    // controls
    &kLiveControlGesture, // controls
};

// Presses, the release's settling, clicks, hover and Escape go to the click
// handlers in this order.
constexpr const ClickHandler* kClicks[] = {
    &kTransientLayerClicks, // a click outside closes the open layers first
    &kCheckboxClicks,
    &kTreeRowClicks, // foldouts, chevrons and rows act on the press
    &kDropdownClicks,
    &kButtonGroupClicks,
    &kMenuItemClicks,
    &kMenuTriggerClicks,
    &kPopoverClicks,
    &kButtonClicks,
};

// The gestures asked for the cursor, in this order.
constexpr const Gesture* kCursors[] = {&kLiveControlGesture, &kScrollbarGesture, &kFloatResizeGesture};

constexpr RouterTable kRouter{kGestures, kClicks, kCursors};

// Edited text values go to these before they become widget changes.
constexpr TextValueSink kValueSinks[] = {colorfield_takes_text_value};
constexpr TextValueSinks kEditing{kValueSinks};

// --- every document's extensions ---------------------------------------------------

struct Layer {
    const DocumentExtension* extension;
    const void* context; // what the layer's record is made from
};

// In the order the document calls them: an event reaches input's record
// before editing's, controls' and dock's; a layout pass runs the controls'
// step and ends with dock's trace.
constexpr Layer kLayers[] = {
    {&InputState::kExtension, &kRouter},     // pointer, hover, focus, the router
    {&EditingState::kExtension, &kEditing},  // text editing
    {&ControlsState::kExtension, nullptr},   // the built-in controls
    {&DockState::kExtension, nullptr},       // docking
    {&DrawScratch::kExtension, nullptr},     // painting
    {&ImmRuntime::kExtension, nullptr},      // the immediate-mode view
};

// Each layer reads its record at the slot its header names: its place in the
// order above.
static_assert(kLayers[kInputSlot.index].extension == &InputState::kExtension);
static_assert(kLayers[kEditingSlot.index].extension == &EditingState::kExtension);
static_assert(kLayers[kControlsSlot.index].extension == &ControlsState::kExtension);
static_assert(kLayers[kDockSlot.index].extension == &DockState::kExtension);
static_assert(kLayers[kDrawingSlot.index].extension == &DrawScratch::kExtension);
static_assert(kLayers[kImmViewSlot.index].extension == &ImmRuntime::kExtension);

} // namespace
} // namespace detail

Document::Document() {
    // Every lexbor allocation of this document goes through the memory front.
    mem::install_lexbor_hooks();
    impl = std::make_unique<detail::DocumentImpl>();
    for (const detail::Layer& layer : detail::kLayers) {
        impl->extensions.install(*layer.extension, layer.context);
        impl->watched.watch(layer.extension->watched_classes, layer.extension->watched_attributes);
    }
}

} // namespace orvaneui
