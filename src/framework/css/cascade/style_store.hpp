// Per-document storage of element styles, addressed by generation-checked
// handles, plus the table of interned font-family names.
//
// Per-slot data sits in parallel arrays so layout and painting walk compact
// records by index. Slots are never removed: released element slots go on a
// free stack and come back with the next generation; a slot released at
// generation 0xffff is retired for good, so a (slot, generation) pair never
// repeats and generation 0 is never handed out. Synthetic slots (no DOM
// element) serve anonymous blocks and live until the next reset.
//
// UI thread only.
#pragma once

#include "css/compute/animated_style.hpp"
#include "css/compute/computed_style.hpp"
#include "css/compute/element_id.hpp"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct lxb_dom_element;

namespace orvaneui::detail {

class StyleStore {
public:
    // Dirty byte of every freshly acquired slot.
    static constexpr std::uint8_t kDirtyAcquired = 31;
    // Dirty bit 0: the slot's records have not been filled yet.
    static constexpr std::uint8_t kDirtyUnfilled = 1;
    // At most this many families get their own index (0 to 254).
    static constexpr std::size_t kMaxFontFamilies = 255;

    StyleStore();

    // The element's slot, created or reused; an existing slot keeps its
    // records and only gets its dirty byte set back to kDirtyAcquired.
    ElementId acquire(lxb_dom_element* element);
    // Room for `more` further slots, `elements` of them with an element,
    // so that filling them moves no records.
    void reserve(std::size_t more, std::size_t elements);

    // Gives back the room reserve() left unfilled where it exceeds an
    // eighth of the slots (after a whole document's collection).
    void release_unused_room();

    // A new slot without element; never released, gone at the next reset.
    ElementId acquire_synthetic();
    // Frees the element's slot; nothing happens for an element without one.
    void release(lxb_dom_element* element);
    // Drops every slot and re-interns "sans" at index 0. Every earlier
    // handle becomes invalid; generations start again at 1, so holders of
    // handles must be rebuilt together with the store.
    void reset();

    // The element's current handle, or 0 when it has no slot.
    ElementId lookup(const lxb_dom_element* element) const;
    // Null unless the handle names a live slot at its current generation.
    lxb_dom_element* element_of(ElementId id) const;
    // Every live slot with an element and a non-zero state byte, in slot
    // order: the pseudo states a rebuild of the store carries over.
    std::vector<std::pair<lxb_dom_element*, std::uint8_t>> element_states() const;

    // Unchecked: only the slot index of the handle is used, so the caller
    // must hold a handle of a live slot. Inline: layout and restyle read
    // them per block.
    ComputedStyle& computed(ElementId id) { return computed_styles[checked_slot(id)]; }
    const ComputedStyle& computed(ElementId id) const { return computed_styles[checked_slot(id)]; }
    const AnimatedStyle& animated(ElementId id) const { return animated_styles[checked_slot(id)]; }
    // Writes the animated style, keeping transformed_slots() true.
    void set_animated(ElementId id, const AnimatedStyle& style);
    // How many live slots may hold a style that transforms its box (a -0
    // counts): 0 lets a transform query skip its walk up the ancestors.
    std::size_t transformed_slots() const { return transformed_slots_; }
    // Pseudo-state bits: 1 hover, 2 active, 4 focus.
    std::uint8_t& state_bits(ElementId id) { return states[checked_slot(id)]; }
    std::uint8_t state_bits(ElementId id) const { return states[checked_slot(id)]; }
    std::uint8_t& dirty(ElementId id) { return dirty_flags[checked_slot(id)]; }
    std::uint8_t dirty(ElementId id) const { return dirty_flags[checked_slot(id)]; }

    // ORs bits into the dirty byte of a valid handle; ignores any other.
    void mark_dirty(ElementId id, std::uint8_t bits);

    // The family's index, added when new; 0 ("sans") once the table is full.
    std::uint8_t intern_font_family(const std::string& name);
    // The family name; empty for an index not in the table.
    const std::string& font_family_of(std::uint8_t index) const;

    // A number that changes whenever a computed style may have moved or been
    // let go (the records grew into new room, shrank, a slot was released or
    // the store reset) and is never handed out twice in the process: while
    // it reads the same, a reference computed() gave stays valid and reads
    // the same element's style.
    std::uint64_t places() const { return places_.number; }

    // Heap bytes of the slots in use and of the element map (its nodes and
    // buckets, estimated from their layout); reserved but unused room is
    // left out, as it is never touched.
    std::size_t heap_bytes() const;

private:
    std::uint32_t append_slot(lxb_dom_element* element);
    bool valid(ElementId id) const;
    std::uint32_t checked_slot(ElementId id) const {
        const std::uint32_t slot = element_id_slot(id);
        assert(slot < generations.size() && "style handle of a slot that does not exist");
        return slot;
    }
    void clear_animated(std::uint32_t slot);
    // A new places() number.
    void moved();
    // moved() when the computed styles left `before`.
    void moved_unless(const ComputedStyle* before);

    std::vector<ComputedStyle> computed_styles;
    std::vector<AnimatedStyle> animated_styles;
    std::vector<std::uint8_t> states;
    std::vector<std::uint8_t> dirty_flags;
    std::vector<std::uint16_t> generations; // 0 free, 1 to 0xffff live
    std::vector<lxb_dom_element*> elements; // null for synthetic and free slots
    // Every live slot that has an element, and nothing else.
    std::unordered_map<const lxb_dom_element*, std::uint32_t> slot_by_element;
    // (slot | generation while live << 32); last released is reused first.
    std::vector<std::uint64_t> free_slots;
    std::vector<std::string> font_families;
    std::size_t transformed_slots_ = 0;
    // A copied or moved store holds its styles elsewhere: it takes a number
    // of its own.
    struct Places {
        std::uint64_t number = next_places();
        Places() = default;
        Places(const Places&) : number(next_places()) {}
        Places& operator=(const Places&) {
            number = next_places();
            return *this;
        }
    };
    static std::uint64_t next_places();
    Places places_;
};

} // namespace orvaneui::detail
