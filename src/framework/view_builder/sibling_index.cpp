// The sibling index of open_node: a small open-addressing set of 64-bit
// values (child ids and name hashes) per open node.
#include "view_builder/sibling_index.hpp"

#include "view_builder/same_text.hpp"
#include "core/hash.hpp"

#include <bit>
#include <cstring>

namespace orvaneui::detail {

namespace {

constexpr std::uint64_t kMix = 0x9e3779b97f4a7c15ull;
constexpr unsigned kMinBits = 4;

// 0 marks a free slot, so the value 0 is stored as 1 (a shared hint at worst).
std::uint64_t stored(std::uint64_t value) { return value != 0 ? value : 1; }

} // namespace

// Three outcomes: an index that still fits and has no table only moves its count, one with a table
// inserts the children added since, and anything else is reset to an unbuilt index for the new
// owner. A smaller count also forces the reset, since single values are not removed from the
// table.
void SiblingIndex::sync(const WidgetNode& owner, std::uint64_t count, std::uint64_t epoch) {
    if (owner_ == &owner && owner_id_ == owner.id && epoch_ == epoch && covered_ <= count) {
        if (!materialized_) {
            covered_ = count;
            return;
        }
        const std::uint64_t end = count < owner.children.size() ? count : owner.children.size();
        for (; covered_ < end; ++covered_) insert_child(owner.children[covered_], {}, 0);
        covered_ = count;
        return;
    }
    // Zeroing just the taken slots leaves an empty table at its grown size, which materialize
    // reuses for the next owner.
    for (std::uint32_t slot : used_) slots_[slot] = 0;
    used_.clear();
    materialized_ = false;
    owner_ = &owner;
    owner_id_ = owner.id;
    epoch_ = epoch;
    prefix_ = fnv1a_continue_u64(kFnvOffsetBasis, owner.id);
    prefix_kind_ = WidgetKind::Root;
    // kind_prefix_ must be the state for prefix_kind_, so the 0 hashed here has to stay the
    // numeric value of WidgetKind::Root; id_prefix returns it unchecked for that kind.
    kind_prefix_ = fnv1a_continue_u64(prefix_, 0);
    covered_ = count;
}

std::uint64_t SiblingIndex::id_prefix(WidgetKind kind) {
    if (kind != prefix_kind_) {
        prefix_kind_ = kind;
        kind_prefix_ = fnv1a_continue_u64(prefix_, static_cast<std::uint64_t>(static_cast<std::int64_t>(kind)));
    }
    return kind_prefix_;
}

// A quick hash of a name, eight bytes at a time: a collision only costs a
// confirming look at the children.
std::uint64_t SiblingIndex::name_value(std::string_view name) {
    // Seeding with the length separates names whose zero-padded tails are equal, such as "a" and
    // "a" followed by a zero byte.
    std::uint64_t h = name.size() * kMix;
    std::size_t i = 0;
    for (; i + 8 <= name.size(); i += 8) {
        std::uint64_t chunk;
        std::memcpy(&chunk, name.data() + i, 8);
        h = std::rotl((h ^ chunk) * kMix, 29);
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, name.data() + i, name.size() - i);
    const std::uint64_t v = (h ^ tail) * kMix;
    return (v ^ (v >> 32)) | 1; // never 0, which means "no name"
}

bool SiblingIndex::may_hold(std::uint64_t value) {
    if (covered_ == 0) return false;
    materialize();
    return probe(stored(value));
}

// Without a table only the count rises; materialize later reads the child from the owner's list,
// so it must stand there at the covered position.
void SiblingIndex::add(const WidgetNode& child, std::string_view key, std::uint64_t key_value) {
    ++covered_;
    if (materialized_) insert_child(child, key, key_value);
}

void SiblingIndex::insert_child(const WidgetNode& child, std::string_view key, std::uint64_t key_value) {
    insert(stored(child.id));
    if (child.name.empty()) return;
    insert(key_value != 0 && same_text(child.name, key) ? key_value : name_value(child.name));
}

void SiblingIndex::materialize() {
    if (materialized_) return;
    materialized_ = true;
    // A new table has 16 slots and a shift of 60, so the top 4 bits of the product pick the slot.
    if (slots_.empty()) {
        slots_.assign(std::size_t(1) << kMinBits, 0);
        shift_ = 64 - kMinBits;
    }
    const std::uint64_t end = covered_ < owner_->children.size() ? covered_ : owner_->children.size();
    for (std::uint64_t i = 0; i < end; ++i) insert_child(owner_->children[i], {}, 0);
}

// The loop ends because insert keeps at least half of the slots free, so a miss reaches a 0.
bool SiblingIndex::probe(std::uint64_t value) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = (value * kMix) >> shift_;; i = (i + 1) & mask) {
        if (slots_[i] == value) return true;
        if (slots_[i] == 0) return false;
    }
}

void SiblingIndex::insert(std::uint64_t value) {
    // With 16 slots, 8 values fit and the next insert doubles the table first, even if its value
    // turns out to be present.
    if ((used_.size() + 1) * 2 > slots_.size()) grow();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = (value * kMix) >> shift_;; i = (i + 1) & mask) {
        if (slots_[i] == value) return;
        if (slots_[i] == 0) {
            slots_[i] = value;
            used_.push_back(static_cast<std::uint32_t>(i));
            return;
        }
    }
}

// Slot positions depend on shift_, so the values are copied out and inserted afresh. The shift
// falls by one per doubling to keep the index within the table.
void SiblingIndex::grow() {
    std::vector<std::uint64_t> values;
    values.reserve(used_.size());
    for (std::uint32_t slot : used_) values.push_back(slots_[slot]);
    slots_.assign(slots_.size() * 2, 0);
    --shift_;
    used_.clear();
    for (std::uint64_t v : values) insert(v);
}

} // namespace orvaneui::detail
