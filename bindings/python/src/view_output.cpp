// The View's HTML output and its eight typed lookups (find_widget checked
// against the widget's kind; a wrong kind adds a diagnostic).
#include "view_methods.hpp"

#include <string_view>

namespace py = pybind11;

namespace orvaneui::python {

void register_output_and_lookups(ViewClass& c) {
    c.def("to_html_fragment", [](const ViewArgument& self) { return native_view(self).to_html_fragment(); })
        .def("to_html_document", [](const ViewArgument& self) { return native_view(self).to_html_document(); });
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

} // namespace orvaneui::python
