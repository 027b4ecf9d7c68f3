// What the host asks about the pointer: the cursor to show and snapshots of
// the hovered element and its ancestors.
#include "orvaneui/document.hpp"

#include "document/block_helpers.hpp"
#include "document/dirty_rects.hpp"
#include "document/document_impl.hpp"
#include "document/settle.hpp"
#include "input/input_state.hpp"

#include <cstddef>

namespace orvaneui {
namespace {

using detail::DocumentImpl;
using detail::Gesture;

bool valid_block(const DocumentImpl& doc, int block) { return block >= 0 && block < int(doc.blocks.size()); }

// Walks from the block up through its ancestors; parents point backwards.
template <class Visit>
int walk_up(const DocumentImpl& doc, int start, Visit visit) {
    for (int i = start, below = start + 1; valid_block(doc, i) && i < below; below = i, i = doc.blocks[std::size_t(i)].parent) {
        const int code = visit(i);
        if (code >= 0) return code;
    }
    return -1;
}

// The first cursor the gestures of the router's cursor list decide at the
// block (-1: while they run); -1 when none does.
int gesture_cursor(const DocumentImpl& doc, int block) {
    for (const Gesture* g : detail::input_state(doc).table.cursors) {
        const int code = g->cursor(doc, block);
        if (code >= 0) return code;
    }
    return -1;
}

Document::HoverInfo snapshot(const DocumentImpl& doc, int block) {
    Document::HoverInfo info;
    if (!valid_block(doc, block)) return info;
    const Block& b = doc.blocks[std::size_t(block)];
    info.valid = true;
    info.tag = b.tag;
    info.elem_id = b.id;
    info.classes = b.classes;
    info.attrs = b.attrs.list();
    info.bounds = detail::block_border_visual_rect(doc, block);
    return info;
}

} // namespace

int Document::hovered_cursor() const {
    if (!impl) return int(CursorCode::Default);
    // It reads computed styles, which a waiting write may still change.
    detail::settle(*impl);
    const DocumentImpl& doc = *impl;
    const int running = gesture_cursor(doc, -1);
    if (running >= 0) return running;
    const int hovered = detail::input_state(doc).hovered_block;
    if (!valid_block(doc, hovered)) return int(CursorCode::Default);
    const int decided = walk_up(doc, hovered, [&](int b) { return gesture_cursor(doc, b); });
    if (decided >= 0) return decided;
    const int css = walk_up(doc, hovered, [&](int b) {
        const int code = int(doc.styles.style_store.computed(doc.blocks[std::size_t(b)].element).cursor);
        return code != 0 ? code : -1;
    });
    return css >= 0 ? css : int(CursorCode::Default);
}

Document::HoverInfo Document::hovered_info() const {
    if (!impl) return {};
    return snapshot(*impl, detail::input_state(*impl).hovered_block);
}

std::vector<Document::HoverInfo> Document::hovered_info_chain() const {
    std::vector<HoverInfo> out;
    hovered_info_chain(out);
    return out;
}

void Document::hovered_info_chain(std::vector<HoverInfo>& out) const {
    out.clear();
    if (!impl) return;
    const DocumentImpl& doc = *impl;
    out.reserve(detail::input_state(doc).hover_chain.size());
    walk_up(doc, detail::input_state(doc).hovered_block, [&](int b) {
        out.push_back(snapshot(doc, b));
        return -1;
    });
}

} // namespace orvaneui
