// View: the retained builder from Python. Every method takes its View as a
// ViewArgument, so a non-owning View whose native View is gone raises
// RuntimeError instead of reaching freed memory. The methods are registered
// in their fixed order: the pass control here, then the content widgets,
// the containers and menus, docking and trees, color_field, the output and
// the typed lookups. No method releases the interpreter lock.
#include "view_methods.hpp"

#include "collected_types.hpp"
#include "native_reference.hpp"
#include "orvaneui/remote_patch.hpp"

#include <stdexcept>
#include <string>
#include <string_view>

namespace py = pybind11;

namespace orvaneui::python {

namespace {

// selector gives back the very object it was called on.
py::object view_selector(const ViewArgument& self, std::string_view name, std::string_view value) {
    native_view(self).selector(name, value);
    return py::reinterpret_borrow<py::object>(self.object);
}

// The View for a call that a running callback may not make (View::in_callback):
// RuntimeError naming the call instead of the native diagnostic.
View& view_outside_callbacks(const ViewArgument& self, const char* call) {
    View& view = native_view(self);
    if (view.in_callback()) {
        throw std::runtime_error(std::string("View.") + call + "() cannot be called from a provider or build callable "
                                 "of the same View");
    }
    return view;
}

// None: a pass that records nothing. The queue is held weakly.
void view_begin(const ViewArgument& self, RemotePatchQueue* patches) {
    view_outside_callbacks(self, "begin").begin(patches);
}

} // namespace

// The pass, the personality and the diagnostics. selector and set_theme
// take their arguments by position only.
void register_view_pass(ViewClass& c) {
    c.def(py::init<ViewTheme>(), py::arg("theme") = ViewTheme::Tavrin)
        .def("clear", [](const ViewArgument& self) { view_outside_callbacks(self, "clear").clear(); })
        .def("selector", &view_selector)
        .def("begin", &view_begin, py::arg("patches") = py::none())
        .def("end", [](const ViewArgument& self) { view_outside_callbacks(self, "end").end(); })
        .def("set_theme", [](const ViewArgument& self, ViewTheme theme) { native_view(self).set_theme(theme); })
        .def("diagnostics", [](const ViewArgument& self) { return native_view(self).diagnostics(); })
        .def("clear_diagnostics", [](const ViewArgument& self) { native_view(self).clear_diagnostics(); });
}

void register_view(py::module_& m) {
    ViewClass c(m, "View", collected_type());
    note_view_type(c);
    register_view_pass(c);
    register_content_widgets(c);
    register_containers_and_menus(c);
    register_docking_and_trees(c);
    register_color_field(c);
    register_output_and_lookups(c);
}

} // namespace orvaneui::python
