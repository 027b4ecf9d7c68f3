// A View by reference, both ways across the binding.
//
// To Python: a callback that receives the View being built (a row builder,
// an append or replace builder) gets borrowed_view(view): the View's own
// Python object when it was made in Python, else a non-owning object. Such
// an object may be kept after the call; it holds a weak reference to its
// View, and once that View is destroyed or moved from, every use raises
// RuntimeError instead of reaching freed memory. A dead View's object is
// never handed out again for a new View at the same address.
//
// From Python: a binding that needs a View takes a ViewArgument (its self,
// too) and asks native_view for the View, which raises RuntimeError with an
// empty message for None and RuntimeError kViewGone for a non-owning object
// whose View is gone. Every binding that hands a View to Python by reference
// goes through borrowed_view, so every non-owning object is checked.
//
// All of it runs on the UI thread with the interpreter lock held.
#pragma once

#include "orvaneui/view.hpp"

#include <pybind11/pybind11.h>

namespace orvaneui::python {

inline constexpr const char* kViewGone = "the View behind this object no longer exists";

// A View argument as loaded: the Python object, and its View unless the
// object was None (null) or a non-owning object whose View is gone (gone).
struct ViewArgument {
    pybind11::handle object;
    View* view = nullptr;
    bool gone = false;
};

View& native_view(const ViewArgument& argument);

// The bound View type, noted when the class is registered.
void note_view_type(pybind11::handle type);
// Loads an instance of exactly the bound View type whose View is set, as
// the caster below would; false for anything else (the caster decides).
bool load_plain_view(pybind11::handle source, ViewArgument& argument);

pybind11::object borrowed_view(View& view);

} // namespace orvaneui::python

namespace pybind11::detail {

// Loads what a View parameter loads (a View instance; None in the
// converting pass), but never reads a non-owning object whose View is gone.
template <>
struct type_caster<orvaneui::python::ViewArgument> {
    PYBIND11_TYPE_CASTER(orvaneui::python::ViewArgument, make_caster<orvaneui::View>::name);
    bool load(handle source, bool convert);
};

} // namespace pybind11::detail
