// Caret rectangle and blink, and the Document queries the host uses for the
// caret and the input method.
#include "interaction/text_caret.hpp"

#include "document/dirty_rects.hpp"
#include "document/document_impl.hpp"
#include "document/layout/text_control_geometry.hpp"
#include "interaction/text_composition.hpp"
#include "interaction/text_control_value.hpp"
#include "interaction/text_editing.hpp"
#include "interaction/text_selection.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace orvaneui {

namespace detail {

// Computes where the caret is drawn and whether it is currently shown. The rectangle comes from
// the block's text layout entry, which is built on demand only when a painter is passed; the caret
// offset is mapped to a stop, and the stop to a line and an x position. Blinking compares the time
// since a stored epoch with the interval and marks the block dirty when visibility flips, so the
// host has to call the tick repeatedly. The Document methods forward to these for the focused
// block.
Rect text_caret_rect(DocumentImpl& doc, int block, Painter* painter) {
    if (block < 0 || std::size_t(block) >= doc.blocks.size()) return {};
    const Block& b = doc.blocks[std::size_t(block)];
    if (!b.text_entry) return {};
    const TextLayoutEntry* entry = find_text_layout_entry(doc, block);
    if (entry == nullptr && painter != nullptr) {
        const TextControlGeometry g = text_control_geometry(doc, block, *painter);
        entry = &ensure_text_layout_entry(doc, block, g, b, *painter);
    }
    if (entry == nullptr || entry->stop_offsets.empty()) return {};

    const std::string_view text = composed_text_value(doc, block, b);
    const std::uint64_t offset = std::min<std::uint64_t>(composed_caret_offset(doc, block, b), text.size());
    const std::size_t stop = caret_stop_index(*entry, offset);
    const std::size_t line = entry->stop_lines[stop];
    const float left = aligned_line_origin_x(*entry, line);
    const float lh = std::max(entry->line_height, 1.0f);
    return Rect{int(std::floor(left + entry->stop_x[stop])), int(std::floor(float(line) * lh + float(entry->origin_y))),
                1, int(std::ceil(lh))};
}

bool tick_caret_blink(DocumentImpl& doc) {
    Block* b = nullptr;
    if (!focused_text_control(doc, b)) return false;
    const int block = interaction_state(doc).focused_block;
    const auto now = std::chrono::steady_clock::now();
    // An interval of 0 counts as steady, which also keeps the division below from ever seeing it.
    const bool steady = has_text_selection(*b) || text_composition_active(doc, block) ||
                        !(interaction_state(doc).caret_blink_interval_ms > 0);
    bool visible = true;
    if (!steady) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - interaction_state(doc).caret_blink_epoch).count();
        // Even phases show, odd ones hide: with an interval of 500 ms, 700 ms gives phase 1 and a
        // hidden caret, 1200 ms gives 2 and a visible one.
        const auto phase = static_cast<long long>(double(elapsed) / 1e6 / interaction_state(doc).caret_blink_interval_ms);
        visible = phase % 2 == 0;
    }
    if (interaction_state(doc).caret_visible == visible) return false;
    interaction_state(doc).caret_visible = visible;
    if (steady) interaction_state(doc).caret_blink_epoch = now;
    add_dirty_rect(doc, block_visual_rect(doc, block));
    return true;
}

} // namespace detail

bool Document::text_input_active() const {
    if (!impl) return false;
    Block* b = nullptr;
    return detail::focused_text_control(*impl, b) && !b->disabled;
}

// Passes no painter, so the rect is empty until a layout entry exists.
Rect Document::caret_rect() const {
    if (!impl) return {};
    return detail::text_caret_rect(*impl, interaction_state(*impl).focused_block, nullptr);
}

Rect Document::caret_rect(Painter& painter) {
    if (!impl) return {};
    return detail::text_caret_rect(*impl, interaction_state(*impl).focused_block, &painter);
}

void Document::set_caret_blink_interval(double milliseconds) {
    if (!impl) return;
    // Negative, infinite and NaN values become 0, which keeps the caret steadily visible.
    interaction_state(*impl).caret_blink_interval_ms = std::isfinite(milliseconds) && milliseconds >= 0 ? milliseconds : 0.0;
    detail::reset_caret_blink(*impl, interaction_state(*impl).focused_block);
}

double Document::caret_blink_interval() const { return impl ? interaction_state(*impl).caret_blink_interval_ms : 0.0; }

bool Document::tick_caret_blink() { return impl ? detail::tick_caret_blink(*impl) : false; }

} // namespace orvaneui
