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

#include <lexbor/html/interfaces/document.h>

namespace orvaneui::detail {
namespace {

// "[settle]   rematch(all)=%.1f ms  recollect=%.1f ms%s", whatever the C locale.
void trace_settle(double rematch_ms, double recollect_ms, bool rematch_skipped) {
    TraceLine line;
    line.str("[settle]   rematch(all)=").fixed(rematch_ms, 1).str(" ms  recollect=").fixed(recollect_ms, 1).str(" ms");
    if (rematch_skipped) line.str("  (rematch skipped: bootstrap)");
    line.emit();
}

} // namespace

void settle_whole_document(DocumentImpl& doc) {
    const Rect old_rect = document_visual_rect(doc);
    TraceStopwatch watch(MutationTraceTimer::enabled());
    if (doc.styles.resolver) doc.styles.resolver->clear_cache();
    // A View-driven document reloads everything at its next rebuild after a
    // dock gesture, so the whole-document rematch would be thrown away.
    const bool skip_rematch = doc.dock_structure_dirty && doc.view_batches_seen;
    if (!skip_rematch) {
        if (doc.html_document != nullptr) {
            if (lxb_html_body_element_t* body = lxb_html_document_body_element(doc.html_document)) {
                parse_inline_styles_deep(lxb_dom_interface_node(body));
            }
        }
        rematch_stylesheet_matches_for_subtree(doc, -1);
    }
    const double rematch_ms = watch.lap_ms();
    recollect_blocks_from_current_dom(doc);
    const double recollect_ms = watch.lap_ms();
    if (watch.on()) trace_settle(rematch_ms, recollect_ms, skip_rematch);
    debug_validate_attr_lists(doc, "dock-structure-changed");

    mark_rebuilt_document_dirty(doc, old_rect);
}

} // namespace orvaneui::detail
