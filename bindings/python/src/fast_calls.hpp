// A fast path in front of a registered View method, for the argument shapes
// that builders write on every pass: the View itself as self, arguments by
// position or by keyword, of the plain Python types each parameter takes
// (str, bytes or bytearray for text; float or int for a number; True or
// False for a flag; int for an integer). The method keeps pybind11's
// function as its general path: any other shape (a subclass of View, a
// keyword given as a string made at run time, a value that needs
// converting, a missing or a repeated argument) goes there unchanged, so
// results, conversions and errors stay pybind11's own.
//
// install<body>(class, name) reads the registered function's parameter
// names and default values (one overload, self first) and replaces the
// class attribute with a function of the same name and __doc__ that tries
// `body` first. Keyword names are matched by identity with names interned
// once here, as the interpreter interns the names a call site writes.
//
// A body may throw Declined to hand the call to the general path; it must
// then have done nothing that the general path would do again.
#pragma once

#include "view_reference.hpp"

#include "orvaneui/widget_ref.hpp"

#include <pybind11/pybind11.h>

#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace orvaneui::python::fast_call {

struct Declined {};

// The readers of one argument: true with the value, false when the general
// path must take the call. None of them runs Python code.
bool read(PyObject* object, std::string_view& value);
bool read(PyObject* object, double& value);
bool read(PyObject* object, bool& value);
bool read(PyObject* object, int& value);
// self: an instance of exactly the bound View type whose View is set.
bool read_self(PyObject* object, ViewArgument& self);

// A list or a tuple (exactly), its items read one by one on request.
struct Sequence {
    PyObject* object = nullptr;
};
bool read(PyObject* object, Sequence& value);

// None (null), or an instance of the bound class T (exactly or derived),
// with its Python object.
template <class T>
struct Instance {
    T* value = nullptr;
    PyObject* object = nullptr;
};
template <class T>
bool read(PyObject* object, Instance<T>& value) {
    value.object = object;
    if (object == Py_None) {
        value.value = nullptr;
        return true;
    }
    pybind11::detail::make_caster<T> caster;
    if (!caster.load(object, false)) return false;
    value.value = static_cast<T*>(caster);
    return value.value != nullptr;
}

// Places the call's arguments after self by parameter, `names` being the
// interned parameter names; false for a shape the general path must take.
bool place(PyObject* const* args, std::size_t nargs, PyObject* kwnames, PyObject* const* names, std::size_t count,
           PyObject** placed);

// The general path: the registered function with the same arguments.
PyObject* general(PyObject* function, PyObject* const* args, std::size_t nargs, PyObject* kwnames);

// Sets the Python error for the exception being handled (call in a catch).
void set_error_from_current_exception();

// The result object of a widget call (see widget_ref_object).
PyObject* result(WidgetRef&& ref);

// What install reads from the registered function, kept for the module's
// life: the function, the interned names of the `count` parameters after
// self and their default values (null: none). Fails when the function is
// not one pybind11 overload of count + 1 parameters.
struct Registered {
    PyObject* function;
    PyObject* const* names;
    PyObject* const* defaults;
};
Registered registered(pybind11::handle cls, const char* name, std::size_t count);
// Replaces the class attribute `name` with a method running def.ml_meth,
// bound to the registered function's own record as that function is (so
// __self__, __qualname__ and __doc__ read as they did).
void replace_method(pybind11::handle cls, const char* name, PyObject* function, PyMethodDef& def);

template <auto Body, class Signature = decltype(Body)>
struct Method;

template <auto Body, class... Args>
struct Method<Body, WidgetRef (*)(const ViewArgument&, Args...)> {
    static constexpr std::size_t kCount = sizeof...(Args);
    static inline PyObject* function = nullptr; // the general path
    static inline PyObject* const* names = nullptr;
    static inline PyObject* const* defaults = nullptr;
    static inline PyMethodDef def{};

    static PyObject* call(PyObject* /*record*/, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
        const auto given = static_cast<std::size_t>(nargs);
        ViewArgument self;
        std::array<PyObject*, kCount> placed{};
        std::tuple<std::remove_cvref_t<Args>...> values;
        if (given == 0 || !read_self(args[0], self) || !place(args, given, kwnames, names, kCount, placed.data()) ||
            !read_all(placed, values, std::index_sequence_for<Args...>{})) {
            return general(function, args, given, kwnames);
        }
        try {
            return result(std::apply([&](auto&... value) { return Body(self, value...); }, values));
        } catch (const Declined&) {
            return general(function, args, given, kwnames);
        } catch (...) {
            set_error_from_current_exception();
            return nullptr;
        }
    }

    template <class Values, std::size_t... I>
    static bool read_all(const std::array<PyObject*, kCount>& placed, Values& values, std::index_sequence<I...>) {
        return (read_one(placed[I] != nullptr ? placed[I] : defaults[I], std::get<I>(values)) && ...);
    }

    template <class T>
    static bool read_one(PyObject* object, T& value) {
        return object != nullptr && read(object, value);
    }
};

template <auto Body>
void install(pybind11::handle cls, const char* name) {
    using M = Method<Body>;
    const Registered found = registered(cls, name, M::kCount);
    M::function = found.function;
    M::names = found.names;
    M::defaults = found.defaults;
    M::def = PyMethodDef{name, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&M::call)),
                         METH_FASTCALL | METH_KEYWORDS, nullptr};
    replace_method(cls, name, found.function, M::def);
}

} // namespace orvaneui::python::fast_call
