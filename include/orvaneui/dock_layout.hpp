// The dock records a document reads back from its live dock markup: where a
// panel was placed at run time and the whole arrangement. Plain values, so
// the view builder can take them from its providers without the document.
#pragma once

#include <string>
#include <vector>

namespace orvaneui {

// Where a dock panel is at run time; present false means none recorded.
struct DockPlacement {
    bool present = false;
    bool floating = false;
    std::string parent; // panel id docked against; empty for the document
    int side = 0;       // 0 left, 1 right, 2 top, 3 bottom, 4 tab
    int size = 0;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// The dock arrangement as the live DOM shows it (dock_layout): the root
// split with its panes and the floating panels. Plain values that copy
// deeply; a view builder replays it instead of its declared layout.
struct DockLayout {
    // A split or a pane.
    struct Node {
        bool is_split = false;
        bool vertical = false;          // a split that stacks its children
        std::string flex;               // the style's flex value; "" when none
        std::vector<Node> children;     // a split's panes and splits in order
        std::string kind;               // a pane's dock kind; "" for splits
        std::vector<std::string> tabs;  // a pane's panel ids in tab order
        std::string active_tab;         // "" when no tab is selected
        std::string dock_parent;        // the pane's data-orv-dock-parent
        int side = -1;                  // its data-orv-dock-side; -1 when none
    };
    struct FloatingPanel {
        int x = 0; // from the float host's left, or its right with from_right
        int y = 0; // from its top, or its bottom with from_bottom
        int w = 0;
        int h = 0;
        bool from_right = false;
        bool from_bottom = false;
        bool title_only = false; // the pane shows its one tab as a title
        Node pane;
    };
    bool has_root = false;
    Node root;                           // the root split when has_root
    std::vector<FloatingPanel> floating; // in document order
};

} // namespace orvaneui
