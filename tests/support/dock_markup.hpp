// Hand-written dock workspaces in the markup the view builder emits (float
// host, splits, panes with tab bars or title bars, the document pane whose
// body stands for the float host, a float layer with floating panels and the
// drop indicator) and a small stylesheet that gives them their flex layout.
// Shared by the dock tests and the dock benchmark.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvaneui::test {

// Flex layout for splits and panes, 28 px tab and title bars with 4 px by
// 12 px padding, and the resize grips of floating panels (6 px corners, 4 px
// edges).
inline constexpr std::string_view kDockFixtureCss = R"(
body{margin:0}
[hidden]{display:none !important}
.tvr-dock--floathost{position:relative;display:flex;width:1000px;height:700px;overflow:hidden}
.tvr-dock{display:flex;flex:1 1 0px;min-width:0;min-height:0}
.tvr-dock--v{flex-direction:column}
.tvr-splitter{flex:0 0 4px}
.tvr-dockpane{display:flex;flex-direction:column;flex:1 1 0px;min-width:0;min-height:0}
.tvr-dockpane__tabbar,.tvr-panel__header{display:flex;flex:0 0 28px;padding:4px 12px;box-sizing:border-box}
.tvr-dockpane__tabs,.tvr-dockpane__toolbars,.tvr-panel__tools{display:flex}
.tvr-panel__tools{flex:1 1 0px}
.tvr-dockpane__tab{height:20px;padding:0 8px;margin:0;border:0}
.tvr-dockpane__body{flex:1 1 0px;position:relative;min-height:0}
.tvr-panel__resize-zones{position:absolute;left:0;top:0;right:0;bottom:0}
.tvr-panel__resize-zone{position:absolute;z-index:2}
.tvr-panel__resize-zone--n{left:6px;right:6px;top:0;height:4px}
.tvr-panel__resize-zone--s{left:6px;right:6px;bottom:0;height:4px}
.tvr-panel__resize-zone--w{top:6px;bottom:6px;left:0;width:4px}
.tvr-panel__resize-zone--e{top:6px;bottom:6px;right:0;width:4px}
.tvr-panel__resize-zone--nw{left:0;top:0;width:6px;height:6px}
.tvr-panel__resize-zone--ne{right:0;top:0;width:6px;height:6px}
.tvr-panel__resize-zone--sw{left:0;bottom:0;width:6px;height:6px}
.tvr-panel__resize-zone--se{right:0;bottom:0;width:6px;height:6px}
.tvr-panel__resize{position:absolute;right:1px;bottom:1px;width:10px;height:10px;z-index:3}
.tvr-toolbar--floating{position:absolute;display:flex;gap:4px;padding:4px}
)";

inline std::string dock_tab_button(std::string_view id, bool selected, std::string_view extra_class = "",
                                   std::string_view extra_attrs = "") {
    std::string s = R"(<button class="tvr-dockpane__tab)" + std::string(extra_class) + R"(" type="button" aria-selected=")" +
                    (selected ? "true" : "false") + R"(" data-tvr-target="#)" + std::string(id) + "-body\" " +
                    std::string(extra_attrs) + R"(><span class="tvr-dockpane__tab-label">)" + std::string(id) +
                    "</span></button>";
    return s;
}

inline std::string dock_tab_panel(std::string_view id, bool selected) {
    return "<div id=\"" + std::string(id) + "-body\" data-tvr-tabpanel=\"\"" + (selected ? "" : " hidden") + "></div>";
}

// A docked pane with a tab bar: its own tab, then `tabs`.
inline std::string docked_pane(std::string_view id, std::string_view style, std::string_view placement,
                               const std::vector<std::string>& tabs = {}) {
    std::string s = R"(<section class="tvr-dockpane" data-orv-name="pane-)" + std::string(id) + R"(" style=")" +
                    std::string(style) + "\" " + std::string(placement) + ">";
    s += R"(<div class="tvr-dockpane__tabbar" data-tvr-drag-handle=""><div class="tvr-dockpane__tabs">)";
    s += dock_tab_button(id, true);
    for (const std::string& t : tabs) s += dock_tab_button(t, false);
    s += R"(</div></div><div class="tvr-dockpane__shelf" hidden></div><div class="tvr-dockpane__body">)";
    s += dock_tab_panel(id, true);
    for (const std::string& t : tabs) s += dock_tab_panel(t, false);
    return s + "</div></section>";
}

// The document pane; its body stands for the float host and shows `content`.
inline std::string document_pane(std::string_view style = "flex:1 1 0px;min-width:0;min-height:0",
                                 std::string_view content = "") {
    return R"(<section class="tvr-dockpane tvr-dockpane--center" data-orv-name="pane-__document__" style=")" +
           std::string(style) + R"("><div class="tvr-dockpane__tabbar" data-tvr-drag-handle=""><div class="tvr-dockpane__tabs">)" +
           dock_tab_button("__document__", true) +
           R"(</div></div><div class="tvr-dockpane__shelf" hidden></div><div class="tvr-dockpane__body" data-tvr-float-host="" )"
           R"(id="__document__-host" style="position:relative;overflow:hidden;min-width:0;min-height:0">)"
           R"(<div id="__document__-body" data-tvr-tabpanel="" style="position:absolute;inset:0;overflow:hidden;pointer-events:none"></div>)" +
           std::string(content) + "</div></section>";
}

struct FloatingPanelMarkup {
    std::string id;
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<std::string> tabs; // extra tabs: a tab strip instead of a title bar
    bool zones = true;             // the eight resize grips
    bool dock_id = true;           // data-tvr-dock-id (the panel id)
    std::string bounds = ".tvr-dock--floathost"; // data-tvr-drag-bounds
    std::string tools;             // markup inside the title bar's tools
    std::string attrs;             // further attributes of the panel
    std::string position;          // replaces "left:<x>px;top:<y>px"
};

inline FloatingPanelMarkup panel_markup(std::string id, int x, int y, int w, int h) {
    FloatingPanelMarkup p;
    p.id = std::move(id);
    p.x = x;
    p.y = y;
    p.w = w;
    p.h = h;
    return p;
}

// A floating panel as the view builder emits it.
inline std::string floating_panel(const FloatingPanelMarkup& p) {
    const std::string position =
        p.position.empty() ? "left:" + std::to_string(p.x) + "px;top:" + std::to_string(p.y) + "px" : p.position;
    std::string s = R"(<section class="tvr-panel tvr-panel--floating" data-orv-name="float-)" + p.id +
                    R"(" style="position:absolute;)" + position + ";width:" + std::to_string(p.w) +
                    "px;height:" + std::to_string(p.h) +
                    R"(px;z-index:60;display:flex;flex-direction:column;pointer-events:auto" data-tvr-drag="" )"
                    "data-tvr-drag-bounds=\"" + p.bounds + "\" " + (p.dock_id ? "data-tvr-dock-id=\"" + p.id + "\" " : "") +
                    p.attrs + ">";
    const bool title = p.tabs.empty();
    s += R"(<section class="tvr-dockpane)";
    s += title ? " tvr-dockpane--single-tab tvr-dockpane--title-only" : " tvr-dockpane--multi-tab";
    s += R"(" data-orv-name="pane-)" + p.id + R"(" style="flex:1;min-width:0;min-height:0" data-orv-dock-floating="true">)";
    if (title) {
        s += R"(<header class="tvr-panel__header tvr-dockpane__titlebar" data-tvr-drag-handle="">)";
        s += dock_tab_button(p.id, true, " tvr-panel__title tvr-panel__title--dock-tab", "data-tvr-title-tab=\"\"");
        s += R"(<div class="tvr-panel__tools">)" + p.tools + "</div></header>";
        s += R"(<div class="tvr-dockpane__tabbar" hidden><div class="tvr-dockpane__tabs"></div><div class="tvr-dockpane__toolbars"></div></div>)";
    } else {
        s += R"(<div class="tvr-dockpane__tabbar" data-tvr-drag-handle=""><div class="tvr-dockpane__tabs">)";
        s += dock_tab_button(p.id, true, "", "");
        for (const std::string& t : p.tabs) s += dock_tab_button(t, false);
        s += R"(</div><div class="tvr-dockpane__toolbars"></div></div>)";
    }
    s += R"(<div class="tvr-dockpane__body">)" + dock_tab_panel(p.id, true);
    for (const std::string& t : p.tabs) s += dock_tab_panel(t, false);
    s += "</div></section>";
    if (p.zones) {
        s += R"(<div class="tvr-panel__resize-zones">)";
        for (const char* d : {"n", "s", "w", "e", "nw", "ne", "sw", "se"}) {
            s += R"(<div class="tvr-panel__resize-zone tvr-panel__resize-zone--)" + std::string(d) + R"(" data-dir=")" +
                 d + "\"></div>";
        }
        s += "</div>";
    }
    return s + R"(<div class="tvr-panel__resize"></div></section>)";
}

// The float host around a workspace whose root split holds `docked`, and a
// float layer holding `floats`.
inline std::string dock_workspace(std::string_view docked, std::string_view floats, bool vertical = false) {
    std::string s = "<style>" + std::string(kDockFixtureCss) + "</style>";
    s += R"(<div class="tvr-dock--floathost" data-orv-name="ws" data-tvr-float-host="" )"
         R"(style="display:flex;flex:1 1 0px;min-width:0;min-height:0;position:relative;overflow:hidden">)";
    s += std::string(R"(<div class="tvr-dock)") + (vertical ? " tvr-dock--v" : "") +
         R"(" data-orv-name="dock-__workspace__" style="display:flex;)" + (vertical ? "flex-direction:column;" : "") +
         R"(flex:1 1 0px;min-width:0;min-height:0">)" + std::string(docked) + "</div>";
    s += R"(<div class="tvr-dock__float-layer" data-orv-name="dock-float-layer" )"
         R"(style="position:absolute;left:0px;top:0px;right:0px;bottom:0px;overflow:visible;z-index:60;pointer-events:none">)" +
         std::string(floats) + "</div>";
    s += R"(<div class="tvr-drop tvr-drop--valid" data-orv-name="dock-dropind" id="__dropind" hidden )"
         R"(style="position:absolute;pointer-events:none;z-index:200;display:none;left:0px;top:0px;width:0px;height:0px"></div>)";
    return s + "</div>";
}

} // namespace orvaneui::test
