// Hover and active chains, and the focus.
#include "input/pointer_state.hpp"
#include "input/input_state.hpp"

#include "css/cascade/state_rule_reach.hpp"
#include "css/cascade/style_resolver.hpp"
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

// A block whose changed bit some rule tests, and what that rule reaches.
struct Reached {
    int block = -1;
    StateReach reach;
    bool joining = false; // it took the bit on
};

// The changed blocks whose bit a rule tests, by ascending index; those from
// `first_joining` on took the bit on.
std::vector<Reached> reached_blocks(const DocumentImpl& doc, const StateRuleReach& rules,
                                    const std::vector<int>& changed, std::size_t first_joining) {
    std::vector<Reached> reached;
    for (std::size_t k = 0; k < changed.size(); ++k) {
        const int b = changed[k];
        if (!valid_block(doc, b)) continue;
        const Block& block = doc.blocks[std::size_t(b)];
        const StateReach reach = rules.of(block.tag, block.id, block.classes, &block.attrs);
        if (reach.self || reach.descendants) reached.push_back({b, reach, k >= first_joining});
    }
    std::sort(reached.begin(), reached.end(), [](const Reached& a, const Reached& b) { return a.block < b.block; });
    return reached;
}

// What one pass over a subtree restyled and must repaint.
struct RestyleOutcome {
    bool relayout = false;
    bool whole = false;      // a change reaches past its box
    std::vector<int> repaint; // blocks that paint differently
};

// Restyles, in one downward pass over [root, end), the blocks whose style
// can come out different after a state change: each reached block a rule
// tests for its own state, everything below a block whose rules reach its
// descendants, and the children of a block whose style changed (they
// inherit from it; a block without an element passes its parent's change
// on). `next` is the first entry of `reached` inside the subtree; it leaves
// past the subtree's last.
RestyleOutcome restyle_reached_subtree(DocumentImpl& doc, std::size_t root, std::size_t end,
                                       const std::vector<Reached>& reached, std::size_t& next) {
    InputState& input = input_state(doc);
    BlockMarks& passes = input.restyle_marks;
    passes.begin(doc.blocks.size());
    RestyleOutcome out;
    std::size_t below_reach_end = 0; // blocks before it lie below a block that reaches descendants
    bool passing = false;
    for (std::size_t i = root; i < end; ++i) {
        const bool below_reach = i < below_reach_end;
        bool own = false;
        for (; next < reached.size() && std::size_t(reached[next].block) <= i; ++next) {
            const StateReach& reach = reached[next].reach;
            own = own || reach.self;
            // One nested in a reaching block adds nothing to its range.
            if (reach.descendants && !below_reach) below_reach_end = subtree_end(doc.blocks, int(i));
        }
        const bool parent_passes = i != root && passes.marked(doc.blocks[i].parent);
        if (!own && !below_reach && !parent_passes) {
            // Nothing passed on, no range open and no reached block ahead:
            // no later block of the subtree can change.
            if (!passing && i >= below_reach_end && (next == reached.size() || std::size_t(reached[next].block) >= end)) {
                break;
            }
            continue;
        }
        const PaintedStyle before = PaintedStyle::of(doc, doc.blocks[i]);
        bool children_see_change = false;
        out.relayout = restyle_block(doc, int(i), children_see_change) || out.relayout;
        ++input.state_restyles;
        const PaintedStyle after = PaintedStyle::of(doc, doc.blocks[i]);
        const bool changed = !(after == before);
        const bool without_element = doc.styles.style_store.element_of(doc.blocks[i].element) == nullptr;
        if (without_element ? parent_passes : children_see_change) {
            // The resolver keeps styles without their parent: the ones kept
            // under this block's old style would come back.
            if (!passing && doc.styles.resolver != nullptr) doc.styles.resolver->clear_cache();
            passes.mark(int(i));
            passing = true;
        }
        if (!changed) continue;
        out.whole = out.whole || before.reaches_past_box(after);
        out.repaint.push_back(int(i));
    }
    while (next < reached.size() && std::size_t(reached[next].block) < end) ++next;
    return out;
}

// Repaints what a pass over the root's subtree changed: the box of each
// block whose style changed in what it alone paints. A change that moves
// boxes, or reaches past a box, repaints the whole subtree before and
// after, as a live mutation does.
void repaint_restyled(DocumentImpl& doc, int root, const Rect& old_area, const RestyleOutcome& out) {
    // Each box's own rectangle walks up to the root; past a few boxes the
    // subtree's one downward pass is cheaper, and deep chains stay linear.
    constexpr std::size_t kBoxesRepaintedOneByOne = 64;
    bool whole = out.whole || out.repaint.size() > kBoxesRepaintedOneByOne;
    if (!out.relayout && !whole) {
        // Each rectangle walks up to the root once.
        std::vector<Rect> areas;
        areas.reserve(out.repaint.size());
        for (int i : out.repaint) {
            areas.push_back(block_visual_rect(doc, i));
            // A box without area says nothing of where its content paints.
            if (areas.back().w < 1 || areas.back().h < 1) {
                whole = true;
                break;
            }
        }
        if (!whole) {
            for (const Rect& area : areas) add_dirty_rect(doc, area);
            return;
        }
    }
    mark_live_mutation_dirty(doc, root, old_area, out.relayout);
}

// Restyles and repaints after the blocks of `changed` flipped a bit: only
// where a rule tests the bit on a changed block, each subtree in one pass
// from its top-most reached block. Sets `reveal` when a joining block's
// rules show content that has no block yet.
void restyle_state_change(DocumentImpl& doc, std::uint8_t bit, const std::vector<int>& changed,
                          std::size_t first_joining, bool* reveal) {
    const StateRuleReach rules(doc.styles, bit);
    if (rules.empty()) return;
    const std::vector<Reached> reached = reached_blocks(doc, rules, changed, first_joining);
    if (reveal != nullptr && !*reveal) {
        // Only a rule on an ancestor can show a child that has no block.
        // Joining blocks form one chain, so the top-most of them whose rules
        // reach below it holds every other one in its subtree.
        const auto top = std::find_if(reached.begin(), reached.end(),
                                      [](const Reached& r) { return r.joining && r.reach.descendants; });
        if (top != reached.end() && pseudo_state_reveals_hidden_subtree(doc, top->block)) *reveal = true;
    }
    for (std::size_t next = 0; next < reached.size();) {
        const int root = reached[next].block;
        const std::size_t end = subtree_end(doc.blocks, root);
        const Rect old_area = subtree_visual_rect(doc, root);
        const RestyleOutcome out = restyle_reached_subtree(doc, std::size_t(root), end, reached, next);
        repaint_restyled(doc, root, old_area, out);
    }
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
    const std::size_t first_joining = changed.size();
    mark_all(doc, marks, chain);
    for (int b : next) {
        if (marks.marked(b)) continue;
        flip_bit(doc, b, bit, true);
        changed.push_back(b);
    }
    restyle_state_change(doc, bit, changed, first_joining, reveal);
    chain = std::move(next);
    return true;
}

bool refresh_hover_chain(DocumentImpl& doc, bool* reveal) {
    return refresh_pointer_chain(doc, input_state(doc).hover_chain, input_state(doc).hovered_block, kHoverStateBit, reveal);
}

bool refresh_active_chain(DocumentImpl& doc, bool* reveal) {
    return refresh_pointer_chain(doc, input_state(doc).active_chain, input_state(doc).active_block, kActiveStateBit, reveal);
}

std::uint64_t pointer_state_restyles(const DocumentImpl& doc) {
    const InputState* input = existing_input_state(doc);
    return input != nullptr ? input->state_restyles : 0;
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
