// The Python objects that widget calls return. A builder usually drops the
// WidgetRef a call returns at once, so making and freeing one object per
// call (an allocation for the object, one for the native ref, an entry in
// pybind11's instance table and its removal) is most of what returning it
// costs. Instead, a dying WidgetRef object that nothing refers to in any
// way (no weak reference, no keep-alive tie) is kept, whole, in a short
// free list, and the next widget call refills it and returns it as new.
// Nothing can tell the difference: the object was unreachable, and Python
// had already counted it dead.
#pragma once

#include "orvaneui/widget_ref.hpp"

#include <pybind11/pybind11.h>

namespace orvaneui::python {

// A new reference to a WidgetRef object holding `ref` (throws on failure).
PyObject* widget_ref_object(WidgetRef&& ref);

// Makes the bound WidgetRef class, once ready, feed the free list.
void reuse_widget_ref_objects(pybind11::handle type);

// Frees the kept objects and keeps no more; the interpreter's exit calls it
// (registered by register_widget_ref).
void release_widget_ref_objects();

} // namespace orvaneui::python
