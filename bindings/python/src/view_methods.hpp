// The Python View's methods, registered in four steps in the class's fixed
// order (register_view calls them), and what their bodies share: how a
// Python callable builds into the View, and how the View stays balanced
// when one raises.
//
// A callable reaches the View in one of three forms:
//   immediate build  called at once by the method with the View's own Python
//                    object; the method's Scope closes the node even when
//                    it raises.
//   borrowed builder a native builder referring to the call's own reference
//                    (no copy, no box, no lock); the native operation calls
//                    it before it returns.
//   stored callable  boxed (release_py_callable) in a native builder that
//                    takes the interpreter lock per call; the View keeps
//                    copies until document_view returns, providers until
//                    replaced.
// A Python error passes through the native View unchanged, as the same
// exception.
#pragma once

#include "families.hpp"

#include "callable_bridge.hpp"
#include "view_reference.hpp"

#include "orvaneui/view.hpp"

#include <cstddef>
#include <exception>
#include <limits>

namespace orvaneui::python {

using ViewClass = pybind11::class_<View>;

// __init__ to clear_diagnostics.
void register_view_pass(ViewClass& c);
// heading to knob, with set_framework_version and framework_version among
// them; then, after the containers, color_field.
void register_content_widgets(ViewClass& c);
void register_color_field(ViewClass& c);
// container to menu_meta: containers, toolbar and menu widgets.
void register_containers_and_menus(ViewClass& c);
// dock_panel to status_bar: docking, the dock providers, splitters, trees.
void register_docking_and_trees(ViewClass& c);
// to_html_fragment, to_html_document and the eight typed lookups.
void register_output_and_lookups(ViewClass& c);

// Calls build(view) with the View's own Python object and drops the result.
// build may be any object: one that is not callable raises TypeError here.
inline void call_build(const pybind11::object& build, pybind11::handle view) {
    PyObject* argv[] = {nullptr, view.ptr()};
    PyObject* result = PyObject_Vectorcall(build.ptr(), argv + 1, 1 | PY_VECTORCALL_ARGUMENTS_OFFSET, nullptr);
    if (result == nullptr) {
        throw pybind11::error_already_set();
    }
    Py_DECREF(result);
}

// The scope's node, filled by build (when not None) and closed on the way
// out, also when build raises. build runs as a callback of the View.
inline WidgetRef fill_scope(View::Scope scope, const pybind11::object& build, pybind11::handle view) {
    WidgetRef ref = scope.ref();
    if (!build.is_none()) {
        const View::CallbackScope calling(*scope.resolve_owner());
        call_build(build, view);
    }
    return ref;
}

// A native builder over the caller's reference to `build`, for a native
// operation that calls it before returning and keeps no copy. It fits the
// std::function's own storage: no allocation.
inline View::Build borrowed_builder(const pybind11::function& build) {
    return [&build](View& view) { detail::call_python(build, view); };
}

// A stored builder: holds the callable for as long as any copy lives.
inline View::Build stored_builder(pybind11::function build) {
    return pass_through_bridge<void, View&>(std::move(build));
}

// When an exception leaves the guarded call, closes the nodes that the
// native operation opened and left open, so the next call nests where it
// would have without the failure.
class OpenNodesGuard {
public:
    explicit OpenNodesGuard(View& view)
        : view_(view), depth_(view.close_to(std::numeric_limits<std::size_t>::max())),
          exceptions_(std::uncaught_exceptions()) {}
    ~OpenNodesGuard() {
        if (std::uncaught_exceptions() > exceptions_) {
            view_.close_to(depth_);
        }
    }
    OpenNodesGuard(const OpenNodesGuard&) = delete;
    OpenNodesGuard& operator=(const OpenNodesGuard&) = delete;

private:
    View& view_;
    std::size_t depth_;
    int exceptions_;
};

} // namespace orvaneui::python
