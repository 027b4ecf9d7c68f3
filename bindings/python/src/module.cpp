// The entry point of the extension, PyInit__orvaneui (its one exported
// symbol): the interpreter version check, pybind11's shared internals and a
// module definition for multi-phase initialisation whose exec slot runs the
// module body.
//
// The module refuses subinterpreters. Python 3.12 does so through the
// definition's multiple-interpreters slot; before 3.12 that slot does not
// exist, and obtaining pybind11's internals from a subinterpreter would wait
// for the main interpreter's lock forever, so the entry point refuses first,
// with the interpreter's own message.
#include "families.hpp"

namespace {

bool refuse_subinterpreter() {
#ifndef Py_mod_multiple_interpreters
    if (PyInterpreterState_Get() != PyInterpreterState_Main()) {
        PyErr_SetString(PyExc_ImportError, "module _orvaneui does not support loading in subinterpreters");
        return true;
    }
#endif
    return false;
}

} // namespace

static int pybind11_exec__orvaneui(PyObject* module);

PYBIND11_PLUGIN_IMPL(_orvaneui) {
    PYBIND11_CHECK_PYTHON_VERSION
    if (refuse_subinterpreter()) {
        return nullptr;
    }
    try {
        pybind11::detail::ensure_internals();
        static pybind11::detail::slots_array slots = pybind11::detail::init_slots(
            &pybind11_exec__orvaneui, pybind11::multiple_interpreters::not_supported());
        static PyModuleDef definition{PyModuleDef_HEAD_INIT, "_orvaneui", nullptr, 0, nullptr, slots.data(),
                                      nullptr, nullptr, nullptr};
        return PyModuleDef_Init(&definition);
    }
    PYBIND11_CATCH_INIT_EXCEPTIONS
    return nullptr;
}

PYBIND11_MODULE_EXEC(_orvaneui, m) {
    orvaneui::python::define_module(m);
}
