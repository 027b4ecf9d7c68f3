// The per-block walk of hit testing. The hit index keeps its own compact
// copy of these rules (hit_index.cpp); the two must agree, which the hit
// tests check against each other.
#include "document/hit_inheritance.hpp"

#include "document/block_helpers.hpp"
#include "document/document_impl.hpp"
#include "document/effective_transform.hpp"
#include "document/overflow_clip.hpp"

#include <algorithm>

namespace orvaneui::detail {
namespace {

// The clip a block takes from its parent: the parent's own, narrowed to the
// parent's clip box where the parent clips. A fixed block is clipped by
// nothing above it.
void inherit_clip(const DocumentImpl& doc, const Block& b, bool fixed, const HitInheritance* up,
                  HitInheritance& own) {
    own.clipped = false;
    if (fixed || up == nullptr) return;
    own.clipped = up->clipped;
    own.clip = up->clip;
    const Block& parent = doc.blocks[std::size_t(b.parent)];
    const ComputedStyle& pc = doc.styles.style_store.computed(parent.element);
    // Where the parent itself sits: moved by the scrolling above it only.
    const std::int64_t parent_moved = up->scroll_from_here - (overflow_scrolls(pc.overflow) ? parent.scroll_y : 0);
    Rect box;
    if (overflow_clip_box(doc, parent, pc, parent_moved, box)) narrow_clip(own.clipped, own.clip, box);
}

} // namespace

std::int64_t inherit_for_hit(const DocumentImpl& doc, std::size_t i, std::vector<HitInheritance>& chain,
                             bool displaced) {
    const Block& b = doc.blocks[i];
    const ComputedStyle& style = doc.styles.style_store.computed(b.element);
    const HitInheritance* up = (b.parent >= 0 && std::size_t(b.parent) < i) ? &chain[std::size_t(b.parent)] : nullptr;
    const bool fixed = style.position == ComputedStyle::Position::Fixed;
    const std::int64_t scroll = fixed || up == nullptr ? 0 : up->scroll_from_here;

    HitInheritance& own = chain[i];
    own.scroll_from_here = (overflow_scrolls(style.overflow) ? b.scroll_y : 0) + scroll;
    own.z_index = std::max<int>(up != nullptr ? up->z_index : 0, style.z_index);
    const bool local = has_local_transform(doc.styles.style_store.animated(b.element));
    own.transform = Transform2D{};
    if (displaced || local || (up != nullptr && !up->transform.is_identity())) {
        own.transform = extend_transform(doc, int(i), up != nullptr ? up->transform : Transform2D{},
                                         local ? float(scroll) : 0.0f);
    }
    inherit_clip(doc, b, fixed, up, own);
    return scroll;
}

} // namespace orvaneui::detail
