// The registration of the virtual lists and selection: a slot in the module body's order, filled
// when the family is bound.
#include "families.hpp"

namespace orvaneui::python {

void register_virtual_lists(pybind11::module_&) {}

} // namespace orvaneui::python
