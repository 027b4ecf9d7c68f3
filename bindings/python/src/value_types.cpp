// Color, Size, Rect, Point and DomHandle: plain values that every other
// family uses. None defines equality, so equal fields still compare unequal.
#include "families.hpp"

#include "orvaneui/dom_handle.hpp"
#include "orvaneui/types.hpp"

#include <cstdint>
#include <string>

namespace py = pybind11;

namespace orvaneui::python {

namespace {

constexpr const char* kPointDoc = "Integer point in OrvaneUI CSS/layout coordinates.";
constexpr const char* kDomHandleDoc =
    "Opaque weak handle to a native DOM node. It never owns the node; check "
    "Document.weak_handle_valid(handle) before relying on it.";

// The constructor keeps the low 8 bits of each component (the value modulo
// 256); writing an attribute takes 0..255 only.
Color color_from_ints(int r, int g, int b, int a) {
    return Color{std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), std::uint8_t(a)};
}

std::string field(const char* name, long long value) {
    return std::string(name) + "=" + std::to_string(value);
}

std::string color_repr(const Color& c) {
    return "Color(" + field("r", c.r) + ", " + field("g", c.g) + ", " + field("b", c.b) + ", " + field("a", c.a) + ")";
}

std::string size_repr(const Size& s) {
    return "Size(" + field("width", s.width) + ", " + field("height", s.height) + ")";
}

std::string rect_repr(const Rect& r) {
    return "Rect(" + field("x", r.x) + ", " + field("y", r.y) + ", " + field("w", r.w) + ", " + field("h", r.h) + ")";
}

std::string point_repr(const Point& p) {
    return "Point(" + field("x", p.x) + ", " + field("y", p.y) + ")";
}

} // namespace

void register_value_types(py::module_& m) {
    py::class_<Color>(m, "Color")
        .def(py::init(&color_from_ints), py::arg("r") = 0, py::arg("g") = 0, py::arg("b") = 0, py::arg("a") = 255)
        .def_readwrite("r", &Color::r)
        .def_readwrite("g", &Color::g)
        .def_readwrite("b", &Color::b)
        .def_readwrite("a", &Color::a)
        .def("__repr__", &color_repr);

    py::class_<Size>(m, "Size")
        .def(py::init([](int width, int height) { return Size{width, height}; }), py::arg("width") = 0,
             py::arg("height") = 0)
        .def_readwrite("width", &Size::width)
        .def_readwrite("height", &Size::height)
        .def("__repr__", &size_repr);

    py::class_<Rect>(m, "Rect")
        .def(py::init([](int x, int y, int w, int h) { return Rect{x, y, w, h}; }), py::arg("x") = 0, py::arg("y") = 0,
             py::arg("w") = 0, py::arg("h") = 0)
        .def_readwrite("x", &Rect::x)
        .def_readwrite("y", &Rect::y)
        .def_readwrite("w", &Rect::w)
        .def_readwrite("h", &Rect::h)
        .def("__repr__", &rect_repr);

    py::class_<Point>(m, "Point", kPointDoc)
        .def(py::init([](int x, int y) { return Point{x, y}; }), py::arg("x") = 0, py::arg("y") = 0)
        .def_readwrite("x", &Point::x)
        .def_readwrite("y", &Point::y)
        .def("__repr__", &point_repr);

    // Its truth says only that the handle was ever issued (document ids and
    // issued generations are never 0); whether the node lives is the
    // document's answer.
    py::class_<DomHandle>(m, "DomHandle", kDomHandleDoc)
        .def(py::init<>())
        .def_readonly("document_id", &DomHandle::document_id)
        .def_readonly("node_slot", &DomHandle::node_slot)
        .def_readonly("generation", &DomHandle::generation)
        .def("__bool__", [](const DomHandle& h) { return h.document_id != 0 && h.generation != 0; });
}

} // namespace orvaneui::python
