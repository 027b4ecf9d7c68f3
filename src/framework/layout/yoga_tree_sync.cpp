// The kept Yoga tree brought up to the blocks: slots in block order, grid
// cells in synthetic rows and tracks, height-free columns, styles rewritten
// where they changed.
#include "layout/yoga_tree_sync.hpp"

#include "layout/margin_collapse.hpp"
#include "layout/yoga_block_structure.hpp"
#include "layout/yoga_style_mapping.hpp"
#include "layout/yoga_text_measure.hpp"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace orvaneui::detail {

namespace {

using Display = ComputedStyle::Display;
using GridState = BridgeGridState;

bool display_is(const ComputedStyle& c, Display d) { return c.display == d; }

// A Yoga column whose items stretch across it, on one line.
bool stretching_column(const ComputedStyle* c) {
    if (c == nullptr || !is_flex_container_display(c->display)) return c == nullptr || !display_is(*c, Display::TableRow);
    return c->flex_direction == ComputedStyle::FlexDirection::Column &&
           c->align_items == ComputedStyle::AlignItems::Stretch && c->flex_wrap == ComputedStyle::FlexWrap::Nowrap;
}

// The block, as an item of a stretching column, fills its width and takes
// its content's height.
bool stretches_as_item(const BlockLayoutInput& in) {
    const ComputedStyle* c = in.style;
    if (display_is(*c, Display::None) || positioned_out_of_flow(*c) || c->float_side != ComputedStyle::FloatSide::None ||
        in.in_anonymous_run || c->margin_left_auto || c->margin_right_auto) {
        return false;
    }
    if (c->align_self != ComputedStyle::AlignSelf::Auto && c->align_self != ComputedStyle::AlignSelf::Stretch) return false;
    return c->height < 0 && c->max_height < 0 && c->flex_basis < 0 && c->width < 0 && c->width_percent < 0 &&
           c->min_width <= 0 && c->max_width < 0 && in.intrinsic_w == 0 && in.intrinsic_h == 0;
}

// Yoga measures the items of a column against the column's free height, and
// a node given an exact height hands it on, so every level below a laid-out
// column is measured once more for each height above it. A column reached
// from the root through such columns, each stretched across its parent's
// exact width and as tall as its content, has a free height no smaller than
// any item's own; when nothing below it reads that height (a plain subtree),
// its items measure as against no height. Yoga's scroll overflow asks for
// exactly that, and changes nothing else for a node measured only against
// an exact width and no or an exact height, which such a column is.
bool height_free_children(std::span<const BlockLayoutInput> inputs, int index, const BridgeBuffers& b,
                          const ComputedStyle* root) {
    const BlockLayoutInput& in = inputs[static_cast<std::size_t>(index)];
    const ComputedStyle* c = in.style;
    if (c == nullptr || b.plain_subtree[static_cast<std::size_t>(index)] == 0) return false;
    const int p = in.parent;
    if (p >= 0 && b.height_free[static_cast<std::size_t>(p)] == 0) return false;
    if (!stretching_column(p >= 0 ? inputs[static_cast<std::size_t>(p)].style : root) || !stretching_column(c)) return false;
    return stretches_as_item(in);
}


class YogaTreeSync {
public:
    YogaTreeSync(KeptYogaTree& tree, int width, int height, std::span<const BlockLayoutInput> inputs,
                 Painter* painter, const ComputedStyle* root)
        : tree_(tree), width_(width), height_(height), inputs_(inputs), painter_(painter), root_(root),
          buffers_(tree.bridge_buffers()), nodes_(buffers_.nodes), grid_row_(buffers_.grid_row),
          grid_track_(buffers_.grid_track), margin_auto_kept_(buffers_.margin_auto_kept), grid_(buffers_.grid),
          pending_(buffers_.pending), style_changed_(buffers_.style_changed), height_free_(buffers_.height_free) {}

    YogaTreeSync(const YogaTreeSync&) = delete;
    YogaTreeSync& operator=(const YogaTreeSync&) = delete;

    void build();
    // Visits only the blocks `changed` names and those whose nodes read
    // them; false (having changed nothing) where only build() can tell.
    bool update(const ChangedInputs& changed);

private:
    void start_build() {
        // make_node() writes each block's entries before anything reads them.
        const std::size_t n = inputs_.size();
        nodes_.resize(n);
        // Made only for a grid with columns (see ensure_grid_arrays()).
        grid_row_.clear();
        grid_track_.clear();
        grid_.clear();
        style_changed_.resize(n);
        height_free_.resize(n);
        buffers_.plain_subtree.resize(n);
        margin_auto_kept_.assign(n, 1);
        if (buffers_.fixed.size() != n) buffers_.fixed_changed = true;
        buffers_.fixed.resize(n);
        buffers_.offset_parent.resize(n);
        pending_.clear();
        buffers_.grid_blocks.clear();
    }
    // A node of the kept tree under `owner` (a slot); its style goes to the
    // slot's scratch node until the tree takes it over.
    int new_node(int owner, const KeptNodeKey& key) {
        const int slot = tree_.add_slot(key, owner);
        pending_.push_back(slot);
        return slot;
    }
    int new_synthetic(int grid_block, int owner) {
        const KeptNodeKey key{inputs_[static_cast<std::size_t>(grid_block)].element,
                              grid_[static_cast<std::size_t>(grid_block)].synthetic++, true};
        return new_node(owner, key);
    }
    YGNodeRef scratch(int slot) const { return tree_.scratch(slot); }
    void finish_pending() {
        for (int slot : pending_) tree_.finish(slot);
        pending_.clear();
    }
    const ComputedStyle* parent_style(int index) const {
        const int p = inputs_[static_cast<std::size_t>(index)].parent;
        return p >= 0 ? inputs_[static_cast<std::size_t>(p)].style : root_;
    }
    const ComputedStyle* grandparent_style(int index) const {
        const int p = inputs_[static_cast<std::size_t>(index)].parent;
        if (p < 0) return nullptr;
        const int grand = inputs_[static_cast<std::size_t>(p)].parent;
        return grand >= 0 ? inputs_[static_cast<std::size_t>(grand)].style : root_;
    }
    void make_root();
    void ensure_grid_arrays();
    int container_for(int index);
    void make_node(int index);
    void write_node_style(int index, YGNodeRef node);
    NodeDescription describe(int index) const;
    // describe(index) == d, without building the description.
    bool same_description(const NodeDescription& d, int index) const;
    bool keeps_node_style(int index, int slot);
    void place_grid_cell(int index, YGNodeRef node);
    void pad_grid_rows();
    void set_measure_and_offset(std::size_t i);
    // Whether the block's node gets a measure and a baseline callback.
    void callbacks_of(std::size_t i, bool& measures, bool& baseline) const;
    // The measure params and text of the block's node.
    MeasureParams measure_source(std::size_t i, std::string_view& text) const;
    NodeDescription root_description() const;
    // update(): the blocks to visit, smallest first, each once.
    void visit_later(int block);
    void visit_children(int block, int levels);
    void visit_node(int index);

    KeptYogaTree& tree_;
    int width_;
    int height_;
    std::span<const BlockLayoutInput> inputs_;
    Painter* painter_;
    const ComputedStyle* root_;
    BridgeBuffers& buffers_;
    // Slots of the kept tree; the root is slot 0.
    std::vector<int>& nodes_;
    std::vector<int>& grid_row_;   // the synthetic grid row holding the node's track, or -1
    std::vector<int>& grid_track_; // the synthetic track node holding a grid cell, or -1
    std::vector<char>& margin_auto_kept_;
    std::vector<GridState>& grid_;
    std::vector<int>& pending_; // slots whose style is still being written
    std::vector<char>& style_changed_; // the block's description differs from its node's last one
    std::vector<char>& height_free_;   // see height_free_children()
    bool root_changed_ = true;
    bool updating_ = false;
};

void YogaTreeSync::build() {
    start_build();
    const std::size_t n = inputs_.size();
    // Only auto margins are dropped: without any there is no row to look at.
    buffers_.auto_margins_dropped = 0;
    if (mark_plain_subtrees(inputs_, buffers_)) {
        drop_auto_margins_of_full_percent_rows(inputs_, margin_auto_kept_);
        buffers_.auto_margins_dropped =
            static_cast<std::size_t>(std::count(margin_auto_kept_.begin(), margin_auto_kept_.end(), 0));
    }
    buffers_.folded_texts = mark_folded_texts(inputs_, buffers_, painter_);
    // A slot per block but the folded texts, and the root's.
    tree_.reserve(n + 1 - buffers_.folded_texts);
    make_root();
    tree_.finish(0);
    bool any_grid = false;
    for (std::size_t i = 0; i < n; ++i) {
        any_grid = any_grid || (inputs_[i].style != nullptr && is_grid_display(*inputs_[i].style));
        make_node(static_cast<int>(i));
        finish_pending();
        set_measure_and_offset(i);
    }
    pad_grid_rows();
    finish_pending();
    tree_.commit(measure_text_cb, baseline_cb);
    // update() reads the marks of the blocks it does not visit as clear.
    std::fill(style_changed_.begin(), style_changed_.end(), 0);
    buffers_.synced_blocks = n;
    buffers_.synced_visits = n;
    buffers_.synced_painter = painter_;
    buffers_.synced_grid = any_grid || tree_.node_count() != n + 1 - buffers_.folded_texts;
}

// What a node's style reads besides its block's description: its parent's
// and grandparent's styles (parent_style(), grandparent_style()); its
// height-free mark, its parent's, its own plain mark and so its
// descendants' (height_free_children()); its auto margins, its row's and
// siblings' styles (drop_auto_margins_of_full_percent_rows()); the root's
// description. The visits follow each of these from the changed blocks.
bool YogaTreeSync::update(const ChangedInputs& changed) {
    const std::size_t n = inputs_.size();
    if (changed.all || buffers_.synced_grid || buffers_.synced_blocks != n || buffers_.synced_painter != painter_ ||
        buffers_.folded.size() != n || !tree_.updatable(n + 1 - buffers_.folded_texts) || nodes_.size() != n ||
        buffers_.parents.size() != n) {
        return false;
    }
    const NodeDescription* root_before = tree_.description(0);
    if (root_before == nullptr || !(*root_before == root_description())) return false;
    // The changed blocks, once each; a block turned grid, or whose callbacks
    // change, takes the whole road.
    std::vector<char>& visit = buffers_.visit;
    visit.resize(n, 0);
    std::vector<int>& list = buffers_.visited;
    list.clear();
    // Each mark keeps the block's callbacks (kMeasures, kBaseline) for the
    // measure data below.
    constexpr char kMarked = 1, kMeasures = 2, kBaseline = 4;
    bool fits = true;
    // A change that folds or unfolds a text changes the tree's structure.
    for (const int block : changed.blocks) {
        if (block < 0 || static_cast<std::size_t>(block) >= n) continue;
        for (int r = block; r >= block - 1 && r >= 0; --r) {
            const std::size_t i = static_cast<std::size_t>(r);
            if ((buffers_.folded[i] == BridgeBuffers::kFoldingRun) != folds_lone_text(inputs_, buffers_, i, painter_)) {
                return false;
            }
        }
    }
    for (int block : changed.blocks) {
        // A folded text is measured by its run's node.
        if (block >= 0 && static_cast<std::size_t>(block) < n &&
            buffers_.folded[static_cast<std::size_t>(block)] == BridgeBuffers::kFoldedText) {
            --block;
        }
        if (block < 0 || static_cast<std::size_t>(block) >= n || visit[static_cast<std::size_t>(block)] != 0) continue;
        list.push_back(block);
        const ComputedStyle* c = inputs_[static_cast<std::size_t>(block)].style;
        bool measures = false;
        bool baseline = false;
        callbacks_of(static_cast<std::size_t>(block), measures, baseline);
        visit[static_cast<std::size_t>(block)] =
            static_cast<char>(kMarked | (measures ? kMeasures : 0) | (baseline ? kBaseline : 0));
        fits = fits && (c == nullptr || !is_grid_display(*c)) && tree_.measure_fits(nodes_[static_cast<std::size_t>(block)], measures, baseline);
    }
    if (!fits) {
        for (const int block : list) visit[static_cast<std::size_t>(block)] = 0;
        return false;
    }
    updating_ = true;
    root_changed_ = false;
    tree_.begin_update();
    std::vector<int>& heap = buffers_.visit_heap;
    heap.clear();
    std::vector<int>& rows = buffers_.rows;
    rows.clear();
    std::vector<int> flipped;
    // Most reported blocks describe their nodes as before (a step wrote
    // them again with what they held): only their measure data may differ.
    // The others are visited with the nodes that read them; the children of
    // a block whose style bytes changed read it as their parent's style,
    // grandchildren as their grandparent's.
    std::size_t deep = 0;
    for (std::size_t k = 0; k < list.size(); ++k) {
        const int block = list[k];
        const std::size_t i = static_cast<std::size_t>(block);
        const NodeDescription* before = tree_.description(nodes_[i]);
        const ComputedStyle* c = inputs_[i].style;
        const char mark = visit[i];
        visit[i] = 0;
        if (before != nullptr && c != nullptr && same_description(*before, block)) {
            // Its style and parent as before: so are its offsets.
            if ((mark & (kMeasures | kBaseline)) != 0) {
                std::string_view text;
                const MeasureParams params = measure_source(i, text);
                tree_.update_measure(nodes_[i], params, text, (mark & kMeasures) != 0, (mark & kBaseline) != 0);
            }
            continue;
        }
        list[deep++] = block;
    }
    const std::size_t shallow = list.size() - deep;
    list.resize(deep);
    for (const int block : list) {
        const std::size_t i = static_cast<std::size_t>(block);
        visit_later(block);
        const NodeDescription* before = tree_.description(nodes_[i]);
        const ComputedStyle* c = inputs_[i].style;
        const bool style_changed = before == nullptr || c == nullptr ||
                                   std::memcmp(before->style, c, sizeof(ComputedStyle)) != 0;
        if (style_changed) visit_children(block, 2);
        remark_plain_subtree(inputs_, buffers_, block, flipped);
        if (inputs_[i].parent >= 0) rows.push_back(inputs_[i].parent);
        rows.push_back(block);
    }
    list.clear();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int row : rows) remark_row_auto_margins(inputs_, buffers_, row, flipped);
    // A changed plain mark changes the block's height-free mark; a changed
    // auto margin the block's style.
    for (const int block : flipped) visit_later(block);
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), std::greater<int>());
        const int block = heap.back();
        heap.pop_back();
        list.push_back(block);
        visit_node(block);
        finish_pending();
        set_measure_and_offset(static_cast<std::size_t>(block));
    }
    tree_.commit_update(measure_text_cb, baseline_cb);
    buffers_.synced_visits = shallow + list.size();
    for (const int block : list) {
        visit[static_cast<std::size_t>(block)] = 0;
        style_changed_[static_cast<std::size_t>(block)] = 0;
    }
    return true;
}

void YogaTreeSync::visit_later(int block) {
    char& mark = buffers_.visit[static_cast<std::size_t>(block)];
    if (mark != 0) return;
    mark = 1;
    buffers_.visit_heap.push_back(block);
    std::push_heap(buffers_.visit_heap.begin(), buffers_.visit_heap.end(), std::greater<int>());
}

// The block's children, and theirs for `levels` > 1 (blocks in tree order:
// a subtree is a run).
void YogaTreeSync::visit_children(int block, int levels) {
    const std::uint32_t* end = buffers_.subtree_end.data();
    const std::uint32_t last = end[static_cast<std::size_t>(block)];
    for (std::uint32_t c = static_cast<std::uint32_t>(block) + 1; c < last; c = end[c]) {
        visit_later(static_cast<int>(c));
        if (levels > 1) visit_children(static_cast<int>(c), levels - 1);
    }
}

// make_node() for a block whose slot stays: its height-free mark worked
// out again (its children visited when it changes), its style rewritten
// unless kept.
void YogaTreeSync::visit_node(int index) {
    const BlockLayoutInput& in = inputs_[static_cast<std::size_t>(index)];
    const std::size_t i = static_cast<std::size_t>(index);
    // Its run's node, visited before it, measures it.
    if (buffers_.folded[i] == BridgeBuffers::kFoldedText) return;
    style_changed_[i] = 1;
    const int slot = nodes_[i];
    const char height_free = height_free_children(inputs_, index, buffers_, root_) ? 1 : 0;
    if (height_free != height_free_[i]) visit_children(index, 1);
    height_free_[i] = height_free;
    if (keeps_node_style(index, slot)) return;
    tree_.revisit(slot);
    pending_.push_back(slot);
    if (in.style == nullptr) return;
    tree_.describe(slot, describe(index));
    write_node_style(index, scratch(slot));
}

NodeDescription YogaTreeSync::root_description() const {
    // The root's style and the viewport reach every top-level node.
    static const ComputedStyle no_root_style{};
    NodeDescription d;
    d.style = root_ != nullptr ? root_ : &no_root_style;
    d.keep_auto_margins = root_ != nullptr;
    d.intrinsic_w = width_;
    d.intrinsic_h = height_;
    return d;
}

void YogaTreeSync::make_root() {
    tree_.begin();
    const NodeDescription d = root_description();
    const NodeDescription* before = tree_.description(0);
    root_changed_ = before == nullptr || !(*before == d);
    tree_.describe(0, d);
    write_root_style(scratch(0), root_, width_);
}

// The grid arrays, once the pass meets a grid with columns: every entry
// so far holds what make_node() would have reset it to.
void YogaTreeSync::ensure_grid_arrays() {
    if (!grid_.empty()) return;
    const std::size_t n = inputs_.size();
    grid_row_.assign(n, -1);
    grid_track_.assign(n, -1);
    grid_.assign(n, GridState{});
}

// The Yoga node a block's node goes into: its parent's, or for a child of a
// grid container with columns, the synthetic track of its cell inside the
// synthetic row. The track has the column's width and the cell fills it as
// a border box, so borders and paddings never widen a column.
int YogaTreeSync::container_for(int index) {
    const int p = inputs_[static_cast<std::size_t>(index)].parent;
    if (p < 0 || p >= index) return 0;
    if (grid_.empty()) return nodes_[static_cast<std::size_t>(p)];
    GridState& grid = grid_[static_cast<std::size_t>(p)];
    const ComputedStyle* c = inputs_[static_cast<std::size_t>(index)].style;
    if (grid.tracks == 0 || (c != nullptr && (c->display == Display::None || positioned_out_of_flow(*c) ||
                                              c->float_side != ComputedStyle::FloatSide::None))) {
        return nodes_[static_cast<std::size_t>(p)];
    }
    const ComputedStyle& ps = *inputs_[static_cast<std::size_t>(p)].style;
    if (grid.placed % grid.tracks == 0) {
        grid.row = new_synthetic(p, nodes_[static_cast<std::size_t>(p)]);
        write_grid_row_style(scratch(grid.row), ps);
    }
    const int track = new_synthetic(p, grid.row);
    write_grid_track_style(scratch(track), ps);
    grid_row_[static_cast<std::size_t>(index)] = grid.row;
    grid_track_[static_cast<std::size_t>(index)] = track;
    return track;
}

NodeDescription YogaTreeSync::describe(int index) const {
    const BlockLayoutInput& in = inputs_[static_cast<std::size_t>(index)];
    NodeDescription d;
    d.style = in.style;
    d.intrinsic_w = in.intrinsic_w;
    d.intrinsic_h = in.intrinsic_h;
    d.min_w = in.min_w;
    d.in_anonymous_run = in.in_anonymous_run;
    d.anonymous_run = in.anonymous_run;
    d.keep_auto_margins = margin_auto_kept_[static_cast<std::size_t>(index)] != 0;
    d.height_free_children = height_free_[static_cast<std::size_t>(index)] != 0;
    return d;
}

bool YogaTreeSync::same_description(const NodeDescription& d, int index) const {
    const BlockLayoutInput& in = inputs_[static_cast<std::size_t>(index)];
    return d.intrinsic_w == in.intrinsic_w &&
           d.intrinsic_h == in.intrinsic_h && d.min_w == in.min_w && d.in_anonymous_run == in.in_anonymous_run &&
           d.anonymous_run == in.anonymous_run &&
           d.keep_auto_margins == (margin_auto_kept_[static_cast<std::size_t>(index)] != 0) &&
           d.height_free_children == (height_free_[static_cast<std::size_t>(index)] != 0) &&
           std::memcmp(d.style, in.style, sizeof(ComputedStyle)) == 0;
}

// A node keeps the style it has when its description is the one the style
// was written from, its parent and grandparent are the blocks they were, and
// neither their styles nor the root's changed; grid cells and grids take the
// whole path, which also places their synthetic nodes. Under a changed root
// no node keeps its style, and its mark stays as make_node() set it.
bool YogaTreeSync::keeps_node_style(int index, int slot) {
    const BlockLayoutInput& in = inputs_[static_cast<std::size_t>(index)];
    if (in.style == nullptr || root_changed_) return false;
    const NodeDescription* before = tree_.description(slot);
    const bool same = before != nullptr && same_description(*before, index);
    style_changed_[static_cast<std::size_t>(index)] = !same;
    if (!same || !tree_.same_place(slot)) return false;
    if (is_grid_display(*in.style)) return false;
    const int p = in.parent;
    if (p < 0) return true;
    if (style_changed_[static_cast<std::size_t>(p)] || (!grid_.empty() && grid_[static_cast<std::size_t>(p)].tracks > 0)) return false;
    const int grand = inputs_[static_cast<std::size_t>(p)].parent;
    return grand < 0 || !style_changed_[static_cast<std::size_t>(grand)];
}

void YogaTreeSync::make_node(int index) {
    const BlockLayoutInput& in = inputs_[static_cast<std::size_t>(index)];
    const std::size_t i = static_cast<std::size_t>(index);
    if (!grid_.empty()) {
        grid_row_[i] = -1;
        grid_track_[i] = -1;
        grid_[i] = GridState{};
    }
    if (buffers_.folded[i] == BridgeBuffers::kFoldedText) {
        // No node: its run's measures it, and its rect is placed in the run.
        nodes_[i] = nodes_[i - 1];
        style_changed_[i] = 0;
        height_free_[i] = 0;
        return;
    }
    style_changed_[i] = 1;
    const int container = container_for(index);
    const int slot = tree_.add_slot(KeptNodeKey{in.element, 0, false}, container, false);
    nodes_[i] = slot;
    height_free_[i] = height_free_children(inputs_, index, buffers_, root_) ? 1 : 0;
    if (keeps_node_style(index, slot)) return;
    tree_.attach_scratch(slot);
    pending_.push_back(slot);
    if (in.style == nullptr) return;
    tree_.describe(slot, describe(index));
    write_node_style(index, scratch(slot));
}

// The block's style, the columns it lays its children in when it is a grid,
// and its place in its own grid parent's columns.
void YogaTreeSync::write_node_style(int index, YGNodeRef node) {
    const std::size_t i = static_cast<std::size_t>(index);
    const BlockStyleSource source{inputs_[i], parent_style(index), grandparent_style(index), width_, height_,
                                  margin_auto_kept_[i] != 0};
    if (!write_block_style(node, source)) return;
    if (is_grid_display(*inputs_[i].style)) {
        const int tracks = sized_grid_columns(inputs_[i]);
        if (tracks > 0) {
            ensure_grid_arrays();
            grid_[i].tracks = tracks;
            buffers_.grid_blocks.push_back(index);
        }
    }
    place_grid_cell(index, node);
    if (height_free_[i] != 0) YGNodeStyleSetOverflow(node, YGOverflowScroll);
}

// A cell of a grid with columns: its track takes the column's width, and
// the cell fills the track whatever its own borders and paddings.
void YogaTreeSync::place_grid_cell(int index, YGNodeRef node) {
    const int p = inputs_[static_cast<std::size_t>(index)].parent;
    if (grid_track_.empty() || grid_track_[static_cast<std::size_t>(index)] < 0 || p < 0) return;
    YGNodeRef track = scratch(grid_track_[static_cast<std::size_t>(index)]);
    const GridState& grid = grid_[static_cast<std::size_t>(p)];
    const BlockLayoutInput& pin = inputs_[static_cast<std::size_t>(p)];
    int column = grid.placed % grid.tracks;
    for (int t = 0; t < std::min<int>(pin.grid_track_count, kMaxGridTracks); ++t) {
        const GridTrackHint& hint = pin.grid_tracks[t];
        if (hint.px <= 0 && hint.fr_x100 <= 0) continue;
        if (column-- == 0) {
            size_grid_track(track, hint);
            break;
        }
    }
    fill_grid_track(node);
    ++grid_[static_cast<std::size_t>(p)].placed;
}

// An unfinished last row gets empty cells, so fraction columns keep the
// widths they have in full rows.
void YogaTreeSync::pad_grid_rows() {
    for (const int block : buffers_.grid_blocks) {
        const std::size_t p = static_cast<std::size_t>(block);
        GridState& grid = grid_[p];
        if (grid.tracks == 0 || grid.row < 0 || grid.placed % grid.tracks == 0) continue;
        const BlockLayoutInput& pin = inputs_[p];
        int column = 0;
        for (int t = 0; t < std::min<int>(pin.grid_track_count, kMaxGridTracks); ++t) {
            const GridTrackHint& hint = pin.grid_tracks[t];
            if (hint.px <= 0 && hint.fr_x100 <= 0) continue;
            if (column++ < grid.placed % grid.tracks) continue;
            const int spacer = new_synthetic(static_cast<int>(p), grid.row);
            size_grid_track(scratch(spacer), hint);
        }
    }
}

// Measure and baseline callbacks, a measure never on a node with children;
// and where the block's rects are offset from (fixed blocks are not).
void YogaTreeSync::set_measure_and_offset(std::size_t i) {
    const BlockLayoutInput& in = inputs_[i];
    const bool fixed = in.style != nullptr && in.style->position == ComputedStyle::Position::Fixed;
    const char fixed_entry = fixed ? 1 : 0;
    if (buffers_.fixed[i] != fixed_entry) {
        buffers_.fixed[i] = fixed_entry;
        buffers_.fixed_changed = true;
    }
    const int p = in.parent;
    buffers_.offset_parent[i] = p >= 0 && static_cast<std::size_t>(p) < i && !fixed ? p : -1;
    if (buffers_.folded[i] == BridgeBuffers::kFoldedText) return;
    bool measures = false;
    bool baseline = false;
    callbacks_of(i, measures, baseline);
    std::string_view text;
    if (updating_) {
        const MeasureParams params = measure_source(i, text);
        tree_.update_measure(nodes_[i], params, text, measures, baseline);
        return;
    }
    if (!measures && !baseline) return;
    const MeasureParams params = measure_source(i, text);
    tree_.set_measure(nodes_[i], params, text, measures, baseline);
}

// A run that folds its text measures the text with the text's params; its
// baseline is its own where it has one, else the text's.
MeasureParams YogaTreeSync::measure_source(std::size_t i, std::string_view& text) const {
    if (buffers_.folded[i] != BridgeBuffers::kFoldingRun) {
        text = inputs_[i].text;
        return measure_params_of(inputs_[i], painter_);
    }
    const BlockLayoutInput& t = inputs_[i + 1];
    text = t.text;
    MeasureParams params = measure_params_of(t, painter_);
    if (inputs_[i].first_baseline > 0) params.first_baseline = inputs_[i].first_baseline;
    return params;
}

void YogaTreeSync::callbacks_of(std::size_t i, bool& measures, bool& baseline) const {
    const BlockLayoutInput& in = inputs_[i];
    const char fold = buffers_.fold_of(i);
    if (fold != BridgeBuffers::kNotFolded) {
        measures = fold == BridgeBuffers::kFoldingRun;
        baseline = measures && (in.first_baseline > 0 || inputs_[i + 1].first_baseline > 0);
        return;
    }
    const bool has_children = buffers_.has_children[i] != 0;
    measures = !has_children && !in.text.empty() && (painter_ == nullptr || in.font != 0);
    // A box with children in a line and no baseline of its own: a flex or
    // grid box takes its first item's baseline, or the item's bottom edge
    // when it has none, which Yoga finds from the items' layout (laid out
    // while the line is measured too, third_party/yoga/patches/0004); any
    // other box sits on its bottom edge.
    const bool items_give_baseline =
        in.style != nullptr && (in.style->display == Display::InlineFlex || in.style->display == Display::InlineGrid);
    const bool box_in_line = in.in_anonymous_run && has_children && !items_give_baseline;
    baseline = in.first_baseline > 0 || box_in_line;
}

} // namespace

void sync_yoga_tree(KeptYogaTree& tree, int width, int height, std::span<const BlockLayoutInput> inputs,
                    Painter* painter, const ComputedStyle* root, const ChangedInputs* changed) {
    YogaTreeSync sync(tree, width, height, inputs, painter, root);
    if (changed != nullptr && sync.update(*changed)) return;
    sync.build();
}

} // namespace orvaneui::detail
