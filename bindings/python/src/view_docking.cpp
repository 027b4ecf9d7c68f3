// The View's docking workspace, its four dock providers, splitters, trees
// and status bars. document_view's build and the content callables of
// document and dockpanel are stored: the View calls them while
// document_view runs, each call under the interpreter lock. A provider
// stays installed until the next one replaces it (and releases its
// callable); its result must convert to the slot's type, or document_view
// raises.
#include "view_methods.hpp"

#include "call_sites.hpp"
#include "collected_types.hpp"
#include "native_reference.hpp"

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace py = pybind11;

namespace orvaneui::python {

namespace {

namespace site = call_sites;

constexpr const char* kDockPanelDoc = "Add a dockable panel (titled tab + body); fill the body via build.";
constexpr const char* kDocumentViewDoc =
    "The docking workspace: declare the document and dockpanels inside build; the layout resolves from the "
    "declared seed, or replays the live arrangement when a dock-layout provider is wired.";
constexpr const char* kDocumentDoc = "Declare the center document of a document_view.";
constexpr const char* kDockpanelDoc =
    "Declare a dockable panel at a DockLocation; returns a DockHandle usable as another panel's parent.";
constexpr const char* kLayoutProviderDoc =
    "Wire () -> DockLayout (usually app.document().dock_layout) so rebuilds replay the live arrangement.";
constexpr const char* kPlacementProviderDoc =
    "Wire (panel_id) -> DockPlacement runtime overrides (tearoffs / drag-to-dock) that win over the declared "
    "DockLocation.";
constexpr const char* kSizeProviderDoc =
    "Wire (panel_id) -> saved px size (0 = none); a saved size wins over the declared seed.";
constexpr const char* kActiveTabProviderDoc = "Wire (pane_id) -> active tab panel id (empty = primary).";
constexpr const char* kSplitterDoc = "Add a drag splitter between docked regions.";
constexpr const char* kTreeDoc = "Add a tree container; fill it with tree_row()s.";
constexpr const char* kTreeRowDoc = "Add a selectable tree row at the given depth.";
constexpr const char* kStatusBarDoc = "Add a status bar row; fill it via the build callback.";

// A provider: the callable under the interpreter lock, its result converted
// to the slot's type (moved out when nothing else refers to it). None for a
// class type is refused with an empty RuntimeError: left as pybind11's own
// error, the method that asked the provider would report an argument
// mismatch instead.
template <class R, class... Args>
std::function<R(Args...)> dock_provider(const View& view, py::function fn) {
    return [holder = hold_py_callable(std::move(fn), callable_owner(&view))](Args... args) -> R {
        detail::InterpreterLock lock;
        py::object result = detail::call_python(holder->callable, args...);
        try {
            return std::move(result).template cast<R>();
        } catch (const py::reference_cast_error&) {
            throw std::runtime_error("");
        }
    };
}

WidgetRef view_dock_panel(const ViewArgument& self, std::string_view title, std::string_view tabpanel_id,
                          std::string_view classes, std::string_view key, const py::object& build) {
    View& view = native_view(self);
    return fill_scope(view.dock_panel(title, tabpanel_id, classes, key, site::kDockPanel), build, self.object);
}

// A raising build, content builder or provider leaves the workspace's
// nodes closed.
WidgetRef view_document_view(const ViewArgument& self, std::string_view key, py::function build) {
    View& view = native_view(self);
    OpenNodesGuard guard(view);
    return view.document_view(key, stored_builder(std::move(build)), site::kDocumentView);
}

DockHandle view_document(const ViewArgument& self, py::function content, std::string_view title,
                         std::string_view icon) {
    return native_view(self).document(stored_builder(std::move(content)), title, icon, site::kDocument);
}

// None for `where` is refused before anything is declared.
DockHandle view_dockpanel(const ViewArgument& self, std::string_view title, const DockLocation* where,
                          py::function content, std::string_view icon, std::string_view key) {
    View& view = native_view(self);
    const DockLocation& place = native_reference(where);
    return view.dockpanel(title, place, stored_builder(std::move(content)), icon, key, site::kDockpanel);
}

void view_set_dock_layout_provider(const ViewArgument& self, py::function fn) {
    View& view = native_view(self);
    view.set_dock_layout_provider(dock_provider<DockLayout>(view, std::move(fn)));
}

void view_set_dock_placement_provider(const ViewArgument& self, py::function fn) {
    View& view = native_view(self);
    view.set_dock_placement_provider(dock_provider<DockPlacement, std::string_view>(view, std::move(fn)));
}

void view_set_dock_size_provider(const ViewArgument& self, py::function fn) {
    View& view = native_view(self);
    view.set_dock_size_provider(dock_provider<int, std::string_view>(view, std::move(fn)));
}

void view_set_dock_active_tab_provider(const ViewArgument& self, py::function fn) {
    View& view = native_view(self);
    view.set_dock_active_tab_provider(dock_provider<std::string, std::string_view>(view, std::move(fn)));
}

WidgetRef view_splitter(const ViewArgument& self, bool horizontal, std::string_view key) {
    return native_view(self).splitter(horizontal, key, site::kSplitter);
}

WidgetRef view_tree(const ViewArgument& self, std::string_view key, const py::object& build) {
    return fill_scope(native_view(self).tree(key, site::kTree), build, self.object);
}

WidgetRef view_tree_row(const ViewArgument& self, std::string_view label, bool selected, int depth,
                        std::string_view key) {
    return native_view(self).tree_row(label, selected, depth, key, site::kTreeRow);
}

WidgetRef view_status_bar(const ViewArgument& self, std::string_view key, const py::object& build) {
    return fill_scope(native_view(self).status_bar(key, site::kStatusBar), build, self.object);
}

} // namespace

void register_docking_and_trees(ViewClass& c) {
    c.def("dock_panel", &view_dock_panel, py::arg("title"), py::arg("tabpanel_id"), py::arg("classes") = "",
          py::arg("key") = "", py::arg("build") = py::none(), kDockPanelDoc)
        .def("document_view", &view_document_view, py::arg("key"), py::arg("build"), kDocumentViewDoc)
        .def("document", &view_document, py::arg("content"), py::arg("title") = "", py::arg("icon") = "",
             kDocumentDoc)
        .def("dockpanel", &view_dockpanel, py::arg("title"), py::arg("where"), py::arg("content"),
             py::arg("icon") = "", py::arg("key") = "", kDockpanelDoc)
        .def("set_dock_layout_provider", &view_set_dock_layout_provider, py::arg("fn"), kLayoutProviderDoc)
        .def("set_dock_placement_provider", &view_set_dock_placement_provider, py::arg("fn"), kPlacementProviderDoc)
        .def("set_dock_size_provider", &view_set_dock_size_provider, py::arg("fn"), kSizeProviderDoc)
        .def("set_dock_active_tab_provider", &view_set_dock_active_tab_provider, py::arg("fn"),
             kActiveTabProviderDoc)
        .def("splitter", &view_splitter, py::arg("horizontal") = false, py::arg("key") = "", kSplitterDoc)
        .def("tree", &view_tree, py::arg("key") = "", py::arg("build") = py::none(), kTreeDoc)
        .def("tree_row", &view_tree_row, py::arg("label"), py::arg("selected") = false, py::arg("depth") = 0,
             py::arg("key") = "", kTreeRowDoc)
        .def("status_bar", &view_status_bar, py::arg("key") = "", py::arg("build") = py::none(), kStatusBarDoc);
}

} // namespace orvaneui::python
