// The module's own functions: versions, the rendering backend's name, the
// Tavrin bundle and the devtools server.
#include "families.hpp"
#include "native_reference.hpp"

#include "orvaneui/app.hpp"
#include "orvaneui/tavrin.hpp"
#include "orvaneui/tools.hpp"

#include <stdexcept>
#include <string>

namespace py = pybind11;

namespace orvaneui::python {

namespace {

// The name programs compare against; kept as it was on every platform.
constexpr const char* kNativeBackend = "sokol";
constexpr const char* kToolsListenDoc =
    "Start the orvanetools protocol server (idempotent). port=0 binds an ephemeral port; discovery/auth via "
    "the temp-dir session file.";
constexpr const char* kTavrinMissing =
    "Tavrin bundle was not compiled into orvaneui_c (ORVANEUI_BUNDLE_TAVRIN=OFF at build time). Load a "
    "stylesheet manually with App.set_stylesheet(...).";

// Installs the bundle as the App's user stylesheet, as App::set_stylesheet
// does (the page reloads and a loaded view is built again); an empty bundle
// installs nothing.
void tavrin_apply(App* given) {
    App& app = native_reference(given);
    if (!tavrin::available()) {
        throw std::runtime_error(kTavrinMissing);
    }
    const std::string css = tavrin::css_bundle();
    if (!css.empty()) {
        app.set_stylesheet(css, tavrin::kBundleBase);
    }
}

} // namespace

void register_module_functions(py::module_& m) {
    m.def("version", [] { return version_string(); });
    m.def("native_backend", [] { return kNativeBackend; });
    m.def("_tavrin_available", [] { return tavrin::available(); });
    m.def("_tavrin_apply", &tavrin_apply, py::arg("app"));
    m.def("tools_listen", [](int port) { return tools_listen(port); }, py::arg("port") = 0, kToolsListenDoc);
    m.def("tools_active", [] { return tools_active(); });
    m.def("tools_port", [] { return tools_port(); });
    m.def("tools_shutdown", [] { tools_shutdown(); });
}

} // namespace orvaneui::python
