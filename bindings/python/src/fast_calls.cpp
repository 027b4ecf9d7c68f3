// The fast path's readers, argument placement and installation.
#include "fast_calls.hpp"

#include "widget_ref_objects.hpp"

#include <climits>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#if defined(__GLIBCXX__)
#include <cxxabi.h>
#endif

namespace py = pybind11;

namespace orvaneui::python::fast_call {

namespace {

// The names and defaults of every installed method, for the module's life.
std::deque<std::vector<PyObject*>>& kept_arrays() {
    // A deque, because adding an entry leaves references to earlier ones valid: registered() still
    // uses its names vector after adding the one for defaults.
    static std::deque<std::vector<PyObject*>> arrays;
    return arrays;
}

} // namespace

bool read(PyObject* object, std::string_view& value) {
    // What pybind11's std::string_view caster takes, in its order.
    if (PyUnicode_Check(object)) {
        Py_ssize_t size = 0;
        const char* data = PyUnicode_AsUTF8AndSize(object, &size);
        if (data == nullptr) {
            PyErr_Clear(); // not encodable (a lone surrogate): the general path refuses it
            return false;
        }
        // The view borrows the UTF-8 copy cached inside the str, which lives as long as the
        // argument does.
        value = std::string_view(data, static_cast<std::size_t>(size));
        return true;
    }
    if (PyBytes_Check(object)) {
        // Bytes are taken as they are, with no check that they form valid UTF-8.
        value = std::string_view(PyBytes_AS_STRING(object), static_cast<std::size_t>(PyBytes_GET_SIZE(object)));
        return true;
    }
    if (PyByteArray_Check(object)) {
        value = std::string_view(PyByteArray_AS_STRING(object),
                                 static_cast<std::size_t>(PyByteArray_GET_SIZE(object)));
        return true;
    }
    return false;
}

bool read(PyObject* object, double& value) {
    if (PyFloat_Check(object)) {
        value = PyFloat_AS_DOUBLE(object);
        return true;
    }
    // The exact check keeps out bool, a subclass of int, as well as other subclasses; they take
    // the general path.
    if (PyLong_CheckExact(object)) {
        value = PyLong_AsDouble(object);
        // -1.0 is both a real value and the error mark, so the error state decides. An int too
        // large for a double, such as 10**400, ends here.
        if (value == -1.0 && PyErr_Occurred() != nullptr) {
            PyErr_Clear();
            return false;
        }
        return true;
    }
    return false;
}

bool read(PyObject* object, bool& value) {
    // Compares identity, so 1, 0 and None are left to the general path.
    if (object != Py_True && object != Py_False) return false;
    value = object == Py_True;
    return true;
}

bool read(PyObject* object, int& value) {
    if (!PyLong_CheckExact(object)) return false;
    int overflow = 0;
    const long number = PyLong_AsLongAndOverflow(object, &overflow);
    // Where long has 64 bits, 2147483648 fits without overflow and is refused by the INT_MAX test;
    // where it has 32, the overflow flag catches it.
    if (overflow != 0 || number < INT_MIN || number > INT_MAX) return false;
    if (number == -1 && PyErr_Occurred() != nullptr) {
        PyErr_Clear();
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

bool read_self(PyObject* object, ViewArgument& self) { return load_plain_view(object, self); }

bool read(PyObject* object, Sequence& value) {
    if (!PyList_CheckExact(object) && !PyTuple_CheckExact(object)) return false;
    value.object = object;
    return true;
}

// Needs nargs of at least 1, as self is args[0], and count null entries in placed. Entries still
// null on return are parameters the call left out, for which read_one takes the default.
bool place(PyObject* const* args, std::size_t nargs, PyObject* kwnames, PyObject* const* names, std::size_t count,
           PyObject** placed) {
    const std::size_t positional = nargs - 1;
    if (positional > count) return false;
    for (std::size_t i = 0; i < positional; ++i) placed[i] = args[1 + i];
    if (kwnames == nullptr) return true;
    const Py_ssize_t keywords = PyTuple_GET_SIZE(kwnames);
    for (Py_ssize_t k = 0; k < keywords; ++k) {
        PyObject* name = PyTuple_GET_ITEM(kwnames, k);
        // Compares pointers, not text: an equal name that is not the interned string runs to count
        // and is declined.
        std::size_t i = 0;
        while (i < count && names[i] != name) ++i;
        if (i == count || placed[i] != nullptr) return false;
        // Keyword values follow the positional ones. For view.m("a", x=1), nargs is 2 with self,
        // so "a" is args[1] and the value of x is args[2].
        placed[i] = args[nargs + static_cast<std::size_t>(k)];
    }
    return true;
}

PyObject* general(PyObject* function, PyObject* const* args, std::size_t nargs, PyObject* kwnames) {
    return PyObject_Vectorcall(function, args, nargs, kwnames);
}

void set_error_from_current_exception() {
    // As pybind11's own dispatcher does.
    try {
        // Rethrows the exception in flight to sort it by type; with none being handled, this would
        // end the process.
        throw;
    } catch (py::error_already_set& error) {
        error.restore();
#if defined(__GLIBCXX__)
    } catch (abi::__forced_unwind&) {
        // glibc cancels a thread by unwinding with this exception, which must not be swallowed.
        throw;
#endif
    } catch (...) {
        py::detail::try_translate_exceptions();
    }
}

PyObject* result(WidgetRef&& ref) { return widget_ref_object(std::move(ref)); }

// Reads the class's own __dict__, so an inherited method is not found and a missing name raises
// KeyError.
Registered registered(py::handle cls, const char* name, std::size_t count) {
    // A method is pybind11's function wrapped as an instance method.
    py::object function = cls.attr("__dict__")[name];
    if (PyInstanceMethod_Check(function.ptr())) {
        function = py::reinterpret_borrow<py::object>(PyInstanceMethod_GET_FUNCTION(function.ptr()));
    }
    const py::detail::function_record* record = nullptr;
    if (PyCFunction_Check(function.ptr())) {
        record = py::detail::function_record_ptr_from_PyObject(PyCFunction_GET_SELF(function.ptr()));
    }
    // count + 1 allows for self: a method with two parameters must show 3. pybind11 fills args
    // when parameters are declared with py::arg, so a method registered without names fails the
    // size test.
    if (record == nullptr || record->next != nullptr || record->nargs != count + 1 || record->args.size() != count + 1 ||
        record->has_args || record->has_kwargs) {
        throw std::logic_error(std::string("no fast path fits ") + name);
    }
    std::vector<PyObject*>& names = kept_arrays().emplace_back();
    std::vector<PyObject*>& defaults = kept_arrays().emplace_back();
    for (std::size_t i = 1; i <= count; ++i) {
        const py::detail::argument_record& argument = record->args[i];
        if (argument.name == nullptr) throw std::logic_error(std::string("no fast path fits ") + name);
        PyObject* interned = PyUnicode_InternFromString(argument.name);
        if (interned == nullptr) throw py::error_already_set();
        names.push_back(interned);
        // A parameter without a default stores null, which later makes read_one fail and leaves
        // the error message to pybind11.
        defaults.push_back(py::handle(argument.value).inc_ref().ptr());
    }
    // The function's reference is released to the caller and kept, and the vectors no longer grow,
    // so both data pointers stay valid.
    return {function.release().ptr(), names.data(), defaults.data()};
}

void replace_method(py::handle cls, const char* name, PyObject* function, PyMethodDef& def) {
    // The docstring stays pybind11's, signatures included.
    static std::deque<std::string> docs;
    // ml_doc is a bare pointer, so the text needs a lasting address; the deque does not move its
    // strings as it grows.
    def.ml_doc = docs.emplace_back(py::str(py::handle(function).attr("__doc__"))).c_str();
    const py::object module = cls.attr("__module__");
    PyObject* record = PyCFunction_GET_SELF(function);
    // The new function keeps a pointer to def and does not copy it, so def must outlive it;
    // install passes a static one.
    py::object fast = py::reinterpret_steal<py::object>(PyCMethod_New(&def, record, module.ptr(), nullptr));
    if (!fast) throw py::error_already_set();
    // A built-in function does not bind to an instance by itself; without this wrapper self would
    // not be passed.
    py::object method = py::reinterpret_steal<py::object>(PyInstanceMethod_New(fast.ptr()));
    if (!method) throw py::error_already_set();
    py::setattr(cls, name, method);
}

} // namespace orvaneui::python::fast_call
