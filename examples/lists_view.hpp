// The example list page, built with the view builder: a provider list of a
// million rows with a multiple selection (click, Ctrl and Shift), and a
// virtual tree of folders that expand and collapse. Only the rows in and
// around view exist as nodes; the View asks the document where each list is
// scrolled. A host hands the document's queued changes to the View's change
// bindings (they call the providers) and builds again after every change or
// widget scroll.
#pragma once

#include "orvaneui/document.hpp"
#include "orvaneui/index_selection.hpp"
#include "orvaneui/view.hpp"

#include <string>
#include <vector>

namespace orvaneui::demo {

constexpr std::size_t kListRows = 1'000'000;
constexpr std::size_t kFolders = 400;
constexpr std::size_t kFilesPerFolder = 25;

struct ListsState {
    // One line of the flattened tree: a folder, or a file of a folder.
    struct Line {
        std::size_t folder;
        int file; // -1: the folder itself
    };

    IndexSelection selection;
    VirtualListProvider rows;
    VirtualTreeProvider tree;
    std::vector<bool> expanded = std::vector<bool>(kFolders, false);
    std::vector<Line> lines;
    std::size_t tree_selected = 0;
    std::string status = "Ready";

    ListsState() {
        expanded[0] = expanded[2] = true;
        flatten();
        rows.on_item_count = [] { return kListRows; };
        rows.on_item_text = [](std::size_t i) { return "Row " + std::to_string(i); };
        rows.on_is_selected = [this](std::size_t i) { return selection.contains(i); };
        rows.on_activate = [this](std::size_t i, SelectMod mode) {
            selection.apply(i, mode, kListRows);
            status = std::to_string(selection.size()) + (selection.size() == 1 ? " row" : " rows") +
                     " selected, anchor " + std::to_string(selection.anchor());
        };
        tree.on_item_count = [this] { return lines.size(); };
        tree.on_item_text = [this](std::size_t i) {
            const Line& l = lines[i];
            return l.file < 0 ? "Folder " + std::to_string(l.folder)
                              : "file-" + std::to_string(l.folder) + "-" + std::to_string(l.file) + ".txt";
        };
        tree.on_depth = [this](std::size_t i) { return lines[i].file < 0 ? 0 : 1; };
        tree.on_is_expandable = [this](std::size_t i) { return lines[i].file < 0; };
        tree.on_is_expanded = [this](std::size_t i) { return expanded[lines[i].folder]; };
        tree.on_is_selected = [this](std::size_t i) { return i == tree_selected; };
        tree.on_activate = [this](std::size_t i, SelectMod) { tree_selected = i; };
        tree.on_toggle = [this](std::size_t i) {
            if (i >= lines.size() || lines[i].file >= 0) return;
            const std::size_t folder = lines[i].folder;
            expanded[folder] = !expanded[folder];
            flatten();
            status = std::string(expanded[folder] ? "Expanded" : "Collapsed") + " folder " + std::to_string(folder);
        };
    }

    void flatten() {
        lines.clear();
        for (std::size_t f = 0; f < kFolders; ++f) {
            lines.push_back({f, -1});
            if (!expanded[f]) continue;
            for (std::size_t file = 0; file < kFilesPerFolder; ++file) lines.push_back({f, int(file)});
        }
    }
};

inline void lists_page(View& v, ListsState& s) {
    View::Scope page = v.panel("lists");
    {
        View::Scope columns = v.container("", "columns");
        columns.attr("style", "display:flex;gap:16px;padding:16px");
        {
            View::Scope left = v.card("One million rows", "", "rows-card");
            left.attr("style", "flex:1 1 0;min-width:0");
            v.virtual_list("rows", s.rows, Axis::Vertical, "orv-virtual-host");
        }
        View::Scope right = v.card("Project", "", "tree-card");
        right.attr("style", "flex:1 1 0;min-width:0");
        v.virtual_tree("tree", s.tree, "orv-virtual-host");
    }
    v.text(s.status, "status");
}

// Hands the document's changes to the View's change bindings; true when
// the page must be built again (a change or a list scrolled).
inline bool deliver_list_changes(Document& document, View& view) {
    bool rebuild = !document.take_widget_scrolls().empty();
    const View::ValueExports bindings = view.change_bindings();
    for (const Document::WidgetChange& change : document.take_widget_changes()) {
        for (const auto& [name, handler] : bindings) {
            if (name != change.name || !handler) continue;
            handler(change.value);
            rebuild = true;
        }
    }
    return rebuild;
}

} // namespace orvaneui::demo
