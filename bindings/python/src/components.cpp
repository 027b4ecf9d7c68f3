// The typed widget components: ComponentValidity and the eight handle
// classes the typed lookups of View return. Python sees no common base:
// each class carries the common members itself, then its own, all wrapping
// the native handle's members. Callbacks are notifications under the
// member's label, installed only on a valid handle (else released at once).
#include "families.hpp"

#include "callable_bridge.hpp"
#include "collected_types.hpp"

#include "orvaneui/component.hpp"
#include "orvaneui/widget_node.hpp"

#include <string>
#include <string_view>
#include <utility>

namespace py = pybind11;

namespace orvaneui::python {

namespace {

// Adds on_click to one handle class. The label is captured as a bare pointer and not copied, so it
// must outlive the bound method; the caller passes a string literal.
template <class Handle>
void click_member(py::class_<Handle>& c, const char* label) {
    c.def(
        "on_click",
        [label](Handle& h, py::function callback) {
            // The owner is worked out when the callback is installed, not when it fires: during an
            // App's build this gives the App, otherwise the handle's own View, and null if the
            // handle has no View. The collector later finds the callable under that owner.
            const void* owner = callable_owner(h.ref().view());
            h.on_click(Callback<>{{}, false, notification_bridge<>(std::move(callback), label, owner)});
        },
        py::arg("callback"));
}

// The same scheme as click_member, with one argument: the callback receives the new value as text,
// and that holds for Checkbox and Slider too, although their own accessors deal in bool and
// double.
template <class Handle>
void change_member(py::class_<Handle>& c, const char* label) {
    c.def(
        "on_change",
        [label](Handle& h, py::function callback) {
            const void* owner = callable_owner(h.ref().view());
            h.on_change(Callback<std::string_view>{
                {}, false, notification_bridge<std::string_view>(std::move(callback), label, owner)});
        },
        py::arg("callback"));
}

// A read-write str property over a getter and a setter of the handle.
template <class Handle>
void str_property(py::class_<Handle>& c, const char* name, std::string (Handle::*get)() const,
                  void (Handle::*set)(std::string_view)) {
    // Handle is deduced from the class and from both member pointers, so all three must name the
    // same type; a getter inherited from a base class would not compile here. The setter's
    // string_view points into the Python argument and is good for the duration of the call.
    c.def_property(
        name, [get](const Handle& h) { return (h.*get)(); },
        [set](Handle& h, std::string_view value) { (h.*set)(value); });
}

template <class Handle>
void bool_property(py::class_<Handle>& c, const char* name, bool (Handle::*get)() const, void (Handle::*set)(bool)) {
    // When assigning, pybind11's bool conversion also takes None, as false, and objects that
    // define __bool__, so the setter is not limited to True and False.
    c.def_property(
        name, [get](const Handle& h) { return (h.*get)(); }, [set](Handle& h, bool value) { (h.*set)(value); });
}

// The class with the members every handle has, in their order.
template <class Handle>
py::class_<Handle> component_class(py::module_& m, const char* name) {
    // A class_ is a counted reference to the Python type, so returning it by value lets the caller
    // add members to the same type.
    py::class_<Handle> c(m, name);
    // Python can create a handle with no arguments. The truth test and valid run the same check,
    // so "if handle:" and "if handle.valid:" agree, while validity gives the reason as a
    // ComponentValidity.
    c.def(py::init<>())
        .def("__bool__", [](const Handle& h) { return h.valid(); })
        .def_property_readonly("valid", [](const Handle& h) { return h.valid(); })
        .def_property_readonly("validity", [](const Handle& h) { return h.validity(); })
        .def_property_readonly("attached", [](const Handle& h) { return h.attached(); })
        .def_property_readonly("id", [](const Handle& h) { return h.id(); })
        .def_property_readonly("kind", [](const Handle& h) { return h.kind(); });
    c.def_property(
        "visible", [](const Handle& h) { return h.visible(); }, [](Handle& h, bool v) { h.set_visible(v); });
    // An omitted fallback is the empty string, so a caller who must tell a missing attribute from
    // an empty one should pass a distinct fallback.
    c.def(
         "attr", [](const Handle& h, std::string_view n, std::string_view fallback) { return h.attr(n, fallback); },
         py::arg("name"), py::arg("fallback") = "")
        .def(
            "set_attr", [](Handle& h, std::string_view n, std::string_view value) { h.set_attr(n, value); },
            py::arg("name"), py::arg("value"));
    c.def_property(
        "text", [](const Handle& h) { return h.text(); }, [](Handle& h, std::string_view v) { h.set_text(v); });
    return c;
}

void register_validity(py::module_& m) {
    py::enum_<ComponentValidity>(m, "ComponentValidity")
        .value("Valid", ComponentValidity::Valid)
        .value("WrongType", ComponentValidity::WrongType)
        .value("NotPresent", ComponentValidity::NotPresent);
}

void register_handles(py::module_& m) {
    auto button = component_class<Button>(m, "Button");
    str_property(button, "label", &Button::label, &Button::set_label);
    bool_property(button, "enabled", &Button::enabled, &Button::set_enabled);
    click_member(button, "Button.on_click");

    auto checkbox = component_class<Checkbox>(m, "Checkbox");
    bool_property(checkbox, "checked", &Checkbox::checked, &Checkbox::set_checked);
    change_member(checkbox, "Checkbox.on_change");

    auto text_field = component_class<TextField>(m, "TextField");
    str_property(text_field, "value", &TextField::value, &TextField::set_value);
    change_member(text_field, "TextField.on_change");

    auto dropdown = component_class<Dropdown>(m, "Dropdown");
    str_property(dropdown, "selected", &Dropdown::selected, &Dropdown::set_selected);
    change_member(dropdown, "Dropdown.on_change");

    auto slider = component_class<Slider>(m, "Slider");
    // A method and not a property, because it takes a fallback: value() passes 0.0 and value(0.5)
    // passes 0.5. No typed setter is registered beside it.
    slider.def(
        "value", [](const Slider& s, double fallback) { return s.value(fallback); }, py::arg("fallback") = 0.0);
    change_member(slider, "Slider.on_change");

    auto color_field = component_class<ColorField>(m, "ColorField");
    str_property(color_field, "color", &ColorField::color, &ColorField::set_color);
    change_member(color_field, "ColorField.on_change");

    auto dock_panel = component_class<DockPanel>(m, "DockPanel");
    // The active tab can be read and assigned, but this class gets no on_change, and neither does
    // Foldout below.
    str_property(dock_panel, "active_tab", &DockPanel::active_tab, &DockPanel::set_active_tab);

    auto foldout = component_class<Foldout>(m, "Foldout");
    bool_property(foldout, "open", &Foldout::open, &Foldout::set_open);
}

} // namespace

void register_components(py::module_& m) {
    // The enum goes first because every handle's validity property returns it, and pybind11 writes
    // a property's signature text at the moment it is defined.
    register_validity(m);
    register_handles(m);
}

} // namespace orvaneui::python
