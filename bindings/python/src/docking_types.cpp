// The docking vocabulary Python exchanges with View and Document: the Dock
// and DockCorner enums, DockPlacement (a panel's run-time placement),
// DockLayout (the live arrangement, carried opaquely), DockHandle (a declared
// panel) and DockLocation (where a panel is declared, built by chaining).
// A pair of ints is any sequence of exactly two ints.
#include "callable_bridge.hpp"
#include "families.hpp"
#include "native_reference.hpp"

#include "orvaneui/dock_declaration.hpp"
#include "orvaneui/dock_layout.hpp"
#include "orvaneui/view.hpp"

#include <cstdint>
#include <utility>

namespace py = pybind11;

namespace orvaneui::python {

namespace {

using IntPair = std::pair<std::int32_t, std::int32_t>;

constexpr const char* kToolbarDoc = "Declare this pane's tab toolbar; build fills the strip.";
constexpr const char* kDockedDoc = "Docked on a side of the document (or of .in_(panel)).";
constexpr const char* kTabDoc = "A tab sharing another panel's pane (chain .in_(panel)).";
constexpr const char* kFloatingDoc =
    "Floating, anchored to a corner; pos counts inward from that corner, size is (w, h) px.";
constexpr const char* kInDoc = "Place relative to another declared panel (chainable).";

Point point_of(const IntPair& p) { return Point{p.first, p.second}; }
Size size_of(const IntPair& s) { return Size{s.first, s.second}; }

void register_dock_enums(py::module_& m) {
    py::enum_<Dock>(m, "Dock")
        .value("Left", Dock::Left)
        .value("Right", Dock::Right)
        .value("Top", Dock::Top)
        .value("Bottom", Dock::Bottom)
        .value("Tab", Dock::Tab);
    py::enum_<DockCorner>(m, "DockCorner")
        .value("TopLeft", DockCorner::TopLeft)
        .value("TopRight", DockCorner::TopRight)
        .value("BottomLeft", DockCorner::BottomLeft)
        .value("BottomRight", DockCorner::BottomRight);
}

void register_dock_placement(py::module_& m) {
    py::class_<DockPlacement>(m, "DockPlacement")
        .def(py::init<>())
        .def_readwrite("present", &DockPlacement::present)
        .def_readwrite("floating", &DockPlacement::floating)
        .def_readwrite("parent", &DockPlacement::parent)
        .def_readwrite("side", &DockPlacement::side)
        .def_readwrite("size", &DockPlacement::size)
        .def_readwrite("x", &DockPlacement::x)
        .def_readwrite("y", &DockPlacement::y)
        .def_readwrite("w", &DockPlacement::w)
        .def_readwrite("h", &DockPlacement::h);
}

// The tree and the floating panels travel unread.
void register_dock_layout(py::module_& m) {
    py::class_<DockLayout>(m, "DockLayout")
        .def(py::init<>())
        .def_property_readonly("present", [](const DockLayout& l) { return l.has_root; });
}

// The toolbar builder is stored by the View as a pass-through bridge: an
// exception from it reaches the pass that runs it.
void register_dock_handle(py::module_& m) {
    py::class_<DockHandle>(m, "DockHandle")
        .def_readonly("id", &DockHandle::id)
        .def("__bool__", [](const DockHandle& h) { return bool(h); })
        .def(
            "toolbar",
            [](DockHandle& h, py::function build) -> DockHandle {
                return h.toolbar(pass_through_bridge<void, View&>(std::move(build)));
            },
            py::arg("build"), kToolbarDoc);
}

// sized and tearout_size give back the very object they were called on;
// in_ changes it in place and gives back a copy.
void register_dock_location(py::module_& m) {
    py::class_<DockLocation>(m, "DockLocation")
        .def(py::init<>())
        .def_static("docked", &DockLocation::docked, py::arg("side"), py::arg("px") = 0, kDockedDoc)
        .def_static("tab", &DockLocation::tab, kTabDoc)
        .def_static(
            "floating",
            [](DockCorner anchor, const IntPair& pos, const IntPair& size) {
                return DockLocation::floating(anchor, point_of(pos), size_of(size));
            },
            py::arg("anchor"), py::arg("pos"), py::arg("size"), kFloatingDoc)
        .def_static(
            "tearoff",
            [](DockCorner anchor, const IntPair& pos, const IntPair& size) {
                return DockLocation::tearoff(anchor, point_of(pos), size_of(size));
            },
            py::arg("anchor"), py::arg("pos"), py::arg("size"))
        .def(
            "in_", [](DockLocation& l, const DockHandle* panel) -> DockLocation { return l.in(native_reference(panel)); },
            py::arg("panel"), kInDoc)
        .def("sized", &DockLocation::sized, py::arg("px"), py::return_value_policy::reference_internal)
        .def(
            "tearout_size", [](DockLocation& l, const IntPair& px) -> DockLocation& { return l.tearout_size(size_of(px)); },
            py::arg("px"), py::return_value_policy::reference_internal);
}

} // namespace

void register_docking_types(py::module_& m) {
    register_dock_enums(m);
    register_dock_placement(m);
    register_dock_layout(m);
    register_dock_handle(m);
    register_dock_location(m);
}

} // namespace orvaneui::python
