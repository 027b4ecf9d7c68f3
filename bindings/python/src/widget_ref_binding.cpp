// WidgetRef: the weak handle to one widget of a View. No constructor: View
// methods and find_widget make them. Every member is safe once the View or
// the node is gone; the writes return the very object they were called on,
// so calls chain. Click and change callables are notifications kept in the
// View's bindings; append and replace builders run at once and let a Python
// error through unchanged.
#include "families.hpp"

#include "callable_bridge.hpp"
#include "collected_types.hpp"
#include "widget_ref_objects.hpp"

#include "orvaneui/view.hpp"
#include "orvaneui/widget_ref.hpp"

#include <string_view>
#include <utility>

namespace py = pybind11;

namespace orvaneui::python {

namespace {

constexpr const char* kAttrValueDoc = "Read an attribute value (empty/fallback if the node is gone).";
constexpr const char* kTextValueDoc = "Read the node's text (empty if the node is gone).";
constexpr const char* kFindWidgetDoc = "Find a descendant widget by key. Empty refs are safe.";

// The writes give back the object they were called on.
constexpr auto kSelf = py::return_value_policy::reference_internal;

WidgetRef& on_click(WidgetRef& ref, py::function fn) {
    return ref.on_click(notification_bridge<>(std::move(fn), "orvaneui.on_click", callable_owner(ref.view())));
}

WidgetRef& on_change(WidgetRef& ref, py::function fn) {
    return ref.on_change(
        notification_bridge<std::string_view>(std::move(fn), "orvaneui.on_change", callable_owner(ref.view())));
}

WidgetRef& append(WidgetRef& ref, py::function build) {
    return ref.append(pass_through_bridge<void, View&>(std::move(build)));
}

WidgetRef& replace(WidgetRef& ref, py::function build) {
    return ref.replace(pass_through_bridge<void, View&>(std::move(build)));
}

} // namespace

void register_widget_ref(py::module_& m) {
    const auto live = [](const WidgetRef& ref) { return static_cast<bool>(ref); };
    py::class_<WidgetRef> c(m, "WidgetRef");
    c.def("__bool__", live)
        .def("valid", live)
        .def("id", &WidgetRef::id)
        .def("name", &WidgetRef::name)
        .def("attr_value", &WidgetRef::attr_value, py::arg("name"), py::arg("fallback") = "", kAttrValueDoc)
        .def("text_value", &WidgetRef::text_value, kTextValueDoc)
        .def("has_attr", &WidgetRef::has_attr, py::arg("name"))
        .def("named", &WidgetRef::named, kSelf)
        .def("clear", &WidgetRef::clear, kSelf)
        .def("text", &WidgetRef::text, kSelf)
        .def("attr", &WidgetRef::attr, kSelf)
        .def("remove_attr", &WidgetRef::remove_attr, kSelf)
        .def("selector", &WidgetRef::selector, kSelf)
        .def("cls", &WidgetRef::cls, kSelf)
        .def("on_click", &on_click, kSelf)
        .def("on_change", &on_change, kSelf)
        .def("append", &append, kSelf)
        .def("replace", &replace, kSelf)
        .def("find_widget", &WidgetRef::find_widget, py::arg("name"), kFindWidgetDoc);
    reuse_widget_ref_objects(c);
    // The kept objects go before the interpreter does.
    py::module_::import("atexit").attr("register")(py::cpp_function(&release_widget_ref_objects));
}

} // namespace orvaneui::python
