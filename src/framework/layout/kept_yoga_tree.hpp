// The kept Yoga tree: one Yoga node per laid-out block (and per synthetic grid
// row, track and spacer) that lives from one layout to the next, so that Yoga
// lays out again only what a change made dirty. A text alone in its
// anonymous run has no node: the run's node measures it (half the nodes of a
// page of text cells).
//
// A pass writes a node's style afresh on a scratch node and the tree copies it
// over only where it differs (Yoga marks exactly those nodes dirty; a node
// made in the pass is written directly), unless
// the node's description (its block's working style and inputs) and its
// parent's and grandparent's are those its style was written from and its
// parent and grandparent are the nodes they were, when the style is left as
// it is. Nodes with a given flex basis are dirtied in every pass: Yoga keeps
// such a basis from the first layout that computed it. Child lists, measure and baseline data are brought
// up to date the same way. So the kept tree always equals the tree a fresh
// pass would build, and every difference dirties its node: a node's identity
// (its key) only decides which layout caches are worth keeping, never what
// the layout is.
//
// Invariant: after commit() (or commit_update()), every kept node's style, children, measure and
// baseline functions and data are those of the pass, and no node outside the
// pass is left; each slot of the pass still holds its key, record and owner
// slot and the callbacks its record was left with, so that the next pass
// compares against the slots in order; the measure data of the nodes with
// either callback, and only theirs, lie in one array in slot order with
// their texts in one buffer, each node's record and slot naming its entry
// there (after commit() the texts are packed in the same order; an update
// leaves a text that grew at the buffer's end and the room it left, or a
// shorter text's tail, unused); and while reads_kept(), each slot's read layout is the one
// its node had when last read, and a node whose layout Yoga has changed since
// has Yoga's new-layout mark set (Yoga sets it on every node it lays out and
// reading clears it).
#pragma once

#include "css/compute/computed_style.hpp"
#include "css/compute/element_id.hpp"
#include "orvaneui/types.hpp"

#include <yoga/Yoga.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace orvaneui {

class Painter;

namespace detail {

// What the measure and baseline callbacks read besides the text.
struct MeasureParams {
    Painter* painter = nullptr;
    std::uint32_t font = 0;
    float first_baseline = 0;
    float line_height_factor = 1;
    float letter_spacing = 0;
    float text_indent = 0;
    bool nowrap = false;
    float font_size = 13;
    bool operator==(const MeasureParams&) const = default;
};

// A kept node's measure data: its params and where its text lies in the
// tree's text buffer.
struct MeasureRecord {
    MeasureParams params;
    std::uint32_t text_at = 0;
    std::uint32_t text_size = 0;
};

// What a block's node style is made from, besides its parent's and
// grandparent's styles and the viewport: equal descriptions give equal node
// styles. The root has no intrinsic size; its description holds the
// viewport there instead, and a root whose description changes has every
// node written again. `style` is never null: the caller's style when handed
// to describe(), the tree's shared copy once kept (nodes of equal styles
// share one copy).
struct NodeDescription {
    const ComputedStyle* style = nullptr;
    int intrinsic_w = 0;
    int intrinsic_h = 0;
    int min_w = 0;
    bool in_anonymous_run = false;
    bool anonymous_run = false;
    bool keep_auto_margins = false;
    bool height_free_children = false;
    // Byte-wise: padding bytes can only make two equal records differ, which
    // costs a rewrite, never a stale node.
    bool operator==(const NodeDescription& o) const {
        return std::memcmp(style, o.style, sizeof(ComputedStyle)) == 0 && intrinsic_w == o.intrinsic_w &&
               intrinsic_h == o.intrinsic_h && min_w == o.min_w && in_anonymous_run == o.in_anonymous_run &&
               anonymous_run == o.anonymous_run && keep_auto_margins == o.keep_auto_margins &&
               height_free_children == o.height_free_children;
    }
};

// A node's identity: a block's element (with the count of earlier blocks of
// the same element in this pass), or the n-th synthetic node of a grid block.
struct KeptNodeKey {
    ElementId element = 0;
    std::uint32_t ordinal = 0;
    bool synthetic = false;
    bool operator==(const KeptNodeKey&) const = default;
};

struct KeptNodeKeyHash {
    std::size_t operator()(const KeptNodeKey& k) const noexcept {
        return std::hash<std::uint64_t>()(k.element * 0x9e3779b97f4a7c15ull ^ (std::uint64_t(k.ordinal) << 1) ^
                                          std::uint64_t(k.synthetic));
    }
};

// A grid container's progress through its cells in one bridge pass.
struct BridgeGridState {
    int placed = 0;
    int tracks = 0;
    int row = -1;                // slot of the open synthetic row
    std::uint32_t synthetic = 0; // synthetic nodes made so far
};

// The Yoga bridge's arrays by block, kept with the tree so that a pass
// reuses their storage instead of allocating and clearing it. Each pass
// writes every entry it reads, except the structure below `parents`, which
// holds for as long as the blocks' parents are these.
struct BridgeBuffers {
    std::vector<int> nodes;      // the block's slot
    // The grid arrays stay empty in a pass without a grid that has columns
    // (most pages): their entries then read as -1 and no grid.
    std::vector<int> grid_row;   // the synthetic grid row holding the block's track, or -1
    std::vector<int> grid_track; // the synthetic track node holding a grid cell, or -1
    std::vector<BridgeGridState> grid;
    int row_of(std::size_t block) const { return grid_row.empty() ? -1 : grid_row[block]; }
    int track_of(std::size_t block) const { return grid_track.empty() ? -1 : grid_track[block]; }
    std::vector<char> margin_auto_kept;
    std::vector<char> style_changed;
    std::vector<char> plain_subtree;
    std::vector<char> height_free;
    std::vector<char> fixed;        // position: fixed
    // Whether `fixed` may differ from the last read's copy (placed_fixed()):
    // set by a sync that resizes it or changes an entry, so that an
    // unchanged page is not compared block by block.
    bool fixed_changed = true;
    std::vector<int> offset_parent; // the block whose position its rects add to, or -1
    std::vector<int> pending;
    std::vector<int> grid_blocks;
    // kFoldingRun: an anonymous run whose node measures its one text itself;
    // kFoldedText: that text, which has no node (its slot is the run's).
    static constexpr char kNotFolded = 0, kFoldingRun = 1, kFoldedText = 2;
    std::vector<char> folded;
    std::size_t folded_texts = 0; // entries kFoldedText
    char fold_of(std::size_t block) const { return block < folded.size() ? folded[block] : kNotFolded; }
    // The parents the structure was derived from; the end of each block's
    // subtree (blocks are in tree order), whether it has children, and the
    // depth of the deepest block.
    std::vector<int> parents;
    std::vector<std::uint32_t> subtree_end;
    std::vector<char> has_children;
    int depth = 0;
    // What the last sync covered, for a sync that visits only the blocks
    // whose input changed: its block count and painter, and whether some
    // block was a grid (whose synthetic nodes only a whole sync places).
    std::size_t synced_blocks = 0;
    const Painter* synced_painter = nullptr;
    bool synced_grid = true;
    // Entries of margin_auto_kept cleared.
    std::size_t auto_margins_dropped = 0;
    // Blocks the last sync looked at: all of them, or those an update visited.
    std::size_t synced_visits = 0;
    // Scratch of such a sync: the blocks it visits, marked once each, in a
    // heap (smallest first), and the rows whose auto margins it looks at.
    std::vector<char> visit;
    std::vector<int> visit_heap;
    std::vector<int> visited;
    std::vector<int> rows;
    std::size_t bytes() const;
};

class KeptYogaTree {
public:
    KeptYogaTree();
    ~KeptYogaTree();
    KeptYogaTree(const KeptYogaTree&) = delete;
    KeptYogaTree& operator=(const KeptYogaTree&) = delete;

    // One pass: begin(), then a slot per node in creation order (parents
    // before children, each parent's children in order), scratch styles
    // finished with finish(), measure data given with set_measure(), then
    // commit() before Yoga runs.
    void begin();
    // Room for a pass of this many nodes.
    void reserve(std::size_t nodes);
    // The root slot (index 0) is begin()'s; `owner` is a slot index. A slot
    // without a scratch node keeps its node's style as it is; a node made in
    // this pass is its own scratch (its style is Yoga's default until then).
    int add_slot(const KeptNodeKey& key, int owner, bool with_scratch = true) {
        // The common case, a slot as the last pass left it while no slot
        // before it differed, costs no call.
        if (!with_scratch && !stamping_ && count_ < last_count_) {
            Slot& slot = slots_[count_];
            if (slot.key == key && slot.owner == owner) {
                slot.fresh = false;
                slot.wanted = 0;
                slot.kept_entry = true;
                slot.unchanged = true;
                slot.scratch = nullptr;
                return static_cast<int>(count_++);
            }
        }
        return add_changed_slot(key, owner, with_scratch);
    }
    void attach_scratch(int slot);
    // The description the node's style was last written from (null if none
    // or if another node had the slot in the last pass); describe() records
    // the one this pass writes it from.
    const NodeDescription* description(int slot) const {
        const std::size_t i = static_cast<std::size_t>(slot);
        return slots_[i].described ? &descriptions_[i] : nullptr;
    }
    // The slot's node, its owner and its owner's owner are the nodes that
    // had these slots in the last pass, under the same owner slots: the node
    // has not moved. Owners come before their slots, so while no slot so far
    // differs from the last pass none of the three does.
    bool same_place(int slot) const {
        if (changed_ == 0) return true;
        const Slot& s = slots_[static_cast<std::size_t>(slot)];
        if (!s.unchanged) return false;
        if (s.owner <= 0) return true;
        const Slot& o = slots_[static_cast<std::size_t>(s.owner)];
        return o.unchanged && (o.owner <= 0 || slots_[static_cast<std::size_t>(o.owner)].unchanged);
    }
    void describe(int slot, const NodeDescription& description);
    // The node a slot writes its style to until finish(slot).
    YGNodeRef scratch(int slot) const { return slots_[static_cast<std::size_t>(slot)].scratch; }
    // Copies the scratch style into the kept node (dirtying it on a change)
    // and hands the scratch back.
    void finish(int slot);
    // At most once per slot and pass; the text is copied. Slots given in
    // increasing order (as passes make them) find unchanged data in place.
    void set_measure(int slot, const MeasureParams& params, std::string_view text, bool measures, bool baseline) {
        // The common case, the slot's data unchanged and next in place,
        // costs no call but the text's compare.
        Slot& s = slots_[static_cast<std::size_t>(slot)];
        const auto wanted = static_cast<std::uint8_t>((measures ? kMeasures : 0) | (baseline ? kBaseline : 0));
        if (wanted != 0 && s.kept_entry && (s.callbacks & (kMeasures | kBaseline)) == wanted && !spilled_ &&
            s.record == written_) {
            const MeasureRecord& r = records_[written_];
            if (r.text_at == text_written_ && r.text_size == text.size() && r.params == params &&
                same_bytes(texts_.data() + text_written_, text.data(), text.size())) {
                // data_slots_ lists the slot at this place already.
                s.wanted = wanted;
                s.callbacks = static_cast<std::uint8_t>(wanted | (text.empty() ? 0 : kText));
                ++written_;
                text_written_ += text.size();
                return;
            }
        }
        set_changed_measure(slot, params, text, wanted);
    }
    void commit(YGMeasureFunc measure, YGBaselineFunc baseline);

    // An update of the last pass in place, for a pass over the same slots
    // (same keys, owners and child lists) in which only some nodes may
    // differ: begin_update(), then for each of those revisit() (a scratch
    // node as attach_scratch() gives, finished and described as in a pass)
    // and update_measure(), then commit_update(), whose cost follows the
    // slots revisited. The slots not revisited keep their nodes, styles,
    // descriptions and measure data as the last commit left them.
    // updatable(): the last pass was committed with this many slots.
    bool updatable(std::size_t slots) const { return slots > 0 && last_count_ == slots && count_ == slots; }
    void begin_update();
    void revisit(int slot);
    // The slot's data can be updated in place: its callbacks stay those of
    // the last commit (only the params and text may change).
    bool measure_fits(int slot, bool measures, bool baseline) const {
        const Slot& s = slots_[static_cast<std::size_t>(slot)];
        const auto wanted = static_cast<std::uint8_t>((measures ? kMeasures : 0) | (baseline ? kBaseline : 0));
        return (s.callbacks & (kMeasures | kBaseline)) == wanted;
    }
    // Only for a slot measure_fits(); a text of another length moves no
    // other text.
    void update_measure(int slot, const MeasureParams& params, std::string_view text, bool measures, bool baseline);
    void commit_update(YGMeasureFunc measure, YGBaselineFunc baseline);
    // What a kept node's callbacks read, as the last commit() left it: its
    // params (null when it has no callback) and its text.
    static const MeasureParams* measure_data(YGNodeConstRef node, std::string_view& text);

    YGNodeRef node(int slot) const { return slots_[static_cast<std::size_t>(slot)].kept; }

    // The layout read from a slot's node (offset by its grid row and track),
    // relative to its owner block, and the same rounded to whole pixels.
    struct ReadLayout {
        RectF exact;
        Rect px;
    };
    // True when every slot's read layout is that of the last read of the
    // same node under the same owners: commit() found the structure of the
    // last pass and each slot was recorded since.
    bool reads_kept() const { return reads_kept_; }
    ReadLayout& read_layout(int slot) { return reads_[static_cast<std::size_t>(slot)]; }
    const ReadLayout* reads() const { return reads_.data(); }
    // After a read that recorded every slot's layout.
    void reads_recorded() { reads_kept_ = true; }
    // commit() found every slot holding the node it held in the last pass,
    // under the same owner, and no node left over.
    bool same_structure() const { return same_structure_; }
    YGNodeRef root() const { return root_.node; }
    // By block, as the last read placed it: a fixed-position block.
    std::vector<char>& placed_fixed() { return placed_fixed_; }
    BridgeBuffers& bridge_buffers() { return buffers_; }
    std::size_t node_count() const { return nodes_.size() + 1; }
    // Bytes the kept nodes, their records and their texts hold, by record.
    struct MemorySplit {
        std::size_t yoga_nodes = 0;   // the kept nodes and their child lists
        std::size_t entries = 0;      // the map's records, its buckets and their texts
        std::size_t descriptions = 0; // what each node's style was written from
        std::size_t measure_data = 0; // the records' measure data and its texts
        std::size_t slots = 0;
        std::size_t reads = 0;        // the layouts last read
        std::size_t other = 0;        // scratch nodes, pass lists, the bridge's arrays
        std::size_t total() const {
            return yoga_nodes + entries + descriptions + measure_data + slots + reads + other;
        }
    };
    MemorySplit memory_split() const;
    // Distinct styles the descriptions hold (one copy each).
    std::size_t shared_style_count() const { return shared_styles_.size(); }
    std::size_t bytes() const { return memory_split().total(); }

    // The record behind each kept node's context. Kept small: with its key
    // and the map's link it fills a 64-byte heap block.
    struct Entry {
        YGNodeRef node = nullptr;
        YGNodeRef desired_owner = nullptr;
        std::uint32_t stamp = 0;   // the pass that last claimed it (see begin())
        std::uint32_t measure = 0; // its measure record, while it has a callback
        bool measures = false;
        bool baseline = false;
    };

private:
    static constexpr std::uint8_t kMeasures = 1, kBaseline = 2, kText = 4;
    // Slots persist from pass to pass: until add_slot() refills slot i in a
    // pass, it holds what the last pass left there (for i < last_count_).
    struct Slot {
        KeptNodeKey key;
        Entry* entry = nullptr;
        YGNodeRef kept = nullptr;
        YGNodeRef scratch = nullptr;
        int owner = -1;
        // The callbacks and text the last commit() left in the record (for
        // the record the slot had then): the record's measures and baseline
        // flags are these. And those this pass asks for.
        std::uint8_t callbacks = 0;
        std::uint8_t wanted = 0;
        // The measure record of the last commit() (while `callbacks` has
        // either callback), then of this pass once set_measure() ran.
        std::uint32_t record = 0;
        // The node was made in this pass.
        bool fresh = false;
        // The slot holds the record it held in the last pass; unchanged:
        // also under the same owner slot.
        bool kept_entry = false;
        bool unchanged = false;
        // descriptions_[slot] is the one the node's style was written from.
        bool described = false;
    };
    // Equal bytes; texts are mostly short, and a call costs more than the
    // compare.
    static bool same_bytes(const char* a, const char* b, std::size_t n) {
        if (n > 16) return std::memcmp(a, b, n) == 0;
        if (n >= 8) return load<std::uint64_t>(a) == load<std::uint64_t>(b) &&
                           load<std::uint64_t>(a + n - 8) == load<std::uint64_t>(b + n - 8);
        if (n >= 4) return load<std::uint32_t>(a) == load<std::uint32_t>(b) &&
                           load<std::uint32_t>(a + n - 4) == load<std::uint32_t>(b + n - 4);
        for (std::size_t k = 0; k < n; ++k) {
            if (a[k] != b[k]) return false;
        }
        return true;
    }
    template <class T>
    static T load(const char* p) {
        T v;
        std::memcpy(&v, p, sizeof(T));
        return v;
    }
    // A slot whose callbacks or measure data (already written to its
    // record) differ from its entry's last ones.
    struct MeasureRequest {
        int slot;
        bool data_changed;
    };
    // The record of `key`, or of the first later ordinal not claimed in this
    // pass (written back to `key`); `fresh` tells whether it was made now.
    Entry* claim(KeptNodeKey& key, bool& fresh);
    int add_changed_slot(const KeptNodeKey& key, int owner, bool with_scratch);
    // Stamps the records of the slots so far with this pass and their owners.
    void start_stamping();
    YGNodeRef take_scratch();
    void grow_slots(std::size_t count);
    void drop_lost_measures();
    void sync_children();
    void apply_measures(YGMeasureFunc measure, YGBaselineFunc baseline);
    void apply_measure_data(Slot& slot, const MeasureRequest* request, YGMeasureFunc measure,
                            YGBaselineFunc baseline);
    void set_changed_measure(int slot, const MeasureParams& params, std::string_view text, std::uint8_t wanted);
    void drop_measure(Slot& slot);
    // The last pass's records not yet read, moved aside before this pass's
    // records may overwrite them.
    void spill_records();
    void fit_records();
    void free_stale();

    std::uint32_t stamp_ = 0; // never 0 once a pass began
    // Every kept node's configuration; its context is the tree, for the
    // callbacks' data.
    YGConfigRef config_;
    Entry root_;
    std::unordered_map<KeptNodeKey, Entry, KeptNodeKeyHash> nodes_;
    std::vector<Slot> slots_;
    std::size_t count_ = 0;      // slots of this pass
    std::size_t last_count_ = 0; // slots of the last pass
    // Slots of this pass whose entry or owner differ from the last pass's.
    std::size_t changed_ = 0;
    bool same_structure_ = false;
    // Records are stamped as slots claim them (see add_slot).
    bool stamping_ = false;
    std::vector<MeasureRequest> requests_;
    // The measure records and their texts (see the invariant): the first
    // record_count_ and text_end_ as the last commit() left them. A pass
    // rewrites them in place from the start (written_ records, text_written_
    // bytes so far); while each slot with data finds its record at the next
    // place with its text of the same length, nothing is moved; the first
    // that does not moves the unread rest to the spill, from which later
    // slots read (see spill_records()).
    std::vector<MeasureRecord> records_;
    std::vector<char> texts_;
    std::size_t record_count_ = 0;
    std::size_t text_end_ = 0;
    // Bytes below text_end_ that no record's text holds (after updates);
    // past half the buffer the texts are packed again.
    std::size_t text_holes_ = 0;
    void pack_texts();
    std::size_t written_ = 0;
    std::size_t text_written_ = 0;
    bool spilled_ = false;
    std::size_t spill_base_ = 0; // the index of the first spilled record
    std::size_t spill_text_base_ = 0;
    std::vector<MeasureRecord> spill_records_;
    std::vector<char> spill_texts_;
    // The slots the last commit() left callbacks with, by their records;
    // once this pass moved records (spilled_), those this pass asks
    // callbacks for (until then they are data_slots_'s first written_).
    std::vector<int> data_slots_;
    std::vector<int> pass_data_slots_;
    // Slots given a scratch node in this pass.
    std::vector<int> open_scratch_;
    // By slot, as slots_: the description the style of the slot's node was
    // written from (see Slot::described), and the layout last read from the
    // node (valid while reads_kept_).
    std::vector<NodeDescription> descriptions_;
    // The styles the descriptions point at, one copy per distinct style
    // (compared byte-wise), with the count of descriptions that hold it.
    // Made byte for byte, padding included, so that it compares equal to
    // the style it was made from.
    struct SharedStyle {
        explicit SharedStyle(const ComputedStyle& from);
        SharedStyle(const SharedStyle&) = delete;
        SharedStyle& operator=(const SharedStyle&) = delete;
        ComputedStyle style;
        std::size_t hash = 0;
        mutable std::uint32_t holders = 0;
    };
    // A style looked up without making a record of it.
    struct StyleKey {
        const ComputedStyle* style;
        std::size_t hash;
    };
    struct SharedStyleHash {
        using is_transparent = void;
        std::size_t operator()(const SharedStyle& s) const noexcept { return s.hash; }
        std::size_t operator()(const StyleKey& k) const noexcept { return k.hash; }
    };
    struct SharedStyleEqual {
        using is_transparent = void;
        static bool same(const ComputedStyle& a, const ComputedStyle& b) {
            return std::memcmp(&a, &b, sizeof(ComputedStyle)) == 0;
        }
        bool operator()(const SharedStyle& a, const SharedStyle& b) const noexcept { return same(a.style, b.style); }
        bool operator()(const StyleKey& k, const SharedStyle& b) const noexcept { return same(*k.style, b.style); }
        bool operator()(const SharedStyle& a, const StyleKey& k) const noexcept { return same(a.style, *k.style); }
    };
    std::unordered_set<SharedStyle, SharedStyleHash, SharedStyleEqual> shared_styles_;
    const ComputedStyle* hold_style(const ComputedStyle& style);
    void release_style(const ComputedStyle* style);
    std::vector<ReadLayout> reads_;
    bool reads_kept_ = false;
    std::vector<char> placed_fixed_;
    BridgeBuffers buffers_;
    std::vector<YGNodeRef> free_scratch_;
    std::vector<YGNodeRef> all_scratch_;
};

} // namespace detail
} // namespace orvaneui
