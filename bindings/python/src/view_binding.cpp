// View: so far the part the widget handles, virtual lists and typed
// components need: construction, the pass, diagnostics, a few widgets, the
// HTML fragment and the typed lookups. Every method takes its View as a
// ViewArgument, so a non-owning View whose native View is gone raises
// instead of reaching freed memory. Each widget call passes its own call
// site (the defaulted location of the native call below), so from Python
// identities differ only by parent, kind, method and key.
#include "families.hpp"

#include "view_reference.hpp"

#include "native_reference.hpp"
#include "orvaneui/remote_patch.hpp"
#include "orvaneui/view.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace py = pybind11;

namespace orvaneui::python {

namespace {

using Strings = std::vector<std::string>;

constexpr const char* kParagraphDoc = "Add a paragraph and return a stable WidgetRef tied to this View.";
constexpr const char* kTextDoc = "Add a bare text node and return a WidgetRef tied to this View.";
constexpr const char* kButtonDoc =
    "Add a button. The returned WidgetRef weakly invalidates when the View is destroyed.";
constexpr const char* kCheckboxDoc = "Add a checkbox and return a WidgetRef tied to this View.";
constexpr const char* kInputDoc = "Add a text-like input and return a WidgetRef tied to this View.";
constexpr const char* kTextareaDoc = "Add a textarea and return a WidgetRef tied to this View.";
constexpr const char* kDropdownDoc = "Add a dropdown/select and return a WidgetRef tied to this View.";
constexpr const char* kVirtualListDoc =
    "Add a recycling virtual list bridged to a VirtualListProvider. Only the rows under the viewport (plus "
    "overscan) are built; the list follows the scrollbar/wheel/keyboard automatically.";
constexpr const char* kVirtualTreeDoc =
    "Add a recycling virtual tree over a VirtualTreeProvider's flattened, currently-expanded nodes.";
constexpr const char* kSliderDoc = "Add a slider and return a WidgetRef tied to this View.";

// The pass records into `patches` while it lives (None: records nothing).
void begin(const ViewArgument& self, RemotePatchQueue* patches) { native_view(self).begin(patches); }

void register_pass(py::class_<View>& c) {
    c.def(py::init([] { return std::make_unique<View>(ViewTheme::Tavrin); }))
        .def("begin", &begin, py::arg("patches") = py::none())
        .def("end", [](const ViewArgument& self) { native_view(self).end(); })
        .def("diagnostics", [](const ViewArgument& self) { return native_view(self).diagnostics(); })
        .def("clear_diagnostics", [](const ViewArgument& self) { native_view(self).clear_diagnostics(); });
}

void register_widgets(py::class_<View>& c) {
    c.def(
         "paragraph",
         [](const ViewArgument& self, std::string_view text, std::string_view classes, std::string_view key) {
             return native_view(self).paragraph(text, classes, key);
         },
         py::arg("text"), py::arg("classes") = "", py::arg("key") = "", kParagraphDoc)
        .def(
            "text",
            [](const ViewArgument& self, std::string_view text, std::string_view key) {
                return native_view(self).text(text, key);
            },
            py::arg("text"), py::arg("key") = "", kTextDoc)
        .def(
            "button",
            [](const ViewArgument& self, std::string_view label, bool primary, std::string_view key) {
                return native_view(self).button(label, primary, key);
            },
            py::arg("label"), py::arg("primary") = false, py::arg("key") = "", kButtonDoc)
        .def(
            "checkbox",
            [](const ViewArgument& self, std::string_view label, bool checked, std::string_view key) {
                return native_view(self).checkbox(label, checked, key);
            },
            py::arg("label"), py::arg("checked"), py::arg("key") = "", kCheckboxDoc)
        .def(
            "input",
            [](const ViewArgument& self, std::string_view label, std::string_view value, std::string_view type,
               std::string_view key) { return native_view(self).input(label, value, type, key); },
            py::arg("label"), py::arg("value") = "", py::arg("type") = "text", py::arg("key") = "", kInputDoc)
        .def(
            "textarea",
            [](const ViewArgument& self, std::string_view label, std::string_view value, int rows,
               std::string_view key) { return native_view(self).textarea(label, value, rows, key); },
            py::arg("label"), py::arg("value") = "", py::arg("rows") = 3, py::arg("key") = "", kTextareaDoc)
        .def(
            "dropdown",
            [](const ViewArgument& self, std::string_view label, const Strings& options, std::string_view selected,
               std::string_view key) { return native_view(self).dropdown(label, options, selected, key); },
            py::arg("label"), py::arg("options"), py::arg("selected") = "", py::arg("key") = "", kDropdownDoc)
        .def(
            "virtual_list",
            [](const ViewArgument& self, std::string_view key, VirtualListProvider* provider, Axis axis,
               std::string_view classes) {
                return native_view(self).virtual_list(key, native_reference(provider), axis, classes);
            },
            py::arg("key"), py::arg("provider"), py::arg("axis") = Axis::Vertical, py::arg("classes") = "",
            py::keep_alive<1, 3>(), kVirtualListDoc)
        .def(
            "virtual_tree",
            [](const ViewArgument& self, std::string_view key, VirtualTreeProvider* provider,
               std::string_view classes) {
                return native_view(self).virtual_tree(key, native_reference(provider), classes);
            },
            py::arg("key"), py::arg("provider"), py::arg("classes") = "", py::keep_alive<1, 3>(), kVirtualTreeDoc)
        .def(
            "slider",
            [](const ViewArgument& self, std::string_view label, double value, double min, double max,
               std::string_view key) { return native_view(self).slider(label, value, min, max, key); },
            py::arg("label"), py::arg("value"), py::arg("min") = 0.0, py::arg("max") = 1.0, py::arg("key") = "",
            kSliderDoc);
}

void register_output_and_lookups(py::class_<View>& c) {
    c.def("to_html_fragment", [](const ViewArgument& self) { return native_view(self).to_html_fragment(); });
    const auto lookup = [&c](const char* name, auto method) {
        c.def(
            name, [method](const ViewArgument& self, std::string_view n) { return (native_view(self).*method)(n); },
            py::arg("name"));
    };
    lookup("button_at", &View::button_at);
    lookup("checkbox_at", &View::checkbox_at);
    lookup("text_field_at", &View::text_field_at);
    lookup("dropdown_at", &View::dropdown_at);
    lookup("slider_at", &View::slider_at);
    lookup("color_field_at", &View::color_field_at);
    lookup("dock_panel_at", &View::dock_panel_at);
    lookup("foldout_at", &View::foldout_at);
}

} // namespace

void register_view(py::module_& m) {
    py::class_<View> c(m, "View");
    register_pass(c);
    register_widgets(c);
    register_output_and_lookups(c);
}

} // namespace orvaneui::python
