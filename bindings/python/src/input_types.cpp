// The input model: the MouseButton, Key and EventType enums, Event,
// DispatchResult and HoverInfo. Field accessors only: an enum attribute takes
// only its own enum (no conversion from int is registered), a class-typed
// field reads as a view that keeps its owner alive, lists read as new lists.
#include "families.hpp"

#include "orvaneui/document.hpp"
#include "orvaneui/event.hpp"

#include <cstdint>

namespace py = pybind11;

namespace orvaneui::python {

namespace {

constexpr const char* kMouseButtonDoc = "Mouse button carried by MouseDown/MouseUp events.";
constexpr const char* kKeyDoc = "Portable non-text key code. Printable text arrives as TextInput.";
constexpr const char* kEventTypeDoc = "Event kind accepted by App.dispatch and Document.dispatch.";
constexpr const char* kEventDoc =
    "Value object used to drive OrvaneUI from tests, custom hosts, or Python-native event loops.";
constexpr const char* kDispatchResultDoc =
    "Value returned from event dispatch. It is a snapshot, not a live reference into the document.";
constexpr const char* kHoverInfoDoc = "Snapshot describing one hovered element in the DOM chain.";

// export_values is not called, so the members stay on the enum: Python writes MouseButton.Left,
// and the module gains no bare Left. Key and EventType work the same way.
void register_mouse_button(py::module_& m) {
    py::enum_<MouseButton>(m, "MouseButton", kMouseButtonDoc)
        .value("Left", MouseButton::Left)
        .value("Right", MouseButton::Right)
        .value("Middle", MouseButton::Middle);
}

// Members in value order: the named keys, A to Z, Digit0 to Digit9, then the
// punctuation keys.
void register_key(py::module_& m) {
    // Held in a variable because two chains and two loops add to it. pybind11 raises an error for
    // a name added twice, so the chains must not repeat a letter or digit of the loops.
    py::enum_<Key> key(m, "Key", kKeyDoc);
    key.value("Unknown", Key::Unknown)
        .value("Escape", Key::Escape)
        .value("Tab", Key::Tab)
        .value("Enter", Key::Enter)
        .value("Backspace", Key::Backspace)
        .value("Delete", Key::Delete)
        .value("ArrowLeft", Key::ArrowLeft)
        .value("ArrowRight", Key::ArrowRight)
        .value("ArrowUp", Key::ArrowUp)
        .value("ArrowDown", Key::ArrowDown)
        .value("Home", Key::Home)
        .value("End", Key::End);
    // value() makes a Python str from the name during the call, so changing this buffer in place
    // does not alter names already added.
    char letter[2] = {'A', '\0'};
    for (; letter[0] <= 'Z'; ++letter[0]) {
        // For 'C' this is Key::A + 2. It relies on A to Z being consecutive in the native enum: a
        // member put between them would shift the later letters to wrong values without a compile
        // error.
        key.value(letter, Key(std::uint16_t(Key::A) + (letter[0] - 'A')));
    }
    char digit[7] = {'D', 'i', 'g', 'i', 't', '0', '\0'};
    for (; digit[5] <= '9'; ++digit[5]) {
        // Digit7 becomes Key::Digit0 + 7, so the ten digit keys must be consecutive in the native
        // enum too.
        key.value(digit, Key(std::uint16_t(Key::Digit0) + (digit[5] - '0')));
    }
    key.value("Space", Key::Space)
        .value("Minus", Key::Minus)
        .value("Equal", Key::Equal)
        .value("BracketLeft", Key::BracketLeft)
        .value("BracketRight", Key::BracketRight);
}

// None is a keyword in Python, so that member is reached by getattr(EventType, "None") or through
// EventType.__members__, not with a dot.
void register_event_type(py::module_& m) {
    py::enum_<EventType>(m, "EventType", kEventTypeDoc)
        .value("None", EventType::None)
        .value("MouseMove", EventType::MouseMove)
        .value("MouseDown", EventType::MouseDown)
        .value("MouseUp", EventType::MouseUp)
        .value("MouseWheel", EventType::MouseWheel)
        .value("KeyDown", EventType::KeyDown)
        .value("KeyUp", EventType::KeyUp)
        .value("TextInput", EventType::TextInput)
        .value("Resize", EventType::Resize)
        .value("FocusLost", EventType::FocusLost)
        .value("FocusGained", EventType::FocusGained)
        .value("Composition", EventType::Composition);
}

// Value-initialised by Event(): every field zero, empty or false. There is
// no keyword constructor; callers set the attributes one by one.
void register_event(py::module_& m) {
    // Writable throughout, since Python fills the event itself: e = Event(), then e.type =
    // EventType.MouseDown and e.button = MouseButton.Left.
    py::class_<Event>(m, "Event", kEventDoc)
        .def(py::init<>())
        .def_readwrite("type", &Event::type)
        .def_readwrite("pos", &Event::pos)
        .def_readwrite("button", &Event::button)
        .def_readwrite("wheel_dx", &Event::wheel_dx)
        .def_readwrite("wheel_dy", &Event::wheel_dy)
        .def_readwrite("key", &Event::key)
        .def_readwrite("key_code", &Event::key_code)
        .def_readwrite("text", &Event::text)
        .def_readwrite("composition_cursor", &Event::composition_cursor)
        .def_readwrite("composition_clause_begin", &Event::composition_clause_begin)
        .def_readwrite("composition_clause_end", &Event::composition_clause_end)
        .def_readwrite("shift", &Event::shift)
        .def_readwrite("ctrl", &Event::ctrl)
        .def_readwrite("alt", &Event::alt)
        .def_readwrite("super", &Event::super);
}

// The colour-drag and layout-changed flags stay native.
void register_dispatch_result(py::module_& m) {
    // There is no py::init, so DispatchResult() raises TypeError in Python; instances come from
    // native code only.
    py::class_<DispatchResult>(m, "DispatchResult", kDispatchResultDoc)
        .def_readonly("redraw_requested", &DispatchResult::redraw_requested)
        .def_readonly("invalidate_view", &DispatchResult::invalidate_view)
        .def_readonly("event_consumed", &DispatchResult::event_consumed);
}

// The C++ type is nested in Document, but the Python class goes straight into the module, so it
// can be registered before register_document runs.
void register_hover_info(py::module_& m) {
    using HoverInfo = Document::HoverInfo;
    py::class_<HoverInfo>(m, "HoverInfo", kHoverInfoDoc)
        .def_readonly("valid", &HoverInfo::valid)
        .def_readonly("tag", &HoverInfo::tag)
        .def_readonly("elem_id", &HoverInfo::elem_id)
        .def_readonly("classes", &HoverInfo::classes)
        .def_readonly("attrs", &HoverInfo::attrs)
        .def_readonly("bounds", &HoverInfo::bounds);
}

} // namespace

// The enums come before Event because pybind11 writes a signature when a member is defined: a type
// not registered by then shows up in the docstring under its C++ name. define_module has already
// called register_value_types.
void register_input_types(py::module_& m) {
    register_mouse_button(m);
    register_key(m);
    register_event_type(m);
    register_event(m);
    register_dispatch_result(m);
    register_hover_info(m);
}

} // namespace orvaneui::python
