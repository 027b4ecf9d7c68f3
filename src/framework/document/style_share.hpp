// Resolved styles handed from one element to a later one during a walk of
// the block list builder, so that an element whose resolve would repeat a
// sibling's or a cousin's takes that result instead of resolving again.
//
// Invariants: a token names one parent style value. Two frames get the same
// token only when their final styles are identical (identical_styles), so
// elements under the same token resolve against the same parent. An entry
// is offered to an element only when the two have the same tag and the same
// matched style trees (same_matched_styles): with the parent style, that is
// everything the resolver reads, so the shared result is the one a resolve
// would give. Element pointers are compared, never dereferenced after the
// walk; the record lives for one walk and keeps its latest kCapacity
// entries only, so its memory does not grow with the page.
#pragma once

#include "css/compute/resolved_style.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <cstdint>
#include <vector>

namespace orvaneui::detail {

class StyleShare {
public:
    static constexpr std::uint32_t kNone = 0xffffffffu;

    // A token no style has had so far.
    std::uint32_t fresh_token();

    // The entry whose resolved style `element` takes under a parent style
    // of `parent_token`, or kNone. Entries are named by numbers that are
    // never reused.
    std::uint32_t find(std::uint32_t parent_token, const lxb_dom_element_t* element) const;
    // Only for an entry find() has just given.
    const ResolvedStyle& resolved(std::uint32_t entry) const { return entries_[entry % kCapacity].resolved; }

    // Offers what `element` resolved to under `parent_token` to the
    // elements after it; the new entry.
    std::uint32_t remember(std::uint32_t parent_token, const lxb_dom_element_t* element,
                           const ResolvedStyle& resolved);

    // The token of a final style made from the entry's resolved style: the
    // token of an earlier identical one made from it, else a fresh one.
    // kNone as entry gives a fresh token.
    std::uint32_t final_token(std::uint32_t entry, const ResolvedStyle& final_style);

    // How many earlier elements under one parent token find() looks at.
    static constexpr int kLookBack = 16;
    // How many entries are kept; older ones are overwritten and no longer
    // offered.
    static constexpr std::uint32_t kCapacity = 4096;

private:
    struct Entry {
        std::uint32_t number = kNone; // the entry's number, which names it while kept
        std::uint32_t parent_token = 0;
        std::uint32_t previous = kNone; // the entry before it under the same parent token
        const lxb_dom_element_t* element = nullptr;
        ResolvedStyle resolved;
        std::uint32_t final_token = kNone;
        ResolvedStyle final_style; // meaningful once final_token is set
    };

    // The entry numbered n sits at n % kCapacity while n is one of the
    // latest kCapacity numbers.
    Entry* kept(std::uint32_t number);
    const Entry* kept(std::uint32_t number) const;

    std::vector<Entry> entries_;
    std::uint32_t next_number_ = 0;
    std::vector<std::uint32_t> last_entry_; // per token, its latest entry
};

} // namespace orvaneui::detail
