// The registration of App: a slot in the module body's order, filled
// when the family is bound.
#include "families.hpp"

namespace orvaneui::python {

void register_app(pybind11::module_&) {}

} // namespace orvaneui::python
