// The view layer's small enums (ViewTheme, WidgetKind, DocumentScript,
// RemotePatchOp) and remote patches: RemotePatch records and the
// RemotePatchQueue a View records its passes into.
#include "families.hpp"

#include "orvaneui/document.hpp"
#include "orvaneui/remote_patch.hpp"
#include "orvaneui/widget_node.hpp"

#include <vector>

namespace py = pybind11;

namespace orvaneui::python {

namespace {

void register_view_theme(py::module_& m) {
    py::enum_<ViewTheme>(m, "ViewTheme")
        .value("Plain", ViewTheme::Plain)
        .value("Bootstrap", ViewTheme::Bootstrap)
        .value("Tavrin", ViewTheme::Tavrin);
}

void register_widget_kind(py::module_& m) {
    py::enum_<WidgetKind>(m, "WidgetKind")
        .value("Root", WidgetKind::Root)
        .value("Container", WidgetKind::Container)
        .value("Text", WidgetKind::Text)
        .value("RawHtml", WidgetKind::RawHtml)
        .value("Heading", WidgetKind::Heading)
        .value("Panel", WidgetKind::Panel)
        .value("Button", WidgetKind::Button)
        .value("Checkbox", WidgetKind::Checkbox)
        .value("Slider", WidgetKind::Slider)
        .value("Knob", WidgetKind::Knob)
        .value("TextInput", WidgetKind::TextInput)
        .value("TextArea", WidgetKind::TextArea)
        .value("Dropdown", WidgetKind::Dropdown)
        .value("ButtonGroup", WidgetKind::ButtonGroup)
        .value("VirtualList", WidgetKind::VirtualList)
        .value("Card", WidgetKind::Card);
}

void register_document_script(py::module_& m) {
    py::enum_<DocumentScript>(m, "DocumentScript").value("UiControls", DocumentScript::UiControls);
}

void register_remote_patch_op(py::module_& m) {
    py::enum_<RemotePatchOp>(m, "RemotePatchOp")
        .value("CreateElement", RemotePatchOp::CreateElement)
        .value("CreateText", RemotePatchOp::CreateText)
        .value("Remove", RemotePatchOp::Remove)
        .value("SetText", RemotePatchOp::SetText)
        .value("SetAttribute", RemotePatchOp::SetAttribute)
        .value("RemoveAttribute", RemotePatchOp::RemoveAttribute);
}

// Python gets records only from RemotePatchQueue.patches(). `op` reads as a
// new enum object each time, not as a view into the record.
void register_remote_patch(py::module_& m) {
    py::class_<RemotePatch>(m, "RemotePatch")
        .def_property_readonly("op", [](const RemotePatch& p) { return p.op; })
        .def_readonly("id", &RemotePatch::id)
        .def_readonly("parent_id", &RemotePatch::parent_id)
        .def_readonly("tag", &RemotePatch::tag)
        .def_readonly("name", &RemotePatch::name)
        .def_readonly("value", &RemotePatch::value)
        .def_readonly("index", &RemotePatch::index);
}

// patches() hands out copies: items that referred into the queue's vector
// would dangle after clear() or the next pass.
void register_remote_patch_queue(py::module_& m) {
    py::class_<RemotePatchQueue>(m, "RemotePatchQueue")
        .def(py::init<>())
        .def("clear", &RemotePatchQueue::clear)
        .def("empty", &RemotePatchQueue::empty)
        .def("size", &RemotePatchQueue::size)
        .def("patches", [](const RemotePatchQueue& q) { return std::vector<RemotePatch>(q.patches()); })
        .def("to_json", &RemotePatchQueue::to_json);
}

} // namespace

void register_view_enums(py::module_& m) {
    register_view_theme(m);
    register_widget_kind(m);
    register_document_script(m);
    register_remote_patch_op(m);
    register_remote_patch(m);
    register_remote_patch_queue(m);
}

} // namespace orvaneui::python
