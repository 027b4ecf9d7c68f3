// keep_alive_once<Nurse, Patient>: pybind11's keep_alive call policy (the
// argument Patient lives at least as long as the argument Nurse, counted
// from 1 with self first; None ties nothing), made before the native call,
// but with at most one tie per (nurse, patient) pair. pybind11's own policy
// appends a tie on every call, so a View that shows the same provider in
// every pass would grow without bound.
#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>

namespace orvaneui::python {

template <std::size_t Nurse, std::size_t Patient>
struct keep_alive_once {};

// Ties patient to nurse unless it is tied already; None ties nothing.
void tie_once(pybind11::handle nurse, pybind11::handle patient);

} // namespace orvaneui::python

namespace pybind11::detail {

template <std::size_t Nurse, std::size_t Patient>
struct process_attribute<orvaneui::python::keep_alive_once<Nurse, Patient>>
    : public process_attribute_default<orvaneui::python::keep_alive_once<Nurse, Patient>> {
    static_assert(Nurse != 0 && Patient != 0, "ties arguments only");
    static void precall(function_call& call) {
        orvaneui::python::tie_once(call.args[Nurse - 1], call.args[Patient - 1]);
    }
};

} // namespace pybind11::detail
