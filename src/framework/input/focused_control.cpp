// The focused text control, and the Document queries the host uses for the
// caret and the input method.
#include "input/focused_control.hpp"

#include "document/document_impl.hpp"
#include "editing/editing_state.hpp"
#include "editing/text_caret.hpp"
#include "editing/text_editing.hpp"
#include "input/input_state.hpp"
#include "orvaneui/document.hpp"

#include <cmath>
#include <cstddef>
#include <utility>

namespace orvaneui {
namespace detail {

bool focused_text_control(DocumentImpl& doc, Block*& out) {
    out = nullptr;
    // The const view picks the const overload of input_state, as this lookup only reads the
    // record.
    const int focused = input_state(std::as_const(doc)).focused_block;
    // The sign test must come first: -1 means no focus, and cast to size_t it would turn into a
    // huge index.
    if (focused < 0 || std::size_t(focused) >= doc.blocks.size()) return false;
    Block& b = doc.blocks[std::size_t(focused)];
    if (!b.text_entry) return false;
    // The pointer goes into the document's own block list, so it must not be kept across a rebuild
    // of the blocks.
    out = &b;
    return true;
}

} // namespace detail

bool Document::text_input_active() const {
    if (!impl) return false;
    Block* b = nullptr;
    // A disabled control that holds focus gives false here but true from text_editing_active.
    return detail::focused_text_control(*impl, b) && !b->disabled;
}

bool Document::text_editing_active() const {
    if (!impl) return false;
    Block* block = nullptr;
    return detail::focused_text_control(*impl, block);
}

Rect Document::caret_rect() const {
    if (!impl) return {};
    return detail::text_caret_rect(*impl, input_state(*impl).focused_block, nullptr);
}

Rect Document::caret_rect(Painter& painter) {
    if (!impl) return {};
    return detail::text_caret_rect(*impl, input_state(*impl).focused_block, &painter);
}

void Document::set_caret_blink_interval(double milliseconds) {
    if (!impl) return;
    // NaN, infinite and negative intervals are all stored as 0: -5 gives 0, while 500 stays 500.
    editing_state(*impl).caret_blink_interval_ms = std::isfinite(milliseconds) && milliseconds >= 0 ? milliseconds : 0.0;
    // The blink restarts after the new interval is stored; the index passed may be -1 when nothing
    // has focus.
    detail::reset_caret_blink(*impl, input_state(*impl).focused_block);
}

double Document::caret_blink_interval() const { return impl ? editing_state(*impl).caret_blink_interval_ms : 0.0; }

bool Document::tick_caret_blink() {
    if (!impl) return false;
    Block* control = nullptr;
    // Without a focused text control the tick ends here, so the call below gets only an index
    // already checked against the block list.
    if (!detail::focused_text_control(*impl, control)) return false;
    return detail::tick_caret_blink(*impl, input_state(*impl).focused_block);
}

} // namespace orvaneui
