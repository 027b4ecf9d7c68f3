// The settle at the end of a view-mutation batch, by the cheapest road that
// covers what the batch recorded.
#include "document/view_batch.hpp"

#include "core/trace.hpp"
#include "core/trace_line.hpp"
#include "core/trace_timer.hpp"
#include "css/cascade/style_resolver.hpp"
#include "document/document_settle.hpp"
#include "document/block_recollection.hpp"
#include "document/dirty_rects.hpp"
#include "document/dom_queries.hpp"
#include "document/html_load.hpp"
#include "document/live_mutation.hpp"
#include "document/restyle.hpp"
#include "document/reveal_tests.hpp"

#include <algorithm>
#include <cstdio>

namespace orvaneui::detail {

namespace {

// --- road 1: the whole document ------------------------------------------------------

void settle_global(DocumentImpl& doc) {
    TraceSpan span("settle.global");
    doc.journal.needs_global_settle = false;
    // The whole-document settle covers the recorded operations and roots, so they are dropped
    // instead of being replayed.
    doc.journal.attr_ops.clear();
    doc.journal.structure_roots.clear();
    ThresholdTimer timer(batch_trace_enabled(), 0.0, [](double ms) {
        TraceLine().str("[batch] structure-changed took ").fixed(ms, 2).str(" ms").emit();
    });
    settle_whole_document(doc);
}

// --- road 2: attributes only -------------------------------------------------------------

void settle_attributes(DocumentImpl& doc) {
    if (doc.journal.attr_ops.empty()) return;
    TraceSpan span("settle.attr");
    const TraceStopwatch watch(batch_trace_enabled());
    std::vector<DocumentImpl::AttrOp> ops = std::move(doc.journal.attr_ops);
    doc.journal.attr_ops.clear();
    // Stable, so among operations on the same root the earliest recorded comes first, and its
    // old_rect is the one the root keeps.
    std::stable_sort(ops.begin(), ops.end(), [](const auto& a, const auto& b) { return a.root < b.root; });

    // Ancestors sort first, so each operation folds into its outermost
    // changed ancestor.
    std::vector<DocumentImpl::AttrOp> roots;
    // A negative root names no block and takes in only its equals. With 9 inside 4, the roots 9,
    // 4, -1 sort to -1, 4, 9 and leave -1 and 4. A folded operation passes on its flags, not its
    // old_rect.
    for (const DocumentImpl::AttrOp& op : ops) {
        auto into = std::find_if(roots.begin(), roots.end(), [&](const DocumentImpl::AttrOp& r) {
            return r.root == op.root ||
                   (r.root >= 0 && op.root >= 0 && is_descendant_of_or_self(doc.blocks, op.root, r.root));
        });
        if (into != roots.end()) {
            into->rematch = into->rematch || op.rematch;
            into->relayout = into->relayout || op.relayout;
        } else {
            roots.push_back(op);
        }
    }

    for (const auto& r : roots) {
        if (r.rematch) rematch_stylesheet_matches_for_subtree(doc, r.root);
    }
    // The order matters: matches are renewed first, then cached styles are dropped, then the root
    // style is refreshed, because the restyle below resolves from the matches and can inherit from
    // the root.
    if (doc.styles.resolver) doc.styles.resolver->clear_cache();
    if (doc.journal.root_style_dirty) {
        doc.journal.root_style_dirty = false;
        refresh_root_style(doc);
    }
    for (auto& r : roots) {
        // A negative root restyles every block. The result can only raise relayout, so a request
        // recorded with the operation is never lost.
        const bool relayout = r.root < 0 ? restyle_all_blocks(doc) : restyle_subtree(doc, r.root);
        if (relayout) r.relayout = true;
    }
    bool rebuilt = false;
    // Tested after all roots are restyled, since the answer depends on their new styles. One
    // rebuild from the DOM serves every root, so the first hit ends the loop.
    for (const auto& r : roots) {
        if (selector_mutation_reveals_hidden_subtree(doc, r.root) || restyle_strands_a_box(doc, r.root)) {
            recollect_blocks_from_current_dom(doc);
            rebuilt = true;
            break;
        }
    }
    // After a rebuild every root is marked as needing layout, whatever its own flag says.
    for (const auto& r : roots) mark_live_mutation_dirty(doc, r.root, r.old_rect, rebuilt || r.relayout);
    if (batch_trace_enabled()) {
        TraceLine()
            .str("[batch] attr settle ops=").num(ops.size()).str(" roots=").num(roots.size()).str(" took ")
            .fixed(watch.total_ms(), 2).str(" ms")
            .emit();
    }
}

// --- road 3: scoped to the changed structure -----------------------------------------

void settle_scoped(DocumentImpl& doc) {
    TraceSpan span("settle.scoped");
    TraceStopwatch watch(batch_trace_enabled());
    std::vector<int> structure = std::move(doc.journal.structure_roots);
    doc.journal.structure_roots.clear();
    std::vector<DocumentImpl::AttrOp> ops = std::move(doc.journal.attr_ops);
    doc.journal.attr_ops.clear();

    // Sorting puts an ancestor before its descendants, so one pass finds the outermost roots. With
    // 7 inside 3, the roots 7, 3, 7 reduce to 3.
    std::sort(structure.begin(), structure.end());
    std::vector<int> kept;
    for (int root : structure) {
        const bool covered = std::any_of(kept.begin(), kept.end(), [&](int k) {
            return k == root || is_descendant_of_or_self(doc.blocks, root, k);
        });
        if (!covered) kept.push_back(root);
    }

    // Taken before the blocks are rebuilt, because afterwards the area the old content covered can
    // no longer be read from them.
    const Rect old_rect = document_visual_rect(doc);
    // This lap's result is discarded so that rematch_ms leaves out the time spent on the
    // rectangle.
    watch.lap_ms();
    for (int root : kept) {
        if (lxb_dom_element_t* element = element_for_block(doc, root)) {
            invalidate_style_cache_subtree(doc, lxb_dom_interface_node(element));
        }
        rematch_stylesheet_matches_for_subtree(doc, root);
    }

    // Attribute changes outside the rebuilt roots, one entry per root in
    // recorded order.
    std::vector<std::pair<int, bool>> outside;
    for (const DocumentImpl::AttrOp& op : ops) {
        if (op.root < 0) continue;
        const bool in_kept = std::any_of(kept.begin(), kept.end(), [&](int k) {
            return is_descendant_of_or_self(doc.blocks, op.root, k);
        });
        // The kept root's pass above has already dropped the cached styles and renewed the matches
        // for this block.
        if (in_kept) continue;
        auto it = std::find_if(outside.begin(), outside.end(), [&](const auto& e) { return e.first == op.root; });
        if (it != outside.end()) {
            // Only rematch is merged; relayout and old_rect are not needed here, as all blocks are
            // rebuilt and the document is dirtied from its whole old rectangle.
            it->second = it->second || op.rematch;
        } else {
            outside.emplace_back(op.root, op.rematch);
        }
    }
    for (const auto& [root, rematch] : outside) {
        // Cached styles go even when no rematch was asked for, since an attribute can change a
        // style while the matched rules stay the same.
        if (lxb_dom_element_t* element = element_for_block(doc, root)) {
            invalidate_style_cache_subtree(doc, lxb_dom_interface_node(element));
        }
        if (rematch) rematch_stylesheet_matches_for_subtree(doc, root);
    }

    const double rematch_ms = watch.lap_ms();
    // Must follow every use of the recorded roots: they are indices into the old block list, which
    // this call replaces.
    recollect_blocks_from_current_dom(doc);
    const double rebuild_ms = watch.lap_ms();

    mark_rebuilt_document_dirty(doc, old_rect);
    if (batch_trace_enabled()) {
        TraceLine()
            .str("[batch] SCOPED structure roots=").num(kept.size()).str(" rematch=").fixed(rematch_ms, 1)
            .str(" recollect=").fixed(rebuild_ms, 1).str(" total=").fixed(watch.total_ms(), 1).str(" ms")
            .emit();
    }
}

} // namespace

bool batch_trace_enabled() { return MutationTraceTimer::enabled(); }

void settle_view_batch(DocumentImpl& doc) {
    // The global flag outranks the rest. Structure roots come next because the scoped road also
    // handles attribute operations, while the attribute road looks at no structure. A batch that
    // recorded nothing falls to the attribute road, which returns at once.
    if (doc.journal.needs_global_settle) {
        settle_global(doc);
    } else if (doc.journal.structure_roots.empty()) {
        settle_attributes(doc);
    } else {
        settle_scoped(doc);
    }
    // Runs after whichever road was taken, including one that found nothing to do.
    doc.journal.settled();
}

} // namespace orvaneui::detail
