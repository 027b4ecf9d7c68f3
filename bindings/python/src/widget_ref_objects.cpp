// The free list of WidgetRef objects.
#include "widget_ref_objects.hpp"

#include <array>
#include <cstddef>
#include <utility>

namespace py = pybind11;

namespace orvaneui::python {

namespace {

// Enough for the refs a builder drops between two calls.
constexpr std::size_t kKept = 16;

struct FreeList {
    PyTypeObject* type = nullptr; // the bound WidgetRef class
    destructor dealloc = nullptr; // its dealloc as pybind11 made it
    std::array<PyObject*, kKept> objects{};
    std::size_t count = 0;
    bool open = false;
};

FreeList& free_list() {
    static FreeList list;
    return list;
}

WidgetRef& held(PyObject* object) {
    return *static_cast<WidgetRef*>(reinterpret_cast<py::detail::instance*>(object)->simple_value_holder[0]);
}

// A WidgetRef object whose count reached zero: kept when nothing else can
// reach it and the list has room, else freed as pybind11 frees it.
void dealloc_widget_ref(PyObject* object) {
    FreeList& list = free_list();
    const auto* instance = reinterpret_cast<const py::detail::instance*>(object);
    const bool unreachable = Py_TYPE(object) == list.type && instance->weakrefs == nullptr &&
                             !instance->has_patients && instance->owned && instance->simple_layout &&
                             instance->simple_holder_constructed;
    if (list.open && unreachable && list.count < kKept) {
        held(object) = WidgetRef();
        Py_SET_REFCNT(object, 1); // the list's reference
        list.objects[list.count++] = object;
        return;
    }
    list.dealloc(object);
}

} // namespace

PyObject* widget_ref_object(WidgetRef&& ref) {
    FreeList& list = free_list();
    if (list.count > 0) {
        PyObject* object = list.objects[--list.count];
        held(object) = std::move(ref);
        return object; // the list's reference passes to the caller
    }
    return py::cast(std::move(ref)).release().ptr();
}

void reuse_widget_ref_objects(py::handle type_object) {
    FreeList& list = free_list();
    auto* type = reinterpret_cast<PyTypeObject*>(type_object.ptr());
#if !defined(Py_TRACE_REFS) && !defined(Py_REF_DEBUG)
    // Keeping a dead object suits only a type the collector does not track,
    // and an interpreter that does not trace references.
    if (!PyType_HasFeature(type, Py_TPFLAGS_HAVE_GC) && type->tp_dealloc != nullptr) {
        list.type = type;
        list.dealloc = type->tp_dealloc;
        list.open = true;
        type->tp_dealloc = &dealloc_widget_ref;
    }
#endif
}

void release_widget_ref_objects() {
    FreeList& list = free_list();
    list.open = false;
    while (list.count > 0) {
        Py_DECREF(list.objects[--list.count]);
    }
}

} // namespace orvaneui::python
