#include "document/block_recollection.hpp"

#include "css/cascade/style_resolver.hpp"
#include "document/block_helpers.hpp"
#include "document/block_list_builder.hpp"
#include "document/dirty_rects.hpp"
#include "document/dom_queries.hpp"
#include "document/dom_walk.hpp"
#include "document/element_styles_rematch.hpp"
#include "document/html_load.hpp"
#include "document/restyle.hpp"

#include <lexbor/html/interfaces/document.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

namespace orvaneui::detail {
namespace {

// What the rest of a rebuild does once the blocks are there. The positions
// a reload left waiting go to blocks the snapshot gives none.
void finish_rebuild(DocumentImpl& doc, std::vector<ScrollStateEntry> snapshot) {
    const std::size_t own = snapshot.size();
    snapshot.insert(snapshot.end(), doc.reload_scrolls.begin(), doc.reload_scrolls.end());
    doc.reload_scrolls = restore_scroll_state(doc, snapshot, own);
    doc.active_animation_count = count_animated_blocks(doc);
    doc.relayout_roots.clear();
    doc.layout_dirty = true;
    // Hover, active and focus name no block now; the chains follow the kept
    // state bits.
    doc.extensions.notify(doc, DocumentEvent::BlocksRecollected);
    doc.paint_dirty = true;
}

// The block an element's subtree starts at, when a rebuild of that subtree
// alone can make what a whole rebuild makes there: the element owns a block
// whose parent is its parent element's own block (not an inline run), so the
// blocks around the subtree do not depend on it. -1 otherwise.
int spliceable_block(const DocumentImpl& doc, lxb_dom_element_t* element) {
    const int b = block_index_for_exact_element(doc, element);
    if (b < 0) return -1;
    const int parent = doc.blocks[std::size_t(b)].parent;
    if (parent < 0 || parent >= b) return -1;
    lxb_dom_node_t* up = lxb_dom_interface_node(element)->parent;
    if (up == nullptr || !is_element_node(up)) return -1;
    return element_for_block(doc, parent) == lxb_dom_interface_element(up) ? b : -1;
}

// Replaces the blocks [b, subtree end) by those the element makes now. False
// (the list as it was) when the element's new block would not stand where the
// old one stood.
bool splice_subtree(DocumentImpl& doc, lxb_dom_element_t* element, int b) {
    std::vector<Block>& blocks = doc.blocks;
    const int parent = blocks[std::size_t(b)].parent;
    const std::size_t end = subtree_end(blocks, b);
    const ResolvedStyle parent_style = parent_style_context(doc, b);
    const std::size_t appended = blocks.size();
    if (collect_element_blocks(doc, element, parent_style, parent) != int(appended) ||
        blocks[appended].parent != parent) {
        blocks.erase(blocks.begin() + std::ptrdiff_t(appended), blocks.end());
        return false;
    }

    std::vector<Block> fresh(std::make_move_iterator(blocks.begin() + std::ptrdiff_t(appended)),
                             std::make_move_iterator(blocks.end()));
    blocks.erase(blocks.begin() + std::ptrdiff_t(appended), blocks.end());
    blocks.erase(blocks.begin() + b, blocks.begin() + std::ptrdiff_t(end));
    const std::ptrdiff_t grown = std::ptrdiff_t(fresh.size()) - std::ptrdiff_t(end - std::size_t(b));
    for (Block& block : fresh) {
        if (block.parent >= int(appended)) block.parent = block.parent - int(appended) + b;
    }
    const std::size_t after = std::size_t(b) + fresh.size();
    blocks.insert(blocks.begin() + b, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    for (std::size_t i = after; i < blocks.size(); ++i) {
        if (blocks[i].parent >= int(end)) blocks[i].parent += int(grown);
    }
    doc.changed_blocks().rebuilt(std::size_t(b), end, after, parent);
    return true;
}

} // namespace

void recollect_blocks_from_current_dom(DocumentImpl& doc) {
    if (doc.html_document == nullptr) return;
    std::vector<ScrollStateEntry> snapshot = snapshot_scroll_state(doc, true);
    // Re-acquired first and in their old slot order, so hover, active and
    // focus survive the new store.
    const auto saved = doc.styles.style_store.element_states();

    while (!doc.blocks.empty()) doc.blocks.pop_back();
    doc.positions.clear();
    doc.changed_blocks().rebuilt_whole();
    doc.merged_inline_elements.clear();
    doc.block_index.invalidate();
    doc.hit_index.invalidate();
    doc.styles.style_store.reset();
    for (const auto& [element, state] : saved) {
        doc.styles.style_store.state_bits(doc.styles.style_store.acquire(element)) = state;
    }

    doc.active_animation_count = 0;
    if (doc.styles.resolver != nullptr) doc.styles.resolver->clear_cache();
    refresh_root_style(doc);
    collect_blocks(doc, block_list_start(doc), doc.styles.root_style, -1);
    doc.collected_text_stale = false;
    finish_rebuild(doc, std::move(snapshot));
}

bool recollect_blocks_below(DocumentImpl& doc, const std::vector<lxb_dom_node_t*>& roots) {
    if (doc.html_document == nullptr) return false;
    std::vector<std::pair<int, lxb_dom_element_t*>> starts;
    for (lxb_dom_node_t* root : roots) {
        if (!is_element_node(root)) return false;
        lxb_dom_element_t* element = lxb_dom_interface_element(root);
        const int b = spliceable_block(doc, element);
        if (b < 0) return false;
        starts.emplace_back(b, element);
    }
    std::vector<ScrollStateEntry> snapshot = snapshot_scroll_state(doc, true);
    // From the last, so the earlier starts keep their indices.
    std::sort(starts.begin(), starts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    if (doc.styles.resolver != nullptr) doc.styles.resolver->clear_cache();
    for (const auto& [b, element] : starts) {
        if (!splice_subtree(doc, element, b)) {
            recollect_blocks_from_current_dom(doc);
            return true;
        }
    }
    doc.block_index.invalidate();
    doc.hit_index.invalidate();
    // As fresh blocks have them: nothing laid out, nothing scrolled but what
    // the snapshot gives back.
    doc.positions.clear();
    for (Block& block : doc.blocks) {
        block.doc_rect = {};
        block.doc_rectf = {};
        block.scroll_y = 0;
        block.content_h = 0;
    }
    finish_rebuild(doc, std::move(snapshot));
    return true;
}

bool rematch_stylesheet_matches_for_subtree(DocumentImpl& doc, int block_index) {
    if (doc.html_document == nullptr) return false;
    lxb_dom_node_t* start = nullptr;
    if (block_index >= 0 && std::size_t(block_index) < doc.blocks.size()) {
        lxb_dom_element_t* element = doc.styles.style_store.element_of(doc.blocks[std::size_t(block_index)].element);
        if (element != nullptr) start = lxb_dom_interface_node(element);
    }
    if (start == nullptr) start = block_list_start(doc);
    return rematch_stylesheet_matches_below(doc, start);
}

bool rematch_stylesheet_matches_below(DocumentImpl& doc, lxb_dom_node_t* start) {
    for (lxb_dom_node_t* n = start; n != nullptr; n = next_in_subtree(n, start)) {
        if (!is_element_node(n) || n->ns != LXB_NS_HTML) continue;
        if (rematch_element_styles(lxb_dom_interface_element(n), doc.styles.rule_index) != LXB_STATUS_OK) return false;
    }
    return true;
}

void mark_rebuilt_document_dirty(DocumentImpl& doc, const Rect& old_rect) {
    doc.extensions.notify(doc, DocumentEvent::HoverForgotten);
    mark_live_mutation_dirty(doc, -1, old_rect, true);
    doc.paint_dirty = true;
}

} // namespace orvaneui::detail
