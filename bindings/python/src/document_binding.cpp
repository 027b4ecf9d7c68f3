// Document: a headless document driver for Python (load, style, lay out,
// mutate by id, dispatch, read hover, caret, dirty and dock state). Every
// member forwards to one native operation; the binding's own choices are the
// overload of set_user_stylesheet, the absence of a painter in layout,
// dispatch and caret_rect, and new objects and lists for every result.
// Parameters registered without a name are positional only.
#include "families.hpp"
#include "native_reference.hpp"
#include "optional_base_url.hpp"

#include "orvaneui/document.hpp"

#include <string>
#include <string_view>

namespace py = pybind11;

namespace orvaneui::python {

namespace {

// These texts become Python docstrings, so they are part of what users of the module see and must
// be kept in step with the native behaviour by hand.
constexpr const char* kSetUserStylesheetDoc =
    "Install the user stylesheet. base_url (optional) is the sheet's own location so its relative url()s "
    "resolve like a <link>ed sheet's.";
// The bound lambda takes the event as a pointer, so None arrives as null and native_reference
// deals with it before dispatch is reached.
constexpr const char* kDispatchDoc =
    "Dispatch an event directly to this document and return a DispatchResult snapshot.";
constexpr const char* kHoveredInfoDoc = "Return a HoverInfo snapshot for the deepest hovered element.";
// Bound through a lambda, since a member pointer carries neither default arguments nor a choice of
// overload. The order matters to callers: the first item is the deepest element.
constexpr const char* kHoveredInfoChainDoc =
    "Return HoverInfo snapshots from deepest hovered element toward the root.";
// An unknown id is reported through an empty handle and not an exception, so callers test the
// result with weak_handle_valid.
constexpr const char* kWeakHandleForIdDoc =
    "Return an opaque weak handle for an element id. Invalid handles are empty and safe to pass back to "
    "weak_handle_valid().";
// Validity is a matter of the moment: a handle that resolved earlier can stop doing so once the
// document changes, so ask again before each use.
constexpr const char* kWeakHandleValidDoc = "Return whether a DomHandle still resolves inside this document.";
// The numbers are written out by hand here; a change to the native cursor numbering has to be
// repeated in this text.
constexpr const char* kHoveredCursorDoc =
    "Cursor the OS should display under the hovered element (0=default 1=pointer 2=text 3=crosshair 4=move "
    "5=not-allowed 6=ew-resize 7=ns-resize 8=nwse-resize).";
constexpr const char* kTextInputActiveDoc =
    "True while an editable text control is focused; the host should enable platform text input / IME while "
    "this holds (see docs/IME_ARCHITECTURE.md).";
// Callers must test the width before using the position, because a missing caret is signalled in
// the rectangle itself and not by None.
constexpr const char* kCaretRectDoc =
    "Caret rectangle of the focused text control in document CSS points, for IME candidate-window placement "
    "(w<=0 when no text control is focused).";
constexpr const char* kSetCaretBlinkIntervalDoc =
    "Set the caret visibility half-cycle in milliseconds; zero keeps the caret continuously visible.";
// A driver without an App has to call this itself; setting the interval does not advance the
// timing.
constexpr const char* kTickCaretBlinkDoc =
    "Advance caret timing for a custom/headless Document driver. App hosts do this automatically.";
// Python reads docstrings as UTF-8, so the escaped dash depends on the compiler encoding narrow
// strings as UTF-8.
constexpr const char* kTextEditingActiveDoc =
    "True while a text control has keyboard focus \u2014 app-level keyboard shortcuts should stand down.";
// Python can read just the layout's present flag; the rest passes through the DockLayout object
// untouched.
constexpr const char* kDockLayoutDoc =
    "Snapshot of the CURRENT dock arrangement, read live from the DOM. Opaque: pass it back via "
    "View.set_dock_layout_provider so rebuilds replay the user's arrangement (tearoffs, splits) instead of the "
    "declared seed.";
// The list is converted afresh on each call, so editing it changes nothing in the document until
// it is fed back.
constexpr const char* kDockOverridesDoc =
    "Runtime placement overrides recorded by dock gestures, as a list of (panel_id, DockPlacement) pairs. Feed "
    "them back via View.set_dock_placement_provider.";
// Reading clears the flag, so one place in the loop should read it and share the answer; a second
// reader would see False for the same gesture.
constexpr const char* kTakeDockStructureChangedDoc =
    "True once (consumes the flag) after a dock gesture restructured the DOM. Apps driving their own rebuild "
    "loop should rebuild the whole view when this fires.";
// The order counts: reset first, then rebuild without the providers, since they would replay an
// arrangement saved before the reset.
constexpr const char* kResetDockStateDoc =
    "Forget all runtime dock overrides and remembered active tabs (Reset Workspace). Rebuild once WITHOUT "
    "wiring the dock providers so the declared seed layout wins.";

// Takes base_url as a plain object so that None, the default, can be told from a location;
// with_optional_base_url picks which of the two native overloads runs.
void set_user_stylesheet(Document& document, std::string_view css, const py::object& base_url) {
    // Both lambdas capture by reference, and css borrows the Python argument's text, so they have
    // to run before this function returns.
    with_optional_base_url(base_url, [&] { document.set_user_stylesheet(css); },
                           [&](std::string_view base) { document.set_user_stylesheet(css, base); });
}

} // namespace

void register_document(py::module_& m) {
    // Omitted arguments are filled in here: layout(800) becomes layout(800, 0, nullptr), the zero
    // height being passed on as it is. Members bound by pointer take their parameter types
    // straight from the native signature, so changing one in Document changes the Python interface
    // as well.
    py::class_<Document>(m, "Document")
        .def(py::init<>())
        .def("set_html", &Document::set_html)
        .def("set_user_stylesheet", &set_user_stylesheet, py::arg("css"), py::arg("base_url") = py::none(),
             kSetUserStylesheetDoc)
        .def("reload_stylesheets", &Document::reload_stylesheets)
        .def("layout", [](Document& d, int width, int height) { d.layout(width, height, nullptr); },
             py::arg("width"), py::arg("height") = 0)
        .def("content_size", &Document::content_size)
        .def("set_attribute_by_id", &Document::set_attribute_by_id)
        .def("remove_attribute_by_id", &Document::remove_attribute_by_id)
        .def("set_text_by_id", &Document::set_text_by_id)
        .def("take_dirty_rects", &Document::take_dirty_rects)
        .def("take_paint_dirty", &Document::take_paint_dirty)
        .def("has_active_animations", &Document::has_active_animations)
        .def("attach_script", &Document::attach_script)
        .def("detach_script", &Document::detach_script)
        .def("clear_scripts", &Document::clear_scripts)
        .def("dispatch", [](Document& d, const Event* event) { return d.dispatch(native_reference(event)); },
             py::arg("event"), kDispatchDoc)
        .def("hovered_info", &Document::hovered_info, kHoveredInfoDoc)
        .def("hovered_info_chain", [](const Document& d) { return d.hovered_info_chain(); }, kHoveredInfoChainDoc)
        .def("weak_handle_for_id", &Document::weak_handle_for_id, py::arg("id"), kWeakHandleForIdDoc)
        .def("weak_handle_valid", &Document::weak_handle_valid, py::arg("handle"), kWeakHandleValidDoc)
        .def("hovered_cursor", &Document::hovered_cursor, kHoveredCursorDoc)
        .def("text_input_active", &Document::text_input_active, kTextInputActiveDoc)
        .def("caret_rect", [](const Document& d) { return d.caret_rect(); }, kCaretRectDoc)
        .def("set_caret_blink_interval", &Document::set_caret_blink_interval, py::arg("milliseconds"),
             kSetCaretBlinkIntervalDoc)
        .def("caret_blink_interval", &Document::caret_blink_interval)
        .def("tick_caret_blink", &Document::tick_caret_blink, kTickCaretBlinkDoc)
        .def("text_editing_active", &Document::text_editing_active, kTextEditingActiveDoc)
        .def("dock_layout", &Document::dock_layout, kDockLayoutDoc)
        .def("dock_overrides", &Document::dock_overrides, kDockOverridesDoc)
        .def("take_dock_structure_changed", &Document::take_dock_structure_changed, kTakeDockStructureChangedDoc)
        .def("reset_dock_state", &Document::reset_dock_state, kResetDockStateDoc);
}

} // namespace orvaneui::python
