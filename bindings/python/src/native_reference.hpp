// The native object that a binding needs by reference. Such a binding takes
// a pointer, which pybind11 loads from an instance or from None (null), and
// asks for the object here: None raises RuntimeError with an empty message
// before any native code runs. (A reference parameter would not: pybind11
// takes its failed cast as "try the next overload" and raises the mismatch
// TypeError instead.)
#pragma once

#include <stdexcept>

namespace orvaneui::python {

template <class T>
T& native_reference(T* object) {
    if (object == nullptr) {
        throw std::runtime_error("");
    }
    return *object;
}

} // namespace orvaneui::python
