// The module's own functions: versions, the rendering backend's name, the
// Tavrin bundle and the devtools server.
#include "families.hpp"

#include "orvaneui/tavrin.hpp"
#include "orvaneui/tools.hpp"

namespace py = pybind11;

namespace orvaneui::python {

namespace {

// The name programs compare against; kept as it was on every platform.
constexpr const char* kNativeBackend = "sokol";
constexpr const char* kToolsListenDoc =
    "Start the orvanetools protocol server (idempotent). port=0 binds an ephemeral port; discovery/auth via "
    "the temp-dir session file.";

} // namespace

void register_module_functions(py::module_& m) {
    m.def("version", [] { return "0.4.0"; }); // GAP: version_string() of app.hpp
    m.def("native_backend", [] { return kNativeBackend; });
    m.def("_tavrin_available", [] { return tavrin::available(); });
    m.def("_tavrin_apply", [](py::object) {}, py::arg("app")); // GAP: needs the native App
    m.def("tools_listen", [](int port) { return tools_listen(port); }, py::arg("port") = 0, kToolsListenDoc);
    m.def("tools_active", [] { return tools_active(); });
    m.def("tools_port", [] { return tools_port(); });
    m.def("tools_shutdown", [] { tools_shutdown(); });
}

} // namespace orvaneui::python
