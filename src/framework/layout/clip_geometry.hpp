// Which ancestors clip a block and to what, and which ancestor takes focus.
// A clip chain stops at a fixed-position block: nothing above it clips it.
#pragma once

#include "orvaneui/types.hpp"

namespace orvaneui::detail {

struct DocumentImpl;

// Overflow hidden, clip, scroll or auto.
bool block_clips_overflow(const DocumentImpl& doc, int block);
// The nearest clipping ancestor below the fixed boundary; -1 when none.
int nearest_clip_ancestor_for_block(const DocumentImpl& doc, int block);
// The intersection of the clipping ancestors' padding boxes in viewport
// space; false when no ancestor clips.
bool clip_rect_for_block(const DocumentImpl& doc, int block, Rect& out);
// The block or its nearest ancestor that takes focus: a button, input,
// textarea or select, or a link with an href; -1 when none.
int focusable_ancestor(const DocumentImpl& doc, int block);

} // namespace orvaneui::detail
