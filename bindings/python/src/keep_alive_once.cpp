// One keep-alive tie per (nurse, patient) pair, on pybind11's own list of
// the objects a bound instance keeps alive.
#include "keep_alive_once.hpp"

#include <algorithm>

namespace py = pybind11;

namespace orvaneui::python {

void tie_once(py::handle nurse, py::handle patient) {
    if (nurse.is_none() || patient.is_none()) {
        return;
    }
    const bool tied = py::detail::with_internals([&](py::detail::internals& internals) {
        const auto held = internals.patients.find(nurse.ptr());
        return held != internals.patients.end() &&
               std::find(held->second.begin(), held->second.end(), patient.ptr()) != held->second.end();
    });
    if (!tied) {
        py::detail::keep_alive_impl(nurse, patient);
    }
}

} // namespace orvaneui::python
