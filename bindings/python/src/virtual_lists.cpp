// Virtual lists and selection: the enums Axis, SelectMod and DropPos,
// IndexSelection, the two row providers and VirtualListOptions. Each setter
// stores a Python callable as the native callback of the same name: the
// callbacks that report an action are notifications, the ones the list asks
// for a count, size, text or state are value providers (a Python error gives
// the neutral value, a result that does not convert leaves the list's build
// as an exception). Every setter returns the provider, so setters chain.
#include "families.hpp"

#include "callable_bridge.hpp"
#include "collected_types.hpp"

#include "orvaneui/index_selection.hpp"
#include "orvaneui/view.hpp"
#include "orvaneui/virtual_list.hpp"

#include <cstddef>
#include <string>
#include <utility>

namespace py = pybind11;

namespace orvaneui::python {

namespace {

// The callbacks both providers have, for either.

template <class Provider>
Provider& provider_on_item_count(Provider& p, py::function fn) {
    // The callable takes no argument. If it raises, the count is 0; a result that is no valid
    // count, such as -1 or "many", leaves the call as ValueError or TypeError instead.
    p.on_item_count = value_provider_bridge<std::size_t>(std::move(fn), "on_item_count", &p);
    return p;
}

template <class Provider>
Provider& provider_on_item_text(Provider& p, py::function fn) {
    // The index goes in as an int and text comes out; a callable that raises gives an empty string
    // for that index alone, so other rows still get their text.
    p.on_item_text = value_provider_bridge<std::string, std::size_t>(std::move(fn), "on_item_text", &p);
    return p;
}

template <class Provider>
Provider& provider_on_is_selected(Provider& p, py::function fn) {
    p.on_is_selected = value_provider_bridge<bool, std::size_t>(std::move(fn), "on_is_selected", &p);
    return p;
}

template <class Provider>
Provider& provider_on_activate(Provider& p, py::function fn) {
    // SelectMod reaches Python as the enum that register_enums binds; without that binding the
    // argument could not be converted and the callable would not run.
    p.on_activate = notification_bridge<std::size_t, SelectMod>(std::move(fn), "on_activate", &p);
    return p;
}

template <class Provider>
Provider& provider_on_is_checked(Provider& p, py::function fn) {
    p.on_is_checked = value_provider_bridge<bool, std::size_t>(std::move(fn), "on_is_checked", &p);
    return p;
}

template <class Provider>
Provider& provider_on_set_checked(Provider& p, py::function fn) {
    // The callable gets the index and a bool, and its result is dropped: an error in it is
    // reported, and the native caller goes on as if the call had succeeded.
    p.on_set_checked = notification_bridge<std::size_t, bool>(std::move(fn), "on_set_checked", &p);
    return p;
}

// Sizes not above 0, NaN among them, leave the default.
template <class Provider>
Provider& provider_default_item_size(Provider& p, double size) {
    // Written as size > 0.0 so that NaN, for which every ordered comparison is false, fails as
    // well; an early return on size <= 0.0 would let it through. After a call with 24.0, one with
    // -1.0 leaves 24.0 in place: what stays is the current size, not the initial one.
    if (size > 0.0) p.default_item_size = size;
    return p;
}

template <class Provider>
Provider& provider_checkboxes(Provider& p, bool flag) {
    p.checkboxes = flag;
    return p;
}

} // namespace

// --- the setters' bodies ------------------------------------------------------------

VirtualListProvider& virtual_list_provider_on_item_count(VirtualListProvider& p, py::function fn) {
    // This and the setters below replace what was stored: the assignment drops the native function
    // that held the earlier callable. py::function admits callables only, so passing None from
    // Python raises TypeError and leaves the stored callback as it was.
    return provider_on_item_count(p, std::move(fn));
}

VirtualListProvider& virtual_list_provider_on_item_size(VirtualListProvider& p, py::function fn) {
    p.on_item_size = value_provider_bridge<double, std::size_t>(std::move(fn), "on_item_size", &p);
    return p;
}

VirtualListProvider& virtual_list_provider_on_item_text(VirtualListProvider& p, py::function fn) {
    return provider_on_item_text(p, std::move(fn));
}

VirtualListProvider& virtual_list_provider_on_build_item(VirtualListProvider& p, py::function fn) {
    // A row builder is bridged as a notification, unlike the builders of WidgetRef's append and
    // replace, which let a Python error through: a row that raises is reported under
    // "on_build_item" and the native build carries on. The View arrives by reference, so the row's
    // widgets go into the View being built.
    p.on_build_item = notification_bridge<View&, std::size_t>(std::move(fn), "on_build_item", &p);
    return p;
}

VirtualListProvider& virtual_list_provider_on_is_selected(VirtualListProvider& p, py::function fn) {
    return provider_on_is_selected(p, std::move(fn));
}

VirtualListProvider& virtual_list_provider_on_activate(VirtualListProvider& p, py::function fn) {
    return provider_on_activate(p, std::move(fn));
}

VirtualListProvider& virtual_list_provider_on_is_checked(VirtualListProvider& p, py::function fn) {
    return provider_on_is_checked(p, std::move(fn));
}

VirtualListProvider& virtual_list_provider_on_set_checked(VirtualListProvider& p, py::function fn) {
    return provider_on_set_checked(p, std::move(fn));
}

VirtualTreeProvider& virtual_tree_provider_on_item_count(VirtualTreeProvider& p, py::function fn) {
    return provider_on_item_count(p, std::move(fn));
}

VirtualTreeProvider& virtual_tree_provider_on_item_text(VirtualTreeProvider& p, py::function fn) {
    return provider_on_item_text(p, std::move(fn));
}

VirtualTreeProvider& virtual_tree_provider_on_depth(VirtualTreeProvider& p, py::function fn) {
    p.on_depth = value_provider_bridge<int, std::size_t>(std::move(fn), "on_depth", &p);
    return p;
}

VirtualTreeProvider& virtual_tree_provider_on_is_expandable(VirtualTreeProvider& p, py::function fn) {
    p.on_is_expandable = value_provider_bridge<bool, std::size_t>(std::move(fn), "on_is_expandable", &p);
    return p;
}

VirtualTreeProvider& virtual_tree_provider_on_is_expanded(VirtualTreeProvider& p, py::function fn) {
    p.on_is_expanded = value_provider_bridge<bool, std::size_t>(std::move(fn), "on_is_expanded", &p);
    return p;
}

VirtualTreeProvider& virtual_tree_provider_on_toggle(VirtualTreeProvider& p, py::function fn) {
    // The callable learns which row was toggled but not the state wanted, unlike on_set_checked,
    // which also gets a bool. The Python side keeps the expanded state itself and answers for it
    // in on_is_expanded.
    p.on_toggle = notification_bridge<std::size_t>(std::move(fn), "on_toggle", &p);
    return p;
}

VirtualTreeProvider& virtual_tree_provider_on_is_selected(VirtualTreeProvider& p, py::function fn) {
    return provider_on_is_selected(p, std::move(fn));
}

VirtualTreeProvider& virtual_tree_provider_on_activate(VirtualTreeProvider& p, py::function fn) {
    return provider_on_activate(p, std::move(fn));
}

VirtualTreeProvider& virtual_tree_provider_on_is_checked(VirtualTreeProvider& p, py::function fn) {
    return provider_on_is_checked(p, std::move(fn));
}

VirtualTreeProvider& virtual_tree_provider_on_set_checked(VirtualTreeProvider& p, py::function fn) {
    return provider_on_set_checked(p, std::move(fn));
}

// Returns void, so this setter does not chain as the providers' setters do. The callable gets no
// argument and has to read the state from the selection, through contains, size or anchor.
void index_selection_on_change(IndexSelection& s, py::function fn) {
    s.on_change = notification_bridge<>(std::move(fn), "on_change", &s);
}

namespace {

// The setters give back the provider's existing Python object.
constexpr auto kSelf = py::return_value_policy::reference;

void register_enums(py::module_& m) {
    py::enum_<Axis>(m, "Axis").value("Vertical", Axis::Vertical).value("Horizontal", Axis::Horizontal);
    py::enum_<SelectMod>(m, "SelectMod")
        .value("Replace", SelectMod::Replace)
        .value("Toggle", SelectMod::Toggle)
        .value("Range", SelectMod::Range);
    py::enum_<DropPos>(m, "DropPos")
        .value("Before", DropPos::Before)
        .value("Into", DropPos::Into)
        .value("After", DropPos::After);
}

// A Range over a huge span with no count allocates every index: MemoryError.
void register_index_selection(py::module_& m) {
    // A stored callable may refer back to its owner, for example a lambda that calls contains on
    // the same selection. That is a reference cycle through native code, which Python's collector
    // cannot follow unless the type takes part in collection. This class and both providers hold
    // callables and pass collected_type(); VirtualListOptions holds none and does not.
    py::class_<IndexSelection>(m, "IndexSelection", collected_type())
        .def(py::init<>())
        .def("apply", &IndexSelection::apply, py::arg("index"), py::arg("mod"), py::arg("count") = 0)
        .def("clear", &IndexSelection::clear)
        .def("contains", &IndexSelection::contains)
        .def("size", &IndexSelection::size)
        .def("anchor", &IndexSelection::anchor)
        .def("on_change", &index_selection_on_change);
}

void register_list_provider(py::module_& m) {
    using P = VirtualListProvider;
    // With kSelf each setter returns a reference, and pybind11 finds the Python object already
    // registered for that address, so p.on_item_count(f).checkboxes(True) works on one provider
    // throughout. The arguments have no py::arg names and must be passed by position.
    py::class_<P>(m, "VirtualListProvider", collected_type())
        .def(py::init<>())
        .def("on_item_count", &virtual_list_provider_on_item_count, kSelf)
        .def("on_item_size", &virtual_list_provider_on_item_size, kSelf)
        .def("on_item_text", &virtual_list_provider_on_item_text, kSelf)
        .def("on_build_item", &virtual_list_provider_on_build_item, kSelf)
        .def("on_is_selected", &virtual_list_provider_on_is_selected, kSelf)
        .def("on_activate", &virtual_list_provider_on_activate, kSelf)
        .def("default_item_size", &provider_default_item_size<P>, kSelf)
        .def("checkboxes", &provider_checkboxes<P>, kSelf)
        .def("on_is_checked", &virtual_list_provider_on_is_checked, kSelf)
        .def("on_set_checked", &virtual_list_provider_on_set_checked, kSelf);
}

void register_tree_provider(py::module_& m) {
    using P = VirtualTreeProvider;
    py::class_<P>(m, "VirtualTreeProvider", collected_type())
        .def(py::init<>())
        .def("on_item_count", &virtual_tree_provider_on_item_count, kSelf)
        .def("on_item_text", &virtual_tree_provider_on_item_text, kSelf)
        .def("on_depth", &virtual_tree_provider_on_depth, kSelf)
        .def("on_is_expandable", &virtual_tree_provider_on_is_expandable, kSelf)
        .def("on_is_expanded", &virtual_tree_provider_on_is_expanded, kSelf)
        .def("on_toggle", &virtual_tree_provider_on_toggle, kSelf)
        .def("on_is_selected", &virtual_tree_provider_on_is_selected, kSelf)
        .def("on_activate", &virtual_tree_provider_on_activate, kSelf)
        .def("default_item_size", &provider_default_item_size<P>, kSelf)
        .def("checkboxes", &provider_checkboxes<P>, kSelf)
        .def("on_is_checked", &virtual_tree_provider_on_is_checked, kSelf)
        .def("on_set_checked", &virtual_tree_provider_on_set_checked, kSelf);
}

// item_sizes reads as a new list; it is written whole from a sequence (not
// str or bytes) or from an iterable pybind11 drains first.
void register_options(py::module_& m) {
    using O = VirtualListOptions;
    // Because reading item_sizes copies, options.item_sizes.append(20.0) changes a temporary list
    // and not the options; assign a whole sequence to change the sizes.
    py::class_<O>(m, "VirtualListOptions")
        .def(py::init<>())
        .def_readwrite("item_count", &O::item_count)
        .def_readwrite("first_item", &O::first_item)
        .def_readwrite("visible_items", &O::visible_items)
        .def_readwrite("overscan", &O::overscan)
        .def_readwrite("item_size", &O::item_size)
        .def_readwrite("item_sizes", &O::item_sizes);
}

} // namespace

void register_virtual_lists(py::module_& m) {
    // The enums come first because pybind11 writes a method's signature text when the method is
    // defined: apply names SelectMod, which would appear under its C++ name if it were not bound
    // yet.
    register_enums(m);
    register_index_selection(m);
    register_list_provider(m);
    register_tree_provider(m);
    register_options(m);
}

} // namespace orvaneui::python
