// The list of elements that carry a watched class token or attribute.
#include "document/watched_elements.hpp"

#include <lexbor/dom/interfaces/node.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace orvaneui::detail {
namespace {

// Class tokens and attribute names share one 32-bit mask with a bit each, so the highest shift in
// bit_of is 31. A 33rd name would shift by the full width of the type, which is undefined.
constexpr std::size_t kMaxNames = 32;
// Class writes waiting to be looked at; beyond this they are looked at at
// once, so that forgetting an element searches a short list.
constexpr std::size_t kMaxWaiting = 32;

// An attribute without a value may have no string at all, which reads as empty here. The view
// borrows the bytes, so it must not be kept across a write of that attribute.
std::string_view view(const lexbor_str_t* s) {
    return s != nullptr && s->data != nullptr ? std::string_view(reinterpret_cast<const char*>(s->data), s->length)
                                              : std::string_view();
}

bool class_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// With two watched classes, the first watched attribute has first_bit 2 and i 0, which gives 1 <<
// 2 = 4. An unknown name gives 0, so callers can OR the result in without testing it.
std::uint32_t bit_of(const std::vector<std::string_view>& names, std::string_view name, std::size_t first_bit) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return std::uint32_t(1) << (first_bit + i);
    }
    return 0;
}

} // namespace

void WatchedElements::watch(std::span<const std::string_view> classes, std::span<const std::string_view> attributes) {
    // Both kinds are counted together, since they draw on the same mask.
    if (classes_.size() + attributes_.size() + classes.size() + attributes.size() > kMaxNames) {
        std::fputs("orvaneui: too many watched names\n", stderr);
        std::abort();
    }
    for (std::string_view name : attributes) {
        if (!name.starts_with("data-")) {
            std::fputs("orvaneui: a watched attribute name must begin with data-\n", stderr);
            std::abort();
        }
    }
    // Attribute bits follow the class bits; no element is held yet, so
    // none was recorded under the bits this moves.
    classes_.insert(classes_.end(), classes.begin(), classes.end());
    attributes_.insert(attributes_.end(), attributes.begin(), attributes.end());
}

std::uint32_t WatchedElements::class_bit(std::string_view token) const { return bit_of(classes_, token, 0); }

std::uint32_t WatchedElements::attribute_bit(std::string_view name) const {
    return bit_of(attributes_, name, classes_.size());
}

std::uint32_t WatchedElements::bits_of(const lxb_dom_element_t* element) const {
    std::uint32_t bits = 0;
    for (const lxb_dom_attr_t* a = element->first_attr; a != nullptr; a = a->next) {
        if (a->node.local_name == LXB_DOM_ATTR_CLASS) {
            if (classes_.empty()) continue;
            const std::string_view list = view(a->value);
            std::size_t i = 0;
            // Splits the class value into tokens. For " a  b" the first round skips to 1 and takes
            // "a", the second skips from 2 to 4 and takes "b". Trailing white space leaves end
            // equal to i, and the test below drops that empty token.
            while (i < list.size()) {
                while (i < list.size() && class_space(list[i])) ++i;
                std::size_t end = i;
                while (end < list.size() && !class_space(list[end])) ++end;
                if (end > i) bits |= class_bit(list.substr(i, end - i));
                i = end;
            }
            continue;
        }
        if (attributes_.empty()) continue;
        std::size_t length = 0;
        const lxb_char_t* name = lxb_dom_attr_local_name(a, &length);
        if (name != nullptr) bits |= attribute_bit({reinterpret_cast<const char*>(name), length});
    }
    return bits;
}

void WatchedElements::look_at(lxb_dom_element_t* element) {
    if ((classes_.empty() && attributes_.empty()) || element == nullptr) return;
    const std::uint32_t bits = bits_of(element);
    if (bits == 0) return;
    // The index stored here is the one the push_back below fills, so nothing may be added to
    // entries_ between the two. An element already held keeps its place and its earlier bits,
    // which is what makes the list a superset.
    const auto [found, made] = slot_of_.try_emplace(element, entries_.size());
    if (made) {
        entries_.push_back({element, bits});
    } else {
        entries_[found->second].bits |= bits;
    }
}

void WatchedElements::class_written(lxb_dom_element_t* element) {
    if (element == nullptr) return;
    if (waiting_.size() >= kMaxWaiting) look_at_waiting();
    // The same element may wait more than once. Looking at it again only ORs in the same bits, so
    // duplicates need no check.
    waiting_.push_back(element);
}

void WatchedElements::custom_written(lxb_dom_element_t* element, const lxb_dom_attr_t* attr) {
    std::size_t length = 0;
    const lxb_char_t* name = lxb_dom_attr_local_name(attr, &length);
    if (name == nullptr || attribute_bit({reinterpret_cast<const char*>(name), length}) == 0) {
        // A ring of four ids: the fifth one passed over replaces the first. The zeros it starts
        // with match nothing, because attribute_written has already returned for ids below
        // LXB_DOM_ATTR__LAST_ENTRY.
        passed_over_[next_passed_over_++ % passed_over_.size()] = attr->node.local_name;
        return;
    }
    look_at(element);
}

void WatchedElements::look_at_waiting() {
    for (lxb_dom_element_t* e : waiting_) look_at(e);
    waiting_.clear();
}

void WatchedElements::forget(const lxb_dom_element_t* element) {
    // This comes before the early returns because an element can wait without having an entry.
    // Left in waiting_, its pointer would be read by look_at_waiting after the element was
    // destroyed.
    if (!waiting_.empty()) std::erase(waiting_, element);
    if (slot_of_.empty()) return;
    const auto found = slot_of_.find(element);
    if (found == slot_of_.end()) return;
    // Blanked rather than erased, so that the indices slot_of_ holds for later entries stay right.
    entries_[found->second] = {};
    slot_of_.erase(found);
    // Both conditions must hold, and the size counts blanked entries too. With 100 entries the
    // 65th drop compacts (130 > 100); with 200 it takes the 101st.
    if (++dropped_ > 64 && dropped_ * 2 > entries_.size()) compact();
}

void WatchedElements::compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.element == nullptr; });
    // Erasing kept the first-seen order but moved entries down, so each remaining element's index
    // is written again.
    for (std::size_t i = 0; i < entries_.size(); ++i) slot_of_[entries_[i].element] = i;
    dropped_ = 0;
}

void WatchedElements::clear() {
    waiting_.clear();
    passed_over_.fill(0);
    next_passed_over_ = 0;
    entries_.clear();
    slot_of_.clear();
    dropped_ = 0;
}

std::vector<lxb_dom_element_t*> WatchedElements::candidates(std::uint32_t bits) {
    std::vector<lxb_dom_element_t*> out;
    if (bits == 0) return out;
    // Without this, an element that gained a watched token since the last call would be missing
    // from the answer.
    look_at_waiting();
    for (const Entry& e : entries_) {
        if (e.element != nullptr && (e.bits & bits) != 0) out.push_back(e.element);
    }
    return out;
}

} // namespace orvaneui::detail
