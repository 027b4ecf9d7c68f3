// The router's text-control entry points. The history and blink resets are
// complete; placement, press handling and composition find nothing to do
// until the editing model is in, and the key table only decides which keys a
// focused control keeps from the application.
#include "interaction/text_editing.hpp"
#include "interaction/interaction_state.hpp"

#include "document/dirty_rects.hpp"
#include "document/dom_queries.hpp"

#include <chrono>

namespace orvaneui::detail {

bool set_text_caret_from_point(DocumentImpl&, int, Point, bool, std::uint64_t) { return false; }

bool text_control_press(DocumentImpl&, int, const Event&) { return false; }

bool apply_deferred_text_focus(DocumentImpl&, const InteractionState::LiveControlDrag&, Point) { return false; }

// Decides by key alone and only ever sets event_consumed to true, so a value set earlier in the
// dispatch stands. Neither the document nor the block is read or changed here.
void text_control_key(DocumentImpl&, int, Block&, const Event& event, DispatchResult& result) {
    switch (event.key) {
    // Returns before the printable test at the end, so the result stays as it came in.
    case Key::ArrowUp:
    case Key::ArrowDown:
        return;
    case Key::Enter:
    case Key::Backspace:
    case Key::Delete:
    case Key::ArrowLeft:
    case Key::ArrowRight:
    case Key::Home:
    case Key::End:
        result.event_consumed = true;
        return;
    case Key::Z:
    case Key::Y:
    case Key::A:
    case Key::C:
    case Key::X:
    case Key::V:
        // Without the command modifier these letters leave the switch and are judged as typing:
        // plain Z is consumed below as a printable key, command+Z here as a shortcut.
        if (event.command()) {
            result.event_consumed = true;
            return;
        }
        break;
    default:
        break;
    }
    // A command chord not listed above, such as command+B, fails this test and is left to the
    // application.
    if (is_printable_key(event.key) && !event.command()) result.event_consumed = true;
}

bool replace_text_selection_or_insert(DocumentImpl&, int, Block&, std::string_view, std::uint8_t) { return false; }

bool text_composition_active(const DocumentImpl& doc, int block) {
    // The null test comes first so that a block without an element cannot match an absent
    // composition.
    return interaction_state(doc).composition.element != nullptr && interaction_state(doc).composition.element == element_for_block(doc, block);
}

bool clear_text_composition(DocumentImpl&) { return false; }

bool update_text_composition(DocumentImpl&, int, Block&, std::string_view, std::uint64_t, std::uint64_t,
                             std::uint64_t) {
    return false;
}

void clear_text_edit_history(DocumentImpl& doc) { interaction_state(doc).edit_history = {}; }

void reset_caret_blink(DocumentImpl& doc, int block) {
    // Read before the flag is set below, since only a caret that was hidden needs repainting.
    const bool was_hidden = !interaction_state(doc).caret_visible;
    interaction_state(doc).caret_visible = true;
    interaction_state(doc).caret_blink_epoch = std::chrono::steady_clock::now();
    // The blink restarts for any index, but only a valid one marks a rectangle: with 3 blocks, 0
    // to 2 pass, -1 and 3 do not.
    if (was_hidden && block >= 0 && block < int(doc.blocks.size())) add_dirty_rect(doc, block_visual_rect(doc, block));
}

} // namespace orvaneui::detail
