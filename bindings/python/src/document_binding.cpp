// The registration of Document: a slot in the module body's order, filled
// when the family is bound.
#include "families.hpp"

namespace orvaneui::python {

void register_document(pybind11::module_&) {}

} // namespace orvaneui::python
