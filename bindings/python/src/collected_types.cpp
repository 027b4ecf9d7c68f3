// The collector's view of the bound types that keep Python callables.
#include "collected_types.hpp"

#include "callable_bridge.hpp"

#include <vector>

namespace py = pybind11;

namespace orvaneui::python {

namespace {

// The App whose builder runs now and the View it builds (UI thread only).
const App* building_app = nullptr;
const View* built_view = nullptr;

// The native object an owned, constructed instance holds; null otherwise.
const void* owned_value(PyObject* self) {
    auto* instance = reinterpret_cast<py::detail::instance*>(self);
    // An instance that merely refers to a native object reports no callables; otherwise two Python
    // objects could claim the same references and upset the collector's count.
    if (!instance->owned) return nullptr;
    const py::detail::value_and_holder holder = instance->get_value_and_holder();
    // The collector can meet an instance whose constructor has not finished, so the holder is
    // checked before the native pointer is used.
    return holder.holder_constructed() ? holder.value_ptr() : nullptr;
}

int traverse(PyObject* self, visitproc visit, void* arg) {
    // An instance of a heap type holds a reference to its type, which has to be visited too.
    Py_VISIT(Py_TYPE(self));
    if (reinterpret_cast<py::detail::instance*>(self)->has_patients) {
        // Copied inside with_internals and visited after it returns, so no visitor code runs while
        // the internals are held.
        std::vector<PyObject*> patients;
        py::detail::with_internals([&](py::detail::internals& internals) {
            const auto held = internals.patients.find(self);
            if (held != internals.patients.end()) patients = held->second;
        });
        for (PyObject* patient : patients) Py_VISIT(patient);
    }
    const void* owner = owned_value(self);
    return owner != nullptr ? visit_stored_callables(owner, visit, arg) : 0;
}

int clear(PyObject* self) {
    if (const void* owner = owned_value(self)) clear_stored_callables(owner);
    if (reinterpret_cast<py::detail::instance*>(self)->has_patients) py::detail::clear_patients(self);
    return 0;
}

} // namespace

py::custom_type_setup collected_type() {
    return py::custom_type_setup([](PyHeapTypeObject* heap_type) {
        PyTypeObject* type = &heap_type->ht_type;
        type->tp_flags |= Py_TPFLAGS_HAVE_GC;
        type->tp_traverse = &traverse;
        type->tp_clear = &clear;
    });
}

const void* callable_owner(const View* view) {
    // Inside AppBuildScope(a, v), asking for v gives a's address, another view gives its own, and
    // null stays null.
    return view != nullptr && view == built_view ? static_cast<const void*>(building_app) : view;
}

AppBuildScope::AppBuildScope(const App* app, const View* view) : app_(building_app), view_(built_view) {
    // The initialisers have already saved the outer pair, which the destructor puts back when a
    // nested build ends.
    building_app = app;
    built_view = view;
}

AppBuildScope::~AppBuildScope() {
    building_app = app_;
    built_view = view_;
}

} // namespace orvaneui::python
