// What the host asks about the pointer: the cursor to show and snapshots of
// the hovered element and its ancestors.
#include "orvaneui/document.hpp"
#include "dock/dock_state.hpp"
#include "interaction/interaction_state.hpp"

#include "document/block_helpers.hpp"
#include "document/dirty_rects.hpp"
#include "document/document_impl.hpp"
#include "document/layout/scroll_geometry.hpp"
#include "document/restyle.hpp"
#include "interaction/dock_gestures.hpp"
#include "interaction/live_controls.hpp"

#include <cstddef>

namespace orvaneui {
namespace {

using detail::DocumentImpl;
using detail::DockState;
using detail::InteractionState;
using detail::interaction_state;

// Also turns away the -1 that hovered_block holds while nothing is hovered.
bool valid_block(const DocumentImpl& doc, int block) { return block >= 0 && block < int(doc.blocks.size()); }

// Walks from the block up through its ancestors; parents point backwards.
template <class Visit>
int walk_up(const DocumentImpl& doc, int start, Visit visit) {
    // Each step must reach a smaller index than the last, so a parent link that points at itself
    // or forward ends the walk instead of looping. Starting `below` at start + 1 lets the first
    // block through.
    for (int i = start, below = start + 1; valid_block(doc, i) && i < below; below = i, i = doc.blocks[std::size_t(i)].parent) {
        const int code = visit(i);
        // Any code from 0 up ends the walk, and Default counts as such an answer; a visitor
        // returns a negative number to go on to the parent.
        if (code >= 0) return code;
    }
    return -1;
}

// A number field or combo: text while it is being edited, ew-resize while its
// fill bar shows (the value can be scrubbed), else pointer.
int combo_cursor(const DocumentImpl& doc, int block) {
    // Without a tvr-combo ancestor the block itself serves as the wrapper, so the focus and fill
    // tests below still have a subtree to look at.
    int wrapper = block;
    for (int i = block, below = block + 1; valid_block(doc, i) && i < below; below = i, i = doc.blocks[std::size_t(i)].parent) {
        if (detail::block_has_class(doc.blocks[std::size_t(i)], "tvr-combo")) {
            wrapper = i;
            break;
        }
    }
    // Asked before the fill bar: a combo with focus inside it shows the text cursor even while its
    // fill is visible.
    if (detail::is_descendant_of_or_self(doc.blocks, interaction_state(doc).focused_block, wrapper)) return int(CursorCode::Text);
    // A block's descendants follow it directly in the list, so the half-open range from the
    // wrapper to `end` covers the wrapper and everything in it.
    const std::size_t end = detail::subtree_end(doc.blocks, wrapper);
    for (std::size_t i = std::size_t(wrapper); i < end; ++i) {
        const Block& b = doc.blocks[i];
        if (!detail::block_has_class(b, "tvr-combo__fill")) continue;
        // A fill with display none does not count, and the search goes on to the next one.
        if (doc.styles.style_store.computed(b.element).display != detail::ComputedStyle::Display::None) {
            return int(CursorCode::EwResize);
        }
    }
    return int(CursorCode::Pointer);
}

// The cursors that controls and scrollbars decide at one block; -1 when the
// block decides nothing.
int control_cursor(const DocumentImpl& doc, int block) {
    // The tests run from a number field through the textarea grip and the scrollbar to a floating
    // panel's resize zone, and the first match decides. The pointer position is the last one
    // recorded in the interaction state.
    const Point p = interaction_state(doc).last_pointer;
    if (detail::live_control_kind_for_block(doc, block) == detail::LiveControlKind::NumberOrCombo) {
        return combo_cursor(doc, block);
    }
    bool grip_w = false, grip_h = false;
    if (detail::point_in_textarea_resize_grip(doc, block, p, grip_w, grip_h)) {
        // A grip on one edge shows that edge's axis; a grip that takes both width and height shows
        // Move.
        if (grip_w && !grip_h) return int(CursorCode::EwResize);
        if (grip_h && !grip_w) return int(CursorCode::NsResize);
        return int(CursorCode::Move);
    }
    ScrollbarGeometry g;
    if (detail::vertical_scrollbar_geometry(doc, block, g)) {
        const Rect box = detail::block_border_visual_rect(doc, block);
        // The zone starts 2 pixels left of the track and ends at the border box's right edge: with
        // track_x 190 and a box from 0 to 200, x from 188 up to but not including 200 matches.
        // Returning Default rather than -1 stops the walk, so neither an ancestor nor a CSS cursor
        // shows over the scrollbar.
        if (p.x >= g.track_x - 2 && p.x < box.x + box.w && p.y >= box.y && p.y < box.y + box.h) {
            return int(CursorCode::Default);
        }
    }
    DockState::FloatResize zone;
    // The zone's direction is read only after a true result; until then the record is idle.
    if (detail::find_float_resize_at(doc, block, p, zone)) return detail::cursor_for_float_resize_dir(zone.dir);
    return -1;
}

// An index outside the block list gives a record with `valid` left unset, which is how callers
// learn that nothing is hovered.
Document::HoverInfo snapshot(const DocumentImpl& doc, int block) {
    Document::HoverInfo info;
    if (!valid_block(doc, block)) return info;
    const Block& b = doc.blocks[std::size_t(block)];
    info.valid = true;
    info.tag = b.tag;
    info.elem_id = b.id;
    info.classes = b.classes;
    info.attrs = b.attrs;
    info.bounds = detail::block_border_visual_rect(doc, block);
    return info;
}

} // namespace

// Three sources in falling priority: a value being scrubbed, the controls on the hovered block and
// its ancestors, then the computed CSS cursor. The control walk finishes before the CSS walk
// begins, so an ancestor's control outranks a CSS cursor on the innermost element.
int Document::hovered_cursor() const {
    if (!impl) return int(CursorCode::Default);
    const DocumentImpl& doc = *impl;
    const InteractionState::LiveControlDrag& drag = interaction_state(doc).live_control;
    // Checked before the hovered block, so the scrub cursor stays when the pointer leaves the
    // field. A press that has not moved yet does not count.
    if (drag.kind == std::uint8_t(detail::LiveControlKind::NumberOrCombo) && drag.moved) return int(CursorCode::EwResize);
    if (!valid_block(doc, interaction_state(doc).hovered_block)) return int(CursorCode::Default);
    const int decided = walk_up(doc, interaction_state(doc).hovered_block, [&](int b) { return control_cursor(doc, b); });
    if (decided >= 0) return decided;
    const int css = walk_up(doc, interaction_state(doc).hovered_block, [&](int b) {
        const int code = int(doc.styles.style_store.computed(doc.blocks[std::size_t(b)].element).cursor);
        // Code 0 is taken as no choice, and the parent is asked next.
        return code != 0 ? code : -1;
    });
    return css >= 0 ? css : int(CursorCode::Default);
}

Document::HoverInfo Document::hovered_info() const {
    if (!impl) return {};
    return snapshot(*impl, interaction_state(*impl).hovered_block);
}

std::vector<Document::HoverInfo> Document::hovered_info_chain() const {
    std::vector<HoverInfo> out;
    hovered_info_chain(out);
    return out;
}

void Document::hovered_info_chain(std::vector<HoverInfo>& out) const {
    // Cleared ahead of the null check, so a reused vector never keeps an earlier answer.
    out.clear();
    if (!impl) return;
    const DocumentImpl& doc = *impl;
    // The chain's size is only a hint for the allocation; the entries come from walking the
    // parents, innermost element first.
    out.reserve(interaction_state(doc).hover_chain.size());
    walk_up(doc, interaction_state(doc).hovered_block, [&](int b) {
        out.push_back(snapshot(doc, b));
        return -1;
    });
}

} // namespace orvaneui
