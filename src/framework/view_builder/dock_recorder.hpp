// The declarations one document_view call records, the resolved tree of
// splits and panes they become, and a declaration's effective placement
// once the placement provider had its say.
#pragma once

#include "orvaneui/view.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui {

// Owned by its document_view call; dies when the call returns. Two panels
// may share an id: every lookup by id takes the first.
struct View::DockRecorder {
    struct PanelDecl {
        std::string id;
        std::string title;
        std::string icon;
        std::string parent = "__document__";
        std::int32_t side = 0; // a Dock number
        DockLocation::Kind kind = DockLocation::Kind::Docked;
        std::optional<std::int32_t> px;
        std::optional<DockCorner> anchor;
        std::optional<Point> pos;
        std::optional<Size> size; // floating size, or the tear-out size
        Build content;
        Build toolbar;
    };

    Build document_content;
    Build document_toolbar;
    std::string document_title = "Document";
    std::string document_icon;
    std::vector<PanelDecl> panels; // in declaration order

    // The first declaration with that id; null when none.
    const PanelDecl* find(std::string_view id) const {
        for (const PanelDecl& p : panels) {
            if (p.id == id) return &p;
        }
        return nullptr;
    }
};

// A split (children side by side, or stacked when vertical) or a pane that
// shows its own panel and further tabs. `tabs` point into the recorder.
//
// A pane's id is its panel's. A split's id, which names its node and its
// splitters, is bounded whatever the depth: in the declared seed the
// resolved panel's id, "__split" and the split's number; from a live layout
// "h" or "v", split_level, "-" and first_pane ("h2-A"). The latter stays
// the same across rebuilds, and whatever changes elsewhere in the layout,
// while the split leads to the same first pane at the same level; it is
// unique while pane ids are, since the splits leading to one pane lie on
// one path, one at each level.
struct View::DockNode {
    bool is_split = false;
    bool vertical = false;
    std::vector<DockNode> children;
    std::string flex; // from a live layout; empty in the declared seed
    std::string id;
    std::string title;
    std::string icon;
    bool is_document = false;
    std::string active; // the selected extra tab; empty: the own tab
    std::optional<std::int32_t> size;
    std::optional<Size> tearout;
    Build content;
    Build toolbar;
    std::vector<const DockRecorder::PanelDecl*> tabs;
    std::string dock_parent;
    std::int32_t side = 0;
    // A split from a live layout: the pane its first children lead to, and
    // how many splits that path passes, this one included (1 when the pane
    // is its own first child).
    std::string first_pane;
    std::uint32_t split_level = 0;
};

// What one resolution pass keeps: the ids being resolved (outermost
// first) and the first id met again while on that list.
struct View::DockResolution {
    std::vector<std::string_view> resolving;
    std::string cycle_at;
};

namespace detail {

inline constexpr std::string_view kDocumentPanelId = "__document__";

// Where a declared panel goes after the placement provider.
struct EffectiveDockPlacement {
    std::string parent;
    std::int32_t side = 0;
    bool floating = false;
    bool size_from_placement = false; // px came from the provider
    std::optional<std::int32_t> px;
    std::optional<DockCorner> anchor;
    Point pos;
    Size size;
};

// The declaration as given, overridden by a present provider answer: a
// floating answer drops the anchor and takes its x, y and positive w, h; a
// docked one takes parent (empty: the document), side and a positive size.
EffectiveDockPlacement effective_dock_placement(std::string_view id, std::string parent, std::int32_t side,
                                                std::uint32_t kind, std::optional<std::int32_t> px,
                                                std::optional<DockCorner> anchor, std::optional<Point> pos,
                                                std::optional<Size> size,
                                                const std::function<DockPlacement(std::string_view)>& provider);

EffectiveDockPlacement effective_placement_of(const View::DockRecorder::PanelDecl& panel,
                                              const std::function<DockPlacement(std::string_view)>& provider);

// Every panel id of a live layout: depth first over the root (a node's
// tabs, then its children), then over each floating pane; repeats kept.
std::vector<std::string> layout_panel_ids(const DockLayout& layout);

// The diagnostic for a live layout's panel that nothing declared.
std::string undeclared_panel_diagnostic(std::string_view id);

} // namespace detail
} // namespace orvaneui
