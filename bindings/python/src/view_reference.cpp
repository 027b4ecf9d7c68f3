// The non-owning View objects: each one's weak reference to its View, kept
// in a table for as long as the object lives.
#include "view_reference.hpp"

#include "native_reference.hpp"

#include <stdexcept>
#include <vector>

namespace py = pybind11;

namespace orvaneui::python {

namespace {

// One non-owning View object. Only a handful live at a time (the callbacks
// running now and whatever Python code kept), so a list does.
struct Borrowed {
    PyObject* object;
    View* address;             // the View it was made for
    detail::WeakViewRef view;  // resolves to `address` while that View lives
};

std::vector<Borrowed>& borrowed_objects() {
    static std::vector<Borrowed> objects;
    return objects;
}

Borrowed* find_borrowed(PyObject* object) {
    for (Borrowed& b : borrowed_objects()) {
        if (b.object == object) return &b;
    }
    return nullptr;
}

bool is_gone(const Borrowed& b) { return b.view.get() != b.address; }

// Run by the capsule that the object keeps alive, when the object dies.
void forget_borrowed(PyObject* object) {
    auto& objects = borrowed_objects();
    std::erase_if(objects, [object](const Borrowed& b) { return b.object == object; });
}

// pybind11 finds an object by the address it wraps: a dead View's object
// must not come back for a new View at the same address, so it leaves
// pybind11's registry (the object itself stays gone: its View's slot has
// moved on).
void unregister_dead_objects_at(View* address) {
    for (Borrowed& b : borrowed_objects()) {
        if (b.address != address || !is_gone(b)) continue;
        auto* instance = reinterpret_cast<py::detail::instance*>(b.object);
        py::detail::value_and_holder holder = instance->get_value_and_holder(py::detail::get_type_info(typeid(View)));
        if (holder.instance_registered()) {
            py::detail::deregister_instance(instance, holder.value_ptr(), holder.type);
            holder.set_instance_registered(false);
        }
    }
}

PyTypeObject* view_type = nullptr;

void track(const py::object& object, View& view) {
    if (Borrowed* known = find_borrowed(object.ptr())) {
        known->view = detail::WeakViewRef(&view);
        return;
    }
    void (*on_death)(void*) = [](void* dying) { forget_borrowed(static_cast<PyObject*>(dying)); };
    py::capsule forget(static_cast<const void*>(object.ptr()), on_death);
    borrowed_objects().push_back({object.ptr(), &view, detail::WeakViewRef(&view)});
    py::detail::keep_alive_impl(object, forget);
}

} // namespace

View& native_view(const ViewArgument& argument) {
    if (argument.gone) {
        throw std::runtime_error(kViewGone);
    }
    return native_reference(argument.view);
}

void note_view_type(py::handle type) { view_type = reinterpret_cast<PyTypeObject*>(type.ptr()); }

bool load_plain_view(py::handle source, ViewArgument& argument) {
    if (view_type == nullptr || Py_TYPE(source.ptr()) != view_type) return false;
    const auto* instance = reinterpret_cast<const py::detail::instance*>(source.ptr());
    if (!instance->simple_layout || instance->simple_value_holder[0] == nullptr) return false;
    const Borrowed* borrowed = find_borrowed(source.ptr());
    if (borrowed != nullptr && is_gone(*borrowed)) {
        argument = {source, nullptr, true};
    } else {
        argument = {source, static_cast<View*>(instance->simple_value_holder[0]), false};
    }
    return true;
}

py::object borrowed_view(View& view) {
    unregister_dead_objects_at(&view);
    py::object object = py::cast(&view, py::return_value_policy::reference);
    if (!reinterpret_cast<py::detail::instance*>(object.ptr())->owned) {
        track(object, view);
    }
    return object;
}

} // namespace orvaneui::python

namespace pybind11::detail {

bool type_caster<orvaneui::python::ViewArgument>::load(handle source, bool convert) {
    using orvaneui::python::Borrowed;
    if (orvaneui::python::load_plain_view(source, value)) {
        return true;
    }
    if (const Borrowed* borrowed = orvaneui::python::find_borrowed(source.ptr())) {
        if (orvaneui::python::is_gone(*borrowed)) {
            value = {source, nullptr, true};
            return true;
        }
    }
    make_caster<orvaneui::View> view;
    if (!view.load(source, convert)) {
        return false;
    }
    value = {source, static_cast<orvaneui::View*>(view), false};
    return true;
}

} // namespace pybind11::detail
