// Caret rectangle and blink of a text control.
#include "editing/text_caret.hpp"

#include "document/dirty_rects.hpp"
#include "document/document_impl.hpp"
#include "layout/text_control_geometry.hpp"
#include "layout/text_line_stops.hpp"
#include "editing/text_composition.hpp"
#include "editing/text_control_value.hpp"
#include "editing/text_editing.hpp"
#include "editing/text_selection.hpp"
#include "editing/editing_state.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

namespace orvaneui {

namespace detail {

// Works out where a text control's caret is drawn and whether it is in its visible phase. The
// rectangle is read from the control's line layout over the composed text, so during a composition
// the caret sits inside the marked text. The blink is computed from the time since an epoch in the
// editing state, not by counting calls, so irregular ticks do not make it drift.
Rect text_caret_rect(DocumentImpl& doc, int block, Painter* painter) {
    if (block < 0 || std::size_t(block) >= doc.blocks.size()) return {};
    const Block& b = doc.blocks[std::size_t(block)];
    if (!b.text_entry) return {};
    const TextLayoutEntry* entry = find_text_layout_entry(doc, block);
    if (entry == nullptr && painter != nullptr) {
        const TextControlGeometry g = text_control_geometry(doc, block, *painter);
        entry = &ensure_text_layout_entry(doc, block, g, b, *painter);
    }
    if (entry == nullptr) return {};

    const std::string_view text = composed_text_value(doc, block, b);
    const std::uint64_t offset = std::min<std::uint64_t>(composed_caret_offset(doc, block, b), text.size());
    const StopPlace stop = caret_stop_place(*entry, text, offset);
    const std::optional<float> x = stop_x(*entry, {text, painter}, stop);
    if (!x.has_value()) return {}; // not measured, and nothing to measure with
    const float left = aligned_line_origin_x(*entry, stop.line);
    const float lh = std::max(entry->line_height, 1.0f);
    return Rect{int(std::floor(left + *x)), int(std::floor(float(stop.line) * lh + float(entry->origin_y))), 1,
                int(std::ceil(lh))};
}

bool tick_caret_blink(DocumentImpl& doc, int block) {
    if (block < 0 || std::size_t(block) >= doc.blocks.size()) return false;
    const Block& b = doc.blocks[std::size_t(block)];
    if (!b.text_entry) return false;
    EditingState& editing = editing_state(doc);
    const auto now = std::chrono::steady_clock::now();
    // The negated test also takes in a negative or NaN interval, which keeps the division below to
    // positive values.
    const bool steady = has_text_selection(b) || text_composition_active(doc, block) ||
                        !(editing.caret_blink_interval_ms > 0);
    bool visible = true;
    if (!steady) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - editing.caret_blink_epoch).count();
        // With a 500 ms interval, 700 ms gives phase 1 (hidden) and 1200 ms gives phase 2
        // (visible).
        const auto phase = static_cast<long long>(double(elapsed) / 1e6 / editing.caret_blink_interval_ms);
        visible = phase % 2 == 0;
    }
    if (editing.caret_visible == visible) return false;
    editing.caret_visible = visible;
    // Reached only when a hidden caret has just been made steady; the phase counts afresh from
    // here.
    if (steady) editing.caret_blink_epoch = now;
    add_dirty_rect(doc, block_visual_rect(doc, block));
    return true;
}

} // namespace detail

} // namespace orvaneui
