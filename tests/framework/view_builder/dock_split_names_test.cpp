// The names of the splits a live dock layout replays: bounded whatever the
// nesting (the markup grows linearly with the depth), unique, and the same
// across rebuilds and after a change elsewhere in the layout, so the split
// nodes are kept instead of made again; a panel that moves between the float
// layer and the workspace takes its names along without a duplicate.
#include "orvaneui/view.hpp"
#include "support/recording_view_sink.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using Node = DockLayout::Node;

Node pane(const std::string& id) {
    Node n;
    n.kind = id == "__document__" ? "documents" : "panels";
    n.tabs = {id};
    n.active_tab = id;
    return n;
}

Node split(bool vertical, Node a, Node b) {
    Node n;
    n.is_split = true;
    n.vertical = vertical;
    n.children.push_back(std::move(a));
    n.children.push_back(std::move(b));
    return n;
}

// `depth` panels docked edge after edge: P0 beside a split of P1 above a
// split of ... around `centre`, alternating across and along.
DockLayout nested(int depth, Node centre) {
    Node inner = std::move(centre);
    for (int i = depth - 1; i >= 0; --i) inner = split(i % 2 == 1, pane("P" + std::to_string(i)), std::move(inner));
    DockLayout layout;
    layout.has_root = true;
    layout.root = std::move(inner);
    return layout;
}

struct Workspace {
    explicit Workspace(int depth) : depth(depth), layout(nested(depth, pane("__document__"))) {
        view.set_dock_layout_provider([this] { return layout; });
    }
    // One pass into the sink; the fragment written out.
    std::string build() {
        view.begin(&sink);
        view.document_view("ws", [&](View& v) {
            v.document([](View& d) { d.text("centre"); });
            for (int i = 0; i < depth; ++i) {
                const std::string id = "P" + std::to_string(i);
                v.dockpanel(id, DockLocation::docked(Dock::Left), {}, {}, id);
            }
            v.dockpanel("X", DockLocation::docked(Dock::Right), {}, {}, "X");
        });
        view.end();
        return view.to_html_fragment();
    }

    int depth;
    DockLayout layout;
    View view{ViewTheme::Tavrin};
    test::RecordingViewSink sink;
};

// The names of the split nodes, in order: "dock-" but the workspace, the
// float layer and the drop indicator.
std::vector<std::string> split_names(const std::string& html) {
    std::vector<std::string> out;
    const std::string mark = "data-orv-name=\"dock-";
    for (std::size_t at = html.find(mark); at != std::string::npos; at = html.find(mark, at + 1)) {
        const std::size_t start = at + 15;
        const std::string name = html.substr(start, html.find('"', start) - start);
        if (name != "dock-__workspace__" && name != "dock-float-layer" && name != "dock-dropind") out.push_back(name);
    }
    return out;
}

TEST(DockSplitNames, TheMarkupGrowsLinearlyWithTheDepth) {
    std::size_t sizes[2] = {};
    for (int k = 0; k < 2; ++k) {
        const int depth = 250 << k;
        Workspace w(depth);
        // X docked at the centre's right edge, as a live layout holds it.
        w.layout = nested(depth, split(false, pane("__document__"), pane("X")));
        const std::string html = w.build();
        EXPECT_EQ(w.view.diagnostics(), std::vector<std::string>{});
        sizes[k] = html.size();
        const std::vector<std::string> splits = split_names(html);
        // Every split but the root, which the workspace node stands for.
        ASSERT_EQ(splits.size(), std::size_t(depth));
        EXPECT_EQ(std::set<std::string>(splits.begin(), splits.end()).size(), splits.size()) << "unique";
        for (const std::string& name : splits) EXPECT_LE(name.size(), 24u) << name;
        EXPECT_EQ(splits.front(), "dock-v1-P1");
        EXPECT_EQ(splits.back(), "dock-h1-__document__");
    }
    // Twice the depth, about twice the markup (quadratic names gave four times).
    EXPECT_LT(double(sizes[1]) / double(sizes[0]), 2.1) << sizes[0] << " " << sizes[1];
}

TEST(DockSplitNames, NamesHoldAcrossRebuildsAndChangesElsewhere) {
    Workspace w(40);
    w.layout = nested(40, split(false, pane("__document__"), pane("X")));
    const std::string first = w.build();
    const std::vector<std::string> splits = split_names(first);
    ASSERT_EQ(splits.size(), 40u);
    w.sink.take();
    EXPECT_EQ(w.build(), first);
    EXPECT_EQ(w.sink.take(), std::vector<std::string>{}) << "an unchanged rebuild sends nothing";

    // X goes from the centre's right to below it: the one split that holds
    // them turns, the others keep their names and their nodes.
    std::vector<std::string> dom_ids;
    for (const std::string& name : splits) dom_ids.push_back(w.view.resolve_widget_ref(w.view.find_widget(name))->dom_id);
    w.layout = nested(40, split(true, pane("__document__"), pane("X")));
    std::vector<std::string> after = splits;
    after.back() = "dock-v1-__document__";
    EXPECT_EQ(split_names(w.build()), after);
    EXPECT_EQ(w.view.diagnostics(), std::vector<std::string>{});
    for (std::size_t i = 0; i + 1 < splits.size(); ++i) {
        const WidgetNode* node = w.view.resolve_widget_ref(w.view.find_widget(splits[i]));
        ASSERT_NE(node, nullptr) << splits[i];
        EXPECT_EQ(node->dom_id, dom_ids[i]) << splits[i];
    }
}

// Docked back from the float layer, the pane is named in the workspace
// before its floating node, later in the pass, goes: a move, reported as
// nothing. (A dock drop of a floating panel rebuilds so.)
TEST(DockSplitNames, APanelDockedBackFromTheFloatLayerIsNoDuplicate) {
    Workspace w(1);
    DockLayout floating = nested(1, pane("__document__"));
    DockLayout::FloatingPanel entry;
    entry.x = 20;
    entry.y = 30;
    entry.w = 200;
    entry.h = 120;
    entry.pane = pane("X");
    floating.floating.push_back(entry);
    DockLayout docked = nested(1, split(false, pane("__document__"), pane("X")));
    const auto floats = [&w] { return w.view.find_widget("pane-X").attr_value("data-orv-dock-floating") == "true"; };
    for (const DockLayout* layout : {&floating, &docked, &floating, &docked}) {
        w.layout = *layout;
        w.build();
        EXPECT_EQ(w.view.diagnostics(), std::vector<std::string>{});
        EXPECT_EQ(floats(), layout == &floating);
        EXPECT_TRUE(w.view.find_widget("X-body"));
    }
}

} // namespace
} // namespace orvaneui
