// The module body of _orvaneui: its two attributes, then every family in the
// fixed order of families.hpp.
#include "families.hpp"

namespace orvaneui::python {

namespace {

constexpr const char* kModuleDoc = "OrvaneUI Python bindings";
// The bindings' own version; the native library reports its own through version().
constexpr const char* kBindingsVersion = "0.0.1";

} // namespace

void define_module(pybind11::module_& m) {
    m.doc() = kModuleDoc;
    m.attr("__version__") = kBindingsVersion;
    register_module_functions(m);
    register_value_types(m);
    register_input_types(m);
    register_document(m);
    register_docking_types(m);
    register_view_enums(m);
    register_virtual_lists(m);
    register_widget_ref(m);
    register_view(m);
    register_components(m);
    register_app(m);
}

} // namespace orvaneui::python
