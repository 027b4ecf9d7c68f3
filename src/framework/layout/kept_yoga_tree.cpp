// The kept Yoga tree: nodes claimed by key each pass, styles copied only where
// they differ, child lists patched in place, measure data compared, and the
// nodes no pass asked for freed.
#include "layout/kept_yoga_tree.hpp"

#include <yoga/node/Node.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <type_traits>
#include <span>

namespace orvaneui::detail {

namespace {

KeptYogaTree::Entry* entry_of(YGNodeConstRef node) {
    return static_cast<KeptYogaTree::Entry*>(YGNodeGetContext(node));
}

// Yoga lets only measured leaves be marked dirty; any other node is dirtied
// by a style write that changes a value and one that puts it back.
void force_dirty(YGNodeRef node) {
    if (YGNodeHasMeasureFunc(node)) {
        YGNodeMarkDirty(node);
        return;
    }
    const YGDirection direction = YGNodeStyleGetDirection(node);
    YGNodeStyleSetDirection(node, direction == YGDirectionLTR ? YGDirectionRTL : YGDirectionLTR);
    YGNodeStyleSetDirection(node, direction);
}

// A map node (its link and the pair) within a 64-byte heap block.
static_assert(sizeof(std::pair<const KeptNodeKey, KeptYogaTree::Entry>) + sizeof(void*) <= 56);

// Empties a list a pass fills and commit() is done with, giving back its
// storage when it holds more than a small pass needs.
template <class T>
void release_if_large(std::vector<T>& list) {
    constexpr std::size_t kKept = 1024;
    if (list.capacity() > kKept) {
        std::vector<T>().swap(list);
    } else {
        list.clear();
    }
}

// Past this many leaving children one clear is cheaper than one search each.
constexpr std::size_t kSingleRemovals = 8;

} // namespace

// One configuration for all the tree's nodes: no rounding, the bridge rounds.
KeptYogaTree::KeptYogaTree() : config_(YGConfigNew()) {
    YGConfigSetPointScaleFactor(config_, 0.0f);
    YGConfigSetContext(config_, this);
    root_.node = YGNodeNewWithConfig(config_);
    YGNodeSetContext(root_.node, &root_);
}

KeptYogaTree::~KeptYogaTree() {
    // A freed node detaches itself from its owner and its children, so the
    // order does not matter.
    for (auto& [key, entry] : nodes_) YGNodeFree(entry.node);
    YGNodeFree(root_.node);
    for (YGNodeRef scratch : all_scratch_) YGNodeFree(scratch);
    YGConfigFree(config_);
}

std::size_t BridgeBuffers::bytes() const {
    return (nodes.capacity() + grid_row.capacity() + grid_track.capacity() + offset_parent.capacity() +
            pending.capacity() + grid_blocks.capacity() + parents.capacity()) * sizeof(int) +
           grid.capacity() * sizeof(BridgeGridState) + subtree_end.capacity() * sizeof(std::uint32_t) +
           margin_auto_kept.capacity() + style_changed.capacity() + plain_subtree.capacity() +
           height_free.capacity() + fixed.capacity() + has_children.capacity() + folded.capacity() +
           visit.capacity() + (visit_heap.capacity() + visited.capacity() + rows.capacity()) * sizeof(int);
}

KeptYogaTree::MemorySplit KeptYogaTree::memory_split() const {
    MemorySplit m;
    // A hash-map node holds the pair, a next pointer and the cached hash.
    m.entries = nodes_.bucket_count() * sizeof(void*) +
                nodes_.size() * (sizeof(std::pair<const KeptNodeKey, Entry>) + 2 * sizeof(void*));
    m.yoga_nodes = (nodes_.size() + 1) * sizeof(facebook::yoga::Node);
    for (const auto& [key, entry] : nodes_) m.yoga_nodes += YGNodeGetChildCount(entry.node) * sizeof(YGNodeRef);
    m.measure_data = (records_.capacity() + spill_records_.capacity()) * sizeof(MeasureRecord) +
                     texts_.capacity() + spill_texts_.capacity();
    m.slots = slots_.capacity() * sizeof(Slot);
    m.reads = reads_.capacity() * sizeof(ReadLayout);
    m.descriptions = descriptions_.capacity() * sizeof(NodeDescription) +
                     shared_styles_.bucket_count() * sizeof(void*) +
                     shared_styles_.size() * (sizeof(SharedStyle) + sizeof(void*));
    m.other = sizeof(*this) + all_scratch_.size() * sizeof(facebook::yoga::Node) +
              requests_.capacity() * sizeof(MeasureRequest) +
              (data_slots_.capacity() + pass_data_slots_.capacity() + open_scratch_.capacity()) * sizeof(int) +
              buffers_.bytes() + placed_fixed_.capacity();
    return m;
}

void KeptYogaTree::begin() {
    // Past the last stamp every record starts again unclaimed.
    if (++stamp_ == 0) {
        for (auto& [key, entry] : nodes_) entry.stamp = 0;
        stamp_ = 1;
    }
    stamping_ = false;
    changed_ = 0;
    same_structure_ = false;
    requests_.clear();
    written_ = 0;
    text_written_ = 0;
    spilled_ = false;
    pass_data_slots_.clear();
    open_scratch_.clear();
    root_.stamp = stamp_;
    grow_slots(1);
    Slot& root = slots_[0];
    root.entry = &root_;
    root.kept = root_.node;
    root.owner = -1;
    root.wanted = 0;
    root.fresh = false;
    root.kept_entry = last_count_ > 0;
    root.unchanged = root.kept_entry;
    if (!root.unchanged) ++changed_;
    root.scratch = take_scratch();
    open_scratch_.push_back(0);
    count_ = 1;
}

YGNodeRef KeptYogaTree::take_scratch() {
    if (free_scratch_.empty()) {
        YGNodeRef node = YGNodeNewWithConfig(config_);
        all_scratch_.push_back(node);
        return node;
    }
    YGNodeRef node = free_scratch_.back();
    free_scratch_.pop_back();
    YGNodeReset(node);
    return node;
}

// By more than one slot at a time: each growth resizes every array by slot.
void KeptYogaTree::grow_slots(std::size_t count) {
    if (slots_.size() >= count) return;
    count = std::max(count, slots_.size() + slots_.size() / 2 + 16);
    slots_.resize(count);
    descriptions_.resize(count);
    reads_.resize(count);
}

void KeptYogaTree::reserve(std::size_t nodes) {
    nodes_.reserve(nodes);
    grow_slots(nodes);
}

// A key already claimed in this pass (the same element giving two blocks)
// takes the next ordinal.
KeptYogaTree::Entry* KeptYogaTree::claim(KeptNodeKey& key, bool& fresh) {
    for (;;) {
        auto [it, inserted] = nodes_.try_emplace(key);
        Entry& entry = it->second;
        if (!inserted && entry.stamp == stamp_) {
            ++key.ordinal;
            continue;
        }
        if (inserted) {
            entry.node = YGNodeNewWithConfig(config_);
            YGNodeSetContext(entry.node, &entry);
        }
        fresh = inserted;
        entry.stamp = stamp_;
        return &entry;
    }
}

int KeptYogaTree::add_changed_slot(const KeptNodeKey& key, int owner, bool with_scratch) {
    const std::size_t index = count_;
    grow_slots(index + 1);
    Slot& slot = slots_[index];
    // What the last pass left in this slot.
    const bool had = index < last_count_;
    Entry* const before = had ? slot.entry : nullptr;
    const int owner_before = had ? slot.owner : -2;
    slot.fresh = false;
    slot.wanted = 0;
    // While every slot so far has the key its index had in the last pass, no
    // record can be claimed twice, so none is touched: the stamps and owners
    // are written once a slot differs, or by commit().
    if (!(had && !stamping_ && slot.key == key)) {
        start_stamping();
        if (had && slot.key == key && before->stamp != stamp_) {
            before->stamp = stamp_;
        } else {
            slot.key = key;
            slot.entry = claim(slot.key, slot.fresh);
        }
        slot.kept = slot.entry->node;
        slot.entry->desired_owner = slots_[static_cast<std::size_t>(owner)].kept;
    }
    slot.owner = owner;
    slot.kept_entry = slot.entry == before;
    slot.unchanged = slot.kept_entry && owner == owner_before;
    if (!slot.unchanged) ++changed_;
    // The slot's description is the last pass's, which holds only for the
    // node that had this slot then.
    if (!slot.kept_entry) slot.described = false;
    slot.scratch = nullptr;
    ++count_;
    if (with_scratch) attach_scratch(static_cast<int>(index));
    return static_cast<int>(index);
}

void KeptYogaTree::start_stamping() {
    if (stamping_) return;
    stamping_ = true;
    for (std::size_t i = 1; i < count_; ++i) {
        Slot& slot = slots_[i];
        slot.entry->stamp = stamp_;
        slot.entry->desired_owner = slots_[static_cast<std::size_t>(slot.owner)].kept;
    }
}

void KeptYogaTree::attach_scratch(int index) {
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    if (slot.scratch == nullptr) {
        slot.scratch = slot.fresh ? slot.kept : take_scratch();
        open_scratch_.push_back(index);
    }
    slot.described = false;
}

namespace {
std::size_t style_bytes_hash(const ComputedStyle& style) {
    return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(&style), sizeof(ComputedStyle)));
}
} // namespace

KeptYogaTree::SharedStyle::SharedStyle(const ComputedStyle& from) {
    std::memcpy(static_cast<void*>(&style), &from, sizeof(ComputedStyle));
    hash = style_bytes_hash(style);
}

const ComputedStyle* KeptYogaTree::hold_style(const ComputedStyle& style) {
    auto it = shared_styles_.find(StyleKey{&style, style_bytes_hash(style)});
    if (it == shared_styles_.end()) it = shared_styles_.emplace(style).first;
    ++it->holders;
    return &it->style;
}

// `style` is one hold_style() returned.
void KeptYogaTree::release_style(const ComputedStyle* style) {
    static_assert(std::is_standard_layout_v<SharedStyle>);
    const SharedStyle* shared = reinterpret_cast<const SharedStyle*>(style);
    if (--shared->holders == 0) shared_styles_.erase(shared_styles_.find(*shared));
}

// A slot whose style stays (its sizes or the viewport changed) keeps its
// copy without a look-up; otherwise the new style is held before the old one
// is let go.
void KeptYogaTree::describe(int index, const NodeDescription& description) {
    const std::size_t i = static_cast<std::size_t>(index);
    const ComputedStyle* before = descriptions_[i].style;
    const ComputedStyle* held = before;
    if (before == nullptr || std::memcmp(before, description.style, sizeof(ComputedStyle)) != 0) {
        held = hold_style(*description.style);
        if (before != nullptr) release_style(before);
    }
    descriptions_[i] = description;
    descriptions_[i].style = held;
    slots_[i].described = true;
}

void KeptYogaTree::finish(int index) {
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    if (slot.scratch == nullptr) return;
    if (slot.scratch != slot.kept) {
        YGNodeCopyStyle(slot.kept, slot.scratch);
        free_scratch_.push_back(slot.scratch);
    }
    slot.scratch = nullptr;
}

namespace {
// At least `size` entries: first the storage already there, then twice as
// much.
template <class T>
void grow_to(std::vector<T>& list, std::size_t size) {
    if (list.size() >= size) return;
    list.resize(std::max(size, list.capacity() > list.size() ? list.capacity() : 2 * list.size()));
}
} // namespace

// Data the slot's record already holds, with the callbacks it already has,
// needs no request: applying it would change nothing. Records are written
// in slot order, so an unchanged page reads and writes both arrays straight
// through (set_measure() takes the slots whose data stayed in place).
void KeptYogaTree::set_changed_measure(int index, const MeasureParams& params, std::string_view text,
                                       std::uint8_t wanted) {
    const std::size_t i = static_cast<std::size_t>(index);
    Slot& slot = slots_[i];
    slot.wanted = wanted;
    if (wanted == 0) return;
    const std::uint8_t had = slot.kept_entry ? (slot.callbacks & (kMeasures | kBaseline)) : 0;
    const std::uint8_t text_bit = text.empty() ? 0 : kText;
    if (had != 0 && !spilled_ && slot.record == written_ && records_[written_].text_at == text_written_ &&
        records_[written_].text_size == text.size()) {
        MeasureRecord& r = records_[written_];
        char* const at = texts_.data() + text_written_;
        const bool same = r.params == params && (text.empty() || std::memcmp(at, text.data(), text.size()) == 0);
        ++written_;
        text_written_ += text.size();
        if (same && had == wanted) {
            slot.callbacks = static_cast<std::uint8_t>(wanted | text_bit);
            return;
        }
        if (!same) {
            r.params = params;
            if (!text.empty()) std::memcpy(at, text.data(), text.size());
        }
        requests_.push_back(MeasureRequest{index, !same});
        return;
    }
    spill_records();
    pass_data_slots_.push_back(index);
    // The entry's last data: the slot's, or for a node new to the slot, the
    // node's own. Every record before the spill was read by the slot that
    // kept it, so any other lies in the spill.
    std::size_t last = record_count_;
    if (had != 0) {
        last = slot.record;
    } else if (!slot.fresh && (slot.entry->measures || slot.entry->baseline)) {
        last = slot.entry->measure;
    }
    bool same = false;
    if (last >= spill_base_ && last < record_count_) {
        const MeasureRecord& r = spill_records_[last - spill_base_];
        same = r.params == params && r.text_size == text.size() &&
               (text.empty() ||
                std::memcmp(spill_texts_.data() + (r.text_at - spill_text_base_), text.data(), text.size()) == 0);
    }
    grow_to(records_, written_ + 1);
    grow_to(texts_, text_written_ + text.size());
    MeasureRecord& r = records_[written_];
    r.params = params;
    r.text_at = static_cast<std::uint32_t>(text_written_);
    r.text_size = static_cast<std::uint32_t>(text.size());
    if (!text.empty()) std::memcpy(texts_.data() + text_written_, text.data(), text.size());
    if (had == 0 || slot.record != written_) {
        slot.record = static_cast<std::uint32_t>(written_);
        slot.entry->measure = slot.record;
    }
    ++written_;
    text_written_ += text.size();
    if (same && had == wanted) {
        slot.callbacks = static_cast<std::uint8_t>(wanted | text_bit);
        return;
    }
    requests_.push_back(MeasureRequest{index, !same});
}

// Once per pass, before the first record written out of place: the rest of
// the last pass's records and texts go aside.
void KeptYogaTree::spill_records() {
    if (spilled_) return;
    spilled_ = true;
    pass_data_slots_.assign(data_slots_.begin(), data_slots_.begin() + static_cast<std::ptrdiff_t>(written_));
    spill_base_ = written_;
    spill_text_base_ = text_written_;
    if (written_ < record_count_) {
        spill_records_.assign(records_.begin() + static_cast<std::ptrdiff_t>(written_),
                              records_.begin() + static_cast<std::ptrdiff_t>(record_count_));
        spill_texts_.assign(texts_.begin() + static_cast<std::ptrdiff_t>(text_written_),
                            texts_.begin() + static_cast<std::ptrdiff_t>(text_end_));
    } else {
        spill_records_.clear();
        spill_texts_.clear();
    }
}

namespace {
// Storage grown by doubling within a pass is cut back to a little over what
// the pass used (none for a page without measured text).
template <class T>
void fit(std::vector<T>& list, std::size_t used) {
    if (used > 0 && list.capacity() <= used + used / 8 + 16) return;
    std::vector<T> fitted;
    if (used > 0) {
        fitted.reserve(used + used / 16);
        fitted.assign(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(used));
    }
    list.swap(fitted);
}
} // namespace

void KeptYogaTree::fit_records() {
    fit(records_, record_count_);
    fit(texts_, text_end_);
}

const MeasureParams* KeptYogaTree::measure_data(YGNodeConstRef node, std::string_view& text) {
    const Entry* e = entry_of(node);
    if (e == nullptr || !(e->measures || e->baseline)) return nullptr;
    const auto* tree =
        static_cast<const KeptYogaTree*>(YGConfigGetContext(YGNodeGetConfig(const_cast<YGNodeRef>(node))));
    const MeasureRecord& r = tree->records_[e->measure];
    text = std::string_view(tree->texts_.data() + r.text_at, r.text_size);
    return &r.params;
}

void KeptYogaTree::drop_measure(Slot& slot) {
    Entry& e = *slot.entry;
    if (!e.measures) return;
    YGNodeMarkDirty(e.node);
    YGNodeSetMeasureFunc(e.node, nullptr);
    e.measures = false;
}

// Before the child lists change: a node that will have children must not
// keep a measure function.
void KeptYogaTree::drop_lost_measures() {
    for (std::size_t i = 0; i < count_; ++i) {
        Slot& slot = slots_[i];
        if ((slot.wanted & kMeasures) != 0 || (slot.kept_entry && (slot.callbacks & kMeasures) == 0)) continue;
        drop_measure(slot);
    }
}

// Each kept node gets the children its slot lists, in order. Leaving children
// go first everywhere, so a child that moves never has two owners; a list
// that only gained or lost children is patched, keeping the layout caches of
// the children that stay.
void KeptYogaTree::sync_children() {
    const std::size_t n = count_;
    // Each slot's wanted children, as runs of one array.
    std::vector<std::uint32_t> first(n + 1, 0);
    for (std::size_t i = 1; i < n; ++i) ++first[static_cast<std::size_t>(slots_[i].owner) + 1];
    for (std::size_t i = 0; i < n; ++i) first[i + 1] += first[i];
    std::vector<YGNodeRef> children(n > 0 ? n - 1 : 0);
    {
        std::vector<std::uint32_t> fill(first.begin(), first.end() - 1);
        for (std::size_t i = 1; i < n; ++i) children[fill[static_cast<std::size_t>(slots_[i].owner)]++] = slots_[i].kept;
    }
    auto wanted = [&](std::size_t i) {
        return std::span<const YGNodeRef>(children.data() + first[i], first[i + 1] - first[i]);
    };
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < n; ++i) {
        YGNodeRef node = slots_[i].kept;
        const std::span<const YGNodeRef> want = wanted(i);
        bool same = YGNodeGetChildCount(node) == want.size();
        for (std::size_t c = 0; same && c < want.size(); ++c) same = YGNodeGetChild(node, c) == want[c];
        if (!same) changed.push_back(i);
    }
    auto leaves = [&](YGNodeRef owner, YGNodeRef child) {
        const Entry* e = entry_of(child);
        return e->stamp != stamp_ || e->desired_owner != owner;
    };
    for (std::size_t i : changed) {
        YGNodeRef node = slots_[i].kept;
        std::vector<YGNodeRef> leaving;
        for (std::size_t c = 0; c < YGNodeGetChildCount(node); ++c) {
            YGNodeRef child = YGNodeGetChild(node, c);
            if (leaves(node, child)) leaving.push_back(child);
        }
        if (leaving.size() > kSingleRemovals) {
            YGNodeRemoveAllChildren(node);
        } else {
            for (YGNodeRef child : leaving) YGNodeRemoveChild(node, child);
        }
    }
    if (nodes_.size() + 1 != n) {
        for (auto& [key, entry] : nodes_) {
            if (entry.stamp != stamp_ && YGNodeGetChildCount(entry.node) > 0) YGNodeRemoveAllChildren(entry.node);
        }
    }
    for (std::size_t i : changed) {
        YGNodeRef node = slots_[i].kept;
        const std::span<const YGNodeRef> want = wanted(i);
        std::vector<YGNodeRef> staying;
        for (YGNodeRef child : want) {
            if (YGNodeGetOwner(child) == node) staying.push_back(child);
        }
        bool in_order = staying.size() == YGNodeGetChildCount(node);
        for (std::size_t c = 0; in_order && c < staying.size(); ++c) in_order = YGNodeGetChild(node, c) == staying[c];
        if (in_order) {
            for (std::size_t c = 0; c < want.size(); ++c) {
                if (YGNodeGetOwner(want[c]) != node) YGNodeInsertChild(node, want[c], c);
            }
        } else {
            YGNodeRemoveAllChildren(node);
            YGNodeSetChildren(node, want.data(), want.size());
        }
    }
}

// After the child lists: measured nodes are leaves by now. A node whose
// measure or baseline data changed is dirtied; its copy of the data is what
// the callbacks read. `request` is null for a slot that asks for none.
void KeptYogaTree::apply_measure_data(Slot& slot, const MeasureRequest* request, YGMeasureFunc measure,
                                      YGBaselineFunc baseline) {
    const bool want_measure = (slot.wanted & kMeasures) != 0;
    const bool want_baseline = (slot.wanted & kBaseline) != 0;
    const bool wants_data = want_measure || want_baseline;
    Entry& e = *slot.entry;
    // set_measure() wrote the data and compared it with the entry's last;
    // an entry without data had no callback, so wanting data now dirties
    // its node whatever the data.
    const bool data_changed = wants_data && request->data_changed;
    bool dirty = false;
    if (want_measure && !e.measures) {
        YGNodeSetMeasureFunc(e.node, measure);
        e.measures = true;
        dirty = true;
    } else if (want_measure && data_changed) {
        dirty = true;
    }
    if (want_baseline != e.baseline) {
        YGNodeSetBaselineFunc(e.node, want_baseline ? baseline : nullptr);
        e.baseline = want_baseline;
        dirty = true;
    } else if (want_baseline && data_changed) {
        dirty = true;
    }
    if (dirty) force_dirty(e.node);
    // What the record is left with.
    const bool text = wants_data && records_[slot.record].text_size != 0;
    slot.callbacks = static_cast<std::uint8_t>(slot.wanted | (text ? kText : 0));
}

// Slots that ask for no data and whose record neither had callbacks nor
// text are as they were; the rest get their requests.
void KeptYogaTree::apply_measures(YGMeasureFunc measure, YGBaselineFunc baseline) {
    for (std::size_t i = 0; i < count_; ++i) {
        Slot& slot = slots_[i];
        if (slot.wanted != 0) continue;
        if (slot.kept_entry && (slot.callbacks & (kBaseline | kText)) == 0) {
            slot.callbacks = 0;
            continue;
        }
        apply_measure_data(slot, nullptr, measure, baseline);
    }
    for (const MeasureRequest& r : requests_) {
        apply_measure_data(slots_[static_cast<std::size_t>(r.slot)], &r, measure, baseline);
    }
}

void KeptYogaTree::free_stale() {
    if (nodes_.size() + 1 == count_) return;
    for (auto it = nodes_.begin(); it != nodes_.end();) {
        if (it->second.stamp == stamp_) {
            ++it;
            continue;
        }
        YGNodeFree(it->second.node);
        it = nodes_.erase(it);
    }
}

void KeptYogaTree::commit(YGMeasureFunc measure, YGBaselineFunc baseline) {
    for (std::size_t k = 0; k < open_scratch_.size(); ++k) finish(open_scratch_[k]);
    open_scratch_.clear();
    // The kept nodes hold the last pass's child lists (nothing else changes
    // them), so the same nodes under the same owners in the same order, with
    // no node left over, need no child list touched.
    same_structure_ = count_ == last_count_ && changed_ == 0 && nodes_.size() + 1 == count_;
    if (same_structure_) {
        // Every slot keeps its record: only those with data in the last pass
        // or in this one can change.
        for (int s : data_slots_) {
            Slot& slot = slots_[static_cast<std::size_t>(s)];
            if (slot.wanted != 0) continue;
            drop_measure(slot);
            apply_measure_data(slot, nullptr, measure, baseline);
        }
        for (const MeasureRequest& r : requests_) {
            apply_measure_data(slots_[static_cast<std::size_t>(r.slot)], &r, measure, baseline);
        }
    } else {
        drop_lost_measures();
        start_stamping();
        sync_children();
        reads_kept_ = false;
        apply_measures(measure, baseline);
    }
    if (spilled_) {
        data_slots_.swap(pass_data_slots_);
        release_if_large(pass_data_slots_);
    } else {
        data_slots_.resize(written_);
    }
    free_stale();
    last_count_ = count_;
    record_count_ = written_;
    text_end_ = text_written_;
    text_holes_ = 0;
    // The spill is only needed within a pass that moved records.
    std::vector<MeasureRecord>().swap(spill_records_);
    std::vector<char>().swap(spill_texts_);
    fit_records();
    // A first pass asks for every node, later ones for the changed ones:
    // storage for a whole page is not worth keeping between passes.
    release_if_large(requests_);
    release_if_large(open_scratch_);
}

void KeptYogaTree::begin_update() {
    // Nothing moves: every slot keeps its node under its owner.
    changed_ = 0;
    requests_.clear();
    open_scratch_.clear();
}

void KeptYogaTree::revisit(int index) {
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    // The node holds the style the last pass gave it, so the style is
    // written on a scratch node and copied over where it differs.
    slot.fresh = false;
    attach_scratch(index);
}

void KeptYogaTree::update_measure(int index, const MeasureParams& params, std::string_view text, bool measures,
                                  bool baseline) {
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    const auto wanted = static_cast<std::uint8_t>((measures ? kMeasures : 0) | (baseline ? kBaseline : 0));
    slot.wanted = wanted;
    if (wanted == 0) return;
    MeasureRecord& r = records_[slot.record];
    bool same = r.params == params && r.text_size == text.size();
    if (r.text_size != text.size()) {
        // No other text moves: a shorter one stays in place, the last one
        // ends where it now ends, a longer one goes to the end.
        if (r.text_at + r.text_size == text_end_) {
            text_end_ = r.text_at + text.size();
            grow_to(texts_, text_end_);
        } else if (text.size() < r.text_size) {
            text_holes_ += r.text_size - text.size();
        } else {
            text_holes_ += r.text_size;
            grow_to(texts_, text_end_ + text.size());
            r.text_at = static_cast<std::uint32_t>(text_end_);
            text_end_ += text.size();
        }
        r.text_size = static_cast<std::uint32_t>(text.size());
        if (text_holes_ > text_end_ / 2) pack_texts();
    } else if (same) {
        same = same_bytes(texts_.data() + r.text_at, text.data(), text.size());
    }
    if (same) return;
    r.params = params;
    if (!text.empty()) std::memcpy(texts_.data() + r.text_at, text.data(), text.size());
    requests_.push_back(MeasureRequest{index, true});
}

void KeptYogaTree::pack_texts() {
    std::vector<char> packed;
    packed.reserve(text_end_ - text_holes_);
    for (std::size_t k = 0; k < record_count_; ++k) {
        MeasureRecord& r = records_[k];
        const std::size_t at = packed.size();
        packed.insert(packed.end(), texts_.begin() + r.text_at, texts_.begin() + r.text_at + r.text_size);
        r.text_at = static_cast<std::uint32_t>(at);
    }
    text_end_ = packed.size();
    text_holes_ = 0;
    texts_.swap(packed);
}

void KeptYogaTree::commit_update(YGMeasureFunc measure, YGBaselineFunc baseline) {
    for (std::size_t k = 0; k < open_scratch_.size(); ++k) finish(open_scratch_[k]);
    open_scratch_.clear();
    for (const MeasureRequest& r : requests_) {
        apply_measure_data(slots_[static_cast<std::size_t>(r.slot)], &r, measure, baseline);
    }
    same_structure_ = true;
    release_if_large(requests_);
    release_if_large(open_scratch_);
}

} // namespace orvaneui::detail
