// The holder of a Python callable and the failure reports of the bridges.
#include "callable_bridge.hpp"

#include <cstdio>
#include <unordered_map>
#include <utility>
#include <vector>
#include <string>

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

// The boxes stored into an owner, by owner. Never destroyed: boxes are
// released until the process ends.
std::unordered_multimap<const void*, PyCallableBox*>& stored_boxes() {
    static auto* boxes = new std::unordered_multimap<const void*, PyCallableBox*>();
    return *boxes;
}

void forget_stored(PyCallableBox* box) noexcept {
    auto& boxes = stored_boxes();
    const auto [first, last] = boxes.equal_range(box->owner);
    for (auto it = first; it != last; ++it) {
        if (it->second == box) {
            boxes.erase(it);
            return;
        }
    }
}

} // namespace

void release_py_callable(PyCallableBox* box) noexcept {
    if (box == nullptr) {
        return;
    }
    if (box->owner != nullptr) {
        forget_stored(box);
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

PyCallableHolder hold_py_callable(pybind11::function callable, const void* owner) {
    // shared_ptr runs the deleter on the box when its own allocation fails.
    PyCallableHolder holder(new PyCallableBox{std::move(callable), nullptr, false}, &release_py_callable);
    if (owner != nullptr) {
        stored_boxes().emplace(owner, holder.get());
        holder->owner = owner;
    }
    return holder;
}

int visit_stored_callables(const void* owner, visitproc visit, void* arg) {
    const auto [first, last] = stored_boxes().equal_range(owner);
    for (auto it = first; it != last; ++it) {
        if (!it->second->shared) {
            Py_VISIT(it->second->callable.ptr());
        }
    }
    return 0;
}

void clear_stored_callables(const void* owner) {
    // Dropping a callable may run any code, storing or releasing callables:
    // the references go only after the walk.
    std::vector<pybind11::function> dropped;
    const auto [first, last] = stored_boxes().equal_range(owner);
    for (auto it = first; it != last; ++it) {
        if (!it->second->shared) {
            dropped.push_back(std::exchange(it->second->callable,
                                            pybind11::reinterpret_borrow<pybind11::function>(Py_None)));
        }
    }
}

void share_stored_callables(const void* owner) {
    const auto [first, last] = stored_boxes().equal_range(owner);
    for (auto it = first; it != last; ++it) {
        it->second->shared = true;
    }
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

void throw_unconvertible_result(const char* label, const char* wanted, bool integer, pybind11::handle result) {
    const std::string start = std::string(label) + " must return " + wanted + ", not ";
    if (integer && PyLong_Check(result.ptr())) {
        throw pybind11::value_error(start + pybind11::repr(result).cast<std::string>());
    }
    throw pybind11::type_error(start + Py_TYPE(result.ptr())->tp_name);
}

} // namespace detail
} // namespace orvaneui::python
