// What Document::draw hands the painting of one block: the block, its styles
// as sampled this frame, the box it paints into and the state the traversal
// pushed. The three phases paint one block each; every phase leaves the
// painter's clip, opacity and transform stacks as it found them.
#pragma once

#include "css/compute/animated_style.hpp"
#include "css/compute/computed_style.hpp"
#include "orvaneui/painter.hpp"
#include "orvaneui/transform_2d.hpp"
#include "orvaneui/types.hpp"

#include <cstdint>

namespace orvaneui::detail {

struct DocumentImpl;

enum class PaintPhase : std::uint8_t { Box = 0, Content = 1, Scrollbar = 2 };

struct BlockPaint {
    DocumentImpl& doc;
    Painter& painter;
    int block = -1;
    const ComputedStyle& computed;
    const AnimatedStyle& animated; // the style store's copy, sampled this frame
    // Border box moved up by the scroll offsets of the scrolling ancestors.
    Rect box;
    bool clipped = false; // whether the traversal pushed `clip`
    Rect clip;
    // Whether the traversal pushed `transform`; never for the scrollbar phase.
    bool transformed = false;
    Transform2D transform;
    int clip_ancestor = -1; // the nearest ancestor whose padding box is part of `clip`; -1 when none
};

// Shadows, backgrounds, image, inline SVG, custom paint, border, drop marks
// and list marker, in that order.
void paint_block_box(const BlockPaint& paint);
// Grip texture, text (with a text control's selection, caret and
// composition marks) and the glyphs of the built-in controls.
void paint_block_content(const BlockPaint& paint);
// The thumb of a scrolling block's vertical scrollbar.
void paint_block_scrollbar(const BlockPaint& paint);

// Style words hold red in the high byte and alpha in the low one.
inline bool style_alpha_zero(std::uint32_t word) { return (word & 0xffu) == 0; }

} // namespace orvaneui::detail
