// View: the retained builder from Python. Every method takes its View as a
// ViewArgument, so a non-owning View whose native View is gone raises
// RuntimeError instead of reaching freed memory. The methods are registered
// in their fixed order: the pass control here, then the content widgets,
// the containers and menus, docking and trees, color_field, the output and
// the typed lookups. No method releases the interpreter lock.
#include "view_methods.hpp"

#include "native_reference.hpp"
#include "orvaneui/remote_patch.hpp"

#include <string_view>

namespace py = pybind11;

namespace orvaneui::python {

namespace {

// selector gives back the very object it was called on.
py::object view_selector(const ViewArgument& self, std::string_view name, std::string_view value) {
    native_view(self).selector(name, value);
    return py::reinterpret_borrow<py::object>(self.object);
}

// None: a pass that records nothing. The queue is held weakly.
void view_begin(const ViewArgument& self, RemotePatchQueue* patches) { native_view(self).begin(patches); }

} // namespace

// The pass, the personality and the diagnostics. selector and set_theme
// take their arguments by position only.
void register_view_pass(ViewClass& c) {
    c.def(py::init<ViewTheme>(), py::arg("theme") = ViewTheme::Tavrin)
        .def("clear", [](const ViewArgument& self) { native_view(self).clear(); })
        .def("selector", &view_selector)
        .def("begin", &view_begin, py::arg("patches") = py::none())
        .def("end", [](const ViewArgument& self) { native_view(self).end(); })
        .def("set_theme", [](const ViewArgument& self, ViewTheme theme) { native_view(self).set_theme(theme); })
        .def("diagnostics", [](const ViewArgument& self) { return native_view(self).diagnostics(); })
        .def("clear_diagnostics", [](const ViewArgument& self) { native_view(self).clear_diagnostics(); });
}

void register_view(py::module_& m) {
    ViewClass c(m, "View");
    register_view_pass(c);
    register_content_widgets(c);
    register_containers_and_menus(c);
    register_docking_and_trees(c);
    register_color_field(c);
    register_output_and_lookups(c);
}

} // namespace orvaneui::python
