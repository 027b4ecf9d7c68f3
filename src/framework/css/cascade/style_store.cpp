/*
 * Keeps the per-element style data in parallel arrays that share one slot number. An ElementId
 * pairs the slot with a generation, and release zeroes the slot's generation, so handles to it go
 * stale at once; a later acquire may reuse the slot under the next generation. slot_by_element
 * leads from an element to its slot, while boxes without an element have a slot but no map entry.
 * Each operation that adds, clears or drops slots has to treat all the arrays alike. The places
 * number is renewed whenever computed styles move in memory or a slot is given up.
 */
#include "css/cascade/style_store.hpp"

#include <algorithm>
#include <atomic>

#include <cassert>
#include <cstddef>
#include <cstring>

namespace orvaneui::detail {

namespace {

// The highest generation the 16 bits hold; a slot that reaches it is retired on release.
constexpr std::uint16_t kLastGeneration = 0xffff;

// The places() numbers of every store of the process, handed out once each.
std::atomic<std::uint64_t> places_counter{1};

// Gives font_family_of something to refer to when the index is out of range.
const std::string& empty_family() {
    static const std::string empty;
    return empty;
}

} // namespace

StyleStore::StyleStore() {
    // Index 0 is "sans" from the start and again after reset, which lets intern_font_family fall
    // back to 0 when the table is full.
    font_families.emplace_back("sans");
}

// Relaxed order is enough, as only the uniqueness of the number matters and no other data is
// published through it.
std::uint64_t StyleStore::next_places() { return places_counter.fetch_add(1, std::memory_order_relaxed); }

void StyleStore::moved() { places_.number = next_places(); }

// Takes the address the array had before an operation that may reallocate it; if the array stayed
// in place, the number stays too.
void StyleStore::moved_unless(const ComputedStyle* before) {
    if (computed_styles.data() != before) moved();
}

// The arrays grow together here, and the size of generations serves as the slot count. The
// generation starts at 1 because 0 marks a slot without an owner. The map is left to the caller,
// as a synthetic slot must not enter it.
std::uint32_t StyleStore::append_slot(lxb_dom_element* element) {
    const auto slot = std::uint32_t(generations.size());
    const ComputedStyle* before = computed_styles.data();
    computed_styles.emplace_back();
    moved_unless(before);
    animated_styles.emplace_back();
    states.push_back(0);
    dirty_flags.push_back(kDirtyAcquired);
    generations.push_back(1);
    elements.push_back(element);
    return slot;
}

ElementId StyleStore::acquire(lxb_dom_element* element) {
    // A null element cannot be a map key without breaking lookup(nullptr);
    // it gets a slot of its own like any element-less box.
    if (element == nullptr) return acquire_synthetic();

    if (auto it = slot_by_element.find(element); it != slot_by_element.end()) {
        const std::uint32_t slot = it->second;
        // An element that already has a slot keeps its style, state bits and generation, so
        // earlier handles stay valid; it is only marked dirty again.
        dirty_flags[slot] = kDirtyAcquired;
        return make_element_id(slot, generations[slot]);
    }

    if (!free_slots.empty()) {
        // An entry holds the slot in its low 32 bits and the generation it last had above them:
        // slot 5 released at generation 2 is 0x200000005 and comes back as slot 5, generation 3.
        // The increment cannot wrap, since release queues no slot at the last generation.
        const std::uint64_t entry = free_slots.back();
        free_slots.pop_back();
        const auto slot = std::uint32_t(entry);
        const auto generation = std::uint16_t(std::uint16_t(entry >> 32) + 1);
        computed_styles[slot] = ComputedStyle{};
        clear_animated(slot);
        states[slot] = 0;
        dirty_flags[slot] = kDirtyAcquired;
        generations[slot] = generation;
        elements[slot] = element;
        slot_by_element.emplace(element, slot);
        return make_element_id(slot, generation);
    }

    const std::uint32_t slot = append_slot(element);
    slot_by_element.emplace(element, slot);
    return make_element_id(slot, 1);
}

namespace {

// Grows geometrically even when asked for a little more, so that repeated
// requests stay amortised.
template <class Vector>
void reserve_at_least(Vector& v, std::size_t n) {
    // With a capacity of 100, a request for 101 reserves 200, while one for 350 reserves exactly
    // 350.
    if (n > v.capacity()) v.reserve(std::max(n, v.capacity() * 2));
}

} // namespace

// `more` counts slots beyond the present ones, and `element_slots` those among them that will also
// need a map entry; synthetic boxes need none. Free slots are not deducted, so the room may turn
// out larger than needed.
void StyleStore::reserve(std::size_t more, std::size_t element_slots) {
    const std::size_t total = generations.size() + more;
    const ComputedStyle* before = computed_styles.data();
    reserve_at_least(computed_styles, total);
    moved_unless(before);
    reserve_at_least(animated_styles, total);
    reserve_at_least(states, total);
    reserve_at_least(dirty_flags, total);
    reserve_at_least(generations, total);
    reserve_at_least(elements, total);
    // Rehashes only when the expected entries outnumber the buckets, which is where the map's
    // default load factor of 1 would force it anyway.
    if (slot_by_element.size() + element_slots > slot_by_element.bucket_count()) {
        slot_by_element.reserve(slot_by_element.size() + element_slots);
    }
}

namespace {

template <class Vector>
void shrink_when_slack(Vector& v) {
    // Slack of up to an eighth of the size is left alone, as shrinking copies the array: 800
    // entries in room for 900 stay put, in room for 901 they are moved.
    if (v.capacity() - v.size() > v.size() / 8) v.shrink_to_fit();
}

} // namespace

void StyleStore::release_unused_room() {
    const ComputedStyle* before = computed_styles.data();
    shrink_when_slack(computed_styles);
    // Shrinking can move the styles just as growing can, so the places number has to follow.
    moved_unless(before);
    shrink_when_slack(animated_styles);
    shrink_when_slack(states);
    shrink_when_slack(dirty_flags);
    shrink_when_slack(generations);
    shrink_when_slack(elements);
}

// Always appends and never draws on the free list. With no map entry, release cannot reach the
// slot, so it stays taken until reset.
ElementId StyleStore::acquire_synthetic() {
    return make_element_id(append_slot(nullptr), 1);
}

void StyleStore::release(lxb_dom_element* element) {
    auto it = slot_by_element.find(element);
    if (it == slot_by_element.end()) return;
    const std::uint32_t slot = it->second;
    // Slot and generation are read before the map entry is erased and the generation zeroed; the
    // free list entry below needs both.
    const std::uint16_t generation = generations[slot];
    slot_by_element.erase(it);
    // The array does not move here, but the slot stops holding this element's style and may later
    // hold another's, so places remembered under the old number must not be used.
    moved();
    computed_styles[slot] = ComputedStyle{};
    clear_animated(slot);
    states[slot] = 0;
    dirty_flags[slot] = 0;
    // No valid handle has generation 0, so this makes every handle to the slot stale, even if the
    // slot is never reused.
    generations[slot] = 0;
    elements[slot] = nullptr;
    // Reusing a slot past 0xffff would wrap to 0 or repeat an old handle.
    if (generation != kLastGeneration) free_slots.push_back(std::uint64_t(slot) | (std::uint64_t(generation) << 32));
}

// Generations start over at 1, so a handle from before the reset can equal a new one: slot 0,
// generation 1 comes back with the first acquire. Callers have to drop their handles and font
// family indexes along with the contents.
void StyleStore::reset() {
    moved();
    computed_styles.clear();
    animated_styles.clear();
    // Zeroed directly, since the animated styles it counts are dropped without going through
    // clear_animated.
    transformed_slots_ = 0;
    states.clear();
    dirty_flags.clear();
    generations.clear();
    elements.clear();
    slot_by_element.clear();
    free_slots.clear();
    font_families.clear();
    font_families.emplace_back("sans");
}

std::size_t StyleStore::heap_bytes() const {
    constexpr std::size_t kPerSlot = sizeof(ComputedStyle) + sizeof(AnimatedStyle) + 2 * sizeof(std::uint8_t) +
                                     sizeof(std::uint16_t) + sizeof(lxb_dom_element*);
    // A map node holds the key, the slot, the link and the cached hash.
    constexpr std::size_t kNode = sizeof(void*) + sizeof(std::uint32_t) + 2 * sizeof(void*);
    // The slot arrays are counted by size, so their spare room is left out, while released slots
    // still count.
    std::size_t bytes = generations.size() * kPerSlot + slot_by_element.size() * kNode +
                        slot_by_element.bucket_count() * sizeof(void*) + free_slots.capacity() * sizeof(std::uint64_t);
    for (const std::string& family : font_families) bytes += sizeof(std::string) + family.capacity();
    return bytes;
}

ElementId StyleStore::lookup(const lxb_dom_element* element) const {
    auto it = slot_by_element.find(element);
    if (it == slot_by_element.end()) return 0;
    return make_element_id(it->second, generations[it->second]);
}

bool StyleStore::valid(ElementId id) const {
    const std::uint16_t generation = element_id_generation(id);
    const std::uint32_t slot = element_id_slot(id);
    // Generation 0 is refused first, because a released slot stores 0 and would otherwise match.
    // The bounds check catches handles to slots that a reset has removed.
    return generation != 0 && slot < generations.size() && generations[slot] == generation;
}

lxb_dom_element* StyleStore::element_of(ElementId id) const {
    return valid(id) ? elements[element_id_slot(id)] : nullptr;
}

// Lists the elements with a state bit set, in slot order, which need not be document order since
// slots are reused. Slots without an element are passed over.
std::vector<std::pair<lxb_dom_element*, std::uint8_t>> StyleStore::element_states() const {
    std::vector<std::pair<lxb_dom_element*, std::uint8_t>> out;
    for (std::size_t slot = 0; slot < generations.size(); ++slot) {
        if (generations[slot] != 0 && states[slot] != 0 && elements[slot] != nullptr) {
            out.emplace_back(elements[slot], states[slot]);
        }
    }
    return out;
}

namespace {

// Whether the translate, scale and rotate fields differ bit for bit from the
// identity's: a cheap, conservative has_local_transform (-0 counts), the
// same test on the way in and out so that the count stays exact.
bool moves_box(const AnimatedStyle& s) {
    // The comparison reads seven floats in a row from translate_x on, so rotate has to remain the
    // seventh of them; the assert stops the build if the fields are moved apart.
    static_assert(offsetof(AnimatedStyle, rotate) == offsetof(AnimatedStyle, translate_x) + 6 * sizeof(float));
    static const AnimatedStyle identity{};
    return std::memcmp(&s.translate_x, &identity.translate_x, 7 * sizeof(float)) != 0;
}

} // namespace

void StyleStore::clear_animated(std::uint32_t slot) {
    // The count has to be taken down while the old style is still there to be tested; every
    // overwrite of an animated style must adjust it like this.
    transformed_slots_ -= std::size_t(moves_box(animated_styles[slot]));
    animated_styles[slot] = AnimatedStyle{};
}

void StyleStore::set_animated(ElementId id, const AnimatedStyle& style) {
    AnimatedStyle& stored = animated_styles[checked_slot(id)];
    // The count changes only when the slot crosses between identity and transformed: from 3,
    // replacing an identity style with a scaled one gives 4, and another scaled one after that
    // leaves it at 4.
    transformed_slots_ += std::size_t(moves_box(style));
    transformed_slots_ -= std::size_t(moves_box(stored));
    stored = style;
}

void StyleStore::mark_dirty(ElementId id, std::uint8_t bits) {
    // A stale handle is ignored, so the bits cannot land on an element that has since taken over
    // the slot.
    if (valid(id)) dirty_flags[element_id_slot(id)] |= bits;
}

// Names are compared exactly, and the index of a known name is returned again. A new name that
// finds the table full gets 0, which is "sans". The result is one byte, so kMaxFontFamilies must
// not exceed 256.
std::uint8_t StyleStore::intern_font_family(const std::string& name) {
    for (std::size_t i = 0; i < font_families.size(); ++i) {
        if (font_families[i] == name) return std::uint8_t(i);
    }
    if (font_families.size() >= kMaxFontFamilies) return 0;
    font_families.push_back(name);
    return std::uint8_t(font_families.size() - 1);
}

const std::string& StyleStore::font_family_of(std::uint8_t index) const {
    return index < font_families.size() ? font_families[index] : empty_family();
}

} // namespace orvaneui::detail
