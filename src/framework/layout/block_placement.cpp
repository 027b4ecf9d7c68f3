// After the Yoga passes: the blocks' places taken from the read-back (their
// document rects are composed when read), floats and fixed boxes placed by
// our own rules, content size, content heights and the scroll clamp.
#include "css/compute/box_edges.hpp"
#include "layout/kept_yoga_tree.hpp"
#include "layout/layout_run.hpp"
#include "core/layout_limits.hpp"
#include "layout/text_control_geometry.hpp"

#include "document/block_rects.hpp"
#include "document/document_impl.hpp"
#include "orvaneui/painter.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

namespace orvaneui::detail {

namespace {

// A floated block's size: its CSS size as a border box, else Yoga's.
int float_extent(int css, int edges, bool border_box, int yoga) {
    if (css <= 0) return yoga;
    return border_box ? css : css + edges;
}

bool hidden_or_inside_hidden(const DocumentImpl& doc, const LayoutRun& run, std::size_t index) {
    for (int i = int(index); i >= 0; i = doc.blocks[std::size_t(i)].parent) {
        if (run.styles[std::size_t(i)].display == ComputedStyle::Display::None) return true;
    }
    return false;
}

// Gives block i a place of our own rules; true when it differs from the one
// its document rects were composed from. Its subtree moves with it.
bool set_placed(BlockPositions& pos, std::size_t i, std::uint8_t origin, const LocalRect& place) {
    const LocalRect was = pos.place(i);
    const std::uint8_t placed_origin = origin | block_origin::kPlaced;
    const bool same_origin = pos.origin[i] == placed_origin;
    pos.placed[static_cast<int>(i)] = place;
    pos.origin[i] = placed_origin;
    return !same_origin || std::memcmp(&was.px, &place.px, sizeof(Rect)) != 0 ||
           std::memcmp(&was.exact, &place.exact, sizeof(RectF)) != 0;
}

// Takes away the place our own rules gave block i, if any: it counts from
// its read place again. True when it had one.
bool unplace(BlockPositions& pos, std::size_t i) {
    if ((pos.origin[i] & block_origin::kPlaced) == 0) return false;
    pos.placed.erase(static_cast<int>(i));
    pos.origin[i] &= block_origin::kBody;
    return true;
}

// A float's place against its parent's padding box, which comes before it
// in block order and so is placed already.
bool place_float(DocumentImpl& doc, const LayoutRun& run, std::size_t index) {
    BlockPositions& pos = doc.positions;
    const std::size_t parent = static_cast<std::size_t>(doc.blocks[index].parent);
    const Rect& read = pos.local[index];
    const ComputedStyle& c = run.styles[index];
    const ComputedStyle& pc = run.styles[parent];
    const int w = float_extent(c.width, horizontal_edges(c), c.border_box, read.w);
    const int h = float_extent(c.height, vertical_edges(c), c.border_box, read.h);
    int x = 0;
    if (c.float_side == ComputedStyle::FloatSide::Right) {
        x = pos.place(parent).px.w - border_px(pc, BoxSide::Right) - std::max<int>(0, pc.padding_right) - w -
            c.margin_right;
    } else {
        x = border_px(pc, BoxSide::Left) + std::max<int>(0, pc.padding_left) + c.margin_left;
    }
    const int y = border_px(pc, BoxSide::Top) + std::max<int>(0, pc.padding_top) + c.margin_top;
    // Its own rects lie on whole pixels; its content moves with it by whole
    // pixels from where it was read.
    const RectF& readf = pos.localf[index];
    const LocalRect place{Rect{x, y, w, h}, RectF{readf.x + static_cast<float>(x - read.x),
                                                  readf.y + static_cast<float>(y - read.y), static_cast<float>(w),
                                                  static_cast<float>(h)}};
    return set_placed(pos, index, block_origin::kParent | block_origin::kWhole, place);
}

// A fixed box with an inset is placed against the viewport on that axis, a
// right or bottom inset from the viewport's far edge; with neither inset of
// an axis it keeps where Yoga put it. Its place counts from the body's
// origin, as Yoga's does.
bool place_fixed(DocumentImpl& doc, const LayoutRun& run, std::size_t index) {
    BlockPositions& pos = doc.positions;
    if (run.width < 1 || run.height < 1) return unplace(pos, index);
    const Rect& read = pos.local[index];
    const ComputedStyle& c = run.styles[index];
    // Where it stands without an inset: where it was read, moved with the
    // boxes around it that our own rules moved.
    int x = read.x + pos.body_dx, y = read.y + pos.body_dy;
    for (int a = doc.blocks[index].parent; a >= 0; a = doc.blocks[static_cast<std::size_t>(a)].parent) {
        if ((pos.origin[static_cast<std::size_t>(a)] & block_origin::kPlaced) == 0) continue;
        x += pos.placed.at(a).px.x - pos.local[static_cast<std::size_t>(a)].x;
        y += pos.placed.at(a).px.y - pos.local[static_cast<std::size_t>(a)].y;
    }
    if (inset_given(c, InsetSide::Left)) {
        x = inset_px(c, InsetSide::Left, run.width) + c.margin_left;
    } else if (inset_given(c, InsetSide::Right)) {
        x = run.width - inset_px(c, InsetSide::Right, run.width) - c.margin_right - read.w;
    }
    if (inset_given(c, InsetSide::Top)) {
        y = inset_px(c, InsetSide::Top, run.height) + c.margin_top;
    } else if (inset_given(c, InsetSide::Bottom)) {
        y = run.height - inset_px(c, InsetSide::Bottom, run.height) - c.margin_bottom - read.h;
    }
    const int sx = x - pos.body_dx - read.x, sy = y - pos.body_dy - read.y;
    const RectF& readf = pos.localf[index];
    const LocalRect place{Rect{read.x + sx, read.y + sy, read.w, read.h},
                          RectF{readf.x + static_cast<float>(sx), readf.y + static_cast<float>(sy), readf.w, readf.h}};
    return set_placed(pos, index, block_origin::kBody, place);
}

float line_height_factor(const ComputedStyle& c) {
    if (c.line_height > 0) return static_cast<float>(c.line_height) / 100.0f;
    if (c.line_height < 0 && c.font_size != 0) return -static_cast<float>(c.line_height) / c.font_size;
    return 0;
}

// With a painter the height of the textarea's value is that of its line
// layout, which an edit brings up to date by re-breaking only the lines it
// reaches; a placeholder is measured.
int textarea_text_height(DocumentImpl& doc, const LayoutRun& run, int index) {
    const Block& block = doc.blocks[static_cast<std::size_t>(index)];
    const ComputedStyle& c = run.styles[static_cast<std::size_t>(index)];
    const int inner = std::max(1, doc.positions.place(static_cast<std::size_t>(index)).px.w - horizontal_edges(c));
    const float factor = line_height_factor(c);
    const float spacing = static_cast<float>(c.letter_spacing) / 100.0f;
    if (run.painter != nullptr && !block.placeholder_shown) {
        const TextLayoutEntry& lines = ensure_text_layout_entry(
            doc, index, text_control_geometry(doc, index, *run.painter), block, *run.painter);
        return layout_px(std::ceil(double(lines.line_height) * double(lines.line_count())));
    }
    if (run.painter != nullptr) {
        const Size s = run.painter->measure_text_box(resolve_block_font(doc, run.painter, c), block.text,
                                                     static_cast<float>(inner), factor, spacing);
        return s.height;
    }
    const float size = static_cast<float>(effective_font_size(c));
    const double per_byte = size * 0.52 + spacing;
    const int lines = std::max(1, static_cast<int>(std::ceil(per_byte * static_cast<double>(block.text.size()) / inner)));
    return static_cast<int>(std::ceil((factor > 0 ? factor : 1.32f) * static_cast<float>(lines) * size));
}

bool is_textarea_with_text(const Block& block) {
    return !block.text.empty() && std::string_view(block.tag) == "textarea";
}

// The scroll offset within what the content leaves to scroll; `height` is
// the block's own.
void clamp_scroll(Block& block, int height) {
    block.scroll_y = std::max(0, std::min(block.scroll_y, std::max(0, block.content_h - height)));
}

// Whether the last pass's content heights serve this one (valid: no
// textarea): the same blocks and facts, no scroll offsets waiting, and no
// noted absolute box (a restyle may have moved it in place). Boxes that our
// own rules placed elsewhere, or no longer place, count as moved
// (place_blocks).
bool kept_content_serves(const DocumentImpl& doc, const LayoutRun& run) {
    if (!run.kept_content.valid || !run.same_facts || !doc.reload_scrolls.empty() ||
        run.block_bits.size() != doc.blocks.size()) {
        return false;
    }
    for (const ChangedBlocks::Entry& e : run.noted) {
        if (run.styles[static_cast<std::size_t>(e.block)].position == ComputedStyle::Position::Absolute) return false;
    }
    return true;
}

// The kept road of compute_content_sizes: the moved and noted blocks and
// their ancestors, children before parents, worked out from their
// children's kept heights (a height reads only tops against the parent);
// the lowest edge from the top-level blocks' content.
void update_content_sizes(DocumentImpl& doc, LayoutRun& run) {
    LayoutRun::KeptContent& kept = run.kept_content;
    const std::size_t n = doc.blocks.size();
    kept.marks.resize(n, 0);
    kept.marked.clear();
    auto mark_up = [&](int block) {
        for (int i = block; i >= 0 && kept.marks[static_cast<std::size_t>(i)] == 0;
             i = doc.blocks[static_cast<std::size_t>(i)].parent) {
            kept.marks[static_cast<std::size_t>(i)] = 1;
            kept.marked.push_back(i);
        }
    };
    for (const int block : run.moved) mark_up(block);
    for (const int block : run.moved_tops) mark_up(doc.blocks[static_cast<std::size_t>(block)].parent);
    for (const ChangedBlocks::Entry& e : run.noted) mark_up(e.block);
    auto clips = [&run](int i) { return (run.block_bits[static_cast<std::size_t>(i)] & LayoutRun::kClips) != 0; };
    // Fixed boxes stay out of their parents' content and the document's.
    auto fixed = [&run](int i) { return (run.block_bits[static_cast<std::size_t>(i)] & LayoutRun::kFixed) != 0; };
    const bool any_fixed = run.any_fixed;
    std::sort(kept.marked.begin(), kept.marked.end(), std::greater<int>());
    // A child's top against its parent is its own place's (fixed boxes,
    // which count from the body, are left out).
    const BlockPositions& pos = doc.positions;
    for (const int k : kept.marked) {
        Block& block = doc.blocks[static_cast<std::size_t>(k)];
        int content = pos.place(static_cast<std::size_t>(k)).px.h;
        for (const int child : run.children[static_cast<std::size_t>(k)]) {
            if (any_fixed && fixed(child)) continue;
            const Rect c = pos.place(static_cast<std::size_t>(child)).px;
            const int extent = clips(child) ? c.h : doc.blocks[static_cast<std::size_t>(child)].content_h;
            content = std::max(content, c.y + extent);
        }
        block.content_h = content;
        kept.marks[static_cast<std::size_t>(k)] = 0;
    }
    // Offsets are clamped, or dropped where nothing scrolls, on every pass:
    // only a scroll container's needs a clamp, and the drop only reads.
    for (const int i : kept.scrolls) {
        clamp_scroll(doc.blocks[static_cast<std::size_t>(i)], pos.place(static_cast<std::size_t>(i)).px.h);
    }
    // While no block has scrolled since the load, every offset is 0.
    if (doc.any_block_scrolled) {
        Block* blocks = doc.blocks.data();
        const std::uint8_t* bits = run.block_bits.data();
        for (std::size_t i = 0; i < n; ++i) {
            if (blocks[i].scroll_y != 0 && (bits[i] & LayoutRun::kScrolls) == 0) blocks[i].scroll_y = 0;
        }
    }
    // A top-level block's content reaches the lowest edge in its subtree
    // outside clips; a clipping one gives its own.
    int bottom = 0;
    for (const int t : run.top_level) {
        if (any_fixed && fixed(t)) continue;
        const Rect r = pos.place(static_cast<std::size_t>(t)).px;
        const int top = r.y + pos.body_dy;
        bottom = std::max(bottom, top + (clips(t) ? r.h : doc.blocks[static_cast<std::size_t>(t)].content_h));
    }
    doc.content_size = {run.width, std::max(run.height, run.body_padding[2] + bottom)};
}

// Whether the positions hold the last pass's places for the same blocks
// and facts (so the same boxes placed by our own rules) and the read-back
// listed what it changed (KeptPlacement).
bool kept_placement_serves(const DocumentImpl& doc, const LayoutRun& run, std::size_t n) {
    return run.kept_placement.valid && !run.changed_rects.all && run.same_facts && doc.positions.sized_for(n);
}

// The kept road of place_blocks: the blocks whose places the read-back
// changed are the roots whose subtrees' document rects are composed again,
// when read; a noted box that a restyle moved in place takes its read place
// back.
void place_changed_blocks(DocumentImpl& doc, LayoutRun& run) {
    BlockPositions& pos = doc.positions;
    const ChangedRects& changed = run.changed_rects;
    for (const auto& [begin, end] : changed.ranges) {
        for (int i = begin; i < end; ++i) pos.pending.push_back(i);
        run.work.blocks_placed += static_cast<std::uint64_t>(end - begin);
    }
    pos.pending_self.insert(pos.pending_self.end(), changed.resized.begin(), changed.resized.end());
    run.work.blocks_placed += changed.resized.size();
    run.moved = changed.moved;
    run.moved_tops = changed.moved_tops;
    for (const ChangedBlocks::Entry& e : run.noted) {
        if (!has(e.kinds, BlockChange::LayoutStyle) || !unplace(pos, static_cast<std::size_t>(e.block))) continue;
        pos.pending.push_back(e.block);
        run.moved.push_back(e.block);
    }
}

// The full road: every block's place counts from its offset parent's.
void place_all_blocks(DocumentImpl& doc, LayoutRun& run) {
    BlockPositions& pos = doc.positions;
    const std::size_t n = doc.blocks.size();
    const std::vector<int>& offset_parent = doc.layout_tree->bridge_buffers().offset_parent;
    pos.origin.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const bool from_body = i >= offset_parent.size() || offset_parent[i] < 0;
        pos.origin[i] = from_body ? block_origin::kBody : block_origin::kParent;
    }
    pos.placed.clear();
    pos.pending.clear();
    pos.pending_self.clear();
    pos.pending_all = true;
    // Content heights are worked out afresh.
    run.kept_content.valid = false;
    run.work.blocks_placed += n;
}

} // namespace

void place_blocks(DocumentImpl& doc, LayoutRun& run) {
    BlockPositions& pos = doc.positions;
    const std::size_t n = doc.blocks.size();
    run.moved.clear();
    run.moved_tops.clear();
    if (pos.body_dx != run.body_padding[3] || pos.body_dy != run.body_padding[0]) {
        pos.body_dx = run.body_padding[3];
        pos.body_dy = run.body_padding[0];
        pos.pending_all = true;
    }
    if (kept_placement_serves(doc, run, n)) {
        place_changed_blocks(doc, run);
    } else {
        place_all_blocks(doc, run);
    }
    run.kept_placement.valid = pos.sized_for(n);
    // Fixed boxes and floats (found when the styles were read), in block
    // order, so a float inside another one sees its parent placed. A box
    // without display, or inside one, has no place to be given.
    for (const std::size_t i : run.placed_by_us) {
        const ComputedStyle& c = run.styles[i];
        bool moved = false;
        if (hidden_or_inside_hidden(doc, run, i)) {
            moved = unplace(pos, i);
        } else {
            if (c.position == ComputedStyle::Position::Fixed) moved |= place_fixed(doc, run, i);
            if (c.float_side != ComputedStyle::FloatSide::None && doc.blocks[i].parent >= 0) {
                moved |= place_float(doc, run, i);
            }
        }
        if (moved) {
            pos.pending.push_back(static_cast<int>(i));
            run.moved.push_back(static_cast<int>(i));
        }
    }
}

void compute_content_sizes(DocumentImpl& doc, LayoutRun& run) {
    const std::size_t n = doc.blocks.size();
    const int bottom_padding = run.body_padding[2];
    doc.layout_dirty = false;
    if (n == 0) {
        run.kept_content.valid = false;
        doc.content_size = {run.width, std::max(run.height, bottom_padding)};
        return;
    }
    if (kept_content_serves(doc, run)) {
        update_content_sizes(doc, run);
        return;
    }
    // A layout step that restyled blocks in a run that may not run again
    // leaves the list it found; blocks past the facts read count as plain.
    if (run.block_bits.size() < n) run.block_bits.resize(n, 0);
    // The blocks are read once into compact arrays and written once; the
    // steps in between walk the arrays.
    // Every entry below n is written before it is read.
    LayoutRun::Scratch& s = run.scratch;
    s.parent.resize(n);
    s.top.resize(n);
    s.content.resize(n);
    s.text_entries.clear();
    std::vector<int>& parent = s.parent;
    std::vector<int>& top = s.top;
    std::vector<int>& content = s.content;
    std::vector<int>& text_entries = s.text_entries;
    // Fixed-position blocks and everything inside them stay out of the
    // document's height and their parents' content heights; without any,
    // the marks are neither written nor read.
    const bool any_fixed = run.any_fixed;
    if (any_fixed) {
        s.fixed.resize(n);
        s.under_fixed.resize(n);
    }
    std::vector<char>& fixed = s.fixed;
    std::vector<char>& under_fixed = s.under_fixed;
    // Overflow stops at a box that clips: what lies inside one (fixed boxes
    // aside) adds nothing to the document's height, and a clipping box
    // hands its parent its own height, not its content's.
    s.under_clip.resize(n);
    std::vector<char>& under_clip = s.under_clip;
    auto clips = [&run](std::size_t i) { return (run.block_bits[i] & LayoutRun::kClips) != 0; };
    int bottom = 0;
    resolve_block_rects(doc);
    for (std::size_t i = 0; i < n; ++i) {
        const Block& block = doc.blocks[i];
        parent[i] = block.parent;
        top[i] = block.doc_rect.y;
        content[i] = block.doc_rect.h;
        const bool has_parent = block.parent >= 0 && static_cast<std::size_t>(block.parent) < i;
        if (any_fixed) {
            fixed[i] = (run.block_bits[i] & LayoutRun::kFixed) != 0;
            under_fixed[i] = fixed[i] || (has_parent && under_fixed[static_cast<std::size_t>(block.parent)]);
        }
        const std::size_t p = has_parent ? static_cast<std::size_t>(block.parent) : 0;
        under_clip[i] = has_parent && !(any_fixed && fixed[i]) && (clips(p) || under_clip[p]);
        if ((!any_fixed || !under_fixed[i]) && !under_clip[i]) {
            bottom = std::max(bottom, block.doc_rect.y + block.doc_rect.h);
        }
        if (block.text_entry) text_entries.push_back(static_cast<int>(i));
    }
    for (std::size_t k = n; k-- > 0;) {
        if (parent[k] < 0 || (any_fixed && fixed[k])) continue;
        const std::size_t p = static_cast<std::size_t>(parent[k]);
        const int extent = clips(k) ? doc.blocks[k].doc_rect.h : content[k];
        content[p] = std::max(content[p], top[k] - top[p] + extent);
    }
    doc.content_size = {run.width, std::max(run.height, bottom_padding + bottom)};

    // Measuring a textarea's text reads positions and scroll offsets, never
    // content heights, so it may come before they are written.
    for (int i : text_entries) {
        const Block& block = doc.blocks[static_cast<std::size_t>(i)];
        if (!is_textarea_with_text(block)) continue;
        const int text_h = textarea_text_height(doc, run, i);
        int& own = content[static_cast<std::size_t>(i)];
        own = std::max(own, vertical_edges(run.styles[static_cast<std::size_t>(i)]) + text_h);
    }

    LayoutRun::KeptContent& kept = run.kept_content;
    kept.scrolls.clear();
    for (std::size_t i = 0; i < n; ++i) {
        Block& block = doc.blocks[i];
        block.content_h = content[i];
        if ((run.block_bits[i] & LayoutRun::kScrolls) != 0) {
            clamp_scroll(block, block.doc_rect.h);
            kept.scrolls.push_back(static_cast<int>(i));
        } else {
            block.scroll_y = 0;
        }
    }
    // A fixed box's subtree stays out of the marks kept; a textarea's text
    // height (which its text, not the record, changes) is its own alone, not
    // its parent's.
    bool textarea = false;
    for (int i : text_entries) textarea |= std::string_view(doc.blocks[static_cast<std::size_t>(i)].tag) == "textarea";
    kept.valid = !textarea;
}

} // namespace orvaneui::detail
