// The registration of the docking types: a slot in the module body's order, filled
// when the family is bound.
#include "families.hpp"

namespace orvaneui::python {

void register_docking_types(pybind11::module_&) {}

} // namespace orvaneui::python
