// Stand-ins until the dock settle and the attribute-list sweep land.
#include "dock/dock_structure_changed.hpp"
#include "document/attr_list_check.hpp"
#include "document/block_recollection.hpp"
#include "document/dirty_rects.hpp"
#include "css/style_resolver.hpp"

namespace orvaneui::detail {

void dock_structure_changed(DocumentImpl& doc) {
    // Taken before the blocks are collected again, so that the area drawn until now can still be
    // passed on as dirty.
    const Rect old_rect = document_visual_rect(doc);
    if (doc.resolver) doc.resolver->clear_cache();
    rematch_stylesheet_matches_for_subtree(doc, -1);
    recollect_blocks_from_current_dom(doc);
    // Indices held from before the recollection may name other blocks now, so hover and active
    // state start empty.
    doc.hovered_block = doc.active_block = -1;
    doc.hover_chain.clear();
    doc.active_chain.clear();
    mark_live_mutation_dirty(doc, -1, old_rect, true);
    doc.paint_dirty = true;
}

void debug_validate_attr_lists(DocumentImpl&, const char*) {}

} // namespace orvaneui::detail
