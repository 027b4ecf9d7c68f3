// The example settings page, built with the view builder: a menu bar with
// menus and a submenu, a floating toolbar, and cards holding every control
// of the widget catalogue (text fields, password, text area, checkbox,
// switch, dropdown, button group, slider, knob, numeric combo, vector
// field, colour fields, a foldout and a tree), then a status bar. The page
// is a function of its state; a host applies the user's changes to the
// state and builds again, and the View sends the document the differences.
// The document changes only what its sink made, so the host serves the
// View's shell and makes the page with a first pass through that sink.
#pragma once

#include "orvaneui/document.hpp"
#include "orvaneui/view.hpp"

#include <charconv>
#include <string>
#include <vector>

namespace orvaneui::demo {

struct SettingsState {
    bool autosave = true;
    bool sync = false;
    std::string theme = "Dark";
    std::string density = "Compact";
    double volume = 0.65;
    double pan = -0.2;
    std::string accent = "#4d9fff";
    std::string highlight = "#f2b14a";
    std::string selected_layer = "Mesh";
    std::string last_event = "Ready";
};

inline void settings_menus(View& v) {
    View::Scope bar = v.menu_bar("menubar");
    v.menu_brand("Orvane", "tavrin", "brand");
    v.menu_button(
        "File",
        [](View& m) {
            m.menu_item("New project", "file", "Ctrl+N", "new");
            m.menu_item("Open", "folder-open", "Ctrl+O", "open");
            m.submenu(
                "Open recent",
                [](View& r) {
                    r.menu_item("studio.orv", "", "", "recent-studio");
                    r.menu_item("lights.orv", "", "", "recent-lights");
                },
                "timeline", "recent");
            m.menu_separator();
            m.menu_item("Save", "save", "Ctrl+S", "save");
            m.menu_item("Export", "export", "", "export");
        },
        "file");
    v.menu_button(
        "Edit",
        [](View& m) {
            m.menu_item("Undo", "undo", "Ctrl+Z", "undo");
            m.menu_item("Redo", "redo", "Ctrl+Shift+Z", "redo");
            m.menu_separator();
            m.menu_item("Preferences", "cog", "", "preferences");
        },
        "edit");
    v.menu_button(
        "Help", [](View& m) { m.menu_item("About Orvane", "info", "", "about"); }, "help");
    v.menu_spacer();
    v.menu_meta("Settings", "meta");
}

// The three cards in a grid.
inline void settings_cards(View& v, const SettingsState& s) {
    View::Scope grid = v.element("div", "orv-demo-grid", "cards");
    // It takes the height between the menu bar and the status bar.
    grid.attr("style", "flex:1 1 auto;align-content:start;padding:16px 64px 16px 16px;"
                       "grid-template-columns:repeat(3,minmax(0,1fr))");
    {
        View::Scope card = v.card("Profile", "orv-demo-section", "profile");
        v.input("Display name", "Ada Lovelace", "text", "name");
        v.input("Email", "ada@example.org", "email", "email");
        v.password("Password", "analytical", "password");
        v.textarea("About", "Analyst of engines.", 3, "bio");
        v.checkbox("Autosave", s.autosave, "autosave");
        v.toggle("Cloud sync", s.sync, "sync");
    }
    {
        View::Scope card = v.card("Appearance", "orv-demo-section", "appearance");
        v.dropdown("Theme", {"Dark", "Darker", "Lighter"}, s.theme, "theme");
        v.button_group("Density", {"Compact", "Comfortable", "Spacious"}, s.density, "density");
        v.colorfield("Accent", s.accent, "accent");
        v.color_field("Highlight", s.highlight, {"#f2b14a", "#ef6b6b", "#4ed18a", "#b48cff"}, "highlight");
        v.input("Corner radius", "3", "number", "radius");
        v.combo("UI scale", 1.25, 0.05, "scale");
    }
    View::Scope card = v.card("Audio and scene", "orv-demo-section", "scene");
    v.slider("Volume", s.volume, 0, 1, "volume");
    v.knob("Pan", s.pan, -1, 1, true, "pan");
    v.vec("Position", {"X", "Y", "Z"}, {1.5, 0, -2.25}, "position");
    View::Scope layers = v.foldout("Layers", true, "layers");
    View::Scope outline = v.tree("outline");
    const auto row = [&](const char* label, int depth, const char* icon, bool children) {
        TreeRowOptions options;
        options.depth = depth;
        options.selected = s.selected_layer == label;
        options.icon = icon;
        options.expandable = children;
        options.expanded = true;
        options.meta_icon = depth > 0 ? "eye" : "";
        v.tree_row(label, options, label);
    };
    row("Scene", 0, "layers", true);
    row("Camera", 1, "camera", false);
    row("Mesh", 1, "cube", true);
    row("Material", 2, "palette", false);
    row("Light", 1, "light", false);
}

inline void settings_page(View& v, const SettingsState& s) {
    settings_menus(v);
    {
        FloatingToolbarOptions options;
        options.vertical = true;
        options.small = true;
        options.drag_bounds = "parent";
        options.style = "top:72px;right:16px";
        View::Scope tools = v.floating_toolbar(options, "tools");
        v.icon_button("move", "tool-move");
        v.icon_button("rotate", "tool-rotate");
        v.icon_button("scale", "tool-scale");
        v.toolbar_separator();
        v.icon_button("eyedropper", "tool-pick");
    }
    settings_cards(v, s);
    View::Scope status = v.status_bar("status");
    v.text(s.last_event, "last-event");
}

// A number as the controls report it ("0.75"), in any C locale.
inline double reported_number(const std::string& text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The user's change to the page's state; true when the page should be
// built again. Text fields keep their own text in the document.
inline bool apply_change(SettingsState& s, const Document::WidgetChange& change) {
    if (change.live) return false;
    const std::string& v = change.value;
    if (change.name == "autosave") s.autosave = v == "true";
    if (change.name == "sync") s.sync = v == "true";
    if (change.name == "theme") s.theme = v;
    if (change.name == "density") s.density = v;
    if (change.name == "volume") s.volume = reported_number(v);
    if (change.name == "pan") s.pan = reported_number(v);
    if (change.name == "accent") s.accent = v;
    if (change.name == "highlight") s.highlight = v;
    s.last_event = change.name + " = " + v;
    return true;
}

} // namespace orvaneui::demo
