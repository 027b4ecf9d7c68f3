// Python callables as native callbacks: how native code holds a callable and
// how each kind of bridge calls it, converts its result and reports failures.
//
// Every bridge takes over the callable it is given. The std::function it
// returns holds a shared holder of one box; copies share the box, and the
// last copy releases the Python reference through release_py_callable. Each
// call takes the interpreter lock (nested when the thread holds it already),
// converts the arguments to new Python objects (a View as borrowed_view gives
// it, a non-const reference to another bound class by reference, everything
// else copied) and calls the callable with them as positional arguments.
//
// Failure rules by kind (a label names the callback in reports):
//   notification  Python error: unraisable with the label; other standard
//                 exception: the failure line with its text; anything else:
//                 the failure line alone. Returns normally.
//   decision      None is false, True and False as they are, otherwise the
//                 truth slot of the result's type. Python error: unraisable,
//                 false; other standard exception (such as a result without
//                 a truth slot): the failure line with its text, false;
//                 anything else passes on.
//   value provider Python error: unraisable, the neutral value R{}; a result
//                 that does not convert raises TypeError (ValueError for an
//                 int out of R's range) naming the label and the type it
//                 wants; anything else passes on.
//   builder       Python error: std::runtime_error with the error's text;
//                 anything else passes on.
//   pass-through  everything passes on, a Python error as
//                 pybind11::error_already_set.
#pragma once

#include "view_reference.hpp"

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace orvaneui::python {

// One owned reference to a Python callable, and the native object it was
// stored into (null for none), whose Python object shows the reference to
// the garbage collector (collected_types.hpp) unless a copy of the callable
// was also handed to another object (shared).
struct PyCallableBox {
    pybind11::function callable;
    const void* owner = nullptr;
    bool shared = false;
};

// The deleter of every stored callable. Null: nothing. Once the interpreter
// is finalising or gone, only the box is freed and the reference abandoned,
// so nothing touches the interpreter; otherwise the reference is dropped
// under the interpreter lock. Only the UI thread releases callables.
void release_py_callable(PyCallableBox* box) noexcept;

using PyCallableHolder = std::shared_ptr<PyCallableBox>;

// Takes over the callable, stored into `owner`; should the holder's
// allocation fail, the box is released through release_py_callable before
// the exception leaves.
PyCallableHolder hold_py_callable(pybind11::function callable, const void* owner = nullptr);

// The callables stored into `owner` and not shared, for its Python object's
// tp_traverse and tp_clear: visits each; drops each (None takes its place, so
// a later call raises TypeError through its bridge's failure rules); marks
// each shared, for an owner whose callables another object copies.
int visit_stored_callables(const void* owner, visitproc visit, void* arg);
void clear_stored_callables(const void* owner);
void share_stored_callables(const void* owner);

namespace detail {

// The interpreter lock for the duration of one call.
class InterpreterLock {
public:
    InterpreterLock() : state_(PyGILState_Ensure()) {}
    ~InterpreterLock() { PyGILState_Release(state_); }
    InterpreterLock(const InterpreterLock&) = delete;
    InterpreterLock& operator=(const InterpreterLock&) = delete;

private:
    PyGILState_STATE state_;
};

// "OrvaneUI Python callback failed (<label>): <what>\n" on standard error,
// or without ": <what>" for a failure that carries no text. No flush.
void report_callback_failure(const char* label, const char* what);
void report_callback_failure(const char* label);

// A decision's result: None is false, anything else converts as a bool does
// (a type without a truth slot throws pybind11::cast_error).
bool decision_from_python(const pybind11::object& result);

// Throws the error for a provider result that did not convert to what the
// provider answers ("<label> must return <wanted>, not <what it returned>"):
// pybind11::value_error for an int where an integer is wanted (it is out of
// range), else type_error.
[[noreturn]] void throw_unconvertible_result(const char* label, const char* wanted, bool integer,
                                             pybind11::handle result);

// What a value provider answers, as its error messages name it.
template <class R>
constexpr const char* wanted_result() {
    if constexpr (std::is_same_v<R, bool>) {
        return "a bool";
    } else if constexpr (std::is_same_v<R, std::size_t>) {
        return "an int from 0 to 18446744073709551615";
    } else if constexpr (std::is_same_v<R, int>) {
        return "an int from -2147483648 to 2147483647";
    } else if constexpr (std::is_floating_point_v<R>) {
        return "a float";
    } else {
        static_assert(std::is_same_v<R, std::string>, "a provider answers a bool, a number or a str");
        return "a str";
    }
}

template <class T>
pybind11::object argument_to_python(T&& value) {
    using Plain = std::remove_cvref_t<T>;
    constexpr bool bound_class =
        std::is_base_of_v<pybind11::detail::type_caster_generic, pybind11::detail::make_caster<Plain>>;
    if constexpr (std::is_same_v<Plain, View>) {
        return borrowed_view(value);
    } else if constexpr (bound_class && std::is_lvalue_reference_v<T> &&
                         !std::is_const_v<std::remove_reference_t<T>>) {
        return pybind11::cast(&value, pybind11::return_value_policy::reference);
    } else {
        return pybind11::cast(std::forward<T>(value));
    }
}

template <std::size_t N, std::size_t... I>
pybind11::object vectorcall(const pybind11::function& callable, const std::array<pybind11::object, N>& arguments,
                            std::index_sequence<I...>) {
    // Slot 0 is free for the callee (PY_VECTORCALL_ARGUMENTS_OFFSET).
    std::array<PyObject*, N + 1> argv{nullptr, arguments[I].ptr()...};
    PyObject* result = PyObject_Vectorcall(callable.ptr(), argv.data() + 1, N | PY_VECTORCALL_ARGUMENTS_OFFSET, nullptr);
    if (result == nullptr) {
        throw pybind11::error_already_set();
    }
    return pybind11::reinterpret_steal<pybind11::object>(result);
}

// Calls with the arguments converted left to right; the lock must be held.
template <class... Args>
pybind11::object call_python(const pybind11::function& callable, Args&&... args) {
    const std::array<pybind11::object, sizeof...(Args)> arguments{argument_to_python(std::forward<Args>(args))...};
    return vectorcall(callable, arguments, std::index_sequence_for<Args...>{});
}

} // namespace detail

template <class... Args>
std::function<void(Args...)> notification_bridge(pybind11::function callable, const char* label,
                                           const void* owner = nullptr) {
    return [holder = hold_py_callable(std::move(callable), owner), label](Args... args) {
        detail::InterpreterLock lock;
        try {
            detail::call_python(holder->callable, std::forward<Args>(args)...);
        } catch (pybind11::error_already_set& error) {
            error.discard_as_unraisable(label);
        } catch (const std::exception& error) {
            detail::report_callback_failure(label, error.what());
        } catch (...) {
            detail::report_callback_failure(label);
        }
    };
}

template <class... Args>
std::function<bool(Args...)> decision_bridge(pybind11::function callable, const char* label,
                                           const void* owner = nullptr) {
    return [holder = hold_py_callable(std::move(callable), owner), label](Args... args) {
        detail::InterpreterLock lock;
        try {
            return detail::decision_from_python(detail::call_python(holder->callable, std::forward<Args>(args)...));
        } catch (pybind11::error_already_set& error) {
            error.discard_as_unraisable(label);
        } catch (const std::exception& error) {
            detail::report_callback_failure(label, error.what());
        }
        return false;
    };
}

template <class R, class... Args>
std::function<R(Args...)> value_provider_bridge(pybind11::function callable, const char* label,
                                           const void* owner = nullptr) {
    return [holder = hold_py_callable(std::move(callable), owner), label](Args... args) -> R {
        detail::InterpreterLock lock;
        try {
            const pybind11::object result = detail::call_python(holder->callable, std::forward<Args>(args)...);
            try {
                return result.template cast<R>();
            } catch (const pybind11::cast_error&) {
                constexpr bool integer = std::is_integral_v<R> && !std::is_same_v<R, bool>;
                detail::throw_unconvertible_result(label, detail::wanted_result<R>(), integer, result);
            }
        } catch (pybind11::error_already_set& error) {
            error.discard_as_unraisable(label);
        }
        return R{};
    };
}

template <class... Args>
std::function<void(Args...)> builder_bridge(pybind11::function callable, const void* owner = nullptr) {
    return [holder = hold_py_callable(std::move(callable), owner)](Args... args) {
        detail::InterpreterLock lock;
        try {
            detail::call_python(holder->callable, std::forward<Args>(args)...);
        } catch (pybind11::error_already_set& error) {
            throw std::runtime_error(error.what());
        }
    };
}

template <class R, class... Args>
std::function<R(Args...)> pass_through_bridge(pybind11::function callable) {
    return [holder = hold_py_callable(std::move(callable))](Args... args) -> R {
        detail::InterpreterLock lock;
        pybind11::object result = detail::call_python(holder->callable, std::forward<Args>(args)...);
        if constexpr (!std::is_void_v<R>) {
            return std::move(result).template cast<R>();
        }
    };
}

} // namespace orvaneui::python
