// The example docking workspace, declared with the view builder: a centre
// document holding a canvas, a file tree on the left, an inspector with a
// layers tab on the right, a console under the document and a floating
// palette. The host installs the dock providers from its document, so the
// user's rearrangements survive every rebuild.
#pragma once

#include "orvaneui/document.hpp"
#include "orvaneui/view.hpp"

#include <string>

namespace orvaneui::demo {

inline void docking_workspace(View& view) {
    view.document_view("workspace", [](View& v) {
        v.document([](View& d) { d.canvas("scene", "orv-demo-scene"); }, "Scene", "image");
        v.dockpanel(
            "Files", DockLocation::docked(Dock::Left, 240),
            [](View& p) {
                View::Scope tree = p.tree("files-tree");
                const auto row = [&p](const char* label, int depth, const char* icon, const char* key) {
                    TreeRowOptions options;
                    options.depth = depth;
                    options.icon = icon;
                    options.expandable = options.expanded = depth == 0 && key[0] == 'a';
                    p.tree_row(label, options, key);
                };
                row("assets", 0, "folder", "assets");
                row("hero.png", 1, "image", "hero");
                row("scene.json", 1, "file", "scene-json");
                row("README.md", 0, "file", "readme");
            },
            "folder", "files");
        DockHandle inspector = v.dockpanel(
            "Inspector", DockLocation::docked(Dock::Right, 300).tearout_size({300, 320}),
            [](View& p) {
                p.input("Name", "Hero");
                p.slider("Opacity", 0.8, 0.0, 1.0, "opacity");
                p.checkbox("Visible", true, "visible");
            },
            "eq", "inspector");
        inspector.toolbar([](View& t) { t.icon_button("loop", "inspector-refresh"); });
        v.dockpanel(
            "Layers", DockLocation::tab().in(inspector),
            [](View& p) {
                p.tree_row("Background", false, 0, "layer-bg");
                p.tree_row("Hero", true, 0, "layer-hero");
            },
            "layers", "layers");
        v.dockpanel(
            "Console", DockLocation::docked(Dock::Bottom, 140), [](View& p) { p.paragraph("Ready.", {}, "log"); },
            "info", "console");
        v.dockpanel(
            "Palette", DockLocation::floating(DockCorner::TopLeft, {300, 80}, {220, 160}),
            [](View& p) {
                for (const char* colour : {"#e5484d", "#f2b14a", "#46a758", "#4d9fff"}) {
                    p.element_ref("div", "orv-demo-swatch").attr("style", std::string("display:inline-block;width:36px;height:36px;margin:6px;border-radius:4px;background:") + colour);
                }
            },
            "palette", "palette");
    });
}

} // namespace orvaneui::demo
