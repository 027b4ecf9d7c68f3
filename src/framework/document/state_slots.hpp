// Slots through which the subsystems above the document keep state of their
// own in it (interaction's pointer, drag and editing records, dock's gesture
// records and placements, and room for drawing) without the document knowing
// their types.
//
// Invariants:
// - A slot is empty until its subsystem first asks for its record; the
//   subsystem's accessor (const or not) makes it then, at its idle values
//   (see `slot_record`). Making it changes nothing the document shows, so a
//   const document may make it too.
// - The document calls into a record only through its `StateSlotOps`: it
//   announces the events below, asks whether the record names any element
//   and tells it of every element that leaves the DOM. Records are made and
//   read on the document's thread only.
// - Records outlive the lexbor document: the record's destructor drops the
//   lexbor document first, whose node hooks still reach the records.
#pragma once

#include "orvaneui/transform_2d.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace orvaneui::detail {

struct DocumentImpl;

// Which subsystem a slot belongs to.
enum class StateSlot : std::uint8_t {
    Interaction = 0,
    Dock = 1,
    Drawing = 2,
};
inline constexpr std::size_t kStateSlotCount = 3;

// What the document tells the records about itself.
enum class DocumentEvent : std::uint8_t {
    // set_html drops the previous content (before the new one is parsed).
    ContentForgotten = 0,
    // The blocks were rebuilt from the live DOM keeping every element's state
    // bits: block indices held are stale, the hover and active chains are
    // derived again from the state bits.
    BlocksRecollected = 1,
    // The whole document was rebuilt after structural surgery: hover and
    // active no longer name a block (focus stays).
    HoverForgotten = 2,
    // DocumentScript::UiControls was detached.
    ControlsDetached = 3,
};

// The operations of one record; a subsystem has one static table.
struct StateSlotOps {
    void (*destroy)(void* record) = nullptr;
    void (*notify)(void* record, DocumentImpl& doc, DocumentEvent event) = nullptr;
    // Whether the record names some element; while no record does, a detach
    // skips the walk over the detached subtree.
    bool (*holds_elements)(const void* record) = nullptr;
    // The element leaves the DOM (detached or destroyed): whatever names it
    // goes back to idle, so an element made later at the same address
    // inherits nothing.
    void (*element_leaving)(void* record, const lxb_dom_element_t* element) = nullptr;
    // Composes onto m the offset a gesture gives the block's box without a
    // relayout; null for a subsystem that moves no boxes.
    void (*displace)(const void* record, const lxb_dom_element_t* element, int block, Transform2D& m) = nullptr;
    // Whether displace moves some box right now (a hit index built from the
    // laid-out boxes is then stale); null when it never does.
    bool (*displacing)(const void* record) = nullptr;
};

class StateSlots {
public:
    struct Entry {
        void* record = nullptr;
        const StateSlotOps* ops = nullptr;
    };

    StateSlots() = default;
    ~StateSlots();
    StateSlots(const StateSlots&) = delete;
    StateSlots& operator=(const StateSlots&) = delete;

    void* get(StateSlot slot) const { return entries_[std::size_t(slot)].record; }

    // Takes ownership of the record; the slot must be empty. Const because
    // records are made on first ask (see `slot_record`).
    void put(StateSlot slot, void* record, const StateSlotOps* ops) const;

    // Every filled slot, in slot order.
    template <class F>
    void each(F&& f) const {
        for (const Entry& entry : entries_) {
            if (entry.record != nullptr) f(entry);
        }
    }

    // Whether any slot is filled at all (the common case of a document
    // nobody interacted with answers false).
    bool any() const { return filled_ != 0; }

    void notify(DocumentImpl& doc, DocumentEvent event) const;
    bool holds_elements() const;
    void element_leaving(const lxb_dom_element_t* element) const;
    void displace(const lxb_dom_element_t* element, int block, Transform2D& m) const;
    bool displacing() const;

private:
    mutable std::array<Entry, kStateSlotCount> entries_{};
    mutable std::uint8_t filled_ = 0;
};

// The record of type Record in the document's slot Record::kSlot, made as
// Record(doc) with its operations Record::kOps when the slot is still empty.
// For the accessors of the subsystems that own the records; `Doc` is
// DocumentImpl, complete where the accessor is defined.
template <class Record, class Doc>
Record& slot_record(const Doc& doc) {
    const StateSlots& slots = doc.state_slots;
    if (void* record = slots.get(Record::kSlot)) return *static_cast<Record*>(record);
    Record* made = new Record(doc);
    slots.put(Record::kSlot, made, &Record::kOps);
    return *made;
}

// An ops table whose destroy deletes a Record; the rest the subsystem fills.
template <class Record>
void delete_slot_record(void* record) {
    delete static_cast<Record*>(record);
}

} // namespace orvaneui::detail
