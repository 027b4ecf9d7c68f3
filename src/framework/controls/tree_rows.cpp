// Foldouts and subpanels that collapse from their headers, and tree rows
// that collapse and expand from their chevrons.
#include "controls/row_controls.hpp"
#include "core/tavrin_classes.hpp"

#include "css/text/declaration_text.hpp"
#include "document/block_helpers.hpp"
#include "document/dom_queries.hpp"
#include "document/dom_walk.hpp"
#include "document/live_mutation.hpp"
#include "document/attribute_pass.hpp"
#include "document/class_tokens.hpp"
#include "document/control_attributes.hpp"
#include "document/widget_changes.hpp"
#include "document/writes.hpp"

#include <algorithm>
#include <array>
#include <charconv>

namespace orvaneui::detail {
namespace {

// Caps the depth that tree_row_depth returns. The visibility pass indexes an array by depth
// without a bounds check of its own, so the array's size and this cap have to move together.
constexpr int kMaxDepth = 128;

// Class names for one kind of collapsing block. The two state tokens sit on different elements and
// have opposite senses: `collapsed` goes on the container, `open` on its chevron, so a toggle
// always sets one and clears the other.
struct Collapsible {
    std::string_view container;
    std::string_view chevron;
    std::string_view collapsed;
    std::string_view open;
};

constexpr Collapsible kSubpanel{tvr::kSubpanel, tvr::kSubpanelChevron, tvr::kSubpanelCollapsed,
                                tvr::kSubpanelChevronOpen};
constexpr Collapsible kFoldout{tvr::kFoldout, tvr::kFoldoutChevron, tvr::kFoldoutCollapsed, tvr::kFoldoutChevronOpen};

// Where the visibility pass writes: through one settle of the tree's
// subtree, or straight into the DOM when the whole document is settled
// afterwards.
struct RowWriter {
    AttributePass* pass = nullptr; // null: direct writes

    bool set_hidden(lxb_dom_element_t* row, bool hidden) const {
        if (pass != nullptr) return hidden ? pass->set(row, "hidden", "") : pass->remove(row, "hidden");
        // Presence alone counts as hidden, whatever the attribute's value. A row already in the
        // wanted state is left alone and reported as unchanged.
        if (has_attr(row, "hidden") == hidden) return false;
        return hidden ? write_attribute(row, "hidden", "") : remove_attribute(row, "hidden");
    }
    bool set_class(lxb_dom_element_t* element, std::string_view token, bool on) const {
        return pass != nullptr ? pass->set_class(element, token, on) : write_class_token(element, token, on);
    }
};

// A row with what the visibility pass reads of it: its first chevron
// (itself included, null when none) and its depth.
struct TreeRow {
    lxb_dom_element_t* row;
    lxb_dom_element_t* chevron;
    int depth;
};

// Climbs from `node` and stops before testing `root`, so `root` itself never counts as an
// ancestor. A node counts as containing itself.
bool contains_node(const lxb_dom_node_t* ancestor, const lxb_dom_node_t* node, const lxb_dom_node_t* root) {
    for (const lxb_dom_node_t* n = node; n != nullptr && n != root; n = n->parent) {
        if (n == ancestor) return true;
    }
    return false;
}

// collect_tree_rows with each row's first_descendant_with_class chevron, in
// one walk instead of a second walk per row: a chevron is the first one of
// every row above it that has none yet. The rows still open around the walk
// form a chain of ancestors, as a preorder walk never comes back into a
// subtree it has left.
std::vector<TreeRow> collect_rows_with_chevrons(lxb_dom_element_t* tree) {
    std::vector<TreeRow> rows;
    if (tree == nullptr) return rows;
    const lxb_dom_node_t* root = lxb_dom_interface_node(tree);
    // Local copies fold into immediates; the shared constants themselves
    // are read through the GOT on every row (inline variables may be
    // interposed in position-independent code).
    constexpr std::string_view kRowClass = tvr::kTreeRow;
    constexpr std::string_view kChevronClass = tvr::kTreeChevron;
    std::vector<std::size_t> open_rows;
    for (lxb_dom_node_t* n = next_in_subtree(lxb_dom_interface_node(tree), root); n != nullptr;
         n = next_in_subtree(n, root)) {
        if (!is_element_node(n)) continue;
        lxb_dom_element_t* e = lxb_dom_interface_element(n);
        const std::string_view classes = class_attr_view(e);
        const bool row = class_tokens_contain(classes, kRowClass);
        const bool chevron = class_tokens_contain(classes, kChevronClass);
        if (!row && !chevron) continue;
        // Rows the walk has left are dropped only when the next row or chevron turns up, since the
        // chain is not consulted in between. Popping from the back is enough because the innermost
        // row is always last.
        while (!open_rows.empty() &&
               !contains_node(lxb_dom_interface_node(rows[open_rows.back()].row), n, root)) {
            open_rows.pop_back();
        }
        // The row is added before the chevron is handed out, so an element carrying both classes
        // becomes its own chevron.
        if (row) {
            rows.push_back(TreeRow{e, nullptr, tree_row_depth(e)});
            open_rows.push_back(rows.size() - 1);
        }
        if (!chevron) continue;
        // With row A holding row B, and B holding the chevron, both A and B receive it. A later
        // chevron inside A finds the chain empty and is ignored.
        for (std::size_t at : open_rows) {
            if (rows[at].chevron == nullptr) rows[at].chevron = e;
        }
        open_rows.clear(); // each has its chevron now
    }
    return rows;
}

// Whether the row at `at` has children: a following row exactly one level
// deeper comes before any row at its own level or above.
bool row_has_children(const std::vector<TreeRow>& rows, std::size_t at) {
    const int depth = rows[at].depth;
    for (std::size_t i = at + 1; i < rows.size(); ++i) {
        if (rows[i].depth <= depth) return false;
        // For depths 1, 3, 2 the row at depth 3 is passed over and the one at depth 2 makes the
        // first row a parent. For 1, 1, 2 the search from the first row ends at once with false.
        if (rows[i].depth == depth + 1) return true;
    }
    return false;
}

// Derives each row's hidden state and each chevron's leaf class from the chevrons' open classes in
// one forward pass. `open[d]` says whether the latest row at depth d lets its descendants show.
// For depths 0, 1, 2, 1 with only the second row closed, `open[1]` is false, so the third row is
// hidden. The fourth looks only at `open[0]` and stays visible.
bool visibility_pass(const RowWriter& writer, const std::vector<TreeRow>& rows) {
    std::array<bool, kMaxDepth + 1> open;
    open.fill(true);
    bool changed = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int m = rows[i].depth;
        // Every level above must be open, not just the nearest. Closing an outer row therefore
        // hides whole branches while inner chevrons keep their own open class, and reopening it
        // brings back the earlier arrangement.
        const bool shown = m == 0 || std::all_of(open.begin(), open.begin() + m, [](bool o) { return o; });
        changed |= writer.set_hidden(rows[i].row, !shown);
        lxb_dom_element_t* chevron = rows[i].chevron;
        if (chevron != nullptr) {
            const bool children = row_has_children(rows, i);
            changed |= writer.set_class(chevron, tvr::kTreeChevronLeaf, !children);
            // The open class is read here, so a caller that toggles a chevron has to write that
            // class before running the pass.
            open[std::size_t(m)] = children && class_list_contains(chevron, tvr::kTreeChevronOpen);
        } else {
            // A row without a chevron cannot be collapsed, so its descendants depend only on the
            // levels above it.
            open[std::size_t(m)] = true;
        }
        // Forgets deeper levels left over from the previous branch; otherwise a closed row there
        // would hide rows under this one. At depth 128 the range is empty.
        std::fill(open.begin() + m + 1, open.end(), true);
    }
    return changed;
}

} // namespace

int tree_row_depth(lxb_dom_element_t* row) {
    if (row == nullptr) return 0;
    const std::string value = find_decl_value(attr_view(row, "style"), "--depth");
    int depth = 0;
    // Parsing stops at the first character that is not part of the integer, so "3px" gives 3 and
    // "2.7" gives 2. An empty or non-numeric value fails and ends up as depth 0.
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), depth);
    (void)end;
    // On overflow from_chars leaves `depth` untouched, so the sign is taken from the text: a huge
    // positive number becomes the cap and a huge negative one 0.
    if (ec == std::errc::result_out_of_range) return value.starts_with('-') ? 0 : kMaxDepth;
    if (ec != std::errc() || depth <= 0) return 0;
    return std::min(depth, kMaxDepth);
}

std::vector<lxb_dom_element_t*> collect_tree_rows(lxb_dom_element_t* tree) {
    std::vector<lxb_dom_element_t*> rows;
    if (tree == nullptr) return rows;
    const lxb_dom_node_t* root = lxb_dom_interface_node(tree);
    for (lxb_dom_node_t* n = next_in_subtree(lxb_dom_interface_node(tree), root); n != nullptr;
         n = next_in_subtree(n, root)) {
        if (is_element_node(n) && class_list_contains(lxb_dom_interface_element(n), tvr::kTreeRow)) {
            rows.push_back(lxb_dom_interface_element(n));
        }
    }
    return rows;
}

std::vector<lxb_dom_element_t*> tree_row_subtree(lxb_dom_element_t* row) {
    std::vector<lxb_dom_element_t*> rows;
    if (!class_list_contains(row, tvr::kTreeRow)) return rows;
    rows.push_back(row);
    const int depth = tree_row_depth(row);
    // Tree rows are treated as flat siblings whose nesting lies only in their depth. Text nodes
    // are skipped, but the first element that is not a tree row, or is no deeper than the starting
    // row, ends the subtree.
    for (lxb_dom_node_t* n = lxb_dom_interface_node(row)->next; n != nullptr; n = n->next) {
        if (!is_element_node(n)) continue;
        lxb_dom_element_t* e = lxb_dom_interface_element(n);
        if (!class_list_contains(e, tvr::kTreeRow) || tree_row_depth(e) <= depth) break;
        rows.push_back(e);
    }
    return rows;
}

// Brings leaf classes and hidden attributes in line with the open classes already on the chevrons,
// which it does not change. A null tree yields no rows, so nothing is written.
void repair_tree_chevrons(lxb_dom_element_t* tree) { visibility_pass(RowWriter{}, collect_rows_with_chevrons(tree)); }

bool toggle_tavrin_collapse_control(DocumentImpl& doc, int block) {
    const int count = int(doc.blocks.size());
    const Collapsible* kind = nullptr;
    lxb_dom_element_t* header = nullptr;
    for (int i = block; i >= 0 && i < count && kind == nullptr; i = doc.blocks[std::size_t(i)].parent) {
        lxb_dom_element_t* e = element_for_block(doc, i);
        if (e == nullptr) continue;
        // Tested on the way up, before a header is reached, so a press on a close button or tool
        // area inside a header does not also collapse the block.
        if (class_list_contains(e, tvr::kSubpanelClose) || class_list_contains(e, tvr::kFoldoutTools)) return false;
        if (class_list_contains(e, tvr::kSubpanelHeader)) {
            kind = &kSubpanel;
        } else if (class_list_contains(e, tvr::kFoldoutHeader)) {
            kind = &kFoldout;
        }
        if (kind != nullptr) header = e;
    }
    if (kind == nullptr) return false;
    lxb_dom_element_t* container = nearest_ancestor_with_class(header, kind->container);
    if (container == nullptr) return false;
    lxb_dom_element_t* chevron = first_descendant_with_class(container, kind->chevron);
    // Read once before either write, so container and chevron get opposite tokens from the same
    // state, even if they disagreed before. The event below uses it as well: a container that was
    // collapsed reports "open".
    const bool was_collapsed = class_list_contains(container, kind->collapsed);
    bool changed = set_element_class_token(doc, container, kind->collapsed, !was_collapsed);
    if (chevron != nullptr) changed |= set_element_class_token(doc, chevron, kind->open, was_collapsed);
    emit_widget_change(doc, container, was_collapsed ? "open" : "closed", false);
    return changed;
}

bool toggle_tvr_tree_chevron_control(DocumentImpl& doc, int block) {
    const int count = int(doc.blocks.size());
    lxb_dom_element_t* chevron = nullptr;
    for (int i = block; i >= 0 && i < count && chevron == nullptr; i = doc.blocks[std::size_t(i)].parent) {
        lxb_dom_element_t* e = element_for_block(doc, i);
        if (class_list_contains(e, tvr::kTreeChevron)) chevron = e;
    }
    if (chevron == nullptr || class_list_contains(chevron, tvr::kTreeChevronLeaf)) return false;
    lxb_dom_element_t* row = nearest_ancestor_with_class(chevron, tvr::kTreeRow);
    lxb_dom_element_t* tree = nearest_ancestor_with_class(row, tvr::kTree);
    if (row == nullptr || tree == nullptr) return false;

    const std::vector<TreeRow> rows = collect_rows_with_chevrons(tree);
    const auto at = std::find_if(rows.begin(), rows.end(), [row](const TreeRow& r) { return r.row == row; });
    if (at == rows.end()) return false;
    // Checks the actual rows and not just the leaf class, which may be out of date. The same list
    // serves the pass below, as the toggle alters neither the row order nor the depths.
    if (!row_has_children(rows, std::size_t(at - rows.begin()))) return false;

    const bool was_open = class_list_contains(chevron, tvr::kTreeChevronOpen);
    AttributePass pass(doc, tree);
    // The chevron changes first because the visibility pass works from its open class. That pass's
    // own result is ignored; finish() reports for the toggle and the row updates together.
    pass.set_class(chevron, tvr::kTreeChevronOpen, !was_open);
    visibility_pass(RowWriter{&pass}, rows);
    const bool changed = pass.finish();
    emit_widget_change(doc, tree, was_open ? "closed" : "open", false);
    return changed;
}

} // namespace orvaneui::detail
