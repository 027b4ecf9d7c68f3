#include "document/document_settle.hpp"

#include "core/text_buffer.hpp"
#include "css/cascade/style_resolver.hpp"
#include "document/attr_list_check.hpp"
#include "document/block_recollection.hpp"
#include "document/dirty_rects.hpp"
#include "document/document_impl.hpp"
#include "document/html_load.hpp"
#include "document/live_mutation.hpp"

#include <lexbor/html/interfaces/document.h>

#include <chrono>
#include <cstdio>

namespace orvaneui::detail {
namespace {

using Clock = std::chrono::steady_clock;

double ms_between(Clock::time_point from, Clock::time_point to) {
    return double(std::chrono::duration_cast<std::chrono::nanoseconds>(to - from).count()) / 1e6;
}

// "[settle]   rematch(all)=%.1f ms  recollect=%.1f ms%s", whatever the C locale.
void trace_settle(double rematch_ms, double recollect_ms, bool rematch_skipped) {
    char line[160];
    TextBuffer text(line, sizeof line);
    text.str("[settle]   rematch(all)=").fixed(rematch_ms, 1).str(" ms  recollect=").fixed(recollect_ms, 1).str(" ms");
    if (rematch_skipped) text.str("  (rematch skipped: bootstrap)");
    text.str("\n");
    if (text.finish() == 0) return;
    std::fputs(line, stderr);
    std::fflush(stderr);
}

} // namespace

void settle_whole_document(DocumentImpl& doc) {
    const Rect old_rect = document_visual_rect(doc);
    const Clock::time_point start = Clock::now();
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
    const Clock::time_point rematched = Clock::now();
    recollect_blocks_from_current_dom(doc);
    const Clock::time_point recollected = Clock::now();
    if (MutationTraceTimer::enabled()) {
        trace_settle(ms_between(start, rematched), ms_between(rematched, recollected), skip_rematch);
    }
    debug_validate_attr_lists(doc, "dock-structure-changed");

    mark_rebuilt_document_dirty(doc, old_rect);
}

} // namespace orvaneui::detail
