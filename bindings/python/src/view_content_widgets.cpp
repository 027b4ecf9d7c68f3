// The View's content widgets, heading to knob and color_field, and the
// pinned framework version. Each body calls its native widget with the
// binding's own call site (call_sites.hpp) and returns the WidgetRef.
#include "view_methods.hpp"

#include "call_sites.hpp"
#include "fast_calls.hpp"
#include "keep_alive_once.hpp"
#include "native_reference.hpp"

#include "orvaneui/index_selection.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace py = pybind11;

namespace orvaneui::python {

namespace {

using Strings = std::vector<std::string>;
namespace site = call_sites;

constexpr const char* kHeadingDoc = "Add a heading and return a stable WidgetRef tied to this View.";
constexpr const char* kParagraphDoc = "Add a paragraph and return a stable WidgetRef tied to this View.";
constexpr const char* kTextDoc = "Add a bare text node and return a WidgetRef tied to this View.";
constexpr const char* kFrameworkVersionDoc =
    "Pin the CSS framework version this view targets (e.g. \"0.6.2\" for Tavrin). Empty = personality default.";
constexpr const char* kHtmlDoc =
    "Append trusted raw HTML to the current View. The markup is parsed when the View is loaded into the App "
    "document.";
constexpr const char* kButtonDoc =
    "Add a button. The returned WidgetRef weakly invalidates when the View is destroyed.";
constexpr const char* kCheckboxDoc = "Add a checkbox and return a WidgetRef tied to this View.";
constexpr const char* kToggleDoc = "Add an on/off switch (checkbox semantics, slide presentation).";
constexpr const char* kComboDoc =
    "Add a bare drag-scrub numeric combo (no field/label wrapper). linear=True scrubs at a constant step/pixel "
    "(for rotation degrees etc.); the default accelerates with the value's magnitude.";
// This text documents colorfield, while kColorFieldDoc further down documents color_field. The two
// names, like the call sites kColorfield and kColorField, differ only in the case of one letter,
// so a mix-up still compiles and shows up only as the wrong help text or call site.
constexpr const char* kColorfieldDoc =
    "Add the Tavrin color field (chip + editable hex + picker popover). Degrades to a native color input "
    "off-Tavrin.";
constexpr const char* kInputDoc = "Add a text-like input and return a WidgetRef tied to this View.";
constexpr const char* kPasswordDoc = "Add a password input and return a WidgetRef tied to this View.";
constexpr const char* kTextareaDoc = "Add a textarea and return a WidgetRef tied to this View.";
constexpr const char* kDropdownDoc = "Add a dropdown/select and return a WidgetRef tied to this View.";
constexpr const char* kButtonGroupDoc = "Add a mutually-exclusive button group and return a WidgetRef.";
constexpr const char* kVirtualListDoc =
    "Add a recycling virtual list bridged to a VirtualListProvider. Only the rows under the viewport (plus "
    "overscan) are built; the list follows the scrollbar/wheel/keyboard automatically.";
constexpr const char* kVirtualTreeDoc =
    "Add a recycling virtual tree over a VirtualTreeProvider's flattened, currently-expanded nodes.";
constexpr const char* kVirtualStringListDoc =
    "Display an array of strings as a virtual list. Pass a selection IndexSelection for click selection, or "
    "checked for checkboxes.";
constexpr const char* kSliderDoc = "Add a slider and return a WidgetRef tied to this View.";
constexpr const char* kKnobDoc = "Add a rotary knob and return a WidgetRef tied to this View.";
constexpr const char* kColorFieldDoc = "Add a color field that opens a swatch picker popup.";

// The pattern for the plain widgets below: self is resolved to the native View, the arguments go
// on unchanged, and the widget's own entry from call_sites is added last. The level is not
// range-checked here, so whatever int Python passes reaches the native heading.
WidgetRef view_heading(const ViewArgument& self, int level, std::string_view text, std::string_view classes,
                       std::string_view key) {
    return native_view(self).heading(level, text, classes, key, site::kHeading);
}

WidgetRef view_paragraph(const ViewArgument& self, std::string_view text, std::string_view classes,
                         std::string_view key) {
    return native_view(self).paragraph(text, classes, key, site::kParagraph);
}

WidgetRef view_text(const ViewArgument& self, std::string_view text, std::string_view key) {
    return native_view(self).text(text, key, site::kText);
}

// Unlike its neighbours this passes no call site and gives Python None, since it changes a setting
// of the View and has no widget to refer to.
void view_set_framework_version(const ViewArgument& self, std::string_view version) {
    native_view(self).set_framework_version(version);
}

// The markup goes on exactly as given; nothing in this binding escapes or checks it, so the caller
// has to vouch for it.
WidgetRef view_html(const ViewArgument& self, std::string_view markup, std::string_view key) {
    return native_view(self).html(markup, key, site::kHtml);
}

WidgetRef view_button(const ViewArgument& self, std::string_view label, bool primary, std::string_view key) {
    return native_view(self).button(label, primary, key, site::kButton);
}

WidgetRef view_checkbox(const ViewArgument& self, std::string_view label, bool checked, std::string_view key) {
    return native_view(self).checkbox(label, checked, key, site::kCheckbox);
}

WidgetRef view_toggle(const ViewArgument& self, std::string_view label, bool on, std::string_view key) {
    return native_view(self).toggle(label, on, key, site::kToggle);
}

// Here key comes before linear, in the native call as in the py::arg list of register_controls.
// pybind11 pairs names with parameters by position, so moving one means moving it in both places.
WidgetRef view_combo(const ViewArgument& self, std::string_view label, double value, double step,
                     std::string_view key, bool linear) {
    return native_view(self).combo(label, value, step, key, linear, site::kCombo);
}

WidgetRef view_colorfield(const ViewArgument& self, std::string_view label, std::string_view value,
                          std::string_view key) {
    return native_view(self).colorfield(label, value, key, site::kColorfield);
}

WidgetRef view_input(const ViewArgument& self, std::string_view label, std::string_view value, std::string_view type,
                     std::string_view key) {
    return native_view(self).input(label, value, type, key, site::kInput);
}

WidgetRef view_password(const ViewArgument& self, std::string_view label, std::string_view value,
                        std::string_view key) {
    return native_view(self).password(label, value, key, site::kPassword);
}

WidgetRef view_textarea(const ViewArgument& self, std::string_view label, std::string_view value, int rows,
                        std::string_view key) {
    return native_view(self).textarea(label, value, rows, key, site::kTextarea);
}

// The options arrive as a vector already converted from the Python sequence, so each call pays for
// the whole list. The selected option is named by its text, not its index, and is not compared
// with the options here.
WidgetRef view_dropdown(const ViewArgument& self, std::string_view label, const Strings& options,
                        std::string_view selected, std::string_view key) {
    return native_view(self).dropdown(label, options, selected, key, site::kDropdown);
}

WidgetRef view_button_group(const ViewArgument& self, std::string_view label, const Strings& options,
                            std::string_view selected, std::string_view key) {
    return native_view(self).button_group(label, options, selected, key, site::kButtonGroup);
}

// The provider is a pointer because pybind11 turns None into nullptr. native_reference refuses
// that before the native virtual_list is entered, so a None provider declares no node. The
// provider's lifetime is handled by the keep_alive_once policy at registration, not in this body.
WidgetRef view_virtual_list(const ViewArgument& self, std::string_view key, VirtualListProvider* provider, Axis axis,
                            std::string_view classes) {
    View& view = native_view(self);
    return view.virtual_list(key, native_reference(provider), axis, classes, site::kVirtualList);
}

// Follows view_virtual_list, including the refusal of a None provider, but takes no axis.
WidgetRef view_virtual_tree(const ViewArgument& self, std::string_view key, VirtualTreeProvider* provider,
                            std::string_view classes) {
    View& view = native_view(self);
    return view.virtual_tree(key, native_reference(provider), classes, site::kVirtualTree);
}

// The general path of virtual_string_list. All items have become std::string before this body
// runs, so a list of 10,000 rows is converted in full even if 20 are in view, and one unsuitable
// item raises TypeError with nothing declared. fast_virtual_string_list avoids that cost and falls
// back to this function.
WidgetRef view_virtual_string_list(const ViewArgument& self, std::string_view key, const Strings& items,
                                   double item_size, IndexSelection* selection, IndexSelection* checked,
                                   std::string_view classes) {
    View::StringListOptions options;
    options.item_size = item_size;
    // The axis is fixed because the Python method has no argument for it; the fast path sets the
    // same value, so both paths build the same list.
    options.axis = Axis::Vertical;
    // Both pointers may be null: None is the Python default for selection and checked. They are
    // not passed through native_reference, since leaving them out is a valid call.
    options.selection = selection;
    options.checked = checked;
    options.classes = classes;
    return native_view(self).virtual_list(key, items, options, site::kVirtualStringList);
}

// Item i of a list or tuple as it is now; an item the general path would
// refuse hands the call over to it (see fast_virtual_string_list).
std::string read_item(const void* sequence, std::size_t i) {
    // The source carries its sequence as a const void pointer, while the Python C API wants a
    // non-const PyObject. The cast is for that signature; the sequence is only read here.
    auto* items = static_cast<PyObject*>(const_cast<void*>(sequence));
    const auto at = static_cast<Py_ssize_t>(i);
    PyObject* item = nullptr;
    // Only an exact list is tested for. Anything else is taken to be a tuple, and the GET_SIZE and
    // GET_ITEM macros do no type check of their own, so the sequence passed in must be one of the
    // two.
    if (PyList_CheckExact(items)) {
        // The length is read afresh for each item because the count given to the View may be out
        // of date. PyList_GET_ITEM returns a borrowed reference, which is enough as the text is
        // copied before any Python code could drop the item.
        if (at < PyList_GET_SIZE(items)) item = PyList_GET_ITEM(items, at);
    } else if (at < PyTuple_GET_SIZE(items)) {
        item = PyTuple_GET_ITEM(items, at);
    }
    std::string_view text;
    // An index past the present end gives an empty row, not an error. If the list had 10 items
    // when it was declared and has since shrunk to 4, a read of row 7 finds 7 < 4 false, leaves
    // item null and returns an empty string.
    if (item == nullptr) return {};
    // The exception leaves through the native list build, which is why the caller holds an
    // OpenNodesGuard around it.
    if (!fast_call::read(item, text)) throw fast_call::Declined{};
    // Returned as an owning copy, so the row's text no longer depends on the Python item, which
    // may be replaced or freed later.
    return std::string(text);
}

// virtual_string_list over a list or tuple read in place: only the rows in
// view read their items, so a pass costs the window, not the list, and the
// View keeps no reference to it. No Python code runs while the list builds,
// so nothing changes the list under the build; between passes it may change
// in any way (each read checks its length). An item in view that the
// general path's conversion refuses stops the build where it stands (the
// list node stays declared, as when a provider callback raises) and hands
// the call to that path, which refuses the list before declaring anything:
// its TypeError is the call's.
WidgetRef fast_virtual_string_list(const ViewArgument& self, std::string_view key, fast_call::Sequence items,
                                   double item_size, fast_call::Instance<IndexSelection> selection,
                                   fast_call::Instance<IndexSelection> checked, std::string_view classes) {
    // The general registration ties these two objects to the View with keep_alive_once policies.
    // This function is installed separately from that def, so it makes the ties itself, before the
    // raw pointers are put into the options for the View.
    tie_once(self.object, selection.object);
    tie_once(self.object, checked.object);
    View& view = native_view(self);
    View::StringListOptions options;
    options.item_size = item_size;
    options.axis = Axis::Vertical;
    options.selection = selection.value;
    options.checked = checked.value;
    options.classes = classes;
    // Py_SIZE reads the length of a list and a tuple alike, so no branch is needed. It is the
    // length at the time of this call; read_item checks again at each read.
    const auto count = static_cast<std::size_t>(Py_SIZE(items.object));
    // Must be a named local that lives across the build: if read_item throws Declined, its
    // destructor closes the nodes left open, so the general path does not start inside a
    // half-built list.
    const OpenNodesGuard open_nodes(view);
    // The source holds a bare pointer to the sequence, the count and the reader function, and
    // takes no reference. The call site is the one the general path uses, so the widget has the
    // same site whichever path builds it.
    return view.virtual_list(key, View::StringSource{items.object, count, &read_item}, options,
                             site::kVirtualStringList);
}

WidgetRef view_slider(const ViewArgument& self, std::string_view label, double value, double min, double max,
                      std::string_view key) {
    return native_view(self).slider(label, value, min, max, key, site::kSlider);
}

WidgetRef view_knob(const ViewArgument& self, std::string_view label, double value, double min, double max,
                    bool bipolar, std::string_view key) {
    return native_view(self).knob(label, value, min, max, bipolar, key, site::kKnob);
}

// A different widget from view_colorfield: it also takes a list of swatches, and its method is
// added by register_color_field.
WidgetRef view_color_field(const ViewArgument& self, std::string_view label, std::string_view value,
                           const Strings& swatches, std::string_view key) {
    return native_view(self).color_field(label, value, swatches, key, site::kColorField);
}

// The py::arg names and defaults are the keyword interface that Python callers see. They line up
// by position with the function's parameters after self, so reordering either side alone would
// bind values to the wrong parameter.
void register_texts(ViewClass& c) {
    c.def("heading", &view_heading, py::arg("level"), py::arg("text"), py::arg("classes") = "", py::arg("key") = "",
          kHeadingDoc)
        .def("paragraph", &view_paragraph, py::arg("text"), py::arg("classes") = "", py::arg("key") = "",
             kParagraphDoc)
        .def("text", &view_text, py::arg("text"), py::arg("key") = "", kTextDoc)
        .def("set_framework_version", &view_set_framework_version, py::arg("version"), kFrameworkVersionDoc)
        .def("framework_version", [](const ViewArgument& self) { return native_view(self).framework_version(); })
        .def("html", &view_html, py::arg("markup"), py::arg("key") = "", kHtmlDoc);
}

// A checkbox's checked and a toggle's on have no default, so the caller states the current value
// on each call, whereas a button's primary may be left out.
void register_controls(ViewClass& c) {
    c.def("button", &view_button, py::arg("label"), py::arg("primary") = false, py::arg("key") = "", kButtonDoc)
        .def("checkbox", &view_checkbox, py::arg("label"), py::arg("checked"), py::arg("key") = "", kCheckboxDoc)
        .def("toggle", &view_toggle, py::arg("label"), py::arg("on"), py::arg("key") = "", kToggleDoc)
        .def("combo", &view_combo, py::arg("label"), py::arg("value"), py::arg("step") = 0.01, py::arg("key") = "",
             py::arg("linear") = false, kComboDoc)
        .def("colorfield", &view_colorfield, py::arg("label"), py::arg("value") = "", py::arg("key") = "",
             kColorfieldDoc)
        .def("input", &view_input, py::arg("label"), py::arg("value") = "", py::arg("type") = "text",
             py::arg("key") = "", kInputDoc)
        .def("password", &view_password, py::arg("label"), py::arg("value") = "", py::arg("key") = "", kPasswordDoc)
        .def("textarea", &view_textarea, py::arg("label"), py::arg("value") = "", py::arg("rows") = 3,
             py::arg("key") = "", kTextareaDoc)
        .def("dropdown", &view_dropdown, py::arg("label"), py::arg("options"), py::arg("selected") = "",
             py::arg("key") = "", kDropdownDoc)
        .def("button_group", &view_button_group, py::arg("label"), py::arg("options"), py::arg("selected") = "",
             py::arg("key") = "", kButtonGroupDoc);
}

// The lists keep their provider, selection and checked set alive with the
// View object (once per object, however many passes show it).
void register_lists_and_ranges(ViewClass& c) {
    // The policy numbers count arguments from 1, with self as 1. For virtual_list, key is 2 and
    // provider 3, hence <1, 3>; for virtual_string_list, items is 3, item_size 4, selection 5 and
    // checked 6, hence <1, 5> and <1, 6>. A parameter inserted before these shifts the numbers,
    // and the wrong object would be kept alive.
    c.def("virtual_list", &view_virtual_list, py::arg("key"), py::arg("provider"), py::arg("axis") = Axis::Vertical,
          py::arg("classes") = "", keep_alive_once<1, 3>(), kVirtualListDoc)
        .def("virtual_tree", &view_virtual_tree, py::arg("key"), py::arg("provider"), py::arg("classes") = "",
             keep_alive_once<1, 3>(), kVirtualTreeDoc)
        .def("virtual_string_list", &view_virtual_string_list, py::arg("key"), py::arg("items"),
             py::arg("item_size") = 24.0, py::arg("selection") = py::none(), py::arg("checked") = py::none(),
             py::arg("classes") = "", keep_alive_once<1, 5>(), keep_alive_once<1, 6>(), kVirtualStringListDoc)
        .def("slider", &view_slider, py::arg("label"), py::arg("value"), py::arg("min") = 0.0, py::arg("max") = 1.0,
             py::arg("key") = "", kSliderDoc)
        .def("knob", &view_knob, py::arg("label"), py::arg("value"), py::arg("min") = 0.0, py::arg("max") = 1.0,
             py::arg("bipolar") = false, py::arg("key") = "", kKnobDoc);
}

} // namespace

// Defines the general methods first, then installs fast paths over some of them. Each name given
// to install already has a general method from the calls above, which is where a declined call
// ends up. The methods with no install line, such as dropdown, button_group and virtual_list, use
// the general path alone.
void register_content_widgets(ViewClass& c) {
    register_texts(c);
    register_controls(c);
    register_lists_and_ranges(c);
    // The calls a builder makes on every pass take the fast path first.
    fast_call::install<&view_heading>(c, "heading");
    // The string has to match the name used in the def, as it is what links the fast function to
    // its general method.
    fast_call::install<&view_paragraph>(c, "paragraph");
    fast_call::install<&view_text>(c, "text");
    fast_call::install<&view_html>(c, "html");
    fast_call::install<&view_button>(c, "button");
    fast_call::install<&view_checkbox>(c, "checkbox");
    fast_call::install<&view_toggle>(c, "toggle");
    fast_call::install<&view_combo>(c, "combo");
    fast_call::install<&view_colorfield>(c, "colorfield");
    fast_call::install<&view_input>(c, "input");
    fast_call::install<&view_password>(c, "password");
    fast_call::install<&view_textarea>(c, "textarea");
    // The one entry whose fast function is not the function given to def: it reads the Python
    // sequence in place instead of taking a converted vector. A change to the parameters or
    // options of one has to be made in the other too.
    fast_call::install<&fast_virtual_string_list>(c, "virtual_string_list");
    fast_call::install<&view_slider>(c, "slider");
    fast_call::install<&view_knob>(c, "knob");
}

// Not called from register_content_widgets, so module setup has to call it separately. The default
// swatches value is turned into a Python list once, when the method is defined; each call converts
// it into a new vector, so the shared default is not altered by a call.
void register_color_field(ViewClass& c) {
    c.def("color_field", &view_color_field, py::arg("label"), py::arg("value") = "",
          py::arg("swatches") = Strings{}, py::arg("key") = "", kColorFieldDoc);
}

} // namespace orvaneui::python
