// Layout inputs: children lists, working styles, first baselines, intrinsic
// sizes of images and form controls, text to measure and minimum widths.
#include "css/compute/box_edges.hpp"
#include "layout/layout_run.hpp"
#include "layout/margin_collapse.hpp"

#include "document/block_helpers.hpp"
#include "document/document_impl.hpp"
#include "orvaneui/painter.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>
#include <string_view>

namespace orvaneui::detail {

namespace {

using Display = ComputedStyle::Display;

bool display_is(const ComputedStyle& c, Display d) { return c.display == d; }

// Whether the block (-1: none) is an anonymous inline run.
bool is_anonymous_run(const LayoutRun& run, int block) {
    return block >= 0 && (run.block_bits[static_cast<std::size_t>(block)] & LayoutRun::kAnonymousRun) != 0;
}

// Whether a child takes part in its parent's flow: displayed and neither
// absolutely nor fixed positioned.
bool takes_room_in_flow(const ComputedStyle& c) {
    return c.display != Display::None && c.position != ComputedStyle::Position::Absolute &&
           c.position != ComputedStyle::Position::Fixed;
}

bool is_row_flex(const ComputedStyle& c) {
    return is_flex_container_display(c.display) && (c.flex_direction == ComputedStyle::FlexDirection::Row || c.flex_direction == ComputedStyle::FlexDirection::RowReverse);
}

// The CSS line height in px (at least 1); `normal` is the font's own line
// height, else 1.32 font sizes.
float css_line_height(const ComputedStyle& c, float font_line_height) {
    const float size = static_cast<float>(effective_font_size(c));
    float lh = font_line_height > 0 ? font_line_height : size * 1.32f;
    if (c.line_height > 0) lh = size * static_cast<float>(c.line_height) / 100.0f;
    if (c.line_height < 0) lh = -static_cast<float>(c.line_height);
    return std::max(1.0f, lh);
}

float line_height_factor(const ComputedStyle& c) {
    if (c.line_height > 0) return static_cast<float>(c.line_height) / 100.0f;
    if (c.line_height < 0 && c.font_size != 0) return -static_cast<float>(c.line_height) / c.font_size;
    return 0;
}

// A control's intrinsic size is its text area; Yoga adds the paddings and
// borders itself to a content-box width, so they are added here only for
// border-box sizing (adding them always would count them twice).
int border_box_extra(const ComputedStyle& c, int edges) { return c.border_box ? edges : 0; }

// Width of "0" in the block's font: the text-control character cell,
// measured once per font and pass.
int zero_width(LayoutRun& run, std::uint32_t font, const ComputedStyle& c) {
    if (run.painter == nullptr) return std::max(1, static_cast<int>(effective_font_size(c) * 0.52f));
    const auto [it, fresh] = run.fonts.zero_widths.try_emplace(font, 0);
    if (fresh) it->second = std::max(1, run.painter->measure_text(font, "0"));
    return it->second;
}

void image_intrinsic_size(Painter* painter, const Block& block, const ComputedStyle& c, BlockLayoutInput& in) {
    if (painter == nullptr) return;
    const Size size = painter->image_size(painter->load_image(block.control().img_src));
    if (size.width <= 0 || size.height <= 0) return;
    const bool has_w = c.width > 0, has_h = c.height > 0;
    if (!has_w && !has_h) {
        in.intrinsic_w = size.width;
        in.intrinsic_h = size.height;
    } else if (!has_w) {
        in.intrinsic_w = std::max(1, static_cast<int>(static_cast<long long>(c.height) * size.width / size.height));
    } else if (!has_h) {
        in.intrinsic_h = std::max(1, static_cast<int>(static_cast<long long>(c.width) * size.height / size.width));
    }
}

void textarea_intrinsic_size(DocumentImpl& doc, LayoutRun& run, const Block& block, const ComputedStyle& c,
                             BlockLayoutInput& in) {
    Painter* painter = run.painter;
    const int rows = block_attr_int(block, "rows", 2, 1, 1000);
    const int cols = block_attr_int(block, "cols", 20, 1, 1000);
    const int size = effective_font_size(c);
    int char_w = 0;
    int line_h = 0;
    if (painter != nullptr) {
        const std::uint32_t font = block_font(doc, run, c);
        char_w = zero_width(run, font, c);
        const float factor = line_height_factor(c);
        const FontMetrics metrics = block_font_metrics(run, font);
        float lh = size * 1.32f;
        if (factor > 0) {
            lh = size * factor;
        } else if (metrics.line_height > 0) {
            lh = metrics.line_height;
        }
        line_h = std::max(1, static_cast<int>(std::ceil(lh)));
    } else {
        char_w = std::max(1, size / 2);
        line_h = size;
    }
    if (c.width < 0 && c.width_percent < 0) in.intrinsic_w = cols * char_w + border_box_extra(c, horizontal_edges(c));
    if (c.height < 0 && c.height_percent == 255) in.intrinsic_h = rows * line_h + border_box_extra(c, vertical_edges(c));
}

bool is_single_line_input(const Block& block) {
    if (!block.text_entry) return false;
    const std::string_view type = block.control().input_type;
    return std::string_view(block.tag) != "textarea" && type != "radio" && type != "checkbox";
}

// An empty single-line input is one line tall, as it is with text: the line
// the text measure would give, as a minimum height of the working style so
// that the box still stretches where a measured one would.
void empty_input_height(DocumentImpl& doc, LayoutRun& run, std::size_t index) {
    const ComputedStyle& c = run.styles[index];
    Painter* painter = run.painter;
    if (c.height >= 0 || c.height_percent != 255) return;
    const float factor = line_height_factor(c);
    const float size = static_cast<float>(effective_font_size(c));
    int line_h = 0;
    if (painter != nullptr) {
        const std::uint32_t font = block_font(doc, run, c);
        const float font_line = block_font_metrics(run, font).line_height;
        const float lh = factor > 0 ? size * factor : (font_line > 0 ? font_line : size);
        line_h = static_cast<int>(std::ceil(std::max(1.0f, lh)));
    } else {
        line_h = static_cast<int>(std::lround(size * (factor > 0 ? factor : 1.32f)));
    }
    // Against the store's own minimum: a kept copy holds the last pass's line.
    const ComputedStyle& stored = doc.styles.style_store.computed(doc.blocks[index].element);
    const int minimum = std::max<int>(line_h + border_box_extra(c, vertical_edges(c)), stored.min_height);
    if (minimum == c.min_height) return;
    ComputedStyle& own = run.styles.edit(index);
    own.min_height = minimum;
    run.inputs[index].style = &own;
}

// An input as a fresh one with the given fields, written field by field: a
// whole-record copy per block costs more than the rest of the step.
void reset_input(BlockLayoutInput& in, const ComputedStyle* style, ElementId element, int parent, float first_baseline,
                 bool in_anonymous_run, bool anonymous_run) {
    static_assert(sizeof(BlockLayoutInput) == 80, "reset_input writes every field of BlockLayoutInput");
    in.style = style;
    in.element = element;
    in.intrinsic_w = 0;
    in.intrinsic_h = 0;
    in.min_w = 0;
    in.parent = parent;
    in.text = {};
    in.font = 0;
    in.first_baseline = first_baseline;
    in.in_anonymous_run = in_anonymous_run;
    in.anonymous_run = anonymous_run;
    in.letter_spacing = 0;
    in.text_indent = 0;
    in.grid_tracks = nullptr;
    in.grid_track_count = 0;
    in.nowrap = false;
}

void text_inputs(DocumentImpl& doc, LayoutRun& run, int index) {
    const Block& block = doc.blocks[static_cast<std::size_t>(index)];
    const ComputedStyle& c = run.styles[static_cast<std::size_t>(index)];
    BlockLayoutInput& in = run.inputs[static_cast<std::size_t>(index)];
    Painter* painter = run.painter;
    in.font = block_font(doc, run, c);
    in.text = block.text;
    in.letter_spacing = static_cast<float>(c.letter_spacing) / 100.0f;
    in.nowrap = c.white_space == ComputedStyle::WhiteSpace::Pre || c.white_space == ComputedStyle::WhiteSpace::Nowrap;
    // Only the first line of an anonymous run is indented.
    bool indent = true;
    if (is_anonymous_run(run, block.parent)) {
        const std::span<const int> siblings = run.children[static_cast<std::size_t>(block.parent)];
        indent = !siblings.empty() && siblings.front() == index;
    }
    if (indent) in.text_indent = c.text_indent_percent ? 0.0f : static_cast<float>(c.text_indent);

    if (c.min_width < 0 && block.parent >= 0 && is_row_flex(run.styles[static_cast<std::size_t>(block.parent)])) {
        int line = 0;
        if (painter != nullptr) {
            line = measured_line_width(run, index, in.font, block.text);
        } else {
            line = static_cast<int>(effective_font_size(c) * static_cast<float>(block.text.size()) * 0.52f);
        }
        in.min_w = std::max(1, line) + horizontal_edges(c);
    }
    if (is_single_line_input(block)) {
        const int edges = border_box_extra(c, horizontal_edges(c));
        if (painter != nullptr) {
            in.intrinsic_w = 20 * zero_width(run, in.font, c) + edges;
        } else {
            in.intrinsic_w = static_cast<int>(20.0f * std::max(1.0f, effective_font_size(c) * 0.52f)) + edges;
        }
    }
}

// The facts build_children_and_styles keeps of a block (LayoutRun::BlockBit).
std::uint8_t block_facts(const Block& block, const ComputedStyle& c) {
    const bool fixed = c.position == ComputedStyle::Position::Fixed;
    return static_cast<std::uint8_t>((block.anonymous_run ? LayoutRun::kAnonymousRun : 0) | (fixed ? LayoutRun::kFixed : 0) |
                                     (overflow_scrolls(c.overflow) ? LayoutRun::kScrolls : 0) |
                                     (c.overflow != ComputedStyle::Overflow::Visible ? LayoutRun::kClips : 0) |
                                     (fixed || c.float_side != ComputedStyle::FloatSide::None ? LayoutRun::kPlaced : 0) |
                                     (display_is(c, Display::Table) ? LayoutRun::kTable : 0));
}

// What a block's input reads beyond its block, its style and its parent's,
// which the changed-blocks record tells of (LayoutRun::KeptInputs).
enum class InputReads : std::uint8_t {
    Record,
    StyleCopy, // a single-line input: an empty one's line lives in the pass's style copy
    More,      // an image's loaded size, a textarea's rows and columns
};

// Derives block i's input afresh.
InputReads derive_input(DocumentImpl& doc, LayoutRun& run, std::size_t i, bool baselines) {
    const Block& block = doc.blocks[i];
    const ComputedStyle& c = run.styles[i];
    BlockLayoutInput& in = run.inputs[i];
    const bool in_anonymous_run = is_anonymous_run(run, block.parent);
    reset_input(in, &c, block.element, block.parent, baselines ? run.first_baselines[i] : 0.0f, in_anonymous_run,
                block.anonymous_run);
    if ((display_is(c, Display::Grid) || display_is(c, Display::InlineGrid)) && block.grid_track_count() > 0) {
        in.grid_tracks = block.grid_tracks();
        in.grid_track_count = block.grid_track_count();
    }
    // Blocks without a control record have no image source.
    if (block.control_record.present() && !block.control().img_src.empty()) {
        image_intrinsic_size(run.painter, block, c, in);
    } else if (block.text_entry && block.tag == "textarea") {
        textarea_intrinsic_size(doc, run, block, c, in);
    } else if (!block.text.empty()) {
        text_inputs(doc, run, static_cast<int>(i));
    } else if (is_single_line_input(block)) {
        empty_input_height(doc, run, i);
    }
    if (block.control_record.present() && !block.control().img_src.empty()) return InputReads::More;
    if (!block.text_entry) return InputReads::Record;
    return block.tag == "textarea" ? InputReads::More : InputReads::StyleCopy;
}

// Lists the block in KeptInputs::always or ::copies by what its input reads.
void list_input(LayoutRun::KeptInputs& kept, int block, InputReads reads) {
    if (reads == InputReads::Record) return;
    const std::uint8_t bit = reads == InputReads::More ? LayoutRun::KeptInputs::kAlways : LayoutRun::KeptInputs::kCopies;
    std::uint8_t& listed = kept.listed[static_cast<std::size_t>(block)];
    if ((listed & bit) != 0) return;
    listed |= bit;
    (reads == InputReads::More ? kept.always : kept.copies).push_back(block);
}

// Whether the last pass's inputs serve this one (LayoutRun::KeptInputs).
bool kept_inputs_serve(const LayoutRun& run, std::size_t n) {
    const LayoutRun::KeptInputs& kept = run.kept_inputs;
    return run.same_blocks && kept.valid && run.inputs.size() == n && kept.painter == run.painter &&
           kept.width == run.width && kept.height == run.height;
}

// The kept road: the inputs pointed at their working style where it moved
// (every one when the pass made its styles afresh) and given their
// baseline where it changed (read from descendants), then the blocks the
// record names, the children of those whose layout changed, the `always`
// ones and, where the styles are new, the `copies` derived again.
void derive_changed_inputs(DocumentImpl& doc, LayoutRun& run, bool baselines,
                           std::span<const ChangedBlocks::Entry> entries) {
    LayoutRun::KeptInputs& kept = run.kept_inputs;
    const std::size_t n = run.inputs.size();
    ChangedInputs& changed = run.changed_inputs;
    changed.start_reporting();
    for (const auto& [block, min_w] : kept.raised) {
        changed.hold_min_w(block, run.inputs[static_cast<std::size_t>(block)].min_w);
        run.inputs[static_cast<std::size_t>(block)].min_w = min_w;
    }
    BlockLayoutInput* inputs = run.inputs.data();
    if (run.styles_kept) {
        for (const int i : run.styles.touched()) inputs[i].style = &run.styles[static_cast<std::size_t>(i)];
    } else {
        for (std::size_t i = 0; i < n; ++i) inputs[i].style = &run.styles[i];
    }
    if (baselines) {
        const float* first = run.first_baselines.data();
        auto follow = [&](std::size_t i) {
            if (inputs[i].first_baseline == first[i]) return;
            inputs[i].first_baseline = first[i];
            changed.add(static_cast<int>(i));
        };
        // The painter steps' kept road names the baselines it changed.
        if (run.kept_painter.keeping) {
            for (const int k : run.kept_painter.baselines_changed) follow(static_cast<std::size_t>(k));
        } else {
            for (std::size_t i = 0; i < n; ++i) follow(i);
        }
    }
    kept.marks.resize(n, 0);
    kept.marked.clear();
    auto mark = [&kept](int block) {
        if (kept.marks[static_cast<std::size_t>(block)] != 0) return;
        kept.marks[static_cast<std::size_t>(block)] = 1;
        kept.marked.push_back(block);
    };
    for (const int block : kept.always) mark(block);
    if (!run.styles_kept) {
        for (const int block : kept.copies) mark(block);
    }
    for (const ChangedBlocks::Entry& e : entries) {
        mark(e.block);
        // A parent's layout fields gate a flex item's minimum width; its
        // paint fields and text reach no child's input.
        if (!has(e.kinds, BlockChange::LayoutStyle)) continue;
        for (const int child : run.children[static_cast<std::size_t>(e.block)]) mark(child);
    }
    // A block's text keeps its string while it reads the same (the settle
    // writes only a text that differs, and notes it): the views stand.
    // A block that became a text field or an image here is listed too.
    for (const int block : kept.marked) {
        list_input(kept, block, derive_input(doc, run, static_cast<std::size_t>(block), baselines));
        changed.add(block);
        kept.marks[static_cast<std::size_t>(block)] = 0;
    }
}

// Whether the painter-only steps' kept results serve this pass
// (LayoutRun::KeptPainterSteps).
bool kept_painter_steps_serve(const LayoutRun& run, std::size_t n, bool may_keep) {
    const LayoutRun::KeptPainterSteps& kept = run.kept_painter;
    return may_keep && run.same_blocks && kept.valid && kept.painter == run.painter && kept.width == run.width &&
           kept.height == run.height && run.first_baselines.size() == n && run.min_content_widths.size() == n;
}

// The marks of KeptPainterSteps::marks.
enum KeptMark : std::uint8_t {
    kQueued = 1,    // in the heap
    kNoted = 2,     // named by the record
    kCandidate = 4, // to be raised again
};

// Blocks to redo, the last first, so that a parent comes after every child
// whose change reaches it; each block once until it is taken. The blocks
// given first are taken in a sorted list, those added while taking (the
// parents a change reaches, few) through a heap beside it.
class KeptQueue {
public:
    KeptQueue(LayoutRun::KeptPainterSteps& kept, std::size_t n) : kept_(kept) {
        kept_.marks.resize(n, 0);
        kept_.marked.clear();
        kept_.heap.clear();
        kept_.seeds.clear();
    }
    std::uint8_t& marks(int block) { return kept_.marks[static_cast<std::size_t>(block)]; }
    // Sets `mark` on the block; the marks go in finish().
    void mark(int block, std::uint8_t mark) {
        std::uint8_t& m = marks(block);
        if (m == 0) kept_.marked.push_back(block);
        m |= mark;
    }
    // Before the first take.
    void seed(int block) {
        if ((marks(block) & kQueued) != 0) return;
        mark(block, kQueued);
        kept_.seeds.push_back(block);
    }
    void push(int block) {
        if ((marks(block) & kQueued) != 0) return;
        mark(block, kQueued);
        kept_.heap.push_back(block);
        std::push_heap(kept_.heap.begin(), kept_.heap.end());
    }
    // The seeds so far in order; those seeded after it are ordered and
    // merged with them on the first take (a long list given in order and a
    // few others sort in linear time).
    void order_seeds() {
        std::vector<int>& seeds = kept_.seeds;
        const auto from = seeds.begin() + static_cast<std::ptrdiff_t>(ordered_);
        if (!std::is_sorted(from, seeds.end(), std::greater<>())) std::sort(from, seeds.end(), std::greater<>());
        std::inplace_merge(seeds.begin(), from, seeds.end(), std::greater<>());
        ordered_ = seeds.size();
    }
    bool empty() {
        if (!sorted_) {
            order_seeds();
            sorted_ = true;
        }
        return next_ == kept_.seeds.size() && kept_.heap.empty();
    }
    // After empty() answered false.
    int pop() {
        std::vector<int>& heap = kept_.heap;
        int block = 0;
        if (!heap.empty() && (next_ == kept_.seeds.size() || heap.front() > kept_.seeds[next_])) {
            std::pop_heap(heap.begin(), heap.end());
            block = heap.back();
            heap.pop_back();
        } else {
            block = kept_.seeds[next_++];
        }
        marks(block) &= std::uint8_t(~kQueued);
        return block;
    }
    void finish() {
        for (const int block : kept_.marked) marks(block) = 0;
        kept_.marked.clear();
    }

private:
    LayoutRun::KeptPainterSteps& kept_;
    std::size_t next_ = 0;
    std::size_t ordered_ = 0;
    bool sorted_ = false;
};

// The first baseline of block k from its own text or its children's.
float block_first_baseline(DocumentImpl& doc, LayoutRun& run, std::size_t k) {
    const Block& block = doc.blocks[k];
    const ComputedStyle& c = run.styles[k];
    const std::span<const int> kids = run.children[k];
    float baseline = 0;
    // An empty single-line input keeps the baseline its first line will have.
    if (!block.text.empty() || is_single_line_input(block)) {
        const FontMetrics& m = block_font_metrics(run, block_font(doc, run, c));
        const float lh = css_line_height(c, m.line_height);
        const float top = static_cast<float>(c.padding_top + border_px(c, BoxSide::Top));
        if (m.ascender > 0 && m.line_height > 0) {
            baseline = top + (lh - m.line_height) / 2.0f + m.ascender;
        } else {
            baseline = top + lh;
        }
    } else if (is_anonymous_run(run, static_cast<int>(k))) {
        for (int child : kids) baseline = std::max(baseline, run.first_baselines[static_cast<std::size_t>(child)]);
    } else if (display_is(c, Display::Inline) || display_is(c, Display::InlineBlock) ||
               display_is(c, Display::TableCell)) {
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            const float child = run.first_baselines[static_cast<std::size_t>(*it)];
            if (child > 0) {
                baseline = child + static_cast<float>(c.padding_top + border_px(c, BoxSide::Top));
                break;
            }
        }
    }
    return baseline;
}

// The minimum content width of block k from its own text and its
// children's (run.min_content_widths); 0 for none.
int min_content_width(LayoutRun& run, std::size_t k) {
    const ComputedStyle& c = run.styles[k];
    const BlockLayoutInput& in = run.inputs[k];
    int own = 0;
    // Only a block's text gives its input a font, together with the text.
    if (in.font != 0) own = std::max(1, measured_line_width(run, static_cast<int>(k), in.font, in.text));
    const std::span<const int> kids = run.children[k];
    if (!kids.empty()) {
        int from_children = 0;
        // Hidden and out-of-flow children take no room and no gap.
        int in_flow = 0;
        const bool row = is_row_flex(c) && c.flex_wrap == ComputedStyle::FlexWrap::Nowrap;
        for (int child : kids) {
            if (!takes_room_in_flow(run.styles[static_cast<std::size_t>(child)])) continue;
            const int width = run.min_content_widths[static_cast<std::size_t>(child)];
            from_children = row ? from_children + width : std::max(from_children, width);
            ++in_flow;
        }
        if (row && in_flow > 1 && c.column_gap > 0) from_children += (in_flow - 1) * c.column_gap;
        own = std::max(own, from_children);
    }
    // A hidden block has no width to give.
    if (own == 0 || display_is(c, Display::None)) return 0;
    return own + horizontal_edges(c);
}

// Raises a row flex item's min_w to its minimum content width where that
// is larger, noting the value build_layout_inputs gave (KeptInputs::raised);
// true when it did.
bool raise_min_width(LayoutRun& run, std::size_t i) {
    const int width = run.min_content_widths[i];
    if (width <= 0) return false;
    BlockLayoutInput& in = run.inputs[i];
    const int parent = in.parent; // the block's
    if (parent < 0 || run.styles[i].min_width >= 0) return false;
    if (!is_row_flex(run.styles[static_cast<std::size_t>(parent)])) return false;
    if (width <= in.min_w) return false;
    run.kept_inputs.raised.emplace_back(static_cast<int>(i), in.min_w);
    in.min_w = width;
    return true;
}

// The kept road of apply_min_content_widths: the widths of the noted and
// `always` blocks again, and of each parent a changed width or a noted child
// (whose style decides whether it takes room) reaches; then the raises of
// the blocks raised last time, those whose width changed, the noted blocks
// (their own min-width) and their children (their parent's row), and the
// `always` ones (whose input build_layout_inputs derived again).
void apply_kept_min_content_widths(DocumentImpl& doc, LayoutRun& run) {
    LayoutRun::KeptPainterSteps& kept = run.kept_painter;
    std::vector<int>& widths = run.min_content_widths;
    KeptQueue queue(kept, doc.blocks.size());
    // Images and textareas read more than the record tells (a loaded size,
    // rows and columns): build_layout_inputs derived them again.
    const std::vector<int>& always = run.kept_inputs.always;
    for (auto it = always.rbegin(); it != always.rend(); ++it) {
        queue.mark(*it, kCandidate);
        queue.seed(*it);
    }
    queue.order_seeds();
    for (const ChangedBlocks::Entry& e : run.noted) {
        queue.mark(e.block, kNoted | kCandidate);
        queue.seed(e.block);
        for (const int child : run.children[static_cast<std::size_t>(e.block)]) queue.mark(child, kCandidate);
    }
    while (!queue.empty()) {
        const int k = queue.pop();
        int& width = widths[static_cast<std::size_t>(k)];
        const int now = min_content_width(run, static_cast<std::size_t>(k));
        const bool changed = now != width;
        width = now;
        if (changed) queue.mark(k, kCandidate);
        const int parent = doc.blocks[static_cast<std::size_t>(k)].parent;
        if (parent >= 0 && (changed || (queue.marks(k) & kNoted) != 0)) queue.push(parent);
    }
    // The blocks raised last time with nothing they read changed are raised
    // to the same width again (build_layout_inputs gave back the value they
    // had before); the others are weighed afresh.
    std::vector<int>& raised = kept.raised;
    std::size_t kept_count = 0;
    for (const int block : raised) {
        const std::size_t i = static_cast<std::size_t>(block);
        if ((queue.marks(block) & kCandidate) != 0) {
            kept.raises_changed.push_back(block);
            continue;
        }
        BlockLayoutInput& in = run.inputs[i];
        run.kept_inputs.raised.emplace_back(block, in.min_w);
        in.min_w = widths[i];
        raised[kept_count++] = block;
    }
    raised.resize(kept_count);
    for (const int block : kept.marked) {
        if ((queue.marks(block) & kCandidate) == 0) continue;
        if (!raise_min_width(run, static_cast<std::size_t>(block))) continue;
        raised.push_back(block);
        kept.raises_changed.push_back(block);
    }
    queue.finish();
}

} // namespace

std::uint32_t resolve_block_font(DocumentImpl& doc, Painter* painter, const ComputedStyle& style) {
    if (painter == nullptr) return 0;
    return painter->resolve_font(doc.styles.style_store.font_family_of(style.font_family), effective_font_size(style),
                                 style.font_weight, style.font_style != ComputedStyle::FontStyle::Normal);
}

std::uint32_t block_font(DocumentImpl& doc, LayoutRun& run, const ComputedStyle& style) {
    if (run.painter == nullptr) return 0;
    const std::uint64_t request = std::uint64_t(style.font_family) << 40 | std::uint64_t(effective_font_size(style)) << 24 |
                                  std::uint64_t(std::uint16_t(style.font_weight)) << 8 |
                                  (style.font_style != ComputedStyle::FontStyle::Normal ? 1u : 0u);
    LayoutRun::Fonts& fonts = run.fonts;
    if (request == fonts.last_request) return fonts.last_request_font;
    const auto [it, fresh] = fonts.by_request.try_emplace(request, 0);
    if (fresh) it->second = resolve_block_font(doc, run.painter, style);
    fonts.last_request = request;
    fonts.last_request_font = it->second;
    return it->second;
}

const FontMetrics& block_font_metrics(LayoutRun& run, std::uint32_t font) {
    LayoutRun::Fonts& fonts = run.fonts;
    if (fonts.last_metrics != nullptr && fonts.last_metrics_font == font) return *fonts.last_metrics;
    const auto [it, fresh] = fonts.metrics.try_emplace(font);
    if (fresh) it->second = run.painter->font_metrics(font);
    // Elements of an unordered_map stay where they are while it grows.
    fonts.last_metrics = &it->second;
    fonts.last_metrics_font = font;
    return it->second;
}

namespace {

// Whether the last pass's working styles, copies and collapsed margins may
// serve this one (LayoutRun::styles_kept).
bool kept_styles_serve(const DocumentImpl& doc, const LayoutRun& run, std::size_t n) {
    const LayoutRun::KeptInputs& inputs = run.kept_inputs;
    return run.same_blocks && inputs.valid && inputs.painter == run.painter && inputs.width == run.width &&
           inputs.height == run.height && run.kept_margins.valid && run.kept_margins.own_top.size() == n &&
           run.styles.keepable(doc.styles.style_store, n);
}

// The kept styles: the noted blocks are pointed back at the store, their
// copies let go: a changed style, or a text or control change after which
// an input's line (empty_input_height) is made again or no longer. A
// block whose layout fields stayed and that read the store already keeps
// its margins.
void restore_changed_styles(const DocumentImpl& doc, LayoutRun& run) {
    const StyleStore& store = doc.styles.style_store;
    run.styles.keep();
    run.restored_styles.clear();
    for (const ChangedBlocks::Entry& e : run.noted) {
        const bool layout = has(e.kinds, BlockChange::LayoutStyle);
        const std::size_t i = static_cast<std::size_t>(e.block);
        if (!layout && !run.styles.copied(i)) continue;
        run.styles.restore(i, store, doc.blocks[i].element);
        run.restored_styles.push_back({e.block, layout});
    }
}

} // namespace

void build_children_and_styles(const DocumentImpl& doc, LayoutRun& run) {
    const std::size_t n = doc.blocks.size();
    const StyleStore& store = doc.styles.style_store;
    run.styles_kept = kept_styles_serve(doc, run, n);
    if (run.styles_kept) {
        restore_changed_styles(doc, run);
        run.work.styles_pointed += run.restored_styles.size();
    } else {
        run.styles.reset(n);
        run.work.styles_pointed += n;
    }
    if (run.same_blocks) {
        // The store's records stay where they are while its places() does;
        // else every entry is pointed again.
        if (!run.styles_kept) {
            for (std::size_t i = 0; i < n; ++i) run.styles.point(i, store, doc.blocks[i].element);
        }
        run.styles.note_store(store);
        bool lists_change = false; // some block turned fixed, floated or a table, or stopped
        run.same_facts = true;
        for (const ChangedBlocks::Entry& e : run.noted) {
            const std::size_t i = static_cast<std::size_t>(e.block);
            const std::uint8_t before = run.block_bits[i];
            run.block_bits[i] = block_facts(doc.blocks[i], run.styles[i]);
            run.same_facts = run.same_facts && before == run.block_bits[i];
            lists_change |= ((before ^ run.block_bits[i]) & (LayoutRun::kPlaced | LayoutRun::kTable)) != 0;
        }
        if (!lists_change) return;
        run.placed_by_us.clear();
        bool any_fixed = false;
        bool any_table = false;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint8_t bits = run.block_bits[i];
            if ((bits & LayoutRun::kPlaced) != 0) run.placed_by_us.push_back(i);
            any_fixed |= (bits & LayoutRun::kFixed) != 0;
            any_table |= (bits & LayoutRun::kTable) != 0 && i + 1 < n;
        }
        run.any_fixed = any_fixed;
        run.any_table = any_table;
        return;
    }
    run.same_facts = false;
    // The parents, for the child lists (placement refills this scratch).
    std::vector<int>& parents = run.scratch.parent;
    parents.resize(n);
    run.block_bits.resize(n);
    run.top_level.clear();
    run.placed_by_us.clear();
    bool any_fixed = false;
    bool any_table = false;
    for (std::size_t i = 0; i < n; ++i) {
        const Block& block = doc.blocks[i];
        parents[i] = block.parent;
        if (block.parent < 0) run.top_level.push_back(static_cast<int>(i));
        const std::uint8_t bits = block_facts(block, run.styles.point(i, store, block.element));
        if ((bits & LayoutRun::kPlaced) != 0) run.placed_by_us.push_back(i);
        any_fixed |= (bits & LayoutRun::kFixed) != 0;
        any_table |= (bits & LayoutRun::kTable) != 0 && i + 1 < n;
        run.block_bits[i] = bits;
    }
    run.styles.note_store(store);
    run.children.assign(parents);
    run.any_fixed = any_fixed;
    run.any_table = any_table;
}

void compute_first_baselines(DocumentImpl& doc, LayoutRun& run, bool may_keep) {
    const std::size_t n = doc.blocks.size();
    Painter* painter = run.painter;
    LayoutRun::KeptPainterSteps& kept = run.kept_painter;
    kept.baselines_changed.clear();
    kept.raises_changed.clear();
    kept.keeping = painter != nullptr && kept_painter_steps_serve(run, n, may_keep);
    // Valid again once apply_min_content_widths has run over this pass.
    kept.valid = false;
    // Without a painter every baseline is 0, which an empty list stands for.
    if (painter == nullptr) {
        run.first_baselines.clear();
        return;
    }
    if (!kept.keeping) {
        run.first_baselines.assign(n, 0.0f);
        for (std::size_t k = n; k-- > 0;) run.first_baselines[k] = block_first_baseline(doc, run, k);
        return;
    }
    KeptQueue queue(kept, n);
    // Images and textareas read more than the record tells.
    const std::vector<int>& always = run.kept_inputs.always;
    for (auto it = always.rbegin(); it != always.rend(); ++it) queue.seed(*it);
    queue.order_seeds();
    for (const ChangedBlocks::Entry& e : run.noted) queue.seed(e.block);
    while (!queue.empty()) {
        const int k = queue.pop();
        float& baseline = run.first_baselines[static_cast<std::size_t>(k)];
        const float now = block_first_baseline(doc, run, static_cast<std::size_t>(k));
        if (now == baseline) continue;
        baseline = now;
        kept.baselines_changed.push_back(k);
        // Only a parent reads its children's baselines.
        const int parent = doc.blocks[static_cast<std::size_t>(k)].parent;
        if (parent >= 0) queue.push(parent);
    }
    queue.finish();
}

int measured_line_width(LayoutRun& run, int index, std::uint32_t font, std::string_view text) {
    LayoutRun::MeasuredLine& m = run.line_widths[static_cast<std::size_t>(index)];
    if (m.valid && m.font == font && m.text == text) return m.width;
    m.width = run.painter->measure_text(font, text);
    m.font = font;
    m.text = text;
    m.valid = true;
    return m.width;
}

void build_layout_inputs(DocumentImpl& doc, LayoutRun& run, bool may_keep) {
    const std::size_t n = doc.blocks.size();
    if (run.lines_measured_by != run.painter) {
        run.line_widths.clear();
        run.lines_measured_by = run.painter;
    }
    // Only a painter measures lines: without one the widths hold nothing.
    if (run.painter != nullptr) {
        run.line_widths.resize(n);
    } else {
        std::vector<LayoutRun::MeasuredLine>().swap(run.line_widths);
    }
    LayoutRun::KeptInputs& kept = run.kept_inputs;
    const bool baselines = !run.first_baselines.empty();
    if (may_keep && kept_inputs_serve(run, n)) {
        derive_changed_inputs(doc, run, baselines, run.noted);
        run.work.inputs_derived += kept.marked.size();
    } else {
        // Each entry is written whole below; the vector keeps its storage.
        run.inputs.resize(n);
        kept.always.clear();
        kept.copies.clear();
        kept.listed.assign(n, 0);
        for (std::size_t i = 0; i < n; ++i) list_input(kept, static_cast<int>(i), derive_input(doc, run, i, baselines));
        run.work.inputs_derived += n;
    }
    kept.raised.clear();
    kept.valid = !run.any_table;
    kept.painter = run.painter;
    kept.width = run.width;
    kept.height = run.height;
}

void apply_min_content_widths(DocumentImpl& doc, LayoutRun& run) {
    const std::size_t n = doc.blocks.size();
    Painter* painter = run.painter;
    ChangedInputs& changed = run.changed_inputs;
    if (painter == nullptr) {
        changed.report_min_widths(run.inputs);
        return;
    }
    LayoutRun::KeptPainterSteps& kept = run.kept_painter;
    std::vector<int>& widths = run.min_content_widths;
    if (!kept.keeping) {
        widths.assign(n, 0);
        for (std::size_t k = n; k-- > 0;) widths[k] = min_content_width(run, k);
        kept.raised.clear();
        changed.order_held_min_widths();
        std::size_t held = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (!raise_min_width(run, i)) continue;
            kept.raised.push_back(static_cast<int>(i));
            if (!changed.holds_min_w(static_cast<int>(i), held)) changed.add(static_cast<int>(i));
        }
    } else {
        apply_kept_min_content_widths(doc, run);
        // A held width is compared below; any other raise is a change.
        for (const int block : kept.raises_changed) changed.add(block);
    }
    changed.report_min_widths(run.inputs);
    kept.valid = !run.any_table;
    kept.painter = painter;
    kept.width = run.width;
    kept.height = run.height;
}

} // namespace orvaneui::detail
