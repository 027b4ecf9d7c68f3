/*
 * Keeps recent resolved styles in a ring buffer and chains those made under the same parent token
 * from newest to oldest. A lookup walks that chain; after a miss, the caller's own result is
 * stored with remember(), and final_token() turns the finished style into the token under which
 * children are looked up. Tokens index last_entry_, so one that was not issued here finds and
 * stores nothing.
 */
#include "document/style_share.hpp"

#include "css/cascade/matched_style_equality.hpp"
#include "css/compute/resolved_style_identity.hpp"

namespace orvaneui::detail {

namespace {

// The resolver reads the qualified name (textarea and input start apart).
bool same_tag(const lxb_dom_element_t* a, const lxb_dom_element_t* b) {
    return a->node.local_name == b->node.local_name && a->node.ns == b->node.ns &&
           a->qualified_name == b->qualified_name;
}

} // namespace

std::uint32_t StyleShare::fresh_token() {
    last_entry_.push_back(kNone);
    return std::uint32_t(last_entry_.size() - 1);
}

const StyleShare::Entry* StyleShare::kept(std::uint32_t number) const {
    // With next_number_ at 5000, entry 904 is still kept (5000 - 904 = 4096) and 903 is not;
    // number 5000 will reuse slot 904.
    if (number == kNone || number >= next_number_ || next_number_ - number > kCapacity) return nullptr;
    const Entry& entry = entries_[number % kCapacity];
    return entry.number == number ? &entry : nullptr;
}

StyleShare::Entry* StyleShare::kept(std::uint32_t number) {
    return const_cast<Entry*>(static_cast<const StyleShare*>(this)->kept(number));
}

std::uint32_t StyleShare::find(std::uint32_t parent_token, const lxb_dom_element_t* element) const {
    if (element == nullptr || parent_token >= last_entry_.size()) return kNone;
    std::uint32_t at = last_entry_[parent_token];
    for (int seen = 0; seen < kLookBack; ++seen) {
        const Entry* entry = kept(at);
        // Links only lead to smaller numbers, so once one is overwritten everything behind it is
        // too.
        if (entry == nullptr) break;
        if (same_tag(entry->element, element) && same_matched_styles(entry->element, element)) return at;
        at = entry->previous;
    }
    return kNone;
}

std::uint32_t StyleShare::remember(std::uint32_t parent_token, const lxb_dom_element_t* element,
                                   const ResolvedStyle& resolved) {
    if (element == nullptr || parent_token >= last_entry_.size() || next_number_ == kNone) return kNone;
    const std::uint32_t number = next_number_++;
    // Until the ring is full, the new slot's index equals number. Growing may move the entries,
    // which ends references taken from resolved().
    if (entries_.size() < kCapacity) entries_.emplace_back();
    Entry& entry = entries_[number % kCapacity];
    entry.number = number;
    entry.parent_token = parent_token;
    entry.previous = last_entry_[parent_token];
    entry.element = element;
    entry.resolved = resolved;
    entry.final_token = kNone;
    entry.final_style = ResolvedStyle{};
    last_entry_[parent_token] = number;
    return number;
}

std::uint32_t StyleShare::final_token(std::uint32_t entry, const ResolvedStyle& final_style) {
    Entry* source = kept(entry);
    if (source == nullptr) return fresh_token();
    if (source->final_token != kNone) {
        // Only the first final style is stored; a differing one gets a fresh token at each call,
        // even if repeated.
        return identical_styles(source->final_style, final_style) ? source->final_token : fresh_token();
    }
    source->final_token = fresh_token();
    source->final_style = final_style;
    return source->final_token;
}

} // namespace orvaneui::detail
