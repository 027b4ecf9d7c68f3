// The kept Yoga tree: nodes claimed by key each pass, styles copied only where
// they differ, child lists patched in place, measure data compared, and the
// nodes no pass asked for freed.
#include "layout/kept_yoga_tree.hpp"

#include <yoga/node/Node.h>

#include <algorithm>
#include <span>

namespace orvaneui::detail {

namespace {

// One configuration for every kept node: no rounding, the bridge rounds.
YGConfigRef shared_config() {
    static const YGConfigRef config = [] {
        YGConfigRef c = YGConfigNew();
        YGConfigSetPointScaleFactor(c, 0.0f);
        return c;
    }();
    return config;
}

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

// Past this many leaving children one clear is cheaper than one search each.
constexpr std::size_t kSingleRemovals = 8;

} // namespace

KeptYogaTree::KeptYogaTree() {
    root_.node = YGNodeNewWithConfig(shared_config());
    YGNodeSetContext(root_.node, &root_);
}

KeptYogaTree::~KeptYogaTree() {
    // A freed node detaches itself from its owner and its children, so the
    // order does not matter.
    for (auto& [key, entry] : nodes_) YGNodeFree(entry.node);
    YGNodeFree(root_.node);
    for (YGNodeRef scratch : all_scratch_) YGNodeFree(scratch);
}

std::size_t KeptYogaTree::bytes() const {
    // A hash-map node holds the pair, a next pointer and the cached hash.
    std::size_t total = sizeof(*this) + nodes_.bucket_count() * sizeof(void*);
    total += (nodes_.size() + 1) * (sizeof(facebook::yoga::Node) + sizeof(std::pair<const KeptNodeKey, Entry>) +
                                    2 * sizeof(void*));
    for (const auto& [key, entry] : nodes_) {
        if (entry.context.text.capacity() > sizeof(std::string)) total += entry.context.text.capacity() + 1;
        total += YGNodeGetChildCount(entry.node) * sizeof(YGNodeRef);
    }
    total += slots_.capacity() * sizeof(Slot) + all_scratch_.size() * sizeof(facebook::yoga::Node);
    total += reads_.capacity() * sizeof(ReadLayout);
    total += descriptions_.capacity() * sizeof(NodeDescription) + described_.capacity() + given_basis_.capacity();
    total += (last_keys_.capacity() * sizeof(KeptNodeKey)) + last_entries_.capacity() * sizeof(Entry*) +
             last_owners_.capacity() * sizeof(int) + last_nodes_.capacity() * sizeof(YGNodeRef) +
             last_callbacks_.capacity();
    return total;
}

void KeptYogaTree::begin() {
    ++stamp_;
    stamping_ = false;
    slots_.clear();
    root_.stamp = stamp_;
    Slot root;
    root.entry = &root_;
    root.kept = root_.node;
    root.scratch = take_scratch();
    slots_.push_back(std::move(root));
}

YGNodeRef KeptYogaTree::take_scratch() {
    if (free_scratch_.empty()) {
        YGNodeRef node = YGNodeNewWithConfig(shared_config());
        all_scratch_.push_back(node);
        return node;
    }
    YGNodeRef node = free_scratch_.back();
    free_scratch_.pop_back();
    YGNodeReset(node);
    return node;
}

void KeptYogaTree::reserve(std::size_t nodes) {
    nodes_.reserve(nodes);
    slots_.reserve(nodes);
    described_.reserve(nodes);
    descriptions_.reserve(nodes);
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
            entry.node = YGNodeNewWithConfig(shared_config());
            YGNodeSetContext(entry.node, &entry);
        }
        fresh = inserted;
        entry.stamp = stamp_;
        return &entry;
    }
}

int KeptYogaTree::add_slot(const KeptNodeKey& key, int owner, bool with_scratch) {
    const std::size_t index = slots_.size();
    Slot slot;
    slot.key = key;
    // While every slot so far has the key its index had in the last pass, no
    // record can be claimed twice, so none is touched: the stamps and owners
    // are written once a slot differs, or by commit().
    if (!stamping_ && index < last_keys_.size() && last_keys_[index] == key) {
        slot.entry = last_entries_[index];
        slot.kept = last_nodes_[index];
    } else {
        start_stamping();
        if (index < last_keys_.size() && last_keys_[index] == key && last_entries_[index]->stamp != stamp_) {
            slot.entry = last_entries_[index];
            slot.entry->stamp = stamp_;
        } else {
            slot.entry = claim(slot.key, slot.fresh);
        }
        slot.kept = slot.entry->node;
        slot.entry->desired_owner = slots_[static_cast<std::size_t>(owner)].kept;
    }
    // The slot's description is the last pass's, which holds only for the
    // node that had this slot then.
    if (index >= described_.size()) {
        described_.resize(index + 1, 0);
        descriptions_.resize(index + 1);
    }
    if (index >= last_entries_.size() || last_entries_[index] != slot.entry) described_[index] = 0;
    if (with_scratch) {
        slot.scratch = slot.fresh ? slot.kept : take_scratch();
        described_[index] = 0;
    }
    slot.owner = owner;
    slots_.push_back(std::move(slot));
    return static_cast<int>(slots_.size() - 1);
}

void KeptYogaTree::start_stamping() {
    if (stamping_) return;
    stamping_ = true;
    for (std::size_t i = 1; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        slot.entry->stamp = stamp_;
        slot.entry->desired_owner = slots_[static_cast<std::size_t>(slot.owner)].kept;
    }
}

void KeptYogaTree::attach_scratch(int index) {
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    if (slot.scratch == nullptr) slot.scratch = slot.fresh ? slot.kept : take_scratch();
    described_[static_cast<std::size_t>(index)] = 0;
}

const NodeDescription* KeptYogaTree::description(int index) const {
    const std::size_t i = static_cast<std::size_t>(index);
    return i < described_.size() && described_[i] != 0 ? &descriptions_[i] : nullptr;
}

bool KeptYogaTree::same_place(int index) const {
    auto same = [&](int s) {
        const std::size_t i = static_cast<std::size_t>(s);
        return i < last_entries_.size() && slots_[i].entry == last_entries_[i] && slots_[i].owner == last_owners_[i];
    };
    if (!same(index)) return false;
    const int owner = slots_[static_cast<std::size_t>(index)].owner;
    if (owner <= 0) return true;
    if (!same(owner)) return false;
    const int grand = slots_[static_cast<std::size_t>(owner)].owner;
    return grand <= 0 || same(grand);
}

void KeptYogaTree::describe(int index, const NodeDescription& description) {
    const std::size_t i = static_cast<std::size_t>(index);
    if (i >= described_.size()) {
        described_.resize(i + 1, 0);
        descriptions_.resize(i + 1);
    }
    descriptions_[i] = description;
    described_[i] = 1;
}

void KeptYogaTree::finish(int index) {
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    if (slot.scratch == nullptr) return;
    const YGUnit basis = YGNodeStyleGetFlexBasis(slot.scratch).unit;
    const std::size_t i = static_cast<std::size_t>(index);
    if (i >= given_basis_.size()) given_basis_.resize(i + 1, 0);
    given_basis_[i] = basis == YGUnitPoint || basis == YGUnitPercent;
    if (slot.scratch != slot.kept) {
        YGNodeCopyStyle(slot.kept, slot.scratch);
        free_scratch_.push_back(slot.scratch);
    }
    slot.scratch = nullptr;
}

void KeptYogaTree::set_measure(int index, const MeasureParams& params, std::string_view text, bool measures,
                               bool baseline) {
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    slot.params = params;
    slot.text = text;
    slot.want_measure = measures;
    slot.want_baseline = baseline;
}

// Before the child lists change: a node that will have children must not
// keep a measure function.
void KeptYogaTree::drop_lost_measures() {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (slot.want_measure || (kept_from_last_pass(i) && (last_callbacks_[i] & kMeasures) == 0)) continue;
        Entry& e = *slot.entry;
        if (!e.measures) continue;
        YGNodeMarkDirty(e.node);
        YGNodeSetMeasureFunc(e.node, nullptr);
        e.measures = false;
    }
}

// Each kept node gets the children its slot lists, in order. Leaving children
// go first everywhere, so a child that moves never has two owners; a list
// that only gained or lost children is patched, keeping the layout caches of
// the children that stay.
void KeptYogaTree::sync_children() {
    const std::size_t n = slots_.size();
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
// the callbacks read.
void KeptYogaTree::apply_measures(YGMeasureFunc measure, YGBaselineFunc baseline) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        const bool wants_data = slot.want_measure || slot.want_baseline;
        // A node that had neither callback nor text and gets none is as it was.
        if (!wants_data && kept_from_last_pass(i) && (last_callbacks_[i] & (kBaseline | kText)) == 0) continue;
        Entry& e = *slot.entry;
        const bool data_changed = wants_data && !(e.context.params == slot.params && e.context.text == slot.text);
        if (data_changed) {
            e.context.params = slot.params;
            e.context.text.assign(slot.text);
        }
        if (!wants_data && !e.context.text.empty()) e.context = MeasureContext{};
        bool dirty = false;
        if (slot.want_measure && !e.measures) {
            YGNodeSetMeasureFunc(e.node, measure);
            e.measures = true;
            dirty = true;
        } else if (slot.want_measure && data_changed) {
            dirty = true;
        }
        if (slot.want_baseline != e.baseline) {
            YGNodeSetBaselineFunc(e.node, slot.want_baseline ? baseline : nullptr);
            e.baseline = slot.want_baseline;
            dirty = true;
        } else if (slot.want_baseline && data_changed) {
            dirty = true;
        }
        if (dirty) force_dirty(e.node);
    }
}

void KeptYogaTree::free_stale() {
    if (nodes_.size() + 1 == slots_.size()) return;
    for (auto it = nodes_.begin(); it != nodes_.end();) {
        if (it->second.stamp == stamp_) {
            ++it;
            continue;
        }
        YGNodeFree(it->second.node);
        it = nodes_.erase(it);
    }
}

// Yoga computes a given flex basis (px or percent) of a clean node once and
// keeps it, even where its container's size has changed since; a fresh tree
// computes it anew in each layout. Dirtying such nodes drops the kept basis,
// so each layout computes it as a fresh tree does.
void KeptYogaTree::dirty_given_flex_bases() {
    // A slot without a scratch kept its node and style from the last pass
    // in the same slot, and so its mark.
    given_basis_.resize(slots_.size(), 0);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (given_basis_[i] != 0) force_dirty(slots_[i].kept);
    }
}

// The kept nodes hold the last pass's child lists (nothing else changes
// them), so the same nodes under the same owners in the same order, with no
// node left over, need no child list touched.
bool KeptYogaTree::same_structure_as_last_pass() const {
    if (slots_.size() != last_entries_.size() || nodes_.size() + 1 != slots_.size()) return false;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].entry != last_entries_[i] || slots_[i].owner != last_owners_[i]) return false;
    }
    return true;
}

void KeptYogaTree::commit(YGMeasureFunc measure, YGBaselineFunc baseline) {
    for (std::size_t i = 0; i < slots_.size(); ++i) finish(static_cast<int>(i));
    drop_lost_measures();
    if (!same_structure_as_last_pass()) {
        start_stamping();
        sync_children();
        reads_kept_ = false;
    }
    reads_.resize(slots_.size());
    apply_measures(measure, baseline);
    dirty_given_flex_bases();
    free_stale();
    described_.resize(slots_.size(), 0);
    descriptions_.resize(slots_.size());
    last_keys_.resize(slots_.size());
    last_entries_.resize(slots_.size());
    last_owners_.resize(slots_.size());
    last_nodes_.resize(slots_.size());
    last_callbacks_.resize(slots_.size());
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        // What apply_measures() left in the record.
        const Slot& slot = slots_[i];
        const bool text = (slot.want_measure || slot.want_baseline) && !slot.text.empty();
        last_callbacks_[i] = static_cast<std::uint8_t>((slot.want_measure ? kMeasures : 0) |
                                                       (slot.want_baseline ? kBaseline : 0) | (text ? kText : 0));
        last_nodes_[i] = slots_[i].kept;
        last_keys_[i] = slots_[i].key;
        last_entries_[i] = slots_[i].entry;
        last_owners_[i] = slots_[i].owner;
    }
}

} // namespace orvaneui::detail
