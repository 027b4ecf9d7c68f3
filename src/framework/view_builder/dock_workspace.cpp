// The docking workspace's markup: document_view records, resolves and emits
// the float host with its workspace of splits and panes, the float layer and
// the drop indicator; plus the splitter and the stand-alone dock pane. The
// classes are Tavrin's under every theme, since the document's dock gestures
// find the workspace by them; only splitter and dock_panel ask the
// personality.
#include "view_builder/dock_recorder.hpp"
#include "view_builder/dock_tabs.hpp"
#include "view_builder/view_framework.hpp"
#include "core/tavrin_classes.hpp"
#include "orvaneui/view.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace orvaneui {

using detail::FrameworkRole;

namespace {

// Points the View's recorder at a call's own and puts the previous one back
// on every way out, a throwing build callback included.
class RecorderSwap {
public:
    // saved_ is initialised from the slot before the body overwrites it, so the earlier pointer is
    // kept even when it is null.
    RecorderSwap(View::DockRecorder*& slot, View::DockRecorder* mine) : slot_(slot), saved_(slot) { slot_ = mine; }
    // Swaps end in reverse order of their creation, so when one document_view call runs inside
    // another's build callback, the inner call gives the outer one its recorder back.
    ~RecorderSwap() { slot_ = saved_; }
    // A copy would have a destructor of its own and would write the saved pointer back a second
    // time, perhaps after another recorder had taken the slot.
    RecorderSwap(const RecorderSwap&) = delete;
    RecorderSwap& operator=(const RecorderSwap&) = delete;

private:
    // A reference to the pointer itself, not a copy of it: assigning through it changes the
    // caller's variable, which must therefore outlive this object.
    View::DockRecorder*& slot_;
    View::DockRecorder* saved_;
};

// "display:flex;" [ "flex-direction:column;" ] — the start of a split's style.
std::string split_style_start(bool vertical) {
    return vertical ? "display:flex;flex-direction:column;" : "display:flex;";
}

std::string_view split_classes(bool vertical) {
    return vertical ? tvr::class_list<tvr::kDock, tvr::kDockV> : tvr::kDock;
}

} // namespace

// Works in three stages: run the build callback to collect declarations, choose between the live
// layout and the declared seed, then write the nodes. The recorder is a local of the whole
// function because the resolved tree and the float layer still refer to its declarations while the
// nodes are written.
WidgetRef View::document_view(std::string_view key, const Build& build, std::source_location loc) {
    const CallbackScope calling(*this);
    DockRecorder recorder;
    {
        // The inner block ends the swap as soon as the callback returns. The toolbar and content
        // builders that run during the later emission therefore see the previous recorder and add
        // nothing to this one.
        RecorderSwap swap(dock_recorder_, &recorder);
        if (build) build(*this);
    }

    // The live layout replaces the seed when it holds the document and
    // every declared panel.
    DockLayout layout;
    // Stays false without a provider, with a layout that has no root, or when a required id is
    // missing; each of these leads to the seed tree.
    bool live = false;
    if (dock_layout_provider_) {
        layout = dock_layout_provider_();
        if (layout.has_root) {
            const std::vector<std::string> ids = detail::layout_panel_ids(layout);
            bool has_document = false;
            for (const std::string& id : ids) {
                if (id == detail::kDocumentPanelId) {
                    has_document = true;
                } else if (recorder.find(id) == nullptr) {
                    // An undeclared id is reported but does not by itself reject the layout. With
                    // panel A declared and the ids document, A and X, X gets a diagnostic and the
                    // layout is still used.
                    diagnostics_.push_back(detail::undeclared_panel_diagnostic(id));
                }
            }
            // The document comes first as a condition, then each declared panel is looked up until
            // one is missing. With A and B declared and only the document and A in the layout, B
            // fails the search and the seed is used, so a newly declared panel is not lost.
            live = has_document;
            for (const DockRecorder::PanelDecl& panel : recorder.panels) {
                if (!live) break;
                live = std::find(ids.begin(), ids.end(), panel.id) != ids.end();
            }
        }
    }
    DockNode tree;
    if (live) {
        tree = dock_node_from_layout(layout.root, recorder);
    } else {
        DockResolution pass;
        // The seed is resolved from the document outwards. A cycle is reported as a diagnostic
        // instead of stopping the call, and the emission goes on with whatever the pass put into
        // the tree.
        resolve_dock_into(recorder, detail::kDocumentPanelId, true, pass, tree);
        if (!pass.cycle_at.empty()) diagnostics_.push_back("dock layout cycle at panel '" + pass.cycle_at + "'");
    }

    // The final true keeps a node open as the parent of what follows until its close_node; nodes
    // opened with false take no close. The calls must stay balanced, or later nodes land under the
    // wrong parent.
    WidgetNode& host = open_node(WidgetKind::Container, "div", tvr::kDockFloathost, key, loc, true);
    note_row_opened();
    // position:relative makes the host the reference box of the absolutely placed float layer and
    // drop indicator, and overflow:hidden cuts off what sticks out of it.
    set_attr(host, "style",
             "display:flex;flex:1 1 0px;height:0;min-width:0;min-height:0;position:relative;overflow:hidden");
    set_attr(host, "data-tvr-float-host", "");
    WidgetRef result = widget_ref(host);

    const bool root_split = tree.is_split;
    const bool vertical = root_split && tree.vertical;
    // A split at the root is not given a div of its own: the workspace takes that part and its
    // direction. A lone pane gets the plain row form.
    WidgetNode& workspace =
        open_node(WidgetKind::Container, "div", split_classes(vertical), "dock-__workspace__", loc, true);
    set_attr(workspace, "style", split_style_start(vertical) + "flex:1 1 0px;min-width:0;min-height:0");
    if (root_split) {
        for (std::size_t i = 0; i < tree.children.size(); ++i) {
            // Splitters stand between neighbours, so none precedes the first child: three children
            // give split-root-1 and split-root-2.
            if (i > 0) splitter(tree.vertical, "split-root-" + std::to_string(i), loc);
            emit_dock_node(tree.children[i], false, &recorder, loc);
        }
    } else {
        emit_dock_node(tree, false, &recorder, loc);
    }
    close_node();

    // The layer covers the whole host, so it has pointer-events:none to let clicks reach the
    // docked panes beneath. Each floating panel switches them on again for itself.
    WidgetNode& layer = open_node(WidgetKind::Container, "div", tvr::kDockFloatLayer, "dock-float-layer", loc, true);
    set_attr(layer, "style",
             "position:absolute;left:0px;top:0px;right:0px;bottom:0px;overflow:visible;z-index:60;pointer-events:none");
    // The floats must come from the same source as the tree above. Mixing the two could show a
    // panel both docked and floating, or leave it out altogether.
    if (live) {
        emit_layout_floats(layout, recorder, loc);
    } else {
        emit_floating_dock_panels(recorder, loc);
    }
    close_node();

    // The indicator starts hidden, with no size and no pointer events, so it has no effect until
    // something shows it. Its z-index of 200 puts it above the float layer's 60.
    WidgetNode& indicator = open_node(WidgetKind::Container, "div", tvr::class_list<tvr::kDrop, tvr::kDropValid>,
                                      "dock-dropind", loc, true);
    set_attr(indicator, "id", "__dropind");
    set_attr(indicator, "hidden", "");
    set_attr(indicator, "style",
             "position:absolute;pointer-events:none;z-index:200;display:none;left:0px;top:0px;width:0px;height:0px");
    close_node();

    close_node();
    return result;
}

// Writes one node of the resolved tree. A split opens a flex div and calls this method again for
// its children; a leaf becomes a pane with a tab bar, a shelf and a body.
void View::emit_dock_node(const DockNode& node, bool flag, const DockRecorder* recorder, std::source_location loc) {
    if (node.is_split) {
        WidgetNode& split = open_node(WidgetKind::Container, "div", split_classes(node.vertical), "dock-" + node.id, loc, true);
        std::string style = split_style_start(node.vertical);
        // An explicit flex text wins over a size, and a size below 1 counts as none. A size of 240
        // gives "flex:0 0 240px", while 0 or no size gives "flex:1 1 0px", an equal share of the
        // free space.
        if (!node.flex.empty()) {
            style += "flex:" + node.flex;
        } else if (node.size && *node.size >= 1) {
            style += "flex:0 0 " + std::to_string(*node.size) + "px";
        } else {
            style += "flex:1 1 0px";
        }
        // Flex items by default do not shrink below their content. The zero minimums let the
        // splits and panes become smaller than what they hold.
        set_attr(split, "style", style + ";min-width:0;min-height:0");
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            if (i > 0) splitter(node.vertical, "split-" + node.id + "-" + std::to_string(i), loc);
            emit_dock_node(node.children[i], flag, recorder, loc);
        }
        close_node();
        return;
    }

    WidgetNode& pane =
        open_node(WidgetKind::Container, "section",
                  node.is_document ? tvr::class_list<tvr::kDockpane, tvr::kDockpaneCenter> : tvr::kDockpane,
                  "pane-" + node.id, loc, true);
    if (!node.flex.empty()) {
        // The same order as for splits, except that the document ignores its size: with a size of
        // 300 and no flex text it still takes the free space, so the workspace stays filled.
        set_attr(pane, "style", "flex:" + node.flex + ";min-width:0;min-height:0");
    } else if (node.is_document || !node.size || *node.size < 1) {
        set_attr(pane, "style", "flex:1 1 0px;min-width:0;min-height:0");
    } else {
        set_attr(pane, "style", "flex:0 0 " + std::to_string(*node.size) + "px;min-width:0;min-height:0");
    }
    // The document is what the panels are docked around, so the parent and side are written for
    // other panes alone.
    if (!node.is_document) {
        set_attr(pane, "data-orv-dock-parent", node.dock_parent);
        set_attr(pane, "data-orv-dock-side", std::to_string(node.side));
    }

    open_node(WidgetKind::Container, "div", tvr::kDockpaneTabbar, "__tabbar", loc, true);
    open_node(WidgetKind::Container, "div", tvr::kDockpaneTabs, "__tabs", loc, true);
    // An empty active id stands for the pane's own panel; otherwise the tab with that id is
    // selected. The "-body" suffix ties button to panel: the tab of a pane with id log selects
    // log-body.
    detail::emit_dock_tab_button(*this, node.title, node.icon, node.id + "-body", node.active.empty(), "__tab",
                                 node.tearout, loc);
    for (std::size_t i = 0; i < node.tabs.size(); ++i) {
        const DockRecorder::PanelDecl& tab = *node.tabs[i];
        detail::emit_dock_tab_button(*this, tab.title, tab.icon, tab.id + "-body", node.active == tab.id,
                                     "__tab-" + std::to_string(i), tab.size, loc);
    }
    close_node();
    if (node.toolbar) {
        open_node(WidgetKind::Container, "div", tvr::kDockpaneToolbars, "__toolbars", loc, true);
        WidgetNode& bar = open_node(WidgetKind::Container, "div", tvr::kDockpaneToolbar, "__toolbar", loc, true);
        // Ties the toolbar to the pane's own tab panel, by the same "-body" id that its tab button
        // uses.
        set_attr(bar, "data-tvr-tabtoolbar", "#" + node.id + "-body");
        // The builder runs while the bar is open, so its widgets become the bar's children. The
        // two closes after it end the bar and its wrapper.
        node.toolbar(*this);
        close_node();
        close_node();
    }
    close_node();

    WidgetNode& shelf = open_node(WidgetKind::Container, "div", tvr::kDockpaneShelf, "__shelf", loc, true);
    set_attr(shelf, "hidden", "");
    close_node();

    WidgetNode& body = open_node(WidgetKind::Container, "div", tvr::kDockpaneBody, "__body", loc, true);
    // The document's body is a float host too. Its id ends in "-host" because "-body" already
    // belongs to the tab panel inside it.
    if (node.is_document) {
        set_attr(body, "data-tvr-float-host", "");
        set_attr(body, "id", node.id + "-host");
        set_attr(body, "style", "position:relative;overflow:hidden;min-width:0;min-height:0");
    }
    // These selection tests must stay the same as those for the tab buttons above, or the lit tab
    // and the panel with content would differ.
    detail::emit_dock_tab_panel(*this, node, node.id + "-body", node.active.empty(), node.content, loc);
    for (const DockRecorder::PanelDecl* tab : node.tabs) {
        detail::emit_dock_tab_panel(*this, node, tab->id + "-body", node.active == tab->id, tab->content, loc);
    }
    close_node();
    close_node();
}

// The flag describes the bar, not the split: a vertical split stacks its children, so the bar
// between them lies horizontally and is dragged up and down. That is why callers pass the split's
// vertical flag unchanged.
WidgetRef View::splitter(bool horizontal, std::string_view key, std::source_location loc) {
    std::string classes(detail::view_framework(theme_).element_for(FrameworkRole::Splitter, false).classes);
    if (horizontal && theme_ == ViewTheme::Tavrin) tvr::append_class(classes, tvr::kSplitterH);
    WidgetNode& node = open_node(WidgetKind::Container, "div", classes, key, loc, false);
    set_attr(node, "data-tvr-splitter", horizontal ? "h" : "v");
    set_attr(node, "style", horizontal ? "cursor:row-resize" : "cursor:col-resize");
    return widget_ref(node);
}

View::Scope View::dock_panel(std::string_view title, std::string_view tabpanel_id, std::string_view classes,
                             std::string_view key, std::source_location loc) {
    // Taken before the pane is opened, so that ending the returned Scope closes both the body and
    // the pane around it.
    const std::size_t depth = open_nodes_.size();
    const detail::ViewFramework& framework = detail::view_framework(theme_);
    const detail::FrameworkElement role = framework.element_for(FrameworkRole::DockPane, false);
    std::string pane_classes(role.classes);
    if (!classes.empty()) {
        pane_classes += ' ';
        pane_classes += classes;
    }
    open_node(WidgetKind::Container, role.tag, pane_classes, key, loc, true);
    open_node(WidgetKind::Container, "div", tvr::kDockpaneTabbar, "__tabbar", loc, true);
    open_node(WidgetKind::Container, "div", tvr::kDockpaneTabs, "__tabs", loc, true);
    const detail::FrameworkElement tab_role = framework.element_for(FrameworkRole::DockTab, false);
    WidgetNode& tab = open_node(WidgetKind::Button, tab_role.tag, tab_role.classes, "__tab", loc, false);
    set_attr(tab, "type", "button");
    set_attr(tab, "aria-selected", "true");
    // The tab points at the body by id, so this must be the body's id with a "#" before it: log
    // gives "#log".
    set_attr(tab, "data-tvr-target", "#" + std::string(tabpanel_id));
    set_text(tab, title);
    // The tab was opened as a leaf, so these two closes end the tab strip and the tab bar. The
    // body opened next is then the pane's child.
    close_node();
    close_node();
    const detail::FrameworkElement body_role = framework.element_for(FrameworkRole::DockPaneBody, false);
    // The body is left open on purpose: what the caller adds during the Scope goes into it.
    WidgetNode& body = open_node(WidgetKind::Container, body_role.tag, body_role.classes, tabpanel_id, loc, true);
    set_attr(body, "id", tabpanel_id);
    return Scope(this, &body, depth);
}

} // namespace orvaneui
