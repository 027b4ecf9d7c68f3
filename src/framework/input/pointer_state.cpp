// Hover and active chains, and the focus.
#include "input/pointer_state.hpp"
#include "input/input_state.hpp"

#include "document/dirty_rects.hpp"
#include "document/document_impl.hpp"
#include "document/restyle.hpp"
#include "document/reveal_tests.hpp"
#include "editing/text_editing.hpp"

#include <algorithm>
#include <cstddef>

namespace orvaneui::detail {
namespace {

bool valid_block(const DocumentImpl& doc, int block) { return block >= 0 && block < int(doc.blocks.size()); }

// Whether the stored chain is exactly the target's ancestor chain, without
// building it: the common case of a pointer that stays on one block.
bool chain_matches(const DocumentImpl& doc, const std::vector<int>& chain, int target) {
    std::size_t k = 0;
    for (int i = target; valid_block(doc, i); i = doc.blocks[std::size_t(i)].parent) {
        if (k == chain.size() || chain[k] != i) return false;
        ++k;
        // Parents always point backwards; anything else would loop.
        if (doc.blocks[std::size_t(i)].parent >= i) break;
    }
    return k == chain.size();
}

bool contains(const std::vector<int>& list, int block) { return std::find(list.begin(), list.end(), block) != list.end(); }

void flip_bit(DocumentImpl& doc, int block, std::uint8_t bit, bool on) {
    if (!valid_block(doc, block)) return;
    std::uint8_t& state = doc.styles.style_store.state_bits(doc.blocks[std::size_t(block)].element);
    state = on ? std::uint8_t(state | bit) : std::uint8_t(state & ~bit);
}

// Whether another member of `changed` is a proper ancestor of the block.
bool has_changed_ancestor(const DocumentImpl& doc, const std::vector<int>& changed, int block) {
    for (int i = doc.blocks[std::size_t(block)].parent, below = block; valid_block(doc, i) && i < below;
         below = i, i = doc.blocks[std::size_t(i)].parent) {
        if (contains(changed, i)) return true;
    }
    return false;
}

// Restyles one block (or its subtree) after its state bits changed, and
// repaints what it covered before and what it covers now.
void restyle_changed(DocumentImpl& doc, int block, bool subtree) {
    const Rect old_area = subtree_visual_rect(doc, block);
    const bool relayout = subtree ? restyle_subtree(doc, block) : restyle_block(doc, block);
    mark_live_mutation_dirty(doc, block, old_area, relayout);
}

} // namespace

bool refresh_pointer_chain(DocumentImpl& doc, std::vector<int>& chain, int target, std::uint8_t bit, bool* reveal) {
    if (chain_matches(doc, chain, target)) return false;
    std::vector<int> next = build_hover_chain(doc.blocks, target);

    std::vector<int> changed;
    for (int b : chain) {
        if (contains(next, b)) continue;
        flip_bit(doc, b, bit, false);
        changed.push_back(b);
    }
    for (int b : next) {
        if (contains(chain, b)) continue;
        flip_bit(doc, b, bit, true);
        changed.push_back(b);
        if (reveal != nullptr && !*reveal && pseudo_state_reveals_hidden_subtree(doc, b)) *reveal = true;
    }
    for (int b : changed) {
        if (!valid_block(doc, b) || has_changed_ancestor(doc, changed, b)) continue;
        restyle_changed(doc, b, true);
    }
    chain = std::move(next);
    return true;
}

bool refresh_hover_chain(DocumentImpl& doc, bool* reveal) {
    return refresh_pointer_chain(doc, input_state(doc).hover_chain, input_state(doc).hovered_block, kHoverStateBit, reveal);
}

bool refresh_active_chain(DocumentImpl& doc, bool* reveal) {
    return refresh_pointer_chain(doc, input_state(doc).active_chain, input_state(doc).active_block, kActiveStateBit, reveal);
}

bool set_focus(DocumentImpl& doc, int block) {
    if (block == input_state(doc).focused_block) return false;
    clear_text_composition(doc, input_state(doc).focused_block);
    clear_text_edit_history(doc);
    const int old = input_state(doc).focused_block;
    input_state(doc).focused_block = block;
    reset_caret_blink(doc, block);
    if (valid_block(doc, old)) {
        flip_bit(doc, old, kFocusStateBit, false);
        restyle_changed(doc, old, false);
    }
    if (valid_block(doc, block)) {
        flip_bit(doc, block, kFocusStateBit, true);
        restyle_changed(doc, block, false);
    }
    return true;
}

} // namespace orvaneui::detail
