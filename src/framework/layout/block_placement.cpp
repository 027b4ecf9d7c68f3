// After the Yoga passes: rectangles written to the blocks, floats and fixed
// boxes placed by our own rules, content size, content heights and the scroll clamp.
#include "css/compute/box_edges.hpp"
#include "layout/layout_run.hpp"
#include "core/layout_limits.hpp"
#include "layout/text_control_geometry.hpp"

#include "document/document_impl.hpp"
#include "orvaneui/painter.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

namespace orvaneui::detail {

namespace {

// A floated block's size: its CSS size as a border box, else Yoga's.
int float_extent(int css, int edges, bool border_box, int yoga) {
    if (css <= 0) return yoga;
    return border_box ? css : css + edges;
}

// Moves a block and everything inside it; the block list is in document
// order, so its subtree is the run of blocks after it whose parents lie in it.
void shift_subtree(DocumentImpl& doc, std::size_t index, int dx, int dy) {
    if (dx == 0 && dy == 0) return;
    auto shift = [&](Block& b) {
        b.rect.x += dx;
        b.rect.y += dy;
        b.rectf.x += static_cast<float>(dx);
        b.rectf.y += static_cast<float>(dy);
    };
    shift(doc.blocks[index]);
    for (std::size_t j = index + 1; j < doc.blocks.size() && doc.blocks[j].parent >= static_cast<int>(index); ++j) {
        shift(doc.blocks[j]);
    }
}

bool hidden_or_inside_hidden(const DocumentImpl& doc, const LayoutRun& run, std::size_t index) {
    for (int i = int(index); i >= 0; i = doc.blocks[std::size_t(i)].parent) {
        if (run.styles[std::size_t(i)].display == ComputedStyle::Display::None) return true;
    }
    return false;
}

void place_float(DocumentImpl& doc, const LayoutRun& run, int index) {
    Block& block = doc.blocks[static_cast<std::size_t>(index)];
    const Block& parent = doc.blocks[static_cast<std::size_t>(block.parent)];
    const ComputedStyle& c = run.styles[static_cast<std::size_t>(index)];
    const ComputedStyle& pc = run.styles[static_cast<std::size_t>(block.parent)];
    const int w = float_extent(c.width, horizontal_edges(c), c.border_box, block.rect.w);
    const int h = float_extent(c.height, vertical_edges(c), c.border_box, block.rect.h);
    int x = 0;
    if (c.float_side == ComputedStyle::FloatSide::Right) {
        x = parent.rect.x + parent.rect.w - border_px(pc, BoxSide::Right) - std::max<int>(0, pc.padding_right) - w -
            c.margin_right;
    } else {
        x = parent.rect.x + border_px(pc, BoxSide::Left) + std::max<int>(0, pc.padding_left) + c.margin_left;
    }
    const int y = parent.rect.y + border_px(pc, BoxSide::Top) + std::max<int>(0, pc.padding_top) + c.margin_top;
    // Its content moves with it.
    shift_subtree(doc, static_cast<std::size_t>(index), x - block.rect.x, y - block.rect.y);
    block.rect = {x, y, w, h};
    block.rectf = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
}

// A fixed box with an inset is placed against the viewport on that axis, a
// right or bottom inset from the viewport's far edge; with neither inset of
// an axis it keeps where Yoga put it.
void place_fixed(DocumentImpl& doc, const LayoutRun& run, std::size_t index) {
    if (run.width < 1 || run.height < 1) return;
    const Block& block = doc.blocks[index];
    const ComputedStyle& c = run.styles[index];
    int x = block.rect.x, y = block.rect.y;
    if (inset_given(c, InsetSide::Left)) {
        x = inset_px(c, InsetSide::Left, run.width) + c.margin_left;
    } else if (inset_given(c, InsetSide::Right)) {
        x = run.width - inset_px(c, InsetSide::Right, run.width) - c.margin_right - block.rect.w;
    }
    if (inset_given(c, InsetSide::Top)) {
        y = inset_px(c, InsetSide::Top, run.height) + c.margin_top;
    } else if (inset_given(c, InsetSide::Bottom)) {
        y = run.height - inset_px(c, InsetSide::Bottom, run.height) - c.margin_bottom - block.rect.h;
    }
    shift_subtree(doc, index, x - block.rect.x, y - block.rect.y);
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
    const int inner = std::max(1, block.rect.w - horizontal_edges(c));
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

// The scroll offset within what the content leaves to scroll.
void clamp_scroll(Block& block) {
    block.scroll_y = std::max(0, std::min(block.scroll_y, std::max(0, block.content_h - block.rect.h)));
}

// Whether the last pass's content heights serve this one (valid: no
// textarea): the same blocks and facts, no scroll offsets waiting, and no
// noted absolute box (a restyle may have moved it and its subtree in place,
// which no rect comparison sees). The subtrees of boxes placed by our own
// rules count as moved (place_blocks).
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
    for (const ChangedBlocks::Entry& e : run.noted) mark_up(e.block);
    auto clips = [&run](int i) { return (run.block_bits[static_cast<std::size_t>(i)] & LayoutRun::kClips) != 0; };
    // Fixed boxes stay out of their parents' content and the document's.
    auto fixed = [&run](int i) { return (run.block_bits[static_cast<std::size_t>(i)] & LayoutRun::kFixed) != 0; };
    const bool any_fixed = run.any_fixed;
    std::sort(kept.marked.begin(), kept.marked.end(), std::greater<int>());
    for (const int k : kept.marked) {
        Block& block = doc.blocks[static_cast<std::size_t>(k)];
        int content = block.rect.h;
        for (const int child : run.children[static_cast<std::size_t>(k)]) {
            if (any_fixed && fixed(child)) continue;
            const Block& c = doc.blocks[static_cast<std::size_t>(child)];
            content = std::max(content, c.rect.y - block.rect.y + (clips(child) ? c.rect.h : c.content_h));
        }
        block.content_h = content;
        kept.marks[static_cast<std::size_t>(k)] = 0;
    }
    // Offsets are clamped, or dropped where nothing scrolls, on every pass:
    // only a scroll container's needs a clamp, and the drop only reads.
    for (const int i : kept.scrolls) clamp_scroll(doc.blocks[static_cast<std::size_t>(i)]);
    Block* blocks = doc.blocks.data();
    const std::uint8_t* bits = run.block_bits.data();
    for (std::size_t i = 0; i < n; ++i) {
        if (blocks[i].scroll_y != 0 && (bits[i] & LayoutRun::kScrolls) == 0) blocks[i].scroll_y = 0;
    }
    // A top-level block's content reaches the lowest edge in its subtree
    // outside clips; a clipping one gives its own.
    int bottom = 0;
    for (const int t : run.top_level) {
        if (any_fixed && fixed(t)) continue;
        const Block& block = doc.blocks[static_cast<std::size_t>(t)];
        bottom = std::max(bottom, block.rect.y + (clips(t) ? block.rect.h : block.content_h));
    }
    doc.content_size = {run.width, std::max(run.height, run.body_padding[2] + bottom)};
}

// A block's rects as the read-back gave them, moved by the body's paddings.
void write_read_rects(Block& block, const Rect& r, const RectF& f, int dx, int dy) {
    block.rect = Rect{r.x + dx, r.y + dy, r.w, r.h};
    block.rectf = {f.x + static_cast<float>(dx), f.y + static_cast<float>(dy), f.w, f.h};
}

// write_read_rects() over a block's subtree; the end of the subtree.
std::size_t rewrite_subtree(DocumentImpl& doc, LayoutRun& run, std::size_t index, int dx, int dy) {
    const std::size_t n = doc.blocks.size();
    write_read_rects(doc.blocks[index], run.rects[index], run.rectsf[index], dx, dy);
    std::size_t j = index + 1;
    for (; j < n && doc.blocks[j].parent >= static_cast<int>(index); ++j) {
        write_read_rects(doc.blocks[j], run.rects[j], run.rectsf[j], dx, dy);
    }
    run.work.blocks_placed += j - index;
    return j;
}

// Whether the blocks hold the last pass's placement of the read-back's
// rects (KeptPlacement) and the read-back listed what it changed: the same
// blocks and facts (so the same boxes placed by our own rules) and the same
// body paddings.
bool kept_placement_serves(const LayoutRun& run, std::size_t n, int dx, int dy) {
    const LayoutRun::KeptPlacement& kept = run.kept_placement;
    return kept.valid && !run.changed_rects.all && run.same_facts && kept.dx == dx && kept.dy == dy &&
           run.rects.size() == n && run.rectsf.size() == n;
}

// The kept road of place_blocks: only the blocks whose read rects changed
// are written, children first as on the full road, so that a parent's rect
// is still the last pass's when its child's top is compared against it. A
// block with a child that kept its rects may have given that child another
// top against it: it counts as moved, which works out its content height
// again from its children. Then the subtrees that hold rects the read-back
// did not give are written afresh: those of the boxes placed by our own
// rules, and those of noted boxes a restyle may have moved in place.
void place_changed_blocks(DocumentImpl& doc, LayoutRun& run, int dx, int dy) {
    const ChangedRects& changed = run.changed_rects;
    Block* blocks = doc.blocks.data();
    const Rect* rects = run.rects.data();
    const RectF* rectsf = run.rectsf.data();
    std::vector<int>& moved = run.moved;
    for (std::size_t k = changed.ranges.size(); k-- > 0;) {
        const std::size_t begin = static_cast<std::size_t>(changed.ranges[k].first);
        const std::size_t end = static_cast<std::size_t>(changed.ranges[k].second);
        for (std::size_t i = end; i-- > begin;) {
            Block& block = blocks[i];
            const Rect& r = rects[i];
            const RectF& f = rectsf[i];
            const Rect placed{r.x + dx, r.y + dy, r.w, r.h};
            const int p = block.parent;
            const bool nested = p >= 0 && static_cast<std::size_t>(p) < i;
            const int top_was = nested ? block.rect.y - blocks[p].rect.y : block.rect.y;
            const int top = nested ? placed.y - (rects[p].y + dy) : placed.y;
            const bool block_moved = placed.h != block.rect.h || top != top_was;
            block.rect = placed;
            block.rectf = {f.x + static_cast<float>(dx), f.y + static_cast<float>(dy), f.w, f.h};
            if (block_moved) moved.push_back(static_cast<int>(i));
        }
        run.work.blocks_placed += end - begin;
    }
    run.moved.insert(run.moved.end(), changed.stayed_under.begin(), changed.stayed_under.end());
    std::size_t written_to = 0;
    for (const std::size_t i : run.placed_by_us) {
        if (i >= written_to) written_to = rewrite_subtree(doc, run, i, dx, dy);
    }
    written_to = 0;
    for (const ChangedBlocks::Entry& e : run.noted) {
        const std::size_t i = static_cast<std::size_t>(e.block);
        if (i < written_to || !has(e.kinds, BlockChange::LayoutStyle)) continue;
        // Its rects may be other than the read-back's though it did not
        // change there: its height and top are compared no more.
        written_to = rewrite_subtree(doc, run, i, dx, dy);
        run.moved.push_back(static_cast<int>(i));
    }
}

} // namespace

void place_blocks(DocumentImpl& doc, LayoutRun& run) {
    const int dx = run.body_padding[3];
    const int dy = run.body_padding[0];
    const std::size_t n = doc.blocks.size();
    run.moved.clear();
    LayoutRun::KeptPlacement& kept = run.kept_placement;
    if (kept_placement_serves(run, n, dx, dy)) {
        place_changed_blocks(doc, run, dx, dy);
    } else {
        // Children first, so that a parent's rect is still the last pass's when
        // its child's top is compared against it.
        for (std::size_t i = n; i-- > 0;) {
            Block& block = doc.blocks[i];
            const Rect& r = run.rects[i];
            const RectF& f = run.rectsf[i];
            const Rect placed{r.x + dx, r.y + dy, r.w, r.h};
            const int p = block.parent;
            const bool nested = p >= 0 && static_cast<std::size_t>(p) < i;
            const int top_was = nested ? block.rect.y - doc.blocks[static_cast<std::size_t>(p)].rect.y : block.rect.y;
            const int top = nested ? placed.y - (run.rects[static_cast<std::size_t>(p)].y + dy) : placed.y;
            if (placed.h != block.rect.h || top != top_was) run.moved.push_back(static_cast<int>(i));
            block.rect = placed;
            block.rectf = {f.x + static_cast<float>(dx), f.y + static_cast<float>(dy), f.w, f.h};
        }
        run.work.blocks_placed += n;
    }
    // Every block now holds the rects the read-back gave it, but the
    // subtrees of the boxes placed below.
    kept.valid = run.rects.size() == n && run.rectsf.size() == n;
    kept.dx = dx;
    kept.dy = dy;
    // Fixed boxes and floats (found when the styles were read), in block
    // order, so a float or fixed box inside another one sees its parent
    // placed; each moves its own subtree. A box without display, or inside
    // one, has no place to be given.
    for (const std::size_t i : run.placed_by_us) {
        const ComputedStyle& c = run.styles[i];
        if (hidden_or_inside_hidden(doc, run, i)) continue;
        if (c.position == ComputedStyle::Position::Fixed) place_fixed(doc, run, i);
        if (c.float_side != ComputedStyle::FloatSide::None && doc.blocks[i].parent >= 0) {
            place_float(doc, run, static_cast<int>(i));
        }
    }
    // Their subtrees were compared before their own rules placed them:
    // every block in them counts as moved.
    std::size_t pushed_to = 0;
    for (const std::size_t i : run.placed_by_us) {
        if (i < pushed_to) continue;
        pushed_to = i + 1;
        while (pushed_to < n && doc.blocks[pushed_to].parent >= static_cast<int>(i)) ++pushed_to;
        for (std::size_t j = i; j < pushed_to; ++j) run.moved.push_back(static_cast<int>(j));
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
    for (std::size_t i = 0; i < n; ++i) {
        const Block& block = doc.blocks[i];
        parent[i] = block.parent;
        top[i] = block.rect.y;
        content[i] = block.rect.h;
        const bool has_parent = block.parent >= 0 && static_cast<std::size_t>(block.parent) < i;
        if (any_fixed) {
            fixed[i] = (run.block_bits[i] & LayoutRun::kFixed) != 0;
            under_fixed[i] = fixed[i] || (has_parent && under_fixed[static_cast<std::size_t>(block.parent)]);
        }
        const std::size_t p = has_parent ? static_cast<std::size_t>(block.parent) : 0;
        under_clip[i] = has_parent && !(any_fixed && fixed[i]) && (clips(p) || under_clip[p]);
        if ((!any_fixed || !under_fixed[i]) && !under_clip[i]) bottom = std::max(bottom, block.rect.y + block.rect.h);
        if (block.text_entry) text_entries.push_back(static_cast<int>(i));
    }
    for (std::size_t k = n; k-- > 0;) {
        if (parent[k] < 0 || (any_fixed && fixed[k])) continue;
        const std::size_t p = static_cast<std::size_t>(parent[k]);
        const int extent = clips(k) ? doc.blocks[k].rect.h : content[k];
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
            clamp_scroll(block);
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
