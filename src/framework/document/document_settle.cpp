#include "document/document_settle.hpp"

#include "core/trace_line.hpp"
#include "core/trace_timer.hpp"
#include "css/cascade/style_resolver.hpp"
#include "document/attr_list_check.hpp"
#include "document/block_recollection.hpp"
#include "document/dirty_rects.hpp"
#include "document/document_impl.hpp"
#include "document/html_load.hpp"
#include "document/live_mutation.hpp"
#include "document/selector_relevance.hpp"

#include <lexbor/html/interfaces/document.h>

#include <algorithm>
#include <unordered_set>

namespace orvaneui::detail {
namespace {

// "[settle]   rematch(all)=%.1f ms  recollect=%.1f ms%s", whatever the C locale.
void trace_settle(double rematch_ms, double recollect_ms, bool rematch_skipped) {
    TraceLine line;
    line.str("[settle]   rematch(all)=").fixed(rematch_ms, 1).str(" ms  recollect=").fixed(recollect_ms, 1).str(" ms");
    if (rematch_skipped) line.str("  (rematch skipped: bootstrap)");
    line.emit();
}

void rematch_whole_document(DocumentImpl& doc) {
    if (doc.html_document != nullptr) {
        if (lxb_html_body_element_t* body = lxb_html_document_body_element(doc.html_document)) {
            parse_inline_styles_deep(lxb_dom_interface_node(body));
        }
    }
    rematch_stylesheet_matches_for_subtree(doc, -1);
}

// Whether the node hangs in the document (a detached subtree's root has no
// parent; the document node is the top of an attached one).
bool in_document(lxb_dom_node_t* node) {
    while (node->parent != nullptr) node = node->parent;
    return node->type == LXB_DOM_NODE_TYPE_DOCUMENT;
}

// The roots that hang in the document and lie below no other root.
std::vector<lxb_dom_node_t*> outermost_attached(const std::vector<lxb_dom_element_t*>& roots) {
    std::unordered_set<const lxb_dom_node_t*> named;
    for (lxb_dom_element_t* root : roots) named.insert(lxb_dom_interface_node(root));
    std::vector<lxb_dom_node_t*> out;
    for (lxb_dom_element_t* root : roots) {
        lxb_dom_node_t* node = lxb_dom_interface_node(root);
        bool below_another = false;
        for (lxb_dom_node_t* up = node->parent; up != nullptr && !below_another; up = up->parent) {
            below_another = named.count(up) != 0;
        }
        if (!below_another && in_document(node)) out.push_back(node);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void rematch_below(DocumentImpl& doc, const std::vector<lxb_dom_node_t*>& roots) {
    for (lxb_dom_node_t* root : roots) {
        parse_inline_styles_deep(root);
        rematch_stylesheet_matches_below(doc, root);
    }
}

// The settle around `rematch`, which brings the stylesheet matches up to
// date, and `rebuild`, which the blocks.
template <class Rematch, class Rebuild>
void settle(DocumentImpl& doc, Rematch&& rematch, Rebuild&& rebuild) {
    const Rect old_rect = document_visual_rect(doc);
    TraceStopwatch watch(MutationTraceTimer::enabled());
    if (doc.styles.resolver) doc.styles.resolver->clear_cache();
    // A View-driven document reloads everything at its next rebuild after a
    // dock gesture, so the whole-document rematch would be thrown away.
    const bool skip_rematch = doc.dock_structure_dirty && doc.view_batches_seen;
    if (!skip_rematch) rematch();
    const double rematch_ms = watch.lap_ms();
    rebuild();
    const double recollect_ms = watch.lap_ms();
    if (watch.on()) trace_settle(rematch_ms, recollect_ms, skip_rematch);
    debug_validate_attr_lists(doc, "dock-structure-changed");

    mark_rebuilt_document_dirty(doc, old_rect);
    doc.journal.settled();
}

} // namespace

void settle_whole_document(DocumentImpl& doc) {
    settle(doc, [&] { rematch_whole_document(doc); }, [&] { recollect_blocks_from_current_dom(doc); });
}

void settle_document_below(DocumentImpl& doc, const std::vector<lxb_dom_element_t*>& roots) {
    // :has() makes an element's match depend on elements outside its subtree.
    if (sheets_have_relational_selectors(doc)) {
        settle_whole_document(doc);
        return;
    }
    const std::vector<lxb_dom_node_t*> below = outermost_attached(roots);
    settle(doc, [&] { rematch_below(doc, below); },
           [&] {
               if (!recollect_blocks_below(doc, below)) recollect_blocks_from_current_dom(doc);
           });
}

} // namespace orvaneui::detail
