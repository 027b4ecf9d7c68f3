// Splitter drags.
#include "controls/splitters.hpp"

#include "controls/controls_state.hpp"
#include "core/tavrin_classes.hpp"
#include "css/text/declaration_text.hpp"
#include "document/block_helpers.hpp"
#include "document/block_rects.hpp"
#include "document/class_tokens.hpp"
#include "document/dom_queries.hpp"
#include "document/live_mutation.hpp"
#include "input/dispatch_context.hpp"
#include "input/input_state.hpp"

#include <lexbor/dom/interfaces/node.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace orvaneui::detail {
namespace {

// Turns a press on a splitter into a drag that resizes the two panes beside it. The press walks up
// the hit chain, measures both panes once and stores them in the document's controls state. Moves
// work from those starting sizes plus the pointer's whole travel since the press, so clamping on
// one move does not carry over into the next. The release applies a last update before it clears
// the record, and a block of -1 there is what the running test reads as idle.
lxb_dom_element_t* sibling_element(lxb_dom_element_t* e, bool forward) {
    lxb_dom_node_t* n = lxb_dom_interface_node(e);
    for (n = forward ? n->next : n->prev; n != nullptr; n = forward ? n->next : n->prev) {
        if (n->type == LXB_DOM_NODE_TYPE_ELEMENT) return lxb_dom_interface_element(n);
    }
    return nullptr;
}

// The index must be valid, which find_splitter_at checks before it asks.
bool grows(const DocumentImpl& doc, int block) {
    return doc.styles.style_store.computed(doc.blocks[std::size_t(block)].element).flex_grow != 0;
}

} // namespace

bool find_splitter_at(DocumentImpl& doc, int block, Point, SplitterDrag& out) {
    const int count = int(doc.blocks.size());
    // A negative index ends the walk, whether it is the parent of the topmost block or a hovered
    // block of -1, which finds nothing.
    for (int i = block; i >= 0 && i < count; i = doc.blocks[std::size_t(i)].parent) {
        lxb_dom_element_t* splitter = element_for_block(doc, i);
        if (splitter == nullptr || !has_attr(splitter, "data-tvr-splitter")) continue;
        lxb_dom_element_t* previous = sibling_element(splitter, false);
        lxb_dom_element_t* next = sibling_element(splitter, true);
        if (previous == nullptr || next == nullptr) return false;
        const int pb = block_index_for_exact_element(doc, previous);
        const int nb = block_index_for_exact_element(doc, next);
        if (pb < 0 || nb < 0) return false;

        const Block& s = doc.blocks[std::size_t(i)];
        const Rect& pr = block_rect(doc, std::size_t(pb));
        const Rect& nr = block_rect(doc, std::size_t(nb));
        // start_coordinate stays 0 here; press_splitter fills it once the axis is known.
        SplitterDrag drag;
        drag.block = i;
        drag.previous = previous;
        drag.next = next;
        drag.axis = block_has_class(s, tvr::kSplitterH) || attr_view(splitter, "data-tvr-splitter") == "h"
                        ? SplitAxis::Heights
                        : SplitAxis::Widths;
        drag.previous_start = drag.axis == SplitAxis::Widths ? pr.w : pr.h;
        drag.next_start = drag.axis == SplitAxis::Widths ? nr.w : nr.h;
        drag.total = drag.previous_start + drag.next_start;
        drag.previous_grows = grows(doc, pb);
        drag.next_grows = grows(doc, nb);
        out = drag;
        return true;
    }
    return false;
}

// The basis neither grows nor shrinks, and the zero minimums let the pane become smaller than its
// content would otherwise allow.
bool set_splitter_basis(DocumentImpl& doc, lxb_dom_element_t* element, int size) {
    if (element == nullptr) return false;
    // Only the three sizing declarations are ours; the pane's other inline
    // declarations stay.
    const std::string style = style_with_properties(
        attr_view(element, "style"),
        {{"flex", "0 0 " + std::to_string(size) + "px"}, {"min-width", "0"}, {"min-height", "0"}});
    return set_attribute_on_element(doc, element, "style", style);
}

bool update_splitter_drag(DocumentImpl& doc, const Event& event) {
    const SplitterDrag& d = controls_state(doc).splitter_drag;
    if (d.block == -1 || d.previous == nullptr || d.next == nullptr) return false;
    // Wide arithmetic: far-off pointer positions must clamp, not wrap.
    const std::int64_t delta = std::int64_t(d.axis == SplitAxis::Widths ? event.pos.x : event.pos.y) - d.start_coordinate;
    // Panes of 300 and 200 px give a total of 500, so a size may run from 24 to 476. With a total
    // under 48 the upper bound is raised to 24, so the range is never empty.
    const int max_size = std::max(d.total - d.min_size, d.min_size);
    // The cast to int comes after the value is bounded, so it cannot truncate.
    auto clamp = [&](std::int64_t s) { return s < d.min_size ? d.min_size : int(std::min<std::int64_t>(s, max_size)); };
    // Copies: a write restyles, and the record must not be read through a
    // reference the router may replace.
    lxb_dom_element_t* previous = d.previous;
    lxb_dom_element_t* next = d.next;
    // Only the previous pane gets a basis, and the growing one takes up the rest: 50 px of travel
    // turns 300 into 350.
    if (d.next_grows && !d.previous_grows) return set_splitter_basis(doc, previous, clamp(d.previous_start + delta));
    // The next pane lies on the far side of the splitter, so the same travel is subtracted: 200
    // becomes 150.
    if (d.previous_grows && !d.next_grows) return set_splitter_basis(doc, next, clamp(d.next_start - delta));
    // Here both panes grow or neither does. Both are fixed, and the second takes what is left of
    // the total, so 350 and 150 still add up to 500.
    const int size = clamp(d.previous_start + delta);
    const int rest = d.total - size;
    // Both writes run before their results are combined; joining the calls themselves with ||
    // would skip the second pane once the first had changed.
    const bool a = set_splitter_basis(doc, previous, size);
    const bool b = set_splitter_basis(doc, next, rest);
    return a || b;
}

// --- the gesture ------------------------------------------------------------------

namespace {

constexpr std::string_view kSplitterActive = tvr::kSplitterActive;

bool press_splitter(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    if (!doc.ui_controls) return false;
    SplitterDrag splitter;
    if (!find_splitter_at(doc, input_state(doc).hovered_block, ctx.event.pos, splitter)) return false;
    splitter.start_coordinate = splitter.axis == SplitAxis::Widths ? ctx.event.pos.x : ctx.event.pos.y;
    controls_state(doc).splitter_drag = splitter;
    // The class change dirties what it restyles.
    set_element_class_token(doc, element_for_block(doc, splitter.block), kSplitterActive, true);
    return true;
}

bool splitter_running(const DocumentImpl& doc) { return controls_state(doc).splitter_drag.block != -1; }

bool move_splitter(DispatchContext& ctx) {
    ctx.redraw_if(update_splitter_drag(ctx.doc, ctx.event));
    return true;
}

bool release_splitter(DispatchContext& ctx) {
    DocumentImpl& doc = ctx.doc;
    SplitterDrag& drag = controls_state(doc).splitter_drag;
    const bool changed = drag.changed;
    ctx.redraw_if(update_splitter_drag(doc, ctx.event));
    // The record's block is still needed to find the splitter element, so the reset comes after
    // this.
    ctx.redraw_if(set_element_class_token(doc, element_for_block(doc, drag.block), kSplitterActive, false));
    drag = {};
    if (changed) ctx.result.layout_changed = true;
    return true;
}

void cancel_splitter(DocumentImpl& doc) { controls_state(doc).splitter_drag = {}; }

} // namespace

const Gesture kSplitterGesture{
    .stage = PressStage::BeforeHover,
    .cancelled_by_press = true,
    .press = press_splitter,
    .running = splitter_running,
    .move = move_splitter,
    .release = release_splitter,
    .cancel = cancel_splitter,
};

} // namespace orvaneui::detail
