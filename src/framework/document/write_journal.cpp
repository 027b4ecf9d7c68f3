// The document's write journal.
#include "document/write_journal.hpp"

#include "document/dom_walk.hpp"

#include <lexbor/dom/interfaces/document.h>

namespace orvaneui::detail {

// The entry keeps only an id, which has meaning in the attribute table of the element's own
// document. The returned view points into that table and is not a copy.
std::string_view journal_entry_name(const JournalEntry& entry) {
    if (entry.element == nullptr || entry.attr == 0) return {};
    lxb_dom_document_t* owner = lxb_dom_interface_node(entry.element)->owner_document;
    const lxb_dom_attr_data_t* data = owner != nullptr ? lxb_dom_attr_data_by_id(owner->attrs, entry.attr) : nullptr;
    if (data == nullptr) return {};
    return {reinterpret_cast<const char*>(lexbor_hash_entry_str(&data->entry)), data->entry.length};
}

std::vector<lxb_dom_element_t*> WriteJournal::roots_since(std::size_t mark) const {
    std::vector<lxb_dom_element_t*> roots;
    for (std::size_t i = mark; i < entries_.size(); ++i) {
        const JournalEntry& e = entries_[i];
        if (e.element == nullptr) continue;
        lxb_dom_node_t* node = lxb_dom_interface_node(e.element);
        if (e.kind == WriteKind::ChildList || e.kind == WriteKind::Text) {
            roots.push_back(e.element);
            continue;
        }
        lxb_dom_node_t* parent = node->parent;
        if (parent == nullptr) continue;
        // An attribute write on a list item gives the list as root. On the top element, whose
        // parent is the document node, it gives the element itself. The same root may be returned
        // several times.
        roots.push_back(is_element_node(parent) ? lxb_dom_interface_element(parent) : e.element);
    }
    return roots;
}

// Clearing the pointers also keeps a new element allocated at the same address from being taken
// for the old one in note_pending.
void WriteJournal::forget(const lxb_dom_element_t* element) {
    for (JournalEntry& e : entries_) {
        if (e.element == element) e.element = nullptr;
    }
    for (PendingWrite& w : pending_writes) {
        if (w.element == element) w.element = nullptr;
    }
    for (PendingText& t : pending_texts) {
        if (t.element == element) t.element = nullptr;
    }
}

void WriteJournal::note_pending(lxb_dom_element_t* element, std::string_view name, std::string_view old_value,
                                std::string_view value, bool is_set, bool gen_hit, const BlockHint& block) {
    // The first old value is kept: writing "b" and then "c" over "a" leaves one record from "a" to
    // "c". The value, set state and block follow the latest write, while gen_hit stays true once
    // any write raised it.
    for (PendingWrite& w : pending_writes) {
        if (w.element != element || w.name != name) continue;
        w.value.assign(value);
        w.is_set = is_set;
        w.gen_hit = w.gen_hit || gen_hit;
        w.block = block;
        return;
    }
    pending_writes.push_back(
        PendingWrite{element, std::string(name), std::string(old_value), std::string(value), is_set, gen_hit, block});
    owed_ |= kOwesExact;
}

} // namespace orvaneui::detail
