// Elements by their id attribute, so that finding one by id is one hash
// lookup at any document size.
//
// The map is a superset: it holds every element of the document's tree that
// has an id, and may also hold elements that were detached but not yet
// destroyed. A lookup therefore checks each candidate (its id as it stands
// now, that it lies below the scope) and picks the first in tree order, as
// getElementById does. It never holds a destroyed element.
//
// Kept current by the DOM hooks (dom_node_hooks.hpp: every inserted node is
// added, every destroyed one dropped) and by the functions that change an
// element's id attribute, which call forget() before and add() after.
#pragma once

#include <lexbor/dom/interfaces/element.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace orvaneui::detail {

class IdMap {
public:
    // Records the element under its current id; nothing for an element
    // without one or already recorded under it.
    void add(lxb_dom_element_t* element);
    // Drops the element from under its current id (and, should that id have
    // changed unseen, from wherever it stands).
    void forget(const lxb_dom_element_t* element);
    void clear() { by_id_.clear(); }
    // A node left the tree: the answers kept for repeated ids (first_in)
    // no longer hold.
    void tree_changed() { ++generation_; }
    bool empty() const { return by_id_.empty(); }
    // Number of distinct ids recorded.
    std::size_t size() const { return by_id_.size(); }

    // The first element in tree order whose id is `id` byte for byte and that
    // is `scope` itself or lies below it; null for an empty id or none.
    lxb_dom_element_t* first_in(const lxb_dom_node_t* scope, std::string_view id) const;

    // Bytes held beyond the record itself (hash nodes, buckets, long keys).
    std::size_t heap_bytes() const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    // All elements recorded under one id: nearly always just one. The others
    // sit in a set, so that a page that repeats one id many times is not
    // quadratic to build or to tear down; with them the last answer, valid
    // while no element was added or forgotten and no node left the tree
    // (generation_) and while it still qualifies.
    struct More {
        std::unordered_set<lxb_dom_element_t*> set;
        const lxb_dom_node_t* answered_scope = nullptr;
        lxb_dom_element_t* answer = nullptr;
        std::uint64_t answered_generation = 0;
    };
    struct Holders {
        lxb_dom_element_t* first = nullptr;
        std::unique_ptr<More> more;
    };
    std::unordered_map<std::string, Holders, Hash, std::equal_to<>> by_id_;
    std::uint64_t generation_ = 1;
};

// The element's id attribute as it stands; empty when it has none.
std::string_view element_id_view(const lxb_dom_element_t* element);

} // namespace orvaneui::detail
