// The registration of the typed widget components: a slot in the module body's order, filled
// when the family is bound.
#include "families.hpp"

namespace orvaneui::python {

void register_components(pybind11::module_&) {}

} // namespace orvaneui::python
