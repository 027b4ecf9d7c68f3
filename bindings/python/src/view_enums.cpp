// The registration of the view enums and remote patches: a slot in the module body's order, filled
// when the family is bound.
#include "families.hpp"

namespace orvaneui::python {

void register_view_enums(pybind11::module_&) {}

} // namespace orvaneui::python
