// The caret of the focused text control: its rectangle and its blink. The
// blink belongs to the document: whichever control has focus uses it. The
// caret is steady (visible) while the control has a selection or shows a
// composition, or when the interval is 0.
#pragma once

#include "orvaneui/types.hpp"

namespace orvaneui {
class Painter;
}

namespace orvaneui::detail {

struct DocumentImpl;

// Caret rectangle of the text control at `block`, 1 px wide and one line
// high, from its cached layout (built with the painter when given and none
// is cached); all zero without one.
Rect text_caret_rect(DocumentImpl& doc, int block, Painter* painter);
// Advances the blink of the text control at `block` (the focused one); true
// when the caret changed visibility, the control is then dirtied. False for
// a block that is no text control.
bool tick_caret_blink(DocumentImpl& doc, int block);

} // namespace orvaneui::detail
