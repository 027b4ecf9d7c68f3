// The one settle: the strategy chosen from the write journal, and the
// below-roots and whole-document strategies (the exact restyle lives in
// settle_exact.cpp).
#include "document/settle.hpp"

#include "core/trace.hpp"
#include "core/trace_line.hpp"
#include "core/trace_timer.hpp"
#include "css/cascade/style_resolver.hpp"
#include "document/attr_list_check.hpp"
#include "document/block_recollection.hpp"
#include "document/dirty_rects.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "document/html_load.hpp"
#include "document/live_mutation.hpp"
#include "document/restyle.hpp"
#include "document/selector_relevance.hpp"
#include "document/settle_strategies.hpp"
#include "document/view_batch.hpp"

#include <lexbor/html/interfaces/document.h>

#include <algorithm>
#include <unordered_set>

namespace orvaneui::detail {
namespace {

// --- the whole document, or below element roots ----------------------------------------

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

// The rebuild around `rematch`, which brings the stylesheet matches up to
// date, and `rebuild`, which the blocks.
template <class Rematch, class Rebuild>
void rebuild_document(DocumentImpl& doc, Rematch&& rematch, Rebuild&& rebuild) {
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
}

// `batch_line`: the request came from a view batch, whose trace line follows.
void settle_whole(DocumentImpl& doc, bool batch_line) {
    TraceSpan span("settle.global");
    ThresholdTimer timer(batch_line && batch_trace_enabled(), 0.0, [](double ms) {
        TraceLine().str("[batch] structure-changed took ").fixed(ms, 2).str(" ms").emit();
    });
    rebuild_document(doc, [&] { rematch_whole_document(doc); }, [&] { recollect_blocks_from_current_dom(doc); });
}

void settle_below_elements(DocumentImpl& doc, const std::vector<lxb_dom_element_t*>& roots) {
    // :has() makes an element's match depend on elements outside its subtree.
    if (sheets_have_relational_selectors(doc)) return settle_whole(doc, false);
    const std::vector<lxb_dom_node_t*> below = outermost_attached(roots);
    rebuild_document(doc, [&] { rematch_below(doc, below); },
                     [&] {
                         if (!recollect_blocks_below(doc, below)) recollect_blocks_from_current_dom(doc);
                     });
}

// --- below a view batch's structure roots --------------------------------------------

void settle_below_blocks(DocumentImpl& doc) {
    TraceSpan span("settle.scoped");
    TraceStopwatch watch(batch_trace_enabled());
    std::vector<int> structure = std::move(doc.journal.structure_roots);
    doc.journal.structure_roots.clear();
    std::vector<DocumentImpl::AttrOp> ops = std::move(doc.journal.attr_ops);
    doc.journal.attr_ops.clear();

    std::sort(structure.begin(), structure.end());
    std::vector<int> kept;
    for (int root : structure) {
        const bool covered = std::any_of(kept.begin(), kept.end(), [&](int k) {
            return k == root || is_descendant_of_or_self(doc.blocks, root, k);
        });
        if (!covered) kept.push_back(root);
    }

    const Rect old_rect = document_visual_rect(doc);
    watch.lap_ms();
    // A write whose selectors reach a top-level block's siblings has the
    // whole document as its root: every element is rematched, which covers
    // the rebuilt roots and the other writes (the recollection below drops
    // every cached style).
    const bool whole = std::any_of(ops.begin(), ops.end(), [](const auto& op) { return op.root < 0 && op.rematch; });
    if (whole) rematch_stylesheet_matches_for_subtree(doc, -1);
    for (int root : kept) {
        if (lxb_dom_element_t* element = element_for_block(doc, root)) {
            invalidate_style_cache_subtree(doc, lxb_dom_interface_node(element));
        }
        if (!whole) rematch_stylesheet_matches_for_subtree(doc, root);
    }

    // Attribute changes outside the rebuilt roots, one entry per root in
    // recorded order.
    std::vector<std::pair<int, bool>> outside;
    for (const DocumentImpl::AttrOp& op : ops) {
        if (op.root < 0 || whole) continue;
        const bool in_kept = std::any_of(kept.begin(), kept.end(), [&](int k) {
            return is_descendant_of_or_self(doc.blocks, op.root, k);
        });
        if (in_kept) continue;
        auto it = std::find_if(outside.begin(), outside.end(), [&](const auto& e) { return e.first == op.root; });
        if (it != outside.end()) {
            it->second = it->second || op.rematch;
        } else {
            outside.emplace_back(op.root, op.rematch);
        }
    }
    for (const auto& [root, rematch] : outside) {
        if (lxb_dom_element_t* element = element_for_block(doc, root)) {
            invalidate_style_cache_subtree(doc, lxb_dom_interface_node(element));
        }
        if (rematch) rematch_stylesheet_matches_for_subtree(doc, root);
    }

    const double rematch_ms = watch.lap_ms();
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

namespace {

// Whether the node hangs in the document.
bool attached(lxb_dom_element_t* element) { return element != nullptr && in_document(lxb_dom_interface_node(element)); }

// The eager writes left for this settle, each restyled exactly, in the order
// they were first written. Each is measured against the blocks as they are
// now, which the writes before it in this settle may have rebuilt. A write to
// an element that left the document restyles nothing: the blocks lost it with
// the removal. False when a rematch failed (the blocks were then rebuilt from
// the DOM).
bool settle_pending_writes(DocumentImpl& doc) {
    if (doc.journal.pending_writes.empty()) return true;
    // The records leave the journal first, so that a settle the strategy may
    // cause finds them gone; their storage goes back to it afterwards, so
    // that the next writes find room.
    std::vector<PendingWrite> writes;
    writes.swap(doc.journal.pending_writes);
    bool rematched = true;
    for (const PendingWrite& p : writes) {
        if (!attached(p.element)) continue;
        const MutationTraceTimer timer(p.is_set ? "set" : "remove", p.name);
        EagerWrite w = eager_write_scope(doc, p.element, p.name, p.old_value, p.value, p.is_set, p.gen_hit, &p.block);
        w.refreshed = true;
        rematched = settle_eager_write(doc, w) && rematched;
    }
    writes.clear();
    if (doc.journal.pending_writes.empty()) writes.swap(doc.journal.pending_writes);
    return rematched;
}

// The text writes left for this settle, in order. A write to an element that
// left the document changes nothing: the blocks lost it with the removal.
void settle_pending_texts(DocumentImpl& doc) {
    if (doc.journal.pending_texts.empty()) return;
    // The records leave the journal first, as the pending writes do.
    std::vector<PendingText> texts;
    texts.swap(doc.journal.pending_texts);
    for (const PendingText& t : texts) {
        if (attached(t.element)) settle_text_write(doc, t);
    }
}

// The strategy the journal's summary asks, widest first.
SettleStrategy strategy_owed(std::uint8_t owed) {
    if (owed & WriteJournal::kOwesWhole) return SettleStrategy::WholeDocument;
    if (owed & WriteJournal::kOwesBelow) return SettleStrategy::BelowRoots;
    return SettleStrategy::ExactRestyle;
}

} // namespace

SettleStrategy settle_strategy(const DocumentImpl& doc) {
    return doc.journal.owes() ? strategy_owed(doc.journal.owed()) : SettleStrategy::Nothing;
}

namespace {

// `whole_requested`: a writer asked for the whole document outside a batch.
bool settle_journal(DocumentImpl& doc, bool whole_requested) {
    WriteJournal& j = doc.journal;
    // Most reads find nothing to settle: one test of the journal's summary.
    const std::uint8_t owed = j.owed();
    if (owed == 0) {
        j.settled();
        return true;
    }
    const SettleStrategy strategy = strategy_owed(owed);
    ++doc.settles;
    // Pending writes came before whatever a wider strategy settles (every
    // scope that writes past them settles first as it opens). A waiting text
    // came before the attribute writes waiting with it: each text write
    // settles what waits before it.
    bool rematched = true;
    if (strategy != SettleStrategy::WholeDocument) {
        settle_pending_texts(doc);
        rematched = settle_pending_writes(doc);
    }
    switch (strategy) {
    case SettleStrategy::WholeDocument:
        // It covers whatever else the journal holds.
        j.clear_records();
        settle_whole(doc, !whole_requested);
        break;
    case SettleStrategy::BelowRoots:
        if (j.below_entries_from) {
            const std::vector<lxb_dom_element_t*> roots = j.roots_since(*j.below_entries_from);
            j.below_entries_from.reset();
            settle_below_elements(doc, roots);
            // A splice below the roots may have left the new nodes out.
            if (j.rebuild_blocks) recollect_blocks_from_current_dom(doc);
        } else if (!j.structure_roots.empty()) {
            settle_below_blocks(doc);
        } else {
            // Only the blocks: the writer asked for no rematch.
            TraceSpan span("settle.blocks");
            recollect_blocks_from_current_dom(doc);
        }
        j.clear_records();
        break;
    case SettleStrategy::ExactRestyle:
        // Besides the pending writes, one writer at a time owes an exact
        // restyle: an eager write under a held journal and a pass are
        // settled before their writer returns, and neither is recorded
        // inside a batch.
        // The record leaves the journal first, so that a settle the strategy
        // may cause finds it gone.
        // Another of them may wait for the next settle.
        if (j.eager_write) {
            const EagerWrite write = *j.eager_write;
            j.eager_write.reset();
            rematched = settle_eager_write(doc, write);
            j.recheck_exact();
        } else if (j.pass) {
            const PassRecord pass = std::move(*j.pass);
            j.pass.reset();
            settle_pass(doc, pass);
            j.recheck_exact();
        } else if (!j.attr_ops.empty()) {
            settle_batch_attributes(doc);
            j.recheck_exact();
        } else {
            j.exact_settled();
        }
        break;
    case SettleStrategy::Nothing:
        break;
    }
    j.settled();
    return rematched;
}

} // namespace

bool settle(DocumentImpl& doc) { return settle_journal(doc, false); }

void settle_before_scope(DocumentImpl& doc) {
    // A batch's texts wait for the batch's own settle.
    const WriteJournal& j = doc.journal;
    if ((j.owed() & WriteJournal::kOwesExact) == 0) return;
    if (!j.pending_writes.empty() || (!j.pending_texts.empty() && !doc.batch_active)) settle(doc);
}

std::uint64_t settle_count(const DocumentImpl& doc) { return doc.settles; }

void settle_whole_document(DocumentImpl& doc) {
    doc.journal.ask_whole_document();
    settle_journal(doc, true);
}

void settle_below_entries(DocumentImpl& doc, std::size_t mark) {
    doc.journal.ask_below_entries(mark);
    settle(doc);
}

} // namespace orvaneui::detail
