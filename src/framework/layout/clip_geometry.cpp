// Clip chains, clip rectangles and focusable ancestors.
#include "layout/clip_geometry.hpp"

#include "document/block_helpers.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "document/overflow_clip.hpp"

#include <algorithm>
#include <vector>

namespace orvaneui::detail {

namespace {

// Answers three questions about a block by following parent indices upwards: which ancestor clips
// it, what rectangle the clipping ancestors leave, and which ancestor takes focus. An index below
// zero or past the block array ends each walk. The two clip queries first look for a
// fixed-position block to learn where the chain must stop, then walk up from the block's parent.
bool valid(const DocumentImpl& doc, int block) {
    return block >= 0 && static_cast<std::size_t>(block) < doc.blocks.size();
}

// Indexes without a bounds check, so the block must already have passed valid().
const ComputedStyle& style_of(const DocumentImpl& doc, int block) {
    return doc.styles.style_store.computed(doc.blocks[static_cast<std::size_t>(block)].element);
}

// Where a clip chain ends: the parent of the nearest fixed-position block at
// or above this one. False when there is no such block.
bool fixed_boundary(const DocumentImpl& doc, int block, int& boundary) {
    // Starts at the block itself. With parents 5 -> 4 -> 2 -> 0 and block 4 fixed, the boundary
    // for block 5 is 2: block 4 can still clip its child, while 2 and 0 cannot. For a fixed block
    // without a parent the boundary is -1, which no walk meets.
    for (int i = block; valid(doc, i); i = doc.blocks[static_cast<std::size_t>(i)].parent) {
        if (style_of(doc, i).position == ComputedStyle::Position::Fixed) {
            boundary = doc.blocks[static_cast<std::size_t>(i)].parent;
            return true;
        }
    }
    return false;
}

} // namespace

bool block_clips_overflow(const DocumentImpl& doc, int block) {
    if (!valid(doc, block)) return false;
    const ComputedStyle::Overflow overflow = style_of(doc, block).overflow;
    return overflow != ComputedStyle::Overflow::Visible;
}

int nearest_clip_ancestor_for_block(const DocumentImpl& doc, int block) {
    if (!valid(doc, block)) return -1;
    int boundary = -1;
    const bool has_fixed = fixed_boundary(doc, block, boundary);
    // Starts at the parent, so a block's own overflow never counts as clipping itself.
    for (int i = doc.blocks[static_cast<std::size_t>(block)].parent; valid(doc, i);
         i = doc.blocks[static_cast<std::size_t>(i)].parent) {
        if (has_fixed && i == boundary) break;
        if (block_clips_overflow(doc, i)) return i;
    }
    return -1;
}

bool clip_rect_for_block(const DocumentImpl& doc, int block, Rect& out) {
    if (!valid(doc, block)) return false;
    const int parent = doc.blocks[static_cast<std::size_t>(block)].parent;
    if (parent < 0) return false;
    int boundary = -1;
    const bool has_fixed = fixed_boundary(doc, block, boundary);
    // The parent is the boundary only when the block itself is fixed, and then nothing clips it.
    if (has_fixed && parent == boundary) return false;
    // The ancestors the chain passes, nearest first, with their scroll
    // offsets carried down from the outermost: one walk up in all.
    std::vector<int> chain;
    for (int i = parent; valid(doc, i); i = doc.blocks[static_cast<std::size_t>(i)].parent) {
        if (has_fixed && i == boundary) break;
        chain.push_back(i);
    }
    std::vector<int> scroll(chain.size());
    // Runs from the outermost ancestor inwards, because each offset is derived from that of the
    // next one out: for chain {4, 2, 0}, block 0 comes first, then 2, then 4.
    for (std::size_t k = chain.size(); k-- > 0;) {
        const StyleStore& store = doc.styles.style_store;
        scroll[k] = k + 1 == chain.size()
                        ? scroll_offset_y_for(doc.blocks, store, chain[k])
                        : child_scroll_offset_y(doc.blocks, store, chain[k + 1], scroll[k + 1], chain[k]);
    }
    bool any = false;
    Rect clip;
    for (std::size_t k = 0; k < chain.size(); ++k) {
        const int i = chain[k];
        Rect box;
        if (overflow_clip_box(doc, doc.blocks[static_cast<std::size_t>(i)], style_of(doc, i), scroll[k], box)) {
            narrow_clip(any, clip, box);
        }
    }
    // When no ancestor gave a box, `out` keeps whatever the caller had in it.
    if (any) out = clip;
    return any;
}

int focusable_ancestor(const DocumentImpl& doc, int block) {
    for (int i = block; valid(doc, i); i = doc.blocks[static_cast<std::size_t>(i)].parent) {
        const std::string& tag = doc.blocks[static_cast<std::size_t>(i)].tag;
        if (tag == "button" || tag == "input" || tag == "textarea" || tag == "select") return i;
        // A link with no href or an empty one does not end the walk, so a button around it is
        // still found.
        if (tag == "a") {
            lxb_dom_element_t* element = element_for_block(doc, i);
            if (element != nullptr && !attr_view(element, "href").empty()) return i;
        }
    }
    return -1;
}

} // namespace orvaneui::detail
