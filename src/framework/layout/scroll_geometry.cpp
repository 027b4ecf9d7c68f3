// Scrollbar track and thumb, the thumb-to-offset mapping and scroll offsets.
#include "layout/scroll_geometry.hpp"

#include "document/block_helpers.hpp"
#include "document/block_rects.hpp"
#include "document/dirty_rects.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "document/restyle.hpp"
#include "layout/clip_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace orvaneui::detail {

namespace {

// Works out where a block's vertical scrollbar sits, finds the bar under a point, and changes
// scroll offsets. Drawing geometry, hit tests and thumb drags go through the same thumb
// calculation, so they agree on one bar. It is worked out afresh from the block's rects, content
// height and scroll offset on each call, and nothing is cached here. A drag maps the thumb
// position back to an offset and hands it to the common setter, which clamps it, marks repaint
// areas, tells the hit index and queues scroll reports for virtual widgets.
struct Thumb {
    Rect box; // visual border box
    int track = 0;
    int thumb = 0;    // clamped to the track
    int raw = 0;      // before clamping
    int range = 1;
    int travel = 0;
    int offset = 0;
};

int round_away(double value) { return static_cast<int>(std::lround(value)); }

// Fills t only as far as its checks pass, so callers use it only after true. With a box 204 high,
// a block height of 200 and content of 800, the track is 200, the thumb 50, the range 600 and the
// travel 150; a scroll_y of 300 then puts the thumb at offset 75.
bool thumb_of(const DocumentImpl& doc, int index, Thumb& t) {
    if (!block_is_scrollable_y(doc, index)) return false;
    t.box = block_border_visual_rect(doc, index);
    if (t.box.w <= 10 || t.box.h < 6) return false;
    const Block& b = doc.blocks[static_cast<std::size_t>(index)];
    const int height = block_rect(doc, static_cast<std::size_t>(index)).h;
    t.track = t.box.h - 4;
    const int raw = round_away(static_cast<float>(t.track) *
                               (static_cast<float>(height) / static_cast<float>(b.content_h)));
    // Keeps the thumb at least 24 px long; a track shorter than that caps it on the next line,
    // leaving no travel.
    t.raw = raw < 25 ? 24 : raw;
    t.thumb = std::min(t.raw, t.track);
    t.range = b.content_h - height;
    if (t.range < 2) t.range = 1;
    t.travel = t.track - t.thumb;
    t.offset = t.thumb >= t.track
                   ? 0
                   : round_away(static_cast<float>(b.scroll_y) * static_cast<float>(t.travel) / static_cast<float>(t.range));
    return true;
}

void fill(const Thumb& t, ScrollbarGeometry& out) {
    out.track_x = t.box.x + t.box.w - 8;
    out.track_y = t.box.y + 2;
    out.track_w = 6;
    out.track_h = t.track;
    out.thumb_x = out.track_x;
    out.thumb_y = out.track_y + t.offset;
    out.thumb_w = 6;
    out.thumb_h = t.thumb;
    out.range = t.range;
    out.travel = t.travel;
}

} // namespace

// Content exactly as tall as the block does not scroll, so a true result means a scroll range of
// at least 1. An index out of range, such as -1 for no block, gives false.
bool block_is_scrollable_y(const DocumentImpl& doc, int block) {
    if (block < 0 || static_cast<std::size_t>(block) >= doc.blocks.size()) return false;
    const Block& b = doc.blocks[static_cast<std::size_t>(block)];
    const ComputedStyle::Overflow overflow = doc.styles.style_store.computed(b.element).overflow;
    return overflow_scrolls(overflow) && block_rect(doc, b).h < b.content_h;
}

// The search starts at the block itself, and gives -1 when nothing up the parent chain scrolls.
int find_scrollable_y_ancestor(const DocumentImpl& doc, int block) {
    for (int i = block; i >= 0 && static_cast<std::size_t>(i) < doc.blocks.size();
         i = doc.blocks[static_cast<std::size_t>(i)].parent) {
        if (block_is_scrollable_y(doc, i)) return i;
    }
    return -1;
}

bool vertical_scrollbar_geometry(const DocumentImpl& doc, int block, ScrollbarGeometry& out) {
    Thumb t;
    if (!thumb_of(doc, block, t)) return false;
    fill(t, out);
    return true;
}

namespace {

// Writes block and out only on a hit. The right and bottom edges are exclusive.
bool scrollbar_under(const DocumentImpl& doc, int i, const Point& point, int& block, ScrollbarGeometry& out) {
    Thumb t;
    if (!thumb_of(doc, i, t)) return false;
    const bool in_x = point.x >= t.box.x + t.box.w - 8 && point.x < t.box.x + t.box.w - 2;
    const bool in_y = point.y >= t.box.y + 2 && point.y < t.box.y + 2 + t.track;
    if (!in_x || !in_y) return false;
    // A bar its ancestors clip away is not drawn there, so not hit there.
    Rect clip;
    if (clip_rect_for_block(doc, i, clip) && !rect_contains(clip, point.x, point.y)) return false;
    block = i;
    fill(t, out);
    return true;
}

} // namespace

bool find_vertical_scrollbar_at(const DocumentImpl& doc, const Point& point, int& block, ScrollbarGeometry& out) {
    // Later blocks are painted on top.
    for (int i = static_cast<int>(doc.blocks.size()) - 1; i >= 0; --i) {
        if (scrollbar_under(doc, i, point, block, out)) return true;
    }
    return false;
}

bool find_vertical_scrollbar_indexed(const DocumentImpl& doc, const Point& point, int& block, ScrollbarGeometry& out) {
    const std::vector<int>& candidates = doc.hit_index.scroll_containers(doc);
    // Walked backwards so that, as in the full scan, the later entry wins where bars overlap.
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        if (scrollbar_under(doc, *it, point, block, out)) return true;
    }
    return false;
}

// pointer_y is taken as the wanted top of the thumb, so any grab offset within the thumb must
// already be subtracted.
bool scrollbar_scroll_from_thumb_y(DocumentImpl& doc, int block, int pointer_y) {
    Thumb t;
    // A thumb that fills its track has no travel, and the division below would be by zero.
    if (!thumb_of(doc, block, t) || t.raw >= t.track) return false;
    const int position = std::clamp(pointer_y - (t.box.y + 2), 0, t.track - t.thumb);
    // The inverse of the offset in thumb_of: position 75 of 150 over a range of 600 gives 300.
    const int y = static_cast<int>(std::lround(static_cast<double>(t.range) * position / (t.track - t.thumb)));
    return set_block_scroll_y(doc, block, y);
}

// Returns true only when the offset really changed, so a repeated or fully clamped request marks
// and reports nothing.
bool set_block_scroll_y(DocumentImpl& doc, int block, int y) {
    if (!block_is_scrollable_y(doc, block)) return false;
    Block& b = doc.blocks[static_cast<std::size_t>(block)];
    const int value = std::clamp(y, 0, std::max(0, b.content_h - block_rect(doc, b).h));
    if (value == b.scroll_y) return false;
    add_dirty_rect(doc, block_visual_rect(doc, block));
    b.scroll_y = value;
    if (value != 0) doc.any_block_scrolled = true;
    doc.hit_index.scrolled();
    add_dirty_rect(doc, block_visual_rect(doc, block));
    emit_virtual_scrolls(doc, block);
    return true;
}

// Covers the block and its descendants, which lie contiguously in the block list; each virtual
// element reports its own block's scroll_y.
void emit_virtual_scrolls(DocumentImpl& doc, int block) {
    const std::size_t end = subtree_end(doc.blocks, block);
    for (std::size_t i = std::size_t(block); i < end; ++i) {
        lxb_dom_element_t* element = element_for_block(doc, int(i));
        if (element != nullptr && has_attr(element, "data-orv-virtual")) {
            emit_widget_scroll(doc, element, doc.blocks[i].scroll_y);
        }
    }
}

void emit_widget_scroll(DocumentImpl& doc, lxb_dom_element_t* element, std::int64_t y) {
    std::string name = widget_name_for_element(element);
    // An element without a widget name has nothing to report under, so it is dropped.
    if (name.empty()) return;
    doc.widget_scrolls.push_back(Document::WidgetChange{std::move(name), std::to_string(y), false});
}

} // namespace orvaneui::detail
