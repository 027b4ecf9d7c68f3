// The settle's exact-restyle strategy: one eager write, a closing attribute
// pass or a view batch's queued attribute writes restyle only the blocks the
// written names can reach.
#include "document/settle_strategies.hpp"

#include "core/trace.hpp"
#include "core/trace_line.hpp"
#include "core/trace_timer.hpp"
#include "css/cascade/style_resolver.hpp"
#include "css/cascade/style_text.hpp"
#include "document/block_helpers.hpp"
#include "document/block_recollection.hpp"
#include "document/content_attributes.hpp"
#include "document/dirty_rects.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "document/element_styles_rematch.hpp"
#include "document/html_load.hpp"
#include "document/live_mutation.hpp"
#include "document/restyle.hpp"
#include "document/reveal_tests.hpp"
#include "document/selector_relevance.hpp"
#include "document/view_batch.hpp"

#include <algorithm>
#include <optional>
#include <utility>

namespace orvaneui::detail {

// --- one eager write ------------------------------------------------------------------

namespace {

bool is_html_element(lxb_dom_element_t* element) { return lxb_dom_interface_node(element)->ns == LXB_NS_HTML; }

bool img_src(const DocumentImpl& doc, const EagerWrite& w) {
    return w.exact >= 0 && doc.blocks[std::size_t(w.exact)].tag == "img" && w.name == "src";
}

// A failed rematch leaves the new value in the DOM; rebuilding the blocks
// from the DOM keeps them in step with it.
void recover_from_failed_rematch(DocumentImpl& doc, const Rect& old_rect) {
    if (doc.styles.resolver) doc.styles.resolver->clear_cache();
    recollect_blocks_from_current_dom(doc);
    mark_live_mutation_dirty(doc, -1, old_rect, true);
}

// A referenced selector-relevant attribute, or a style write on the body,
// which no selector reads. False when a rematch failed (the blocks are then
// recollected).
bool restyle_after_selector_change(DocumentImpl& doc, const EagerWrite& w) {
    TraceStopwatch watch(MutationTraceTimer::enabled());
    const bool is_body = is_body_element(doc, w.element);
    if (w.name == "style") reparse_style_attribute(doc, w.element);
    bool rematched = true;
    if (!w.affects) {
        // Nothing to match again: only the declarations changed.
    } else if (is_body || !is_html_element(w.element) || !attribute_only_in_subject_compound(doc, w.name)) {
        rematched = rematch_stylesheet_matches_for_subtree(doc, w.root);
    } else {
        rematched = rematch_element_styles(w.element, doc.styles.rule_index) == LXB_STATUS_OK;
    }
    const double rematch_ms = watch.lap_ms();
    if (!rematched) {
        recover_from_failed_rematch(doc, w.old_rect);
        return false;
    }
    watch.lap_ms();
    if (doc.styles.resolver) doc.styles.resolver->clear_cache();
    if (is_body) refresh_root_style(doc);
    refresh_written_block(doc, w);
    if (w.gen_hit) {
        recollect_blocks_from_current_dom(doc);
        mark_live_mutation_dirty(doc, w.root, w.old_rect, true);
        return true;
    }
    const double clear_ms = watch.lap_ms();
    bool relayout = w.root >= 0 ? restyle_subtree(doc, w.root) : restyle_all_blocks(doc);
    if (w.is_set && img_src(doc, w)) relayout = true;
    const double restyle_ms = watch.lap_ms();
    if (selector_mutation_reveals_hidden_subtree(doc, w.root) || restyle_strands_a_box(doc, w.root)) {
        relayout = true;
        recollect_blocks_from_current_dom(doc);
    }
    const double reveal_ms = watch.lap_ms();
    if (watch.on() && w.is_set && rematch_ms + clear_ms + restyle_ms + reveal_ms >= 1.0) {
        TraceLine()
            .str("[attr]   set '").str(w.name).str("' root=").num(w.root).str(" rematch=").fixed(rematch_ms, 2)
            .str(" clear=").fixed(clear_ms, 2).str(" restyle=").fixed(restyle_ms, 2).str(" reveal=").fixed(reveal_ms, 2)
            .emit();
    } else if (watch.on() && !w.is_set && rematch_ms + restyle_ms + reveal_ms >= 1.0) {
        TraceLine()
            .str("[attr]   remove '").str(w.name).str("' root=").num(w.root).str(" rematch=").fixed(rematch_ms, 2)
            .str(" restyle=").fixed(restyle_ms, 2).str(" reveal=").fixed(reveal_ms, 2)
            .emit();
    }
    mark_live_mutation_dirty(doc, w.root, w.old_rect, relayout);
    return true;
}

bool restyle_exact_block(DocumentImpl& doc, const EagerWrite& w, bool block_local) {
    if (w.exact < 0) return false;
    if (w.name == "style") reparse_style_attribute(doc, w.element);
    if (doc.styles.resolver) doc.styles.resolver->invalidate_cache(w.element);
    refresh_written_block(doc, w);
    ThresholdTimer timer(MutationTraceTimer::enabled(), 1.0, [&](double ms) {
        TraceLine()
            .str("[attr]   set '").str(w.name).str("' TAIL restyle_").str(block_local ? "block(" : "subtree(")
            .num(w.exact).str(")=").fixed(ms, 2).str(" ms")
            .emit();
    });
    return block_local ? restyle_block(doc, w.exact) : restyle_subtree(doc, w.exact);
}

// A style write on an element without a block: its style is baked into its
// run's text, or it was hidden when the blocks were collected, so what it
// shows changes only by collecting them again. False when the element has a
// block or the write is no style write.
bool restyle_blockless(DocumentImpl& doc, const EagerWrite& w) {
    if (w.exact >= 0 || w.owner < 0 || w.name != "style") return false;
    reparse_style_attribute(doc, w.element);
    if (doc.styles.resolver) doc.styles.resolver->invalidate_cache(w.element);
    if (selector_mutation_reveals_hidden_subtree(doc, w.owner)) {
        recollect_blocks_from_current_dom(doc);
        mark_live_mutation_dirty(doc, -1, w.old_rect, true);
    }
    return true;
}

// After a restyle that reached the exact block's subtree alone: a box it left
// where collection would not put it rebuilds the blocks. Block-local style
// properties change no box's kind.
void finish_exact_restyle(DocumentImpl& doc, const EagerWrite& w, bool relayout, bool block_local) {
    if (w.exact >= 0 && !block_local && restyle_strands_a_box(doc, w.exact)) {
        recollect_blocks_from_current_dom(doc);
        mark_live_mutation_dirty(doc, -1, w.old_rect, true);
        return;
    }
    mark_live_mutation_dirty(doc, w.root, w.old_rect, relayout);
}

} // namespace

bool settle_eager_write(DocumentImpl& doc, const EagerWrite& w) {
    if (w.is_set && w.name == "value") {
        refresh_written_block(doc, w);
        const std::size_t before = doc.dirty_rects.size();
        add_dirty_rect(doc, w.old_rect);
        if (w.root >= 0) add_dirty_rect(doc, subtree_visual_rect(doc, w.root));
        if (doc.dirty_rects.size() == before) doc.paint_dirty = true;
        return true;
    }
    // A style write on the body changes the root style, which every block
    // inherits from and the page's background is painted with.
    if (w.name == "style" && is_body_element(doc, w.element)) return restyle_after_selector_change(doc, w);
    if (!w.affects) {
        if (restyle_blockless(doc, w)) return true;
        bool relayout = false;
        bool block_local = false;
        if (w.exact >= 0) {
            block_local = w.is_set && w.name == "style" && style_change_is_block_local(w.old_value) &&
                          style_change_is_block_local(w.value);
            relayout = restyle_exact_block(doc, w, block_local);
            if (w.is_set && img_src(doc, w)) relayout = true;
        }
        finish_exact_restyle(doc, w, relayout, block_local);
        return true;
    }
    if (w.is_set && (!attribute_referenced_by_sheets(doc, w.name) ||
                     (w.name == "class" && !class_change_referenced_by_sheets(doc, w.old_value, w.value)))) {
        refresh_written_block(doc, w);
        // Nothing restyled, so nothing moved: the area measured before the
        // write is the area now, and is not measured again (a walk up every
        // ancestor of a deep element).
        mark_unmoved_mutation_dirty(doc, w.old_rect);
        return true;
    }
    return restyle_after_selector_change(doc, w);
}

// --- a closing attribute pass ---------------------------------------------------------

namespace {

// Sorts the blocks and keeps those not inside another kept block's subtree,
// each with its subtree's end.
std::vector<BlockRange> outermost_subtrees(const std::vector<Block>& blocks, std::vector<int>& roots) {
    // Writes come in document order as a rule: a sorted list is not sorted again.
    if (!std::is_sorted(roots.begin(), roots.end())) std::sort(roots.begin(), roots.end());
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    std::vector<BlockRange> kept;
    kept.reserve(roots.size());
    std::size_t end = 0;
    for (int root : roots) {
        if (std::size_t(root) < end) continue;
        end = subtree_end(blocks, root);
        kept.push_back(BlockRange{std::size_t(root), end});
    }
    return kept;
}

// The subtrees the writes can restyle, those that need rematching (each
// sorted, outermost only) and the elements rematched alone (in document
// order, each once); false when the whole scope has to be.
bool plan_reached(DocumentImpl& doc, const PassRecord& pass, std::vector<BlockRange>& roots,
                  std::vector<BlockRange>& subtrees, std::vector<lxb_dom_element_t*>& singles) {
    using Reach = PassRecord::Reach;
    const int scope = pass.root;
    const std::size_t scope_end = pass.root_end;
    // :has() makes an element's matches depend on its descendants.
    if (sheets_have_relational_selectors(doc)) return false;
    std::vector<int> root_blocks;
    std::vector<int> subtree_blocks;
    std::vector<std::pair<int, lxb_dom_element_t*>> single_blocks;
    for (const PassRecord::Rematch& r : pass.rematches) {
        int block = r.block;
        if (r.reach == Reach::Parent) {
            lxb_dom_node_t* parent = lxb_dom_interface_node(r.element)->parent;
            lxb_dom_element_t* owner = parent != nullptr && parent->type == LXB_DOM_NODE_TYPE_ELEMENT
                                           ? lxb_dom_interface_element(parent)
                                           : nullptr;
            block = owner != nullptr ? doc.block_index.find(doc, owner) : -1;
        }
        // A write outside the blocks, or reaching past the scope, takes the
        // whole scope. Every block of the scope's run is below it; a list
        // out of order is asked up the parents.
        const bool inside = block >= scope && std::size_t(block) < scope_end;
        if (block < 0 || !(inside || is_descendant_of_or_self(doc.blocks, block, scope))) return false;
        root_blocks.push_back(block);
        if (r.reach == Reach::Element) {
            single_blocks.emplace_back(block, r.element);
        } else {
            subtree_blocks.push_back(block);
        }
    }
    roots = outermost_subtrees(doc.blocks, root_blocks);
    subtrees = outermost_subtrees(doc.blocks, subtree_blocks);
    // Each element once, in document order, which is block order.
    if (!std::is_sorted(single_blocks.begin(), single_blocks.end())) {
        std::sort(single_blocks.begin(), single_blocks.end());
    }
    single_blocks.erase(std::unique(single_blocks.begin(), single_blocks.end()), single_blocks.end());
    singles.reserve(single_blocks.size());
    for (const auto& [block, element] : single_blocks) singles.push_back(element);
    return true;
}

} // namespace

void settle_pass(DocumentImpl& doc, const PassRecord& pass) {
    for (const PassRecord::Written& w : pass.written) {
        if (content_attribute_of(doc.blocks[std::size_t(w.block)], w.name)) {
            refresh_block_content_attribute(doc, w.block, w.element, w.name);
        } else {
            refresh_block_attribute(doc.blocks[std::size_t(w.block)], w.element, w.name);
        }
    }
    // The pass dropped the hit index where it wrote what hit testing reads;
    // a restyle, a rebuild or a layout it causes drops the index itself.
    if (pass.generated) {
        if (doc.styles.resolver) doc.styles.resolver->clear_cache();
        recollect_blocks_from_current_dom(doc);
        mark_live_mutation_dirty(doc, -1, pass.old_rect, true);
        return;
    }
    if (pass.rematches.empty()) {
        // No style changed, so no box moved: the area before is the area now.
        const std::size_t before = doc.dirty_rects.size();
        add_dirty_rect(doc, pass.old_rect);
        if (doc.dirty_rects.size() == before) doc.paint_dirty = true;
        return;
    }
    std::vector<BlockRange> roots;
    std::vector<BlockRange> subtrees;
    std::vector<lxb_dom_element_t*> singles;
    if (!plan_reached(doc, pass, roots, subtrees, singles)) {
        roots.assign(1, BlockRange{std::size_t(pass.root), pass.root_end});
        subtrees = roots;
        singles.clear();
    }
    bool rematched = true;
    if (doc.styles.share_styles) {
        rematched = rematch_elements_styles(singles, doc.styles.rule_index) == LXB_STATUS_OK;
    } else {
        for (lxb_dom_element_t* element : singles) {
            rematched = rematched && rematch_element_styles(element, doc.styles.rule_index) == LXB_STATUS_OK;
        }
    }
    for (const BlockRange& r : subtrees) {
        rematched = rematched && rematch_stylesheet_matches_for_subtree(doc, int(r.begin));
    }
    if (!rematched) {
        // The new values are in the DOM: blocks rebuilt from it stay in step.
        if (doc.styles.resolver) doc.styles.resolver->clear_cache();
        recollect_blocks_from_current_dom(doc);
        mark_live_mutation_dirty(doc, -1, pass.old_rect, true);
        return;
    }
    if (doc.styles.resolver) doc.styles.resolver->clear_cache();
    const std::vector<BlockRange>& matched_again = subtrees;
    // Below a root, only blocks whose matches or inherited style changed are
    // restyled, and only there can an element without a block have turned
    // visible. The roots' subtrees are disjoint and none holds another's
    // ancestors, so each is checked for a stranded inline block right after
    // its own restyle, while its blocks are at hand.
    bool relayout = false;
    bool drawn_area_changed = false;
    bool rebuild = false;
    std::vector<int> reveal_roots;
    // Rows written alike resolve alike: one resolve serves them all.
    std::optional<RestyleShare> share;
    if (doc.styles.share_styles) share.emplace();
    for (const BlockRange& r : roots) {
        bool below = false;
        // Once layout is due, the drawn area is measured again after it.
        relayout = restyle_changed_below(doc, r, matched_again, below, relayout ? nullptr : &drawn_area_changed,
                                         share ? &*share : nullptr) ||
                   relayout;
        if (below) reveal_roots.push_back(int(r.begin));
        rebuild = rebuild || restyle_strands_a_box(doc, r);
    }
    for (int block : reveal_roots) rebuild = rebuild || selector_mutation_reveals_hidden_subtree(doc, block);
    if (rebuild) {
        relayout = true;
        recollect_blocks_from_current_dom(doc);
    }
    if (!relayout && !drawn_area_changed) {
        // Every block is drawn where it was: the scope's area now is the one
        // measured before the writes.
        mark_unmoved_mutation_dirty(doc, pass.old_rect);
        return;
    }
    mark_live_mutation_dirty(doc, pass.root, pass.old_rect, relayout);
}

// --- a text write ----------------------------------------------------------------------

void settle_text_write(DocumentImpl& doc, const PendingText& t) {
    if (t.reshaped) {
        recollect_blocks_from_current_dom(doc);
        mark_live_mutation_dirty(doc, -1, t.old_rect, true);
        return;
    }
    const int own = doc.block_index.find(doc, t.element, t.block);
    if (own < 0) return;
    // Its first text block shows the text; a plain leaf without one holds it
    // itself (a load would have made one for text that came into it).
    int text_block = -1;
    const std::size_t end = subtree_end(doc.blocks, own);
    for (std::size_t i = std::size_t(own) + 1; i < end; ++i) {
        Block& b = doc.blocks[i];
        if (b.anonymous_run || b.tag != "#text") continue;
        if (text_block < 0) {
            text_block = int(i);
            continue;
        }
        if (!b.text.empty()) doc.changed_blocks().note(int(i), BlockChange::Text);
        b.text.clear();
    }
    Block& block = doc.blocks[std::size_t(own)];
    lxb_dom_node_t* node = lxb_dom_interface_node(t.element);
    if (text_block < 0) {
        if (t.by_id) {
            const ComputedStyle& style = doc.styles.style_store.computed(block.element);
            std::string shown = apply_text_transform(node_text(node, style.white_space), style.text_transform);
            // The same text keeps its string: a kept layout input holds a view of it.
            if (block.text != shown) {
                doc.changed_blocks().note(own, BlockChange::Text);
                block.text = std::move(shown);
            }
            block.placeholder_shown = false;
        } else {
            if (block.text != t.text) doc.changed_blocks().note(own, BlockChange::Text);
            block.text.assign(t.text);
        }
    } else {
        // Shown as collection shows it: white space collapsed or kept and
        // the text transformed by the text block's style.
        Block& shown_block = doc.blocks[std::size_t(text_block)];
        const ComputedStyle& style = doc.styles.style_store.computed(shown_block.element);
        std::string shown = apply_text_transform(node_text(node, style.white_space), style.text_transform);
        if (shown_block.text != shown) {
            doc.changed_blocks().note(text_block, BlockChange::Text);
            shown_block.text = std::move(shown);
        }
        if (!t.by_id) {
            Block& own_block = doc.blocks[std::size_t(own)];
            if (!own_block.text.empty()) doc.changed_blocks().note(own, BlockChange::Text);
            own_block.text.clear();
        }
    }
    mark_live_mutation_dirty(doc, own, t.old_rect, t.relayout);
}

// --- a view batch's attribute writes -------------------------------------------------

void settle_batch_attributes(DocumentImpl& doc) {
    if (doc.journal.attr_ops.empty()) return;
    TraceSpan span("settle.attr");
    const TraceStopwatch watch(batch_trace_enabled());
    std::vector<DocumentImpl::AttrOp> ops = std::move(doc.journal.attr_ops);
    doc.journal.attr_ops.clear();
    std::stable_sort(ops.begin(), ops.end(), [](const auto& a, const auto& b) { return a.root < b.root; });

    // Ancestors sort first, so each operation folds into its outermost
    // changed ancestor.
    std::vector<DocumentImpl::AttrOp> roots;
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
    if (doc.styles.resolver) doc.styles.resolver->clear_cache();
    if (doc.journal.root_style_dirty) {
        doc.journal.root_style_dirty = false;
        refresh_root_style(doc);
    }
    for (auto& r : roots) {
        const bool relayout = r.root < 0 ? restyle_all_blocks(doc) : restyle_subtree(doc, r.root);
        if (relayout) r.relayout = true;
    }
    bool rebuilt = false;
    for (const auto& r : roots) {
        if (selector_mutation_reveals_hidden_subtree(doc, r.root) || restyle_strands_a_box(doc, r.root)) {
            recollect_blocks_from_current_dom(doc);
            rebuilt = true;
            break;
        }
    }
    for (const auto& r : roots) mark_live_mutation_dirty(doc, r.root, r.old_rect, rebuilt || r.relayout);
    if (batch_trace_enabled()) {
        TraceLine()
            .str("[batch] attr settle ops=").num(ops.size()).str(" roots=").num(roots.size()).str(" took ")
            .fixed(watch.total_ms(), 2).str(" ms")
            .emit();
    }
}

} // namespace orvaneui::detail
