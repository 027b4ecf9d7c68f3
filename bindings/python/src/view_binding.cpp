// View, as far as recording remote patches needs it: the constructor, the
// pass (begin, end) and bare text nodes. The rest of the builder is bound
// with the View family; until WidgetRef is bound, text() returns None.
#include "families.hpp"

#include "orvaneui/remote_patch.hpp"
#include "orvaneui/view.hpp"

#include <string_view>

namespace py = pybind11;

namespace orvaneui::python {

void register_view(py::module_& m) {
    py::class_<View>(m, "View")
        .def(py::init<ViewTheme>(), py::arg("theme") = ViewTheme::Tavrin)
        // None: a pass that records nothing. A queue is held weakly.
        .def("begin", [](View& v, RemotePatchQueue* patches) { v.begin(patches); }, py::arg("patches") = py::none())
        .def("end", &View::end)
        // The call site is this binding's, the same for every Python caller.
        .def("text", [](View& v, std::string_view text, std::string_view key) { v.text(text, key); }, py::arg("text"),
             py::arg("key") = "");
}

} // namespace orvaneui::python
