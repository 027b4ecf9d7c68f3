// One settle for many attribute writes below one element.
#include "document/attribute_pass.hpp"

#include "css/cascade/style_resolver.hpp"
#include "document/block_helpers.hpp"
#include "document/block_recollection.hpp"
#include "document/dirty_rects.hpp"
#include "document/element_styles_rematch.hpp"
#include "document/document_impl.hpp"
#include "document/live_mutation.hpp"
#include "document/restyle.hpp"
#include "document/reveal_tests.hpp"
#include "document/selector_relevance.hpp"
#include "document/class_tokens.hpp"
#include "document/control_attributes.hpp"
#include "document/writes.hpp"

#include <lexbor/dom/interfaces/attr.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace orvaneui::detail {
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

} // namespace

AttributePass::AttributePass(DocumentImpl& doc, lxb_dom_element_t* scope) : doc_(doc) {
    root_ = scope != nullptr ? doc.block_index.find(doc, scope) : -1;
    direct_ = root_ >= 0 && !doc.batch_active;
    if (direct_) {
        old_rect_ = subtree_visual_rect(doc, root_, root_end_);
        outer_scope_ = doc.journal.pass_scope;
        doc.journal.pass_scope = scope;
        doc.journal.hold();
    }
}

AttributePass::~AttributePass() {
    if (direct_) close_scope();
}

void AttributePass::close_scope() {
    direct_ = false;
    lxb_dom_element_t* scope = doc_.journal.pass_scope;
    doc_.journal.pass_scope = outer_scope_;
    // The pass's writes were not noted one by one (writes.cpp): its scope
    // stands for them.
    if (changed_) doc_.journal.note(scope, WriteKind::Attribute);
    doc_.journal.release();
    doc_.journal.settled();
}

void AttributePass::note(lxb_dom_element_t* element, std::string_view name, std::string_view old_value,
                         std::string_view new_value, bool present) {
    changed_ = true;
    // Writes leave the blocks where they are until finish(): one look-up
    // serves the block refresh and the rematch plan. Writes in document
    // order find the next element's block a few blocks on.
    const int block = last_block_ >= 0 ? doc_.block_index.find_near(doc_, element, last_block_, kNearBlocks)
                                       : doc_.block_index.find(doc_, element);
    if (block >= 0) {
        last_block_ = block;
        // An entry of the block's attribute list follows its write while the
        // block is at hand; a name other fields derive from is copied again
        // from the DOM as it ends up, in finish().
        if (block_metadata_attribute(name)) {
            written_.push_back(Written{element, block, std::string(name)});
        } else {
            refresh_block_attribute(doc_.blocks[std::size_t(block)], element, name,
                                    present ? std::optional<std::string_view>(new_value) : std::nullopt);
        }
    }
    if (!attribute_affects_selectors(name)) return;
    if (!generated_) generated_ = attribute_change_hits_generated_content(doc_, name, element, old_value, new_value);
    const NameFacts& facts = facts_for(name);
    if (!facts.referenced) return;
    if (name == "class" && !class_change_referenced_by_sheets(doc_, old_value, new_value)) return;
    Reach reach = Reach::Element;
    if (!facts.no_sibling_selectors) {
        reach = Reach::Parent;
    } else if (lxb_dom_interface_node(element)->ns != LXB_NS_HTML || !facts.only_in_subject) {
        reach = Reach::Subtree;
    }
    rematches_.push_back(Rematch{element, block, reach});
}

const AttributePass::NameFacts& AttributePass::facts_for(std::string_view name) {
    for (const NameFacts& f : facts_) {
        if (f.name == name) return f;
    }
    NameFacts f;
    f.name = std::string(name);
    f.referenced = attribute_referenced_by_sheets(doc_, name);
    if (f.referenced) {
        f.no_sibling_selectors = attribute_has_no_sibling_selectors(doc_, name);
        f.only_in_subject = attribute_only_in_subject_compound(doc_, name);
    }
    facts_.push_back(std::move(f));
    return facts_.back();
}

bool AttributePass::set(lxb_dom_element_t* element, std::string_view name, std::string_view value) {
    if (element == nullptr) return false;
    if (!direct_) return changed_ |= set_attribute_on_element(doc_, element, name, value);
    std::size_t length = 0;
    const lxb_char_t* old = lxb_dom_element_get_attribute(element, as_lxb(name), name.size(), &length);
    const std::string old_value = old != nullptr ? std::string(reinterpret_cast<const char*>(old), length) : "";
    if (old != nullptr && old_value == value) return false;
    if (!write_attribute(doc_, element, name, value)) return false;
    note(element, name, old_value, value, true);
    return true;
}

bool AttributePass::remove(lxb_dom_element_t* element, std::string_view name) {
    if (element == nullptr) return false;
    if (!direct_) return changed_ |= remove_attribute_on_element(doc_, element, name);
    // One look-up answers both whether the attribute is there and its value.
    lxb_dom_attr_t* attr = lxb_dom_element_attr_by_name(element, as_lxb(name), name.size());
    if (attr == nullptr) return false;
    size_t length = 0;
    const lxb_char_t* data = lxb_dom_attr_value(attr, &length);
    const std::string old_value = data != nullptr ? std::string(reinterpret_cast<const char*>(data), length) : "";
    if (!remove_attribute(doc_, element, attr)) return false;
    note(element, name, old_value, {}, false);
    return true;
}

bool AttributePass::set_class(lxb_dom_element_t* element, std::string_view token, bool on) {
    if (element == nullptr || class_list_contains(element, token) == on) return false;
    return set(element, "class", class_text_with_token(element, token, on));
}

bool AttributePass::finish() {
    if (!direct_) return changed_;
    const bool settled = settle_writes();
    close_scope();
    return settled;
}

bool AttributePass::settle_writes() {
    if (!changed_) return false;
    for (const Written& w : written_) refresh_block_attribute(doc_.blocks[std::size_t(w.block)], w.element, w.name);
    doc_.hit_index.invalidate();
    if (generated_) {
        if (doc_.styles.resolver) doc_.styles.resolver->clear_cache();
        recollect_blocks_from_current_dom(doc_);
        mark_live_mutation_dirty(doc_, -1, old_rect_, true);
        return true;
    }
    if (rematches_.empty()) {
        // No style changed, so no box moved: the area before is the area now.
        const std::size_t before = doc_.dirty_rects.size();
        add_dirty_rect(doc_, old_rect_);
        if (doc_.dirty_rects.size() == before) doc_.paint_dirty = true;
        return true;
    }
    std::vector<BlockRange> roots;
    std::vector<BlockRange> subtrees;
    std::vector<lxb_dom_element_t*> singles;
    if (!plan_reached(roots, subtrees, singles)) {
        roots.assign(1, BlockRange{std::size_t(root_), root_end_});
        subtrees = roots;
        singles.clear();
    }
    bool rematched = true;
    if (doc_.styles.share_styles) {
        rematched = rematch_elements_styles(singles, doc_.styles.rule_index) == LXB_STATUS_OK;
    } else {
        for (lxb_dom_element_t* element : singles) {
            rematched = rematched && rematch_element_styles(element, doc_.styles.rule_index) == LXB_STATUS_OK;
        }
    }
    for (const BlockRange& r : subtrees) {
        rematched = rematched && rematch_stylesheet_matches_for_subtree(doc_, int(r.begin));
    }
    if (!rematched) {
        // The new values are in the DOM: blocks rebuilt from it stay in step.
        if (doc_.styles.resolver) doc_.styles.resolver->clear_cache();
        recollect_blocks_from_current_dom(doc_);
        mark_live_mutation_dirty(doc_, -1, old_rect_, true);
        return true;
    }
    if (doc_.styles.resolver) doc_.styles.resolver->clear_cache();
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
    if (doc_.styles.share_styles) share.emplace();
    for (const BlockRange& r : roots) {
        bool below = false;
        // Once layout is due, the drawn area is measured again after it.
        relayout = restyle_changed_below(doc_, r, matched_again, below, relayout ? nullptr : &drawn_area_changed,
                                         share ? &*share : nullptr) ||
                   relayout;
        if (below) reveal_roots.push_back(int(r.begin));
        rebuild = rebuild || restyle_strands_a_box(doc_, r);
    }
    for (int block : reveal_roots) rebuild = rebuild || selector_mutation_reveals_hidden_subtree(doc_, block);
    if (rebuild) {
        relayout = true;
        recollect_blocks_from_current_dom(doc_);
    }
    if (!relayout && !drawn_area_changed) {
        // Every block is drawn where it was: the scope's area now is the one
        // measured before the writes.
        mark_unmoved_mutation_dirty(doc_, old_rect_);
        return true;
    }
    mark_live_mutation_dirty(doc_, root_, old_rect_, relayout);
    return true;
}

bool AttributePass::plan_reached(std::vector<BlockRange>& roots, std::vector<BlockRange>& subtrees,
                                 std::vector<lxb_dom_element_t*>& singles) {
    // :has() makes an element's matches depend on its descendants.
    if (sheets_have_relational_selectors(doc_)) return false;
    std::vector<int> root_blocks;
    std::vector<int> subtree_blocks;
    std::vector<std::pair<int, lxb_dom_element_t*>> single_blocks;
    for (const Rematch& r : rematches_) {
        int block = r.block;
        if (r.reach == Reach::Parent) {
            lxb_dom_node_t* parent = lxb_dom_interface_node(r.element)->parent;
            lxb_dom_element_t* owner = parent != nullptr && parent->type == LXB_DOM_NODE_TYPE_ELEMENT
                                           ? lxb_dom_interface_element(parent)
                                           : nullptr;
            block = owner != nullptr ? doc_.block_index.find(doc_, owner) : -1;
        }
        // A write outside the blocks, or reaching past the scope, takes the
        // whole scope. Every block of the scope's run is below it; a list
        // out of order is asked up the parents.
        const bool inside = block >= root_ && std::size_t(block) < root_end_;
        if (block < 0 || !(inside || is_descendant_of_or_self(doc_.blocks, block, root_))) return false;
        root_blocks.push_back(block);
        if (r.reach == Reach::Element) {
            single_blocks.emplace_back(block, r.element);
        } else {
            subtree_blocks.push_back(block);
        }
    }
    roots = outermost_subtrees(doc_.blocks, root_blocks);
    subtrees = outermost_subtrees(doc_.blocks, subtree_blocks);
    // Each element once, in document order, which is block order.
    if (!std::is_sorted(single_blocks.begin(), single_blocks.end())) {
        std::sort(single_blocks.begin(), single_blocks.end());
    }
    single_blocks.erase(std::unique(single_blocks.begin(), single_blocks.end()), single_blocks.end());
    singles.reserve(single_blocks.size());
    for (const auto& [block, element] : single_blocks) singles.push_back(element);
    return true;
}

} // namespace orvaneui::detail
