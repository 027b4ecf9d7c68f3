// The working data of one layout run and the steps that fill it. The document
// keeps the record between runs for its storage and its measured lines; the
// results are written into the document's blocks.
#pragma once

#include "css/compute/computed_style.hpp"
#include "document/block.hpp"
#include "document/changed_blocks.hpp"
#include "document/child_lists.hpp"
#include "layout/block_layout_input.hpp"
#include "layout/changed_inputs.hpp"
#include "layout/changed_rects.hpp"
#include "layout/layout_work.hpp"
#include "layout/margin_collapse.hpp"
#include "layout/working_styles.hpp"
#include "orvaneui/painter.hpp"
#include "orvaneui/types.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvaneui {

class Painter;

namespace detail {

struct DocumentImpl;

struct LayoutRun {
    Painter* painter = nullptr;
    // What the settles since the last run changed (document/changed_blocks.hpp),
    // taken from the document as the run starts (a pass that stands leaves it
    // there, where later notes gather); the steps read it through `noted`.
    ChangedBlocks changes;
    // The record's entries (one per block, kinds merged) and whether the
    // block list is the one the last pass laid out: a first run (a re-run
    // takes what its first run took, not what the step between changed)
    // over as many blocks, with no Structure change noted. Set as the run
    // starts; the steps that keep their last results read them.
    std::vector<ChangedBlocks::Entry> noted;
    bool same_blocks = false;
    // The block facts below are the last pass's as they were (same_blocks,
    // and no noted block's facts changed); set by build_children_and_styles.
    bool same_facts = false;
    int width = 0;  // viewport
    int height = 0;
    int layout_width = 0; // viewport width less the body's side paddings
    // The body's paddings: top, right, bottom, left.
    int body_padding[4] = {0, 0, 0, 0};
    ChildLists children;
    WorkingStyles styles;
    // Whether the pass kept the last pass's working styles, copies and
    // collapsed margins (build_children_and_styles: the same blocks, store
    // records, painter and viewport, no table and no copy of every style),
    // pointing back at the store only the entries in `restored_styles`
    // (the noted blocks whose layout changed or that had a copy, which a
    // later step makes again); the collapse then redoes only the margins
    // those reach (KeptMargins).
    bool styles_kept = false;
    std::vector<RestoredStyle> restored_styles;
    KeptMargins kept_margins;
    // Facts of the blocks that build_children_and_styles reads in its one walk
    // over the block list, so that later steps need not walk it again. They
    // hold until the blocks change, which within a pass only a layout step
    // that asks for a re-run does; the style bits come from fields (position,
    // float, overflow, display) no step of the pass rewrites.
    enum BlockBit : std::uint8_t {
        kAnonymousRun = 1, // the block is an anonymous inline run
        kFixed = 2,        // position: fixed
        kScrolls = 4,      // its overflow scrolls
        kClips = 8,        // its overflow is not visible: its content stays inside
        kPlaced = 16,      // fixed or floated: placed_by_us lists it
        kTable = 32,       // display: table
    };
    std::vector<std::uint8_t> block_bits;
    std::vector<int> top_level;           // blocks without a parent, in order
    std::vector<std::size_t> placed_by_us; // fixed or floated blocks, in order
    bool any_fixed = false;
    bool any_table = false; // some block but the last has display: table
    std::vector<float> first_baselines;
    std::vector<int> min_content_widths;
    std::vector<BlockLayoutInput> inputs;
    // The blocks whose input (any field of BlockLayoutInput, the style's
    // bytes included) may differ from the last pass's; `all` when a step
    // could not tell. Set to `all` as each run starts; every write to an
    // input or a working style reports its block (the styles' edits are
    // added before the Yoga pass).
    ChangedInputs changed_inputs;
    // What build_layout_inputs keeps so that a pass may derive again only
    // the blocks the record names and those that read them. The inputs of
    // the last pass serve only over the same blocks (same_blocks), painter
    // and viewport, with fonts settled, and without a table (whose columns
    // rewrite inputs).
    struct KeptInputs {
        bool valid = false;
        const Painter* painter = nullptr;
        int width = 0;
        int height = 0;
        // Blocks whose input reads more than the record tells (an image's
        // loaded size, a textarea's rows and columns), derived again by
        // every pass; and the single-line inputs, whose input reads more
        // only through the pass's style copy (an empty one's line height),
        // derived again by a pass that made its styles afresh (else the
        // copies stay, and a noted input's is made again). A kept pass adds
        // the blocks that became such; none leaves before a full pass.
        // `listed` marks per block the lists it is in.
        std::vector<int> always;
        std::vector<int> copies;
        enum Listed : std::uint8_t { kAlways = 1, kCopies = 2 };
        std::vector<std::uint8_t> listed;
        // The blocks whose min_w apply_min_content_widths raised, with the
        // value build_layout_inputs gave: a kept raise would never shrink.
        std::vector<std::pair<int, int>> raised;
        // Scratch: the blocks to derive, marked once each.
        std::vector<std::uint8_t> marks;
        std::vector<int> marked;
    } kept_inputs;
    // What the painter-only steps keep (compute_first_baselines,
    // apply_min_content_widths) so that a pass redoes only the blocks the
    // record names, those whose input reads more than it tells (the kept
    // inputs' `always`) and the blocks their changes reach: a baseline flows
    // up to the parent that reads its children's, a minimum content width
    // up through the parents, and a raise applies to row items whose width,
    // parent or own input changed. Valid after a pass with a painter and
    // without a table; it serves one over the same blocks (same_blocks),
    // painter and viewport, with fonts settled.
    struct KeptPainterSteps {
        bool valid = false;
        const Painter* painter = nullptr;
        int width = 0;
        int height = 0;
        // This pass takes the kept road (set by compute_first_baselines).
        bool keeping = false;
        // On the kept road: the blocks whose first baseline this pass
        // changed, and those whose min_w a raise of this pass or the last
        // one may have changed (a full road changes any).
        std::vector<int> baselines_changed;
        std::vector<int> raises_changed;
        // The blocks whose min_w the last pass raised, in no order.
        std::vector<int> raised;
        // Scratch: marks by block (KeptMark in layout_inputs.cpp), the blocks
        // marked, and the blocks to redo, the last block first.
        std::vector<std::uint8_t> marks;
        std::vector<int> marked;
        std::vector<int> seeds;
        std::vector<int> heap;
    } kept_painter;
    // What build_text_control_layouts keeps: the blocks that are text
    // controls (text_entry) with their elements, and whether no element has
    // two of them. A Structure change rebuilds the blocks and a change of a
    // block's text_entry is noted, so the list serves a pass over the same
    // blocks (same_blocks), right after the pass that gathered it, in which
    // no noted block joined or left it.
    struct KeptTextControls {
        bool valid = false;
        std::uint64_t pass = 0; // work.passes_run of the pass that gathered it
        std::vector<int> blocks;
        std::vector<const void*> elements; // lxb_dom_element_t, by position in blocks
        std::vector<std::uint8_t> member;  // by block: 1 for a text control
        // Whether the elements are distinct: 0 not known, 1 yes, 2 no.
        std::uint8_t distinct = 0;
    } kept_text_controls;
    // The blocks whose rects the Yoga passes of this run changed (in the
    // document's positions); reset as the run's first Yoga pass starts.
    ChangedRects changed_rects;
    // What place_blocks keeps so that a pass over the same blocks and facts
    // has only the places that changed (changed_rects) composed again:
    // valid after a pass that gave every block of the list a place.
    struct KeptPlacement {
        bool valid = false;
    } kept_placement;
    // Single-line widths of block texts by block index, kept between runs
    // for the painter that measured them: a text measures the same until
    // its font or its bytes change, and measuring with kerning is dear.
    struct MeasuredLine {
        bool valid = false;
        std::uint32_t font = 0;
        int width = 0;
        std::string text;
    };
    std::vector<MeasuredLine> line_widths;
    const Painter* lines_measured_by = nullptr;
    // Fonts by request and their metrics, for one pass: the painter answers
    // the same within a pass, and resolving a font walks its faces.
    struct Fonts {
        std::unordered_map<std::uint64_t, std::uint32_t> by_request;
        std::unordered_map<std::uint32_t, FontMetrics> metrics;
        std::unordered_map<std::uint32_t, int> zero_widths; // of "0", the text-control cell
        // The last answer of each map: neighbouring blocks mostly share a font.
        std::uint64_t last_request = ~std::uint64_t(0);
        std::uint32_t last_request_font = 0;
        const FontMetrics* last_metrics = nullptr;
        std::uint32_t last_metrics_font = 0;
        void clear() {
            by_request.clear();
            metrics.clear();
            zero_widths.clear();
            last_request = ~std::uint64_t(0);
            last_metrics = nullptr;
        }
    } fonts;
    // The extension's layout step of the last pass asked for a run that the
    // pass could not give (it was itself the re-run).
    bool step_asked_again = false;
    // What the passes did, for tests (layout_work answers it).
    LayoutWork work;
    // The blocks place_blocks gave another height than they had, with the
    // floats and fixed boxes it placed elsewhere or no longer places: their
    // content heights and their ancestors' are worked out again. A block
    // may be listed more than once.
    std::vector<int> moved;
    // The blocks it gave another top against their parent's (top-level
    // blocks: another top) alone: their ancestors' content heights are
    // worked out again, not their own.
    std::vector<int> moved_tops;
    // What compute_content_sizes keeps so that a pass over the same blocks
    // and facts works out content heights only for the moved and noted
    // blocks and their ancestors: valid after a pass that worked them all
    // out in a document without a textarea.
    struct KeptContent {
        bool valid = false;
        // The blocks whose overflow scrolls, in order, as of the pass that
        // worked out every content height: over the same facts the only
        // blocks whose offsets need a clamp (every other one holds 0).
        std::vector<int> scrolls;
        // Scratch: the blocks to work out, marked once each.
        std::vector<std::uint8_t> marks;
        std::vector<int> marked;
    } kept_content;
    // Scratch of placement and content sizes (and of the child lists: the
    // parents), kept for its storage only.
    struct Scratch {
        std::vector<int> parent;
        std::vector<int> top;
        std::vector<int> content;
        std::vector<char> fixed;
        std::vector<char> under_fixed;
        std::vector<char> under_clip;
        std::vector<int> text_entries;
    } scratch;
};

// Step 6: children lists, the working styles (the store's, until a step
// rewrites one) and the block facts above. Over the same blocks
// (same_blocks) the child lists and top-level blocks stay and only the
// noted blocks' facts are read again; where the styles may be kept
// (styles_kept) only the restored ones are pointed again.
void build_children_and_styles(const DocumentImpl& doc, LayoutRun& run);
// Step 7 (painter only): first baselines, last block first. Where the kept
// results serve (KeptPainterSteps; `may_keep` is false while font faces
// wait to register) only the noted and `always` blocks and the ancestors
// whose baseline reads a changed one are worked out again.
void compute_first_baselines(DocumentImpl& doc, LayoutRun& run, bool may_keep);
// Step 9: one input per block, with the intrinsic sizes of images, textareas,
// inputs and text. Where the kept inputs serve (KeptInputs) only the blocks
// the record names, their children (a parent's style gates a flex item's
// minimum width: only on a layout change), the `always` blocks and, where
// the pass made its styles afresh (not styles_kept), the `copies` are
// derived again; the inputs whose working style moved (all of them unless
// styles_kept) are pointed at it again and those whose first baseline
// changed take it. `may_keep` is false while font faces wait to register.
void build_layout_inputs(DocumentImpl& doc, LayoutRun& run, bool may_keep);
// The painter's single-line width of a block's text in `font`, measured once
// per font and text (painter only).
int measured_line_width(LayoutRun& run, int index, std::uint32_t font, std::string_view text);
// Step 10 (painter only): minimum content widths of row flex items. On the
// road compute_first_baselines chose, only the noted and `always` blocks
// and the ancestors their widths reach are measured again, and only the
// blocks raised last time, those whose width changed and the noted blocks'
// children are raised again.
void apply_min_content_widths(DocumentImpl& doc, LayoutRun& run);
// Step 12: table columns sized to their widest cell and filling the table;
// true when the document has a table (and a second Yoga pass is due).
bool size_table_columns(const DocumentImpl& doc, LayoutRun& run);
// Step 13: the blocks' places taken from the read-back, floats and fixed
// boxes placed by our own rules; the blocks that moved for content heights
// go to run.moved.
void place_blocks(DocumentImpl& doc, LayoutRun& run);
// Steps 16.1 to 16.5: content size, content heights, textarea text heights
// and the scroll clamp. The layout the document asked for is then done.
// Where the kept results serve (KeptContent) only the moved and noted blocks
// and their ancestors are worked out again.
void compute_content_sizes(DocumentImpl& doc, LayoutRun& run);

// The font a block's style asks for; 0 without a painter.
std::uint32_t resolve_block_font(DocumentImpl& doc, Painter* painter, const ComputedStyle& style);
// The same through the pass's fonts (run.fonts, emptied by each pass).
std::uint32_t block_font(DocumentImpl& doc, LayoutRun& run, const ComputedStyle& style);
// The painter's metrics of a font through the pass's fonts (painter only).
const FontMetrics& block_font_metrics(LayoutRun& run, std::uint32_t font);
// The style's font size with 0 read as 16.
inline int effective_font_size(const ComputedStyle& style) { return style.font_size == 0 ? 16 : style.font_size; }

} // namespace detail
} // namespace orvaneui
