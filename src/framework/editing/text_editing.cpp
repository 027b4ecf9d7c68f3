// The router's text-control entry points: the caret from a pointer position,
// the press (double click, drag selection), the deferred focus of combos and
// number fields, and the key command table.
#include "editing/text_editing.hpp"

#include "core/utf8_boundaries.hpp"
#include "document/block_rects.hpp"
#include "document/dirty_rects.hpp"
#include "document/dom_queries.hpp"
#include "css/compute/box_edges.hpp"
#include "layout/text_control_geometry.hpp"
#include "layout/text_line_stops.hpp"
#include "editing/text_control_value.hpp"
#include "editing/text_selection.hpp"
#include "editing/editing_state.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace orvaneui::detail {

// --- caret from a point -----------------------------------------------------------------

namespace {

// The caret stop nearest to the point on its line of the cached layout;
// none when the line's stops need measuring and there is no painter.
std::optional<std::uint64_t> offset_from_layout(const TextLayoutEntry& e, const StopMeasure& measure, Point pos) {
    // A line height below one pixel counts as one, which keeps the division below away from zero.
    const float lh = std::max(e.line_height, 1.0f);
    // The count is made signed before the subtraction, so a layout without lines gives -1, raised
    // to 0, and not a huge unsigned number.
    const long long last_line = std::max<long long>(0, (long long)e.line_count() - 1);
    const long long line =
        std::clamp<long long>((long long)std::floor((float(pos.y) - float(e.origin_y)) / lh), 0, last_line);
    // Alignment can shift each line by its own amount, so the horizontal distance is taken from
    // the origin of this line and not from the box.
    const float dx = float(pos.x) - aligned_line_origin_x(e, std::size_t(line));
    const std::optional<TextStop> stop = nearest_stop_on_line(e, measure, std::size_t(line), dx);
    if (!stop.has_value()) return std::nullopt;
    return stop->offset;
}

// Without a layout: the share of the content width left of the point.
std::uint64_t offset_from_style(const DocumentImpl& doc, const Block& b, Point pos) {
    // A rough estimate that treats the whole value as one evenly spaced line and ignores the
    // point's y. It needs nothing but the box and its computed style, so it works before any text
    // has been measured.
    const ComputedStyle& c = doc.styles.style_store.computed(b.element);
    const Rect& r = block_rect(doc, b);
    const int left = r.x + border_px(c, BoxSide::Left) + std::max<int>(0, c.padding_left);
    // A box narrower than its own edges still gets a width of 1, so the ratio below has a valid
    // divisor.
    const int width = std::max(1, r.w - horizontal_edges(c));
    const double ratio = std::clamp(double(pos.x - left) / double(width), 0.0, 1.0);
    // A point 50 pixels into a content width of 200 has ratio 0.25; for a value of 10 bytes that
    // is 2.5, rounded to offset 3.
    const auto offset = std::uint64_t(std::llround(ratio * double(b.control().value.size())));
    // The share counts bytes, so it can land inside a multi-byte character. Such an offset moves
    // forward to the next character start; the end of the value is accepted as it is and never
    // indexed.
    if (offset >= b.control().value.size() || !utf8_continuation_byte(b.control().value[offset])) return offset;
    return next_utf8_boundary(b.control().value, offset);
}

} // namespace

bool set_text_caret_from_point(DocumentImpl& doc, int block, Point pos, bool extend, std::uint64_t anchor,
                               Painter* painter) {
    if (block < 0 || std::size_t(block) >= doc.blocks.size()) return false;
    Block& b = doc.blocks[std::size_t(block)];
    // While composing, the control lays out its value with the marked text in it, so a point would
    // give offsets that do not fit the committed value. The press then leaves the caret where it
    // is.
    if (!b.text_entry || text_composition_active(doc, block)) return false;
    std::uint64_t offset = 0;
    // An empty value has the single offset 0, so neither a layout nor the box is consulted, even
    // when a placeholder is shown.
    if (!b.control().value.empty()) {
        const TextLayoutEntry* layout = find_text_layout_entry(doc, block);
        std::optional<std::uint64_t> placed;
        if (layout != nullptr) placed = offset_from_layout(*layout, {laid_out_text(doc, block, b), painter}, pos);
        offset = placed.has_value() ? *placed : offset_from_style(doc, b, pos);
    }
    offset = std::min<std::uint64_t>(offset, b.control().value.size());
    // Without `extend` the anchor equals the new offset, which collapses the selection at the
    // caret. With it, the anchor is cut to the value, as the text may have become shorter since
    // the anchor was taken.
    anchor = extend ? std::min<std::uint64_t>(anchor, b.control().value.size()) : offset;
    // Drags report many points that fall on the same stop; these return here without dirtying the
    // block.
    if (b.control().caret == offset && b.control().sel_start == anchor && b.control().sel_end == offset) return false;
    set_text_selection(doc, block, b, anchor, offset);
    add_dirty_rect(doc, block_visual_rect(doc, block));
    return true;
}

// --- presses ----------------------------------------------------------------------------

namespace {

// Applied to x and y separately, so the second press may lie anywhere in a square reaching 4
// pixels to each side of the first.
constexpr int kDoubleClickSlop = 4;
// One nanosecond short of half a second. As the test uses <=, a second press exactly 500 ms after
// the first is a new single press.
constexpr auto kDoubleClickTime = std::chrono::nanoseconds(499'999'999);

} // namespace

// Works from the block's current caret, both for the word to select and for the start of a drag.
// The caret therefore has to be placed at the pressed point before this is called.
bool text_control_press(DocumentImpl& doc, int block, const Event& event) {
    if (block < 0 || std::size_t(block) >= doc.blocks.size()) return false;
    Block& b = doc.blocks[std::size_t(block)];
    if (!b.text_entry) return false;
    const auto now = std::chrono::steady_clock::now();
    EditingState::LastTextClick& last = editing_state(doc).last_text_click;
    const bool double_click = last.valid && last.block == block &&
                              std::abs(event.pos.x - last.position.x) <= kDoubleClickSlop &&
                              std::abs(event.pos.y - last.position.y) <= kDoubleClickSlop &&
                              now - last.time <= kDoubleClickTime && !b.control().value.empty();
    if (double_click) {
        const auto [from, to] = word_bounds_at(b.control().value, b.control().caret);
        set_text_selection(doc, block, b, from, to);
        add_dirty_rect(doc, block_visual_rect(doc, block));
        // Forgetting the click makes a quick third press count as a first one, so it does not
        // select the word again. The early return also means that a double click starts no drag.
        last = {};
        return true;
    }
    last = {true, block, event.pos, now};
    if (event.button == MouseButton::Left) editing_state(doc).text_drag = {block, b.control().caret};
    return false;
}

// --- key commands -----------------------------------------------------------------------

namespace {

bool password_control(const Block& b) { return b.tag == "input" && b.control().input_type == "password"; }

// Command+C and command+X: a password's value never reaches the clipboard,
// and cutting it deletes nothing. A disabled control copies but does not cut.
bool copy_or_cut(DocumentImpl& doc, int block, Block& b, bool cut) {
    if (!has_text_selection(b) || password_control(b) || (cut && b.disabled)) return false;
    // The clipboard is filled before the deletion below, which removes the very text it is taken
    // from.
    clipboard_set_text(doc, selected_text(b));
    // Copying changes neither the value nor the display, so it reports false and asks for no
    // redraw.
    if (!cut) return false;
    const auto [from, to] = normalized_selection(b);
    return delete_text_range(doc, block, b, from, to, TextEditKind::Cut);
}

bool select_all(DocumentImpl& doc, int block, Block& b) {
    const std::uint64_t end = emitted_text_control_value(b).size();
    // The caret is compared too, so a full selection whose caret is at the start is still set
    // again with the caret at the end. An empty value with its caret at 0 already matches and
    // returns false.
    if (b.control().sel_start == 0 && b.control().sel_end == end && b.control().caret == end) return false;
    set_text_selection(doc, block, b, 0, end);
    add_dirty_rect(doc, block_visual_rect(doc, block));
    return true;
}

bool delete_key(DocumentImpl& doc, int block, Block& b, const Event& e, bool backward) {
    // A selection takes precedence over direction and modifier: backspace, delete and their
    // word-wise forms all remove just the selected range.
    if (has_text_selection(b)) {
        const auto [from, to] = normalized_selection(b);
        return delete_text_range(doc, block, b, from, to, TextEditKind::DeleteSelection);
    }
    const std::string_view value = emitted_text_control_value(b);
    const std::uint64_t caret = std::min<std::uint64_t>(b.control().caret, value.size());
    if (backward) {
        // Boundaries are byte offsets of whole characters. In "aé" with the caret at 3, the
        // previous one is 1, so both bytes of the last character go. At offset 0 the range is
        // empty and delete_text_range refuses it.
        const std::uint64_t from =
            command_modifier(e) ? previous_word_boundary(value, caret) : previous_utf8_boundary(value, caret);
        return delete_text_range(doc, block, b, from, caret, TextEditKind::DeleteBackward);
    }
    const std::uint64_t to = command_modifier(e) ? next_word_boundary(value, caret) : next_utf8_boundary(value, caret);
    return delete_text_range(doc, block, b, caret, to, TextEditKind::DeleteForward);
}

bool arrow_key(DocumentImpl& doc, int block, Block& b, const Event& e, bool left) {
    const std::string_view value = emitted_text_control_value(b);
    std::uint64_t target = 0;
    // Without shift, an arrow closes a selection at the edge it points to and does not step
    // further: for a selection from 2 to 5, left goes to 2 and right to 5, with or without the
    // command modifier.
    if (!e.shift && has_text_selection(b)) {
        const auto [from, to] = normalized_selection(b);
        target = left ? from : to;
    } else if (left) {
        const std::uint64_t caret = b.control().caret;
        target = command_modifier(e) ? previous_word_boundary(value, caret) : previous_utf8_boundary(value, caret);
    } else {
        const std::uint64_t caret = b.control().caret;
        target = command_modifier(e) ? next_word_boundary(value, caret) : next_utf8_boundary(value, caret);
    }
    return move_text_caret(doc, block, b, target, e.shift);
}

// Home and End in a textarea go to the ends of the caret's visual line; in an
// input, and with command, to the ends of the text. A soft-wrapped line ends
// at its last stop, as the break's own offset starts the following line.
std::uint64_t home_or_end_target(DocumentImpl& doc, int block, const Block& b, const Event& e, Painter* painter) {
    const std::string_view value = emitted_text_control_value(b);
    const bool home = e.key == Key::Home;
    // An empty textarea is answered here too, so no layout is made for it.
    if (b.tag != "textarea" || command_modifier(e) || value.empty()) return home ? 0 : value.size();
    const std::uint64_t caret = std::min<std::uint64_t>(b.control().caret, value.size());
    const TextLayoutEntry* layout = find_text_layout_entry(doc, block);
    // A missing layout is made on demand, as the visual lines are known only from one. Without a
    // painter the line feeds have to serve.
    if (layout == nullptr && painter != nullptr) {
        layout = &ensure_text_layout_entry(doc, block, text_control_geometry(doc, block, *painter), b, *painter);
    }
    // A layout made for a text of another length has line offsets that do not fit this value, so
    // it is passed over as if there were none.
    if (layout == nullptr || layout->text_size != value.size()) {
        // Not laid out: the lines between line feeds.
        if (home) {
            // The search starts one byte before the caret, because a feed at the caret ends the
            // caret's own line. In "ab\ncd" with the caret at 4, Home finds the feed at 2 and goes
            // to 3. At caret 0 the subtraction would wrap around, hence the separate case.
            const std::size_t feed = caret == 0 ? std::string_view::npos : value.rfind('\n', caret - 1);
            return feed == std::string_view::npos ? 0 : feed + 1;
        }
        // Starting at the caret itself lets End stay put when the caret is already in front of a
        // feed; in "ab\ncd" that is offset 2.
        const std::size_t feed = value.find('\n', caret);
        return feed == std::string_view::npos ? value.size() : feed;
    }
    const std::size_t line = caret_stop_place(*layout, value, caret).line;
    return home ? layout->lines[line].begin : last_stop_offset(*layout, value, line);
}

} // namespace

void text_control_key(DocumentImpl& doc, int block, Block& b, const Event& e, Painter* painter,
                      DispatchResult& result) {
    const bool command = command_modifier(e);
    bool changed = false;
    switch (e.key) {
    case Key::Z:
    case Key::Y:
    case Key::A:
    case Key::C:
    case Key::X:
    case Key::V:
        // Without the command modifier these are ordinary letters: they leave the switch and are
        // consumed as printable keys at the end.
        if (!command) break;
        // The shortcut is consumed even when it does nothing, such as undo with an empty history,
        // while a redraw is requested only for a change.
        result.event_consumed = true;
        if (e.key == Key::Z) changed = e.shift ? redo_text_edit(doc, block, b) : undo_text_edit(doc, block, b);
        if (e.key == Key::Y) changed = redo_text_edit(doc, block, b);
        if (e.key == Key::A) changed = select_all(doc, block, b);
        if (e.key == Key::C) changed = copy_or_cut(doc, block, b, false);
        if (e.key == Key::X) changed = copy_or_cut(doc, block, b, true);
        if (e.key == Key::V) {
            changed = replace_text_selection_or_insert(doc, block, b, clipboard_get_text(doc), TextEditKind::Paste);
        }
        if (changed) result.redraw_requested = true;
        return;
    case Key::Enter:
        result.event_consumed = true;
        // In a single-line input Enter is consumed as well but inserts nothing.
        if (b.tag == "textarea") changed = replace_text_selection_or_insert(doc, block, b, "\n", TextEditKind::Insert);
        break;
    case Key::Backspace:
    case Key::Delete:
        result.event_consumed = true;
        changed = delete_key(doc, block, b, e, e.key == Key::Backspace);
        break;
    case Key::ArrowLeft:
    case Key::ArrowRight:
        result.event_consumed = true;
        changed = arrow_key(doc, block, b, e, e.key == Key::ArrowLeft);
        break;
    case Key::Home:
    case Key::End:
        result.event_consumed = true;
        changed = move_text_caret(doc, block, b, home_or_end_target(doc, block, b, e, painter), e.shift);
        break;
    default:
        break;
    }
    if (changed) result.redraw_requested = true;
    // With the command modifier held, a printable key without a case above stays unconsumed, so
    // others can still act on it.
    if (is_printable_key(e.key) && !command) result.event_consumed = true; // the text arrives as TextInput
}

// --- history and blink resets -------------------------------------------------------------

void clear_text_edit_history(DocumentImpl& doc) { editing_state(doc).edit_history = {}; }

void reset_caret_blink(DocumentImpl& doc, int block) {
    // Read before the flag is set below, since only a caret that was hidden needs repainting. A
    // block index outside the document still restarts the blink but dirties nothing.
    const bool was_hidden = !editing_state(doc).caret_visible;
    editing_state(doc).caret_visible = true;
    editing_state(doc).caret_blink_epoch = std::chrono::steady_clock::now();
    if (was_hidden && block >= 0 && block < int(doc.blocks.size())) add_dirty_rect(doc, block_visual_rect(doc, block));
}

} // namespace orvaneui::detail
