#include "document/block_recollection.hpp"

#include "css/cascade/style_resolver.hpp"
#include "document/block_helpers.hpp"
#include "document/block_list_builder.hpp"
#include "document/dirty_rects.hpp"
#include "document/dom_walk.hpp"
#include "document/element_styles_rematch.hpp"
#include "document/html_load.hpp"

#include <lexbor/html/interfaces/document.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace orvaneui::detail {

void recollect_blocks_from_current_dom(DocumentImpl& doc) {
    if (doc.html_document == nullptr) return;
    const std::vector<ScrollStateEntry> snapshot = snapshot_scroll_state(doc, true);
    // Re-acquired first and in their old slot order, so hover, active and
    // focus survive the new store.
    const auto saved = doc.styles.style_store.element_states();

    while (!doc.blocks.empty()) doc.blocks.pop_back();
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
    restore_scroll_state(doc, snapshot);
    doc.active_animation_count = count_animated_blocks(doc);

    doc.relayout_roots.clear();
    doc.layout_dirty = true;
    // Hover, active and focus name no block now; the chains follow the kept
    // state bits.
    doc.extensions.notify(doc, DocumentEvent::BlocksRecollected);
    doc.paint_dirty = true;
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
