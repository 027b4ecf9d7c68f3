// The 2D transform a block is drawn, hit-tested and dirtied with: its own
// animated translate, rotate and scale composed over its ancestors', plus the
// offset of a dock gesture that moves it without a relayout.
#pragma once

#include "css/compute/animated_style.hpp"
#include "orvaneui/transform_2d.hpp"
#include "orvaneui/types.hpp"

#include <vector>

namespace orvaneui {

namespace detail {
struct DocumentImpl;
}

// translate(origin) * translate(tx, ty) * rotate * scale * translate(-origin)
// over the box; the identity when the style moves, turns and scales nothing.
Transform2D local_transform_for(const detail::AnimatedStyle& style, const RectF& box);

// The local transforms of the block's ancestors and of the block, outermost
// first; the identity for an index outside the block list.
Transform2D effective_transform_for(const detail::DocumentImpl& doc, int block);

namespace detail {

// The transform mapping p to m(t(p)).
Transform2D compose_transforms(const Transform2D& m, const Transform2D& t);

// The translation by `to - from`, widened first so that far-apart points
// cannot overflow the subtraction.
Transform2D translation_between(const Point& to, const Point& from);

// One step of effective_transform_for: `outer` (the parent's effective
// transform, the identity for a top-level block) extended by the offset a
// gesture gives this block (a floating-panel drag or the tab-drag ghost of
// dock, through the document's state slots), then by
// its local transform over its border box moved up by `scroll_y` (only read
// when the block has a local transform).
Transform2D extend_transform(const DocumentImpl& doc, int block, const Transform2D& outer, float scroll_y);

// effective_transform_for of every block, carried down the list in one pass
// over the blocks' scroll offsets (scroll_offsets_y, one per block).
std::vector<Transform2D> effective_transforms(const DocumentImpl& doc, const std::vector<int>& scroll);

} // namespace detail
} // namespace orvaneui
