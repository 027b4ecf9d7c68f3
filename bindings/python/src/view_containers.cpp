// The View's containers, toolbar widgets and menus. container, panel and
// element are a leaf without build and a scope around build with it (two
// call sites, so the two forms are two identities); the other containers
// always open a scope, which closes also when build raises. The menus' own
// builders are borrowed for the call.
#include "view_methods.hpp"

#include "call_sites.hpp"

#include <string_view>
#include <utility>

namespace py = pybind11;

namespace orvaneui::python {

namespace {

namespace site = call_sites;

constexpr const char* kContainerDoc =
    "Add a generic container. If build is supplied it is called immediately with the same View.";
constexpr const char* kCanvasDoc =
    "Add a custom-paint (canvas) surface. The handler registered under paint_name (App.set_custom_paint or a "
    "native core's attach) draws the element's content each frame; per-frame updates flow through "
    "App.request_custom_repaint without touching the DOM.";
constexpr const char* kPanelDoc =
    "Add a framework-default panel. If build is supplied it is called immediately with the same View.";
constexpr const char* kElementDoc =
    "Add an arbitrary element. If build is supplied it is called immediately with the same View.";
constexpr const char* kCardDoc = "Add a titled card; fill it via the build callback.";
constexpr const char* kFoldoutDoc =
    "Add a collapsible section (header + body); fill the body via build. Clicking the header toggles collapse.";
constexpr const char* kFindWidgetDoc = "Return a stable WidgetRef by user key. Empty refs are safe.";
constexpr const char* kToolbarDoc = "Add a toolbar row; fill it via the build callback.";
constexpr const char* kToolbarSeparatorDoc = "Add a separator inside a toolbar.";
constexpr const char* kIconButtonDoc = "Add an icon-only ghost button (icon = Tavrin icon name).";
constexpr const char* kMenuBarDoc = "Add a menubar row; fill it with menu_button()s.";
// The two menu_button forms have a text each, because pybind11 joins the docstrings of overloads
// into one __doc__, with a numbered signature above each text.
constexpr const char* kMenuButtonIdDoc = "Add a menubar button that opens the menu with id menu_id.";
constexpr const char* kMenuButtonBuilderDoc =
    "Add a menubar button that OWNS its dropdown: build(view) populates the menu inline "
    "(menu_item/menu_separator/submenu).";
constexpr const char* kMenuDoc =
    "Add a popup menu (hidden until a menu_button targets its id); build(view) populates it.";
constexpr const char* kMenuItemDoc =
    "Add a menu row (optional icon glyph + label + shortcut). Wire on_click for the action.";
constexpr const char* kMenuItemCustomDoc =
    "Add a menu row whose content the caller composes via build; activation behaves like menu_item.";
constexpr const char* kMenuSeparatorDoc = "Add a separator line between menu groups.";
constexpr const char* kSubmenuDoc = "Add a submenu row revealing nested items (build) on hover.";
constexpr const char* kMenuBrandDoc = "Add the app brand (icon + title) at the start of a menubar.";
constexpr const char* kMenuSpacerDoc = "Add a flexible spacer pushing following menubar items right.";
constexpr const char* kMenuMetaDoc = "Add right-aligned status/meta text in a menubar.";

// The string views point into the UTF-8 data of the caller's str objects, which stay alive for the
// call; whatever must outlive it needs its own copy. None does not convert to a view, so an absent
// key is "" and never None.
WidgetRef view_container(const ViewArgument& self, std::string_view classes, std::string_view key,
                         const py::object& build) {
    // Taken before build is looked at, so a View whose native object is gone raises RuntimeError
    // and build is not called.
    View& view = native_view(self);
    // Tests for None, not for truth: a callable object that counts as false still opens a scope.
    // The parameter is a plain py::object, so the signature itself does not reject a value that
    // cannot be called.
    if (build.is_none()) {
        return view.container_ref(classes, key, site::kContainerLeaf);
    }
    // The scope is a temporary and ends with this statement at the latest, so it is closed when
    // Python receives the WidgetRef. self.object is the caller's own Python View, which is how
    // build gets the same object and not a new wrapper.
    return fill_scope(view.container(classes, key, site::kContainerScope), build, self.object);
}

// Only the name of the paint handler passes through here; the handler itself is registered
// elsewhere. With no build parameter there is no scope to open.
WidgetRef view_canvas(const ViewArgument& self, std::string_view paint_name, std::string_view classes,
                      std::string_view key) {
    return native_view(self).canvas(paint_name, classes, key, site::kCanvas);
}

// Forks like view_container, but takes no classes. key comes first, so panel(f) offers the
// function as key and raises TypeError; write panel(build=f).
WidgetRef view_panel(const ViewArgument& self, std::string_view key, const py::object& build) {
    View& view = native_view(self);
    if (build.is_none()) {
        return view.panel_ref(key, site::kPanelLeaf);
    }
    return fill_scope(view.panel(key, site::kPanelScope), build, self.object);
}

// tag has no default: element("span") adds a leaf, and element("ul", build=f) runs f inside the
// new element's scope.
WidgetRef view_element(const ViewArgument& self, std::string_view tag, std::string_view classes,
                       std::string_view key, const py::object& build) {
    View& view = native_view(self);
    if (build.is_none()) {
        return view.element_ref(tag, classes, key, site::kElementLeaf);
    }
    return fill_scope(view.element(tag, classes, key, site::kElementScope), build, self.object);
}

// There is no leaf form: without build, fill_scope gets None and the scope still opens and closes.
// Both cases pass the same site, so unlike in view_container, adding a build later does not change
// it.
WidgetRef view_card(const ViewArgument& self, std::string_view title, std::string_view classes,
                    std::string_view key, const py::object& build) {
    return fill_scope(native_view(self).card(title, classes, key, site::kCard), build, self.object);
}

// expanded stands before key, so foldout("Log", "k") raises TypeError, as a str does not convert
// to bool here; write foldout("Log", key="k").
WidgetRef view_foldout(const ViewArgument& self, std::string_view title, bool expanded, std::string_view key,
                       const py::object& build) {
    return fill_scope(native_view(self).foldout(title, expanded, key, site::kFoldout), build, self.object);
}

// Passes no call site, unlike the other bindings here, because it looks a widget up by name and
// adds none.
WidgetRef view_find_widget(const ViewArgument& self, std::string_view name) {
    return native_view(self).find_widget(name);
}

WidgetRef view_toolbar(const ViewArgument& self, std::string_view key, const py::object& build) {
    return fill_scope(native_view(self).toolbar(key, site::kToolbar), build, self.object);
}

// Python calls all arrive with this one site constant, so the site alone cannot tell two
// separators of a toolbar apart; key is the caller's way to name them.
WidgetRef view_toolbar_separator(const ViewArgument& self, std::string_view key) {
    return native_view(self).toolbar_separator(key, site::kToolbarSeparator);
}

WidgetRef view_icon_button(const ViewArgument& self, std::string_view icon, std::string_view key) {
    return native_view(self).icon_button(icon, key, site::kIconButton);
}

WidgetRef view_menu_bar(const ViewArgument& self, std::string_view key, const py::object& build) {
    return fill_scope(native_view(self).menu_bar(key, site::kMenuBar), build, self.object);
}

// Carries only the id of a menu that view_menu builds separately: menu_button("File", "file-menu")
// belongs with menu("file-menu", build).
WidgetRef view_menu_button(const ViewArgument& self, std::string_view label, std::string_view menu_id,
                           std::string_view key) {
    return native_view(self).menu_button(label, menu_id, key, site::kMenuButtonId);
}

// py::function accepts anything callable and rejects None, so build is required here, while the
// scope-based containers let it be left out.
WidgetRef view_menu_button(const ViewArgument& self, std::string_view label, const py::function& build,
                           std::string_view key) {
    View& view = native_view(self);
    // Declared before the native call, so its destructor runs after that call, whether the builder
    // returns or raises. The native View runs the builder itself here, so this function holds no
    // scope object as the fill_scope bindings do.
    OpenNodesGuard guard(view);
    // The argument keeps build alive until this function returns. The borrowed wrapper is
    // therefore good for this call only: the native View must run it before returning and must not
    // store it.
    return view.menu_button(label, borrowed_builder(build), key, site::kMenuButtonBuilder);
}

// Takes no key: menu_id and the fixed site are all that this binding passes to identify the menu.
WidgetRef view_menu(const ViewArgument& self, std::string_view menu_id, const py::function& build) {
    View& view = native_view(self);
    OpenNodesGuard guard(view);
    return view.menu(menu_id, borrowed_builder(build), site::kMenu);
}

// key is the fourth argument, after two optional texts: in menu_item("Save", "disk", "k") the "k"
// is the shortcut, so pass key by keyword.
WidgetRef view_menu_item(const ViewArgument& self, std::string_view label, std::string_view icon,
                         std::string_view shortcut, std::string_view key) {
    return native_view(self).menu_item(label, icon, shortcut, key, site::kMenuItem);
}

// Unlike view_menu and view_submenu, this one goes through fill_scope, so build may be left out
// and no OpenNodesGuard is needed here.
WidgetRef view_menu_item_custom(const ViewArgument& self, std::string_view key, const py::object& build) {
    return fill_scope(native_view(self).menu_item_custom(key, site::kMenuItemCustom), build, self.object);
}

WidgetRef view_menu_separator(const ViewArgument& self, std::string_view key) {
    return native_view(self).menu_separator(key, site::kMenuSeparator);
}

// build comes before icon and key because it has no default. Guard and borrowed builder work as in
// the builder form of view_menu_button, and a submenu inside build nests a further guard.
WidgetRef view_submenu(const ViewArgument& self, std::string_view label, const py::function& build,
                       std::string_view icon, std::string_view key) {
    View& view = native_view(self);
    OpenNodesGuard guard(view);
    return view.submenu(label, borrowed_builder(build), icon, key, site::kSubmenu);
}

// title comes before icon, the reverse of view_icon_button, where the icon is the required
// argument.
WidgetRef view_menu_brand(const ViewArgument& self, std::string_view title, std::string_view icon,
                          std::string_view key) {
    return native_view(self).menu_brand(title, icon, key, site::kMenuBrand);
}

WidgetRef view_menu_spacer(const ViewArgument& self, std::string_view key) {
    return native_view(self).menu_spacer(key, site::kMenuSpacer);
}

WidgetRef view_menu_meta(const ViewArgument& self, std::string_view text, std::string_view key) {
    return native_view(self).menu_meta(text, key, site::kMenuMeta);
}

void register_containers(ViewClass& c) {
    // One default shared by the methods with an optional build: leaving build out delivers None,
    // the value that view_container, view_panel and view_element test for.
    const py::arg_v no_build = py::arg("build") = py::none();
    c.def("container", &view_container, py::arg("classes") = "", py::arg("key") = "", no_build, kContainerDoc)
        .def("canvas", &view_canvas, py::arg("paint_name"), py::arg("classes") = "", py::arg("key") = "",
             kCanvasDoc)
        .def("panel", &view_panel, py::arg("key") = "", no_build, kPanelDoc)
        .def("element", &view_element, py::arg("tag"), py::arg("classes") = "", py::arg("key") = "", no_build,
             kElementDoc)
        .def("card", &view_card, py::arg("title"), py::arg("classes") = "", py::arg("key") = "", no_build, kCardDoc)
        .def("foldout", &view_foldout, py::arg("title"), py::arg("expanded") = true, py::arg("key") = "", no_build,
             kFoldoutDoc)
        .def("find_widget", &view_find_widget, py::arg("name"), kFindWidgetDoc)
        .def("toolbar", &view_toolbar, py::arg("key") = "", no_build, kToolbarDoc)
        .def("toolbar_separator", &view_toolbar_separator, py::arg("key") = "", kToolbarSeparatorDoc)
        .def("icon_button", &view_icon_button, py::arg("icon"), py::arg("key") = "", kIconButtonDoc);
}

// menu_button's id form first: a str second argument takes it, a callable
// one (or build= by keyword) the builder form.
void register_menus(ViewClass& c) {
    using IdForm = WidgetRef (*)(const ViewArgument&, std::string_view, std::string_view, std::string_view);
    using BuilderForm = WidgetRef (*)(const ViewArgument&, std::string_view, const py::function&, std::string_view);
    // The casts choose between the two C++ functions named view_menu_button, whose plain address
    // would be ambiguous. Neither form has a default for its second argument, so
    // menu_button("File") matches none and raises TypeError.
    c.def("menu_bar", &view_menu_bar, py::arg("key") = "", py::arg("build") = py::none(), kMenuBarDoc)
        .def("menu_button", static_cast<IdForm>(&view_menu_button), py::arg("label"), py::arg("menu_id"),
             py::arg("key") = "", kMenuButtonIdDoc)
        .def("menu_button", static_cast<BuilderForm>(&view_menu_button), py::arg("label"), py::arg("build"),
             py::arg("key") = "", kMenuButtonBuilderDoc)
        .def("menu", &view_menu, py::arg("menu_id"), py::arg("build"), kMenuDoc)
        .def("menu_item", &view_menu_item, py::arg("label"), py::arg("icon") = "", py::arg("shortcut") = "",
             py::arg("key") = "", kMenuItemDoc)
        .def("menu_item_custom", &view_menu_item_custom, py::arg("key") = "", py::arg("build") = py::none(),
             kMenuItemCustomDoc)
        .def("menu_separator", &view_menu_separator, py::arg("key") = "", kMenuSeparatorDoc)
        .def("submenu", &view_submenu, py::arg("label"), py::arg("build"), py::arg("icon") = "", py::arg("key") = "",
             kSubmenuDoc)
        .def("menu_brand", &view_menu_brand, py::arg("title"), py::arg("icon") = "", py::arg("key") = "",
             kMenuBrandDoc)
        .def("menu_spacer", &view_menu_spacer, py::arg("key") = "", kMenuSpacerDoc)
        .def("menu_meta", &view_menu_meta, py::arg("text"), py::arg("key") = "", kMenuMetaDoc);
}

} // namespace

// The one function here visible to other sources; register_view calls it after the content widgets
// and before docking and trees.
void register_containers_and_menus(ViewClass& c) {
    register_containers(c);
    register_menus(c);
}

} // namespace orvaneui::python
