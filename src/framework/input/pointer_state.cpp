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
#include <memory>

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

void flip_bit(DocumentImpl& doc, int block, std::uint8_t bit, bool on) {
    if (!valid_block(doc, block)) return;
    std::uint8_t& state = doc.styles.style_store.state_bits(doc.blocks[std::size_t(block)].element);
    state = on ? std::uint8_t(state | bit) : std::uint8_t(state & ~bit);
}

// Whether a proper ancestor of the block is marked (a member of `changed`).
// Changed blocks form runs up the tree, so only the top of a run walks far.
bool has_changed_ancestor(const DocumentImpl& doc, BlockMarks& changed, int block) {
    for (int i = doc.blocks[std::size_t(block)].parent, below = block; valid_block(doc, i) && i < below;
         below = i, i = doc.blocks[std::size_t(i)].parent) {
        if (changed.marked(i)) return true;
    }
    return false;
}

// Marks the valid blocks of a list as the only members of a new set.
void mark_all(const DocumentImpl& doc, BlockMarks& marks, const std::vector<int>& blocks) {
    marks.begin(doc.blocks.size());
    for (int b : blocks) {
        if (valid_block(doc, b)) marks.mark(b);
    }
}

// Restyles one block after its focus changed, and repaints what it
// covered before and what it covers now.
void restyle_changed(DocumentImpl& doc, int block) {
    const Rect old_area = subtree_visual_rect(doc, block);
    const bool relayout = restyle_block(doc, block);
    mark_live_mutation_dirty(doc, block, old_area, relayout);
}

template <class T>
bool same_list(const std::shared_ptr<const T>& a, const std::shared_ptr<const T>& b) {
    return a == b || (a && b && *a == *b);
}

// What painting reads of a block's style. A block whose record is the same
// after a restyle paints as it did.
struct PaintedStyle {
    struct Lists {
        std::shared_ptr<const CustomPropertyMap> custom_props;
        std::shared_ptr<const std::vector<BoxShadowLayer>> box_shadows;
        std::shared_ptr<const std::vector<GradientStop>> gradient_stops;
        std::shared_ptr<const std::vector<BackgroundLayer>> background_layers;
    };
    ComputedStyle computed;
    AnimatedStyle animated;
    Lists lists;
    ResolvedStyle::CssAnimation animation;

    static PaintedStyle of(const DocumentImpl& doc, const Block& b) {
        return {doc.styles.style_store.computed(b.element), doc.styles.style_store.animated(b.element),
                Lists{b.custom_props, b.box_shadows, b.gradient_stops, b.background_layers}, b.animation()};
    }
    bool operator==(const PaintedStyle& o) const {
        return computed == o.computed && animated == o.animated && same_list(lists.custom_props, o.lists.custom_props) &&
               same_list(lists.box_shadows, o.lists.box_shadows) &&
               same_list(lists.gradient_stops, o.lists.gradient_stops) &&
               same_list(lists.background_layers, o.lists.background_layers) && animation == o.animation;
    }
    // Whether the change reaches past the block's own box as it was: where
    // it paints (shadows, transform), or what its descendants take from it
    // (opacity, transform, clip, stacking, animation).
    bool reaches_past_box(const PaintedStyle& o) const {
        const AnimatedStyle& a = animated;
        const AnimatedStyle& b = o.animated;
        const bool same_transform = a.translate_x == b.translate_x && a.translate_y == b.translate_y &&
                                    a.translate_x_percent == b.translate_x_percent &&
                                    a.translate_y_percent == b.translate_y_percent && a.scale_x == b.scale_x &&
                                    a.scale_y == b.scale_y && a.rotate == b.rotate && a.origin_x == b.origin_x &&
                                    a.origin_y == b.origin_y && a.origin_x_percent == b.origin_x_percent &&
                                    a.origin_y_percent == b.origin_y_percent;
        const bool same_shadow = a.box_shadow_color == b.box_shadow_color && a.box_shadow_x == b.box_shadow_x &&
                                 a.box_shadow_y == b.box_shadow_y && a.box_shadow_blur == b.box_shadow_blur &&
                                 a.box_shadow_spread == b.box_shadow_spread && a.box_shadow_inset == b.box_shadow_inset;
        return !same_transform || !same_shadow || !(a.opacity == b.opacity) ||
               !same_list(lists.box_shadows, o.lists.box_shadows) || computed.overflow != o.computed.overflow ||
               computed.position != o.computed.position || computed.z_index != o.computed.z_index ||
               !(animation == o.animation);
    }
};

// Restyles a block's subtree after its pointer state changed (state rules
// may reach its descendants) and repaints what paints differently: the box
// of each block whose style changed in what it alone paints. A change that
// moves boxes, or reaches past a box, repaints the whole subtree before and
// after, as a live mutation does.
void restyle_pointer_subtree(DocumentImpl& doc, int root) {
    const Rect old_area = subtree_visual_rect(doc, root);
    const std::size_t end = subtree_end(doc.blocks, root);
    bool relayout = false;
    bool whole = false;
    std::vector<int> repaint;
    for (std::size_t i = std::size_t(root); i < end; ++i) {
        const PaintedStyle before = PaintedStyle::of(doc, doc.blocks[i]);
        relayout = restyle_block(doc, int(i)) || relayout;
        const PaintedStyle after = PaintedStyle::of(doc, doc.blocks[i]);
        if (after == before) continue;
        whole = whole || before.reaches_past_box(after);
        repaint.push_back(int(i));
    }
    // Each box's own rectangle walks up to the root; past a few boxes the
    // subtree's one downward pass is cheaper, and deep chains stay linear.
    constexpr std::size_t kBoxesRepaintedOneByOne = 64;
    whole = whole || repaint.size() > kBoxesRepaintedOneByOne;
    if (!relayout && !whole) {
        for (int i : repaint) {
            const Rect area = block_visual_rect(doc, i);
            // A box without area says nothing of where its content paints.
            if (area.w < 1 || area.h < 1) {
                whole = true;
                break;
            }
        }
        if (!whole) {
            for (int i : repaint) add_dirty_rect(doc, block_visual_rect(doc, i));
            return;
        }
    }
    mark_live_mutation_dirty(doc, root, old_area, relayout);
}

} // namespace

bool refresh_pointer_chain(DocumentImpl& doc, std::vector<int>& chain, int target, std::uint8_t bit, bool* reveal) {
    if (chain_matches(doc, chain, target)) return false;
    std::vector<int> next = build_hover_chain(doc.blocks, target);
    // Membership by marks, not by searching the other chain: linear in the
    // chains' lengths however deep they reach.
    BlockMarks& marks = input_state(doc).chain_marks;
    std::vector<int> changed;
    mark_all(doc, marks, next);
    for (int b : chain) {
        if (marks.marked(b)) continue;
        flip_bit(doc, b, bit, false);
        changed.push_back(b);
    }
    mark_all(doc, marks, chain);
    for (int b : next) {
        if (marks.marked(b)) continue;
        flip_bit(doc, b, bit, true);
        changed.push_back(b);
        if (reveal != nullptr && !*reveal && pseudo_state_reveals_hidden_subtree(doc, b)) *reveal = true;
    }
    mark_all(doc, marks, changed);
    for (int b : changed) {
        if (!valid_block(doc, b) || has_changed_ancestor(doc, marks, b)) continue;
        restyle_pointer_subtree(doc, b);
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
        restyle_changed(doc, old);
    }
    if (valid_block(doc, block)) {
        flip_bit(doc, block, kFocusStateBit, true);
        restyle_changed(doc, block);
    }
    return true;
}

} // namespace orvaneui::detail
