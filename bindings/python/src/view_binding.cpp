// The registration of View: a slot in the module body's order, filled
// when the family is bound.
#include "families.hpp"

namespace orvaneui::python {

void register_view(pybind11::module_&) {}

} // namespace orvaneui::python
