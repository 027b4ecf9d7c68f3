// The module body's registration steps, one per family of the interface.
// define_module calls them in the order below, which is fixed: a type is
// registered before any later registration that names it in a signature or
// a default value (the App's default clear colour needs Color, event
// signatures need Point, and so on). Each registered name becomes a module
// attribute; a failing step raises and nothing after it is registered.
#pragma once

#include <pybind11/pybind11.h>
#include <pybind11/stl.h> // in every unit: one set of conversions for the whole module

namespace orvaneui::python {

// __doc__ and __version__, then every family below in order.
void define_module(pybind11::module_& m);

// version, native_backend, _tavrin_available, _tavrin_apply, tools_listen,
// tools_active, tools_port, tools_shutdown.
void register_module_functions(pybind11::module_& m);
// Color, Size, Rect, Point, DomHandle.
void register_value_types(pybind11::module_& m);
// MouseButton, Key, EventType, Event, DispatchResult, HoverInfo.
void register_input_types(pybind11::module_& m);
// Document.
void register_document(pybind11::module_& m);
// Dock, DockCorner, DockPlacement, DockLayout, DockHandle, DockLocation.
void register_docking_types(pybind11::module_& m);
// ViewTheme, WidgetKind, DocumentScript, RemotePatchOp, RemotePatch,
// RemotePatchQueue.
void register_view_enums(pybind11::module_& m);
// Axis, SelectMod, DropPos, IndexSelection, VirtualListProvider,
// VirtualTreeProvider, VirtualListOptions.
void register_virtual_lists(pybind11::module_& m);
// WidgetRef.
void register_widget_ref(pybind11::module_& m);
// View.
void register_view(pybind11::module_& m);
// ComponentValidity, Button, Checkbox, TextField, Dropdown, Slider,
// ColorField, DockPanel, Foldout.
void register_components(pybind11::module_& m);
// App.
void register_app(pybind11::module_& m);

} // namespace orvaneui::python
