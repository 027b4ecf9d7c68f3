// The slots that hold the state of the subsystems above the document.
#include "document/state_slots.hpp"

namespace orvaneui::detail {

StateSlots::~StateSlots() {
    // Each entry is emptied as soon as its record is gone, so a call that reaches the slots while
    // a later record is being destroyed skips it.
    for (Entry& entry : entries_) {
        if (entry.record != nullptr && entry.ops->destroy != nullptr) entry.ops->destroy(entry.record);
        entry = {};
    }
}

void StateSlots::put(StateSlot slot, void* record, const StateSlotOps* ops) const {
    Entry& entry = entries_[std::size_t(slot)];
    entry.record = record;
    entry.ops = ops;
    // Recounted from the entries rather than incremented, so a null record leaves its slot counted
    // as empty.
    filled_ = 0;
    for (const Entry& e : entries_) filled_ += e.record != nullptr ? 1 : 0;
}

void StateSlots::notify(DocumentImpl& doc, DocumentEvent event) const {
    each([&](const Entry& entry) {
        if (entry.ops->notify != nullptr) entry.ops->notify(entry.record, doc, event);
    });
}

bool StateSlots::holds_elements() const {
    // A plain loop instead of each(), which can't stop at the first record that answers true. A
    // record without this operation counts as naming no element.
    for (const Entry& entry : entries_) {
        if (entry.record != nullptr && entry.ops->holds_elements != nullptr && entry.ops->holds_elements(entry.record)) {
            return true;
        }
    }
    return false;
}

void StateSlots::element_leaving(const lxb_dom_element_t* element) const {
    each([&](const Entry& entry) {
        if (entry.ops->element_leaving != nullptr) entry.ops->element_leaving(entry.record, element);
    });
}

void StateSlots::displace(const lxb_dom_element_t* element, int block, Transform2D& m) const {
    // The records compose onto the same m in slot order, so Interaction's offset is already in m
    // when Dock adds its own.
    each([&](const Entry& entry) {
        if (entry.ops->displace != nullptr) entry.ops->displace(entry.record, element, block, m);
    });
}

bool StateSlots::displacing() const {
    bool any = false;
    // each() still visits the remaining slots after a hit, but the short circuit on any stops
    // asking them.
    each([&](const Entry& entry) { any = any || (entry.ops->displacing != nullptr && entry.ops->displacing(entry.record)); });
    return any;
}

} // namespace orvaneui::detail
