// What the first children of an open node carry, so that open_node can tell
// in constant time whether a key or an unkeyed id repeats among the siblings
// opened before it. A probe that misses proves that none has the value; a
// hit is only a hint, which the caller confirms against the children.
#pragma once

#include "orvaneui/widget_node.hpp"

#include <cstdint>
#include <string_view>
#include <vector>

namespace orvaneui::detail {

class SiblingIndex {
public:
    // Makes the index describe the first `count` children of `owner`. It is
    // kept when it already describes a prefix of them (same node, same id,
    // same epoch, no more than `count` covered) and rebuilt otherwise; the
    // epoch changes whenever a covered child may have been renamed.
    void sync(const WidgetNode& owner, std::uint64_t count, std::uint64_t epoch);
    // The FNV-1a state after the owner's id and the kind, where a child's id
    // goes on with its key or call site. Siblings mostly share one kind, so
    // the last one is kept.
    std::uint64_t id_prefix(WidgetKind kind);
    // False when no covered child has this id, or a name of this value.
    bool may_hold(std::uint64_t value);
    // Covers the owner's next child, whose id and name are final. `key` and
    // its name_value (0: not computed) spare hashing a name equal to the key.
    void add(const WidgetNode& child, std::string_view key, std::uint64_t key_value);
    // What a name is filed under; never 0.
    static std::uint64_t name_value(std::string_view name);

private:
    void insert_child(const WidgetNode& child, std::string_view key, std::uint64_t key_value);
    void materialize();
    void insert(std::uint64_t value);
    bool probe(std::uint64_t value) const;
    void grow();

    const WidgetNode* owner_ = nullptr;
    StableId owner_id_ = 0;
    std::uint64_t epoch_ = 0;
    std::uint64_t prefix_ = 0; // after the owner's id
    WidgetKind prefix_kind_ = WidgetKind::Root;
    std::uint64_t kind_prefix_ = 0; // after the owner's id and prefix_kind_
    std::uint64_t covered_ = 0;
    // The table is built on the first probe: a node whose children never ask
    // (a chain, a single child) costs nothing.
    bool materialized_ = false;
    std::vector<std::uint64_t> slots_; // open addressing, 0 = free, size a power of two
    std::vector<std::uint32_t> used_;  // taken slots, so clearing costs what was added
    unsigned shift_ = 64;
};

} // namespace orvaneui::detail
