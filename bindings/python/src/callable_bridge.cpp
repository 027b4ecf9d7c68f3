// The holder of a Python callable and the failure reports of the bridges.
#include "callable_bridge.hpp"

#include <cstdio>

namespace orvaneui::python {

namespace {

// Once finalisation has begun, the lock may never be granted again and the
// objects may already be gone.
bool interpreter_usable() {
#if PY_VERSION_HEX >= 0x030D0000
    return Py_IsInitialized() && !Py_IsFinalizing();
#else
    return Py_IsInitialized() && !_Py_IsFinalizing();
#endif
}

} // namespace

void release_py_callable(PyCallableBox* box) noexcept {
    if (box == nullptr) {
        return;
    }
    if (!interpreter_usable()) {
        box->callable.release(); // abandoned: dropping it would touch the interpreter
        delete box;
        return;
    }
    const PyGILState_STATE state = PyGILState_Ensure();
    delete box;
    PyGILState_Release(state);
}

PyCallableHolder hold_py_callable(pybind11::function callable) {
    // shared_ptr runs the deleter on the box when its own allocation fails.
    return PyCallableHolder(new PyCallableBox{std::move(callable)}, &release_py_callable);
}

namespace detail {

void report_callback_failure(const char* label, const char* what) {
    std::fprintf(stderr, "OrvaneUI Python callback failed (%s): %s\n", label, what);
}

void report_callback_failure(const char* label) {
    std::fprintf(stderr, "OrvaneUI Python callback failed (%s)\n", label);
}

bool decision_from_python(const pybind11::object& result) {
    return !result.is_none() && result.cast<bool>();
}

} // namespace detail
} // namespace orvaneui::python
