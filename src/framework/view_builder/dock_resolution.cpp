// Resolving a workspace's declarations into the tree of splits and panes
// that emission walks, either from the declared seed with the providers'
// answers on top, or from the live layout the document reports.
#include "view_builder/dock_recorder.hpp"
#include "orvaneui/view.hpp"

#include <algorithm>
#include <string>
#include <utility>

namespace orvaneui {

namespace detail {

// Two separate routes lead to a DockNode tree. resolve_dock starts from one pane, collects its
// tabs, and wraps it in a two-child split for each panel docked to it, resolving those panels
// recursively and letting the providers override what was declared. dock_node_from_layout instead
// mirrors a live layout, dropping tabs that have no declaration and nodes left empty by that. In
// both, a node's `tabs` point into the recorder, so the recorder's panel list must not change
// while the tree is in use.
EffectiveDockPlacement effective_dock_placement(std::string_view id, std::string parent, std::int32_t side,
                                                std::uint32_t kind, std::optional<std::int32_t> px,
                                                std::optional<DockCorner> anchor, std::optional<Point> pos,
                                                std::optional<Size> size,
                                                const std::function<DockPlacement(std::string_view)>& provider) {
    EffectiveDockPlacement out;
    out.parent = std::move(parent);
    out.side = side;
    out.floating = kind == std::uint32_t(DockLocation::Kind::Floating) ||
                   kind == std::uint32_t(DockLocation::Kind::Tearoff);
    out.px = px;
    out.anchor = anchor;
    out.pos = pos.value_or(Point{});
    out.size = size.value_or(Size{});
    if (!provider) return out;
    const DockPlacement answer = provider(id);
    if (!answer.present) return out;
    // The answer decides in both directions: a panel declared as floating becomes docked when the
    // provider says so.
    out.floating = answer.floating;
    if (answer.floating) {
        out.anchor.reset();
        out.pos = Point{answer.x, answer.y};
        // Width and height are judged separately. A declared 300 by 200 with an answer of w 0 and
        // h 250 gives 300 by 250.
        if (answer.w > 0) out.size.width = answer.w;
        if (answer.h > 0) out.size.height = answer.h;
    } else {
        out.parent = answer.parent.empty() ? std::string(kDocumentPanelId) : answer.parent;
        out.side = answer.side;
        if (answer.size > 0) {
            out.px = answer.size;
            // Set only together with px, so px holds a value whenever this flag is true;
            // resolve_dock_into relies on that.
            out.size_from_placement = true;
        }
    }
    return out;
}

EffectiveDockPlacement effective_placement_of(const View::DockRecorder::PanelDecl& panel,
                                              const std::function<DockPlacement(std::string_view)>& provider) {
    return effective_dock_placement(panel.id, panel.parent, panel.side, std::uint32_t(panel.kind), panel.px,
                                    panel.anchor, panel.pos, panel.size, provider);
}

std::string undeclared_panel_diagnostic(std::string_view id) {
    return "dock layout contains panel '" + std::string(id) +
           "' that was never declared via dockpanel(); its placement cannot survive a rebuild. Declare it (e.g. "
           "DockLocation::floating()/tab().in(...)) instead of emitting raw dockpane markup.";
}

static void collect_layout_panel_ids(const DockLayout::Node& node, std::vector<std::string>& out) {
    out.insert(out.end(), node.tabs.begin(), node.tabs.end());
    for (const DockLayout::Node& child : node.children) collect_layout_panel_ids(child, out);
}

std::vector<std::string> layout_panel_ids(const DockLayout& layout) {
    std::vector<std::string> ids;
    collect_layout_panel_ids(layout.root, ids);
    for (const DockLayout::FloatingPanel& panel : layout.floating) collect_layout_panel_ids(panel.pane, ids);
    return ids;
}

} // namespace detail

namespace {

constexpr std::int32_t kTab = std::int32_t(Dock::Tab);

// Zero, the result for a tab or an unknown side, means no size: the resolver stores only positive
// values.
std::int32_t default_docked_size(std::int32_t side) {
    if (side == std::int32_t(Dock::Left) || side == std::int32_t(Dock::Right)) return 280;
    if (side == std::int32_t(Dock::Top) || side == std::int32_t(Dock::Bottom)) return 160;
    return 0;
}

} // namespace

View::DockNode View::resolve_dock(const DockRecorder& recorder, std::string_view id, bool is_root) const {
    DockResolution pass;
    DockNode node;
    resolve_dock_into(recorder, id, is_root, pass, node);
    return node;
}

// False (and `out` untouched) when `id` is already being resolved further
// up: a cycle of effective parents, whose panel is left out of the tree.
bool View::resolve_dock_into(const DockRecorder& recorder, std::string_view id, bool is_root,
                             DockResolution& pass, DockNode& out) const {
    // Suppose A is docked to B and B to A, and resolution starts at A. A resolves B, B then meets
    // A on the list and skips it, and the result holds A and B once each. Without the check the
    // recursion would not end.
    if (std::find(pass.resolving.begin(), pass.resolving.end(), id) != pass.resolving.end()) {
        if (pass.cycle_at.empty()) pass.cycle_at = id;
        return false;
    }
    // Pushed only after the cycle check and popped before the successful return, so the list
    // always holds just the panes between the starting one and this one.
    pass.resolving.push_back(id);

    DockNode node;
    node.id = id;
    std::int32_t size = 0;
    if (is_root) {
        node.is_document = true;
        node.title = recorder.document_title;
        node.icon = recorder.document_icon;
        node.content = recorder.document_content;
        node.toolbar = recorder.document_toolbar;
    } else if (const DockRecorder::PanelDecl* own = recorder.find(id)) {
        node.title = own->title;
        node.icon = own->icon;
        node.content = own->content;
        node.toolbar = own->toolbar;
        node.tearout = own->size;
        const detail::EffectiveDockPlacement placement =
            detail::effective_placement_of(*own, dock_placement_provider_);
        node.dock_parent = placement.parent;
        node.side = placement.side;
        // Sizes are tried in order: the placement's, the size provider's if at least 1, the
        // declared px, then the default for the side. With px 300 and a provider answer of 0 the
        // result is 300; a left panel with neither gets 280. The provider is not asked when the
        // placement already gave a size.
        const int saved =
            !placement.size_from_placement && dock_size_provider_ ? dock_size_provider_(id) : 0;
        if (placement.size_from_placement) {
            size = *placement.px;
        } else if (saved >= 1) {
            size = saved;
        } else if (placement.px) {
            size = *placement.px;
        } else {
            size = default_docked_size(placement.side);
        }
    }

    // Placements are asked for again in both loops and for every pane visited. The provider
    // therefore has to answer the same way throughout a pass, or a panel could show up twice or
    // not at all.
    for (const DockRecorder::PanelDecl& panel : recorder.panels) {
        const detail::EffectiveDockPlacement p = detail::effective_placement_of(panel, dock_placement_provider_);
        if (p.parent == id && p.side == kTab && !p.floating) node.tabs.push_back(&panel);
    }
    if (dock_active_tab_provider_) {
        const std::string answer = dock_active_tab_provider_(id);
        // An answer that names the pane itself or an unknown tab leaves `active` empty, which
        // selects the pane's own tab.
        if (answer != node.id) {
            for (const DockRecorder::PanelDecl* tab : node.tabs) {
                if (tab->id == answer) {
                    node.active = answer;
                    break;
                }
            }
        }
    }

    int counter = 0;
    // Each docked panel wraps everything built so far, so later declarations end up further out.
    // With A on the left and then B at the bottom, the first split holds A and the pane, and the
    // second stacks that split above B, which spans the full width.
    for (const DockRecorder::PanelDecl& panel : recorder.panels) {
        const detail::EffectiveDockPlacement p = detail::effective_placement_of(panel, dock_placement_provider_);
        if (p.parent != id || p.side == kTab || p.floating) continue;
        DockNode child;
        if (!resolve_dock_into(recorder, panel.id, false, pass, child)) continue;
        // Only panels docked directly to the root's pane keep a size; deeper ones lose it here.
        if (!is_root) child.size.reset();
        DockNode split;
        split.is_split = true;
        split.vertical = p.side == std::int32_t(Dock::Top) || p.side == std::int32_t(Dock::Bottom);
        // Uses the `id` argument because node.id already names the previous split after the first
        // round. The counter moves only when a split is made, so skipped panels leave no gaps.
        split.id = std::string(id) + "__split" + std::to_string(counter);
        const bool child_first = p.side == std::int32_t(Dock::Left) || p.side == std::int32_t(Dock::Top);
        if (child_first) {
            split.children.push_back(std::move(child));
            split.children.push_back(std::move(node));
        } else {
            split.children.push_back(std::move(node));
            split.children.push_back(std::move(child));
        }
        node = std::move(split);
        ++counter;
    }
    // Done after the wrapping, so the size lands on the outermost node: the whole split if other
    // panels are docked to this pane.
    if (!is_root && size > 0) node.size = size;
    pass.resolving.pop_back();
    out = std::move(node);
    return true;
}

// An empty result, a pane without an id or a split without children, stands for "nothing left
// here". Parents drop such nodes, but the outermost call returns one as it is.
View::DockNode View::dock_node_from_layout(const DockLayout::Node& node, const DockRecorder& recorder) const {
    DockNode out;
    out.flex = node.flex;
    if (node.is_split) {
        out.is_split = true;
        out.vertical = node.vertical;
        for (const DockLayout::Node& child : node.children) {
            DockNode converted = dock_node_from_layout(child, recorder);
            const bool keep = converted.is_split ? !converted.children.empty() : !converted.id.empty();
            if (!keep) continue;
            out.children.push_back(std::move(converted));
        }
        // Must come before front(), which is undefined on an empty vector.
        if (out.children.empty()) return out;
        const DockNode& first = out.children.front();
        // Read from the surviving children, so a dropped first pane does not name the split. For a
        // horizontal split whose first child is a vertical split starting with pane A, the inner
        // one gets level 1 and "v1-A", the outer level 2 and "h2-A".
        out.first_pane = first.is_split ? first.first_pane : first.id;
        out.split_level = first.is_split ? first.split_level + 1 : 1;
        out.id = (node.vertical ? "v" : "h") + std::to_string(out.split_level) + "-" + out.first_pane;
        return out;
    }
    std::vector<std::string_view> kept;
    for (const std::string& tab : node.tabs) {
        if (tab == detail::kDocumentPanelId || recorder.find(tab) != nullptr) kept.push_back(tab);
    }
    if (kept.empty()) return out;
    if (!node.dock_parent.empty()) out.dock_parent = node.dock_parent;
    if (node.side >= 0) out.side = node.side;
    // The first surviving tab becomes the pane's own panel and the others its extra tabs. Tabs X,
    // A, B with X undeclared give a pane A with the extra tab B.
    out.id = kept.front();
    if (out.id == detail::kDocumentPanelId) {
        out.is_document = true;
        out.title = recorder.document_title;
        out.icon = recorder.document_icon;
        out.content = recorder.document_content;
        out.toolbar = recorder.document_toolbar;
    } else if (const DockRecorder::PanelDecl* own = recorder.find(out.id)) {
        out.title = own->title;
        out.icon = own->icon;
        out.content = own->content;
        out.toolbar = own->toolbar;
        out.tearout = own->size;
    }
    for (std::size_t i = 1; i < kept.size(); ++i) {
        if (const DockRecorder::PanelDecl* tab = recorder.find(kept[i])) out.tabs.push_back(tab);
    }
    if (!node.active_tab.empty() && node.active_tab != out.id) out.active = node.active_tab;
    return out;
}

} // namespace orvaneui
