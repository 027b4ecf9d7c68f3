// The embedded-interpreter test program: the module's body as an embedded
// module, the interpreter for every test, and, until the module binds App
// itself, just enough of an App class to hand one to the module's functions.
#include "families.hpp"

#include "orvaneui/app.hpp"
#include "support/app_probe.hpp"

#include <gtest/gtest.h>
#include <pybind11/embed.h>

namespace py = pybind11;

PYBIND11_EMBEDDED_MODULE(_orvaneui, m) {
    orvaneui::python::define_module(m);
}

// plain_app() gives an App without the Tavrin bundle, as an instance of
// whichever App class is registered.
PYBIND11_EMBEDDED_MODULE(app_scaffold, m) {
    py::module_::import("_orvaneui");
    if (py::detail::get_type_info(typeid(orvaneui::App)) == nullptr) {
        py::class_<orvaneui::App>(m, "App");
    }
    m.def("plain_app", [] { return orvaneui::App(orvaneui::test::app_probe::plain_config()); });
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    py::scoped_interpreter interpreter;
    return RUN_ALL_TESTS();
}
