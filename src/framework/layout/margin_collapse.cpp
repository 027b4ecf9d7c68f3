// Block-flow vertical margin collapsing over the working styles of one layout.
#include "layout/margin_collapse.hpp"

#include "css/compute/box_edges.hpp"

#include <algorithm>
#include <queue>

namespace orvaneui::detail {

namespace {

using Display = ComputedStyle::Display;

bool display_is(const ComputedStyle& c, Display d) { return c.display == d; }

// The blocks' anonymous-run marks and the flags byte they sit in.
struct RunMarks {
    std::span<const std::uint8_t> flags;
    std::uint8_t anonymous_run = 0;
    bool anonymous(int index) const { return (flags[static_cast<std::size_t>(index)] & anonymous_run) != 0; }
};

// An absolutely or fixed positioned box or a float is out of the flow: its
// margins never meet its parent's, its siblings' or its children's.
bool out_of_flow(const ComputedStyle& c) {
    return c.position == ComputedStyle::Position::Absolute || c.position == ComputedStyle::Position::Fixed ||
           c.float_side != ComputedStyle::FloatSide::None;
}

bool in_flow(bool anonymous, const ComputedStyle& c) {
    return !anonymous && !out_of_flow(c) &&
           (display_is(c, Display::Block) || display_is(c, Display::Flex) || display_is(c, Display::Grid) ||
            display_is(c, Display::ListItem));
}

// A box with no display, or out of the flow, stands between two siblings
// without parting their margins.
bool skipped_in_chain(bool anonymous, const ComputedStyle& c) {
    return !anonymous && (display_is(c, Display::None) || out_of_flow(c));
}

// Whether a block's children form a sibling chain (a block container).
bool chains_children(bool anonymous, const ComputedStyle& c) {
    return !anonymous && (display_is(c, Display::Block) || display_is(c, Display::ListItem));
}

// Whether its first and last child's margins may merge with its own.
bool lets_margins_through(bool anonymous, const ComputedStyle& c) {
    return chains_children(anonymous, c) && !out_of_flow(c);
}

std::int16_t combine(int a, int b) {
    if (a >= 0 && b >= 0) return clamp_css_px(std::max(a, b));
    if (a <= 0 && b <= 0) return clamp_css_px(std::min(a, b));
    return clamp_css_px(a + b);
}

// The styles as a list of blocks: read one, or write one's vertical margin.
struct SpanStyles {
    std::span<ComputedStyle> styles;
    std::size_t size() const { return styles.size(); }
    const ComputedStyle& operator[](int i) const { return styles[static_cast<std::size_t>(i)]; }
    void set_top(int i, std::int16_t v) { styles[static_cast<std::size_t>(i)].margin_top = v; }
    void set_bottom(int i, std::int16_t v) { styles[static_cast<std::size_t>(i)].margin_bottom = v; }
};

// A write that keeps the value copies nothing.
struct PassStyles {
    WorkingStyles& styles;
    std::size_t size() const { return styles.size(); }
    const ComputedStyle& operator[](int i) const { return styles[static_cast<std::size_t>(i)]; }
    void set_top(int i, std::int16_t v) {
        if (styles[static_cast<std::size_t>(i)].margin_top != v) styles.edit(static_cast<std::size_t>(i)).margin_top = v;
    }
    void set_bottom(int i, std::int16_t v) {
        if (styles[static_cast<std::size_t>(i)].margin_bottom != v) {
            styles.edit(static_cast<std::size_t>(i)).margin_bottom = v;
        }
    }
};

// Reduces each in-flow sibling's top margin by its predecessor's bottom one.
// A style is read again after each write: a write may move it to a copy.
template <class Styles>
void collapse_sibling_chain(std::span<const int> order, const RunMarks& marks, Styles& styles) {
    int previous = -1;
    for (int index : order) {
        if (skipped_in_chain(marks.anonymous(index), styles[index])) continue;
        if (!in_flow(marks.anonymous(index), styles[index])) {
            previous = -1;
            continue;
        }
        if (previous >= 0) {
            const int a_bottom = styles[previous].margin_bottom;
            styles.set_top(index, clamp_css_px(combine(a_bottom, styles[index].margin_top) - a_bottom));
        }
        previous = index;
    }
}

// With `kept`, each block's margins after its own merges are noted in it.
template <class Children, class Styles>
void collapse(const Children& children, std::span<const int> top_level,
              std::span<const std::uint8_t> flags, std::uint8_t anonymous_run, Styles& styles,
              KeptMargins* kept = nullptr) {
    const int count = static_cast<int>(std::min({children.size(), flags.size(), styles.size()}));
    const RunMarks marks{flags, anonymous_run};

    // Last to first, so a margin climbs several levels of nesting in one
    // sweep. A parent's sibling chain runs right after its own merge: the
    // merges still to come (of blocks before it) touch none of its children.
    for (int p = count - 1; p >= 0; --p) {
        const std::span<const int> kids = children[static_cast<std::size_t>(p)];
        if (kids.empty() || !lets_margins_through(marks.anonymous(p), styles[p])) {
            if (kept != nullptr) {
                kept->own_top[static_cast<std::size_t>(p)] = styles[p].margin_top;
                kept->own_bottom[static_cast<std::size_t>(p)] = styles[p].margin_bottom;
            }
            if (!kids.empty() && chains_children(marks.anonymous(p), styles[p])) {
                collapse_sibling_chain(kids, marks, styles);
            }
            continue;
        }

        const int first = kids.front();
        if (in_flow(marks.anonymous(first), styles[first]) && border_px(styles[p], BoxSide::Top) == 0 &&
            styles[p].padding_top == 0) {
            styles.set_top(p, combine(styles[p].margin_top, styles[first].margin_top));
            styles.set_top(first, 0);
        }
        const int last = kids.back();
        const ComputedStyle& parent = styles[p];
        if (in_flow(marks.anonymous(last), styles[last]) && border_px(parent, BoxSide::Bottom) == 0 &&
            parent.padding_bottom == 0 && parent.height < 0 && parent.min_height == 0) {
            styles.set_bottom(p, combine(parent.margin_bottom, styles[last].margin_bottom));
            styles.set_bottom(last, 0);
        }
        if (kept != nullptr) {
            kept->own_top[static_cast<std::size_t>(p)] = styles[p].margin_top;
            kept->own_bottom[static_cast<std::size_t>(p)] = styles[p].margin_bottom;
        }
        collapse_sibling_chain(kids, marks, styles);
    }
    collapse_sibling_chain(top_level, marks, styles);
}

// The kept road: the blocks' own margins (after their merges) are worked
// out again where a restored block reaches them, then the margins each
// block ends with for the blocks whose inputs to that changed. A block's
// end margins read only its own margins, its parent's merge conditions and
// its preceding sibling's: they are worked out from those, not from what
// the working styles hold.
class KeptCollapse {
public:
    KeptCollapse(const ChildLists& children, std::span<const int> top_level, const RunMarks& marks,
                 WorkingStyles& styles, KeptMargins& kept, std::span<const Block> blocks, const StyleStore& store)
        : children_(children), top_level_(top_level), marks_(marks), styles_(styles), kept_(kept), blocks_(blocks),
          store_(store) {}

    void run(const std::vector<RestoredStyle>& restored) {
        // Each run leaves the marks cleared.
        if (kept_.marks.size() != styles_.size()) kept_.marks.assign(styles_.size(), 0);
        kept_.marked.clear();
        kept_.heap.clear();
        for (const RestoredStyle& r : restored) {
            if (r.layout) {
                mark(r.block, kLayout);
                push(r.block);
            }
            redo_end(r.block);
        }
        // Own margins, last block first: a block's own margins read its
        // first and last child's.
        while (!kept_.heap.empty()) {
            std::pop_heap(kept_.heap.begin(), kept_.heap.end());
            const int b = kept_.heap.back();
            kept_.heap.pop_back();
            redo_own(b);
        }
        // The end margins; a block's following sibling reads its bottom.
        const std::size_t count = kept_.marked.size();
        for (std::size_t k = 0; k < count; ++k) {
            const int b = kept_.marked[k];
            if ((kept_.marks[static_cast<std::size_t>(b)] & kEnd) == 0) continue;
            const std::span<const int> kids = siblings(b);
            std::size_t at = position(kids, b);
            if (at >= kids.size() || kids[at] != b) continue;
            // The next sibling in the chain reads its bottom, past those the
            // chain skips. A skipped one already marked leads on by itself
            // (or an earlier walk went past it), so no walk repeats another.
            while (++at < kids.size()) {
                const int next = kids[at];
                const bool skip = skipped(next);
                if (skip && (kept_.marks[static_cast<std::size_t>(next)] & kEnd) != 0) break;
                redo_end(next);
                if (!skip) break;
            }
        }
        for (const int b : kept_.marked) {
            if ((kept_.marks[static_cast<std::size_t>(b)] & kEnd) != 0) write_end(b);
        }
        for (const int b : kept_.marked) kept_.marks[static_cast<std::size_t>(b)] = 0;
    }

private:
    enum Mark : std::uint8_t { kLayout = 1, kQueued = 2, kEnd = 4 };

    void mark(int b, std::uint8_t bits) {
        std::uint8_t& m = kept_.marks[static_cast<std::size_t>(b)];
        if (m == 0) kept_.marked.push_back(b);
        m |= bits;
    }
    void push(int b) {
        if ((kept_.marks[static_cast<std::size_t>(b)] & kQueued) != 0) return;
        mark(b, kQueued);
        kept_.heap.push_back(b);
        std::push_heap(kept_.heap.begin(), kept_.heap.end());
    }
    void redo_end(int b) { mark(b, kEnd); }

    // The block's style as the store holds it: its margins before any
    // collapse, and the fields the merges read.
    const ComputedStyle& stored(int b) const { return store_.computed(blocks_[static_cast<std::size_t>(b)].element); }
    int parent(int b) const { return blocks_[static_cast<std::size_t>(b)].parent; }
    std::span<const int> kids(int p) const { return p < 0 ? top_level_ : children_[static_cast<std::size_t>(p)]; }
    std::span<const int> siblings(int b) const { return kids(parent(b)); }
    static std::size_t position(std::span<const int> list, int b) {
        return static_cast<std::size_t>(std::lower_bound(list.begin(), list.end(), b) - list.begin());
    }
    bool flows(int b) const { return in_flow(marks_.anonymous(b), stored(b)); }
    bool skipped(int b) const { return skipped_in_chain(marks_.anonymous(b), stored(b)); }
    bool chains(int p) const { return p < 0 || chains_children(marks_.anonymous(p), stored(p)); }
    bool lets_through(int p) const { return p >= 0 && lets_margins_through(marks_.anonymous(p), stored(p)); }
    // Whether p merges its top with its first child's, its bottom with its
    // last child's (the conditions of collapse()).
    bool merges_top(int p) const {
        const std::span<const int> list = kids(p);
        if (p < 0 || list.empty() || !lets_through(p) || !flows(list.front())) return false;
        const ComputedStyle& c = stored(p);
        return border_px(c, BoxSide::Top) == 0 && c.padding_top == 0;
    }
    bool merges_bottom(int p) const {
        const std::span<const int> list = kids(p);
        if (p < 0 || list.empty() || !lets_through(p) || !flows(list.back())) return false;
        const ComputedStyle& c = stored(p);
        return border_px(c, BoxSide::Bottom) == 0 && c.padding_bottom == 0 && c.height < 0 && c.min_height == 0;
    }

    void redo_own(int b) {
        const std::size_t i = static_cast<std::size_t>(b);
        const ComputedStyle& c = stored(b);
        std::int16_t top = c.margin_top;
        std::int16_t bottom = c.margin_bottom;
        const std::span<const int> list = kids(b);
        if (merges_top(b)) top = combine(top, kept_.own_top[static_cast<std::size_t>(list.front())]);
        if (merges_bottom(b)) bottom = combine(bottom, kept_.own_bottom[static_cast<std::size_t>(list.back())]);
        const bool changed = top != kept_.own_top[i] || bottom != kept_.own_bottom[i] ||
                             (kept_.marks[i] & kLayout) != 0;
        kept_.own_top[i] = top;
        kept_.own_bottom[i] = bottom;
        // Its merge conditions may have changed with a child's or its own.
        redo_end(b);
        if (!list.empty()) {
            redo_end(list.front());
            redo_end(list.back());
        }
        // Its own layout fields decide the sibling chain of all its children.
        if ((kept_.marks[i] & kLayout) != 0) {
            for (const int kid : list) redo_end(kid);
        }
        if (!changed) return;
        const int p = parent(b);
        if (p < 0) return;
        const std::span<const int> others = kids(p);
        if (!others.empty() && (others.front() == b || others.back() == b)) push(p);
    }

    std::int16_t end_bottom(int b, int p, std::span<const int> list) const {
        if (list.back() == b && merges_bottom(p)) return 0;
        return kept_.own_bottom[static_cast<std::size_t>(b)];
    }

    void write_end(int b) {
        const int p = parent(b);
        const std::span<const int> list = kids(p);
        const std::size_t at = position(list, b);
        // A block in no list (its parent comes after it) is in no merge or chain.
        const bool listed = at < list.size() && list[at] == b;
        const std::int16_t bottom = listed ? end_bottom(b, p, list) : kept_.own_bottom[static_cast<std::size_t>(b)];
        std::int16_t top = kept_.own_top[static_cast<std::size_t>(b)];
        if (listed && at == 0 && merges_top(p)) top = 0;
        // The chain runs over the top-level blocks and the children of a
        // block container, past the blocks it skips.
        std::size_t before = at;
        if (listed && chains(p) && flows(b)) {
            while (before > 0 && skipped(list[before - 1])) --before;
        }
        if (listed && chains(p) && before > 0 && flows(b) && flows(list[before - 1])) {
            const int a_bottom = end_bottom(list[before - 1], p, list);
            top = clamp_css_px(combine(a_bottom, top) - a_bottom);
        }
        const std::size_t i = static_cast<std::size_t>(b);
        if (styles_[i].margin_top == top && styles_[i].margin_bottom == bottom) return;
        ComputedStyle& own = styles_.edit(i);
        own.margin_top = top;
        own.margin_bottom = bottom;
    }

    const ChildLists& children_;
    std::span<const int> top_level_;
    const RunMarks& marks_;
    WorkingStyles& styles_;
    KeptMargins& kept_;
    std::span<const Block> blocks_;
    const StyleStore& store_;
};

} // namespace

void collapse_block_flow_vertical_margins(const std::vector<std::vector<int>>& children,
                                          std::span<const int> top_level, std::span<const std::uint8_t> flags,
                                          std::uint8_t anonymous_run, std::span<ComputedStyle> styles) {
    SpanStyles list{styles};
    collapse(children, top_level, flags, anonymous_run, list);
}

void collapse_block_flow_vertical_margins(const ChildLists& children, std::span<const int> top_level,
                                          std::span<const std::uint8_t> flags, std::uint8_t anonymous_run,
                                          WorkingStyles& styles) {
    PassStyles list{styles};
    collapse(children, top_level, flags, anonymous_run, list);
}

void collapse_block_flow_vertical_margins(const ChildLists& children, std::span<const int> top_level,
                                          std::span<const std::uint8_t> flags, std::uint8_t anonymous_run,
                                          WorkingStyles& styles, KeptMargins& kept,
                                          const std::vector<RestoredStyle>* restored, std::span<const Block> blocks,
                                          const StyleStore& store) {
    const std::size_t n = styles.size();
    if (restored != nullptr && kept.valid && kept.own_top.size() == n && children.size() == n && flags.size() == n &&
        blocks.size() == n) {
        const RunMarks marks{flags, anonymous_run};
        KeptCollapse(children, top_level, marks, styles, kept, blocks, store).run(*restored);
        return;
    }
    kept.own_top.resize(n);
    kept.own_bottom.resize(n);
    PassStyles list{styles};
    collapse(children, top_level, flags, anonymous_run, list, &kept);
    kept.valid = children.size() == n && flags.size() == n;
}

} // namespace orvaneui::detail
