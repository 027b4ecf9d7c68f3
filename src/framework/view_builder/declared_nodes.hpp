// Where the nodes a pass opened stand, so that a lookup by id during the
// pass (a handler bound through the ref a widget call just returned) costs
// a probe and a few steps down, not a walk of the whole tree.
//
// Noting a node is one append; the id index is filled from the notes only
// when a lookup comes, so a pass that looks nothing up pays little more.
// Notes are never trusted: a lookup follows them from a live node (an
// open one, or the root) down by position and checks the id at every step,
// so a node that moved or went since it was noted is not found (the caller
// then walks the tree as it would without notes).
#pragma once

#include "view_builder/id_table.hpp"
#include "orvaneui/widget_node.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvaneui::detail {

class DeclaredNodes {
public:
    // Notes the node `id` opened as child `position` of `parent`, which
    // stood at `depth` of the open-node stack. A later note of an id wins.
    void note(StableId id, StableId parent, std::size_t depth, std::uint64_t position) {
        // Beyond 32 bits the node is simply not noted: lookups walk the tree.
        if (depth >= kMaxSmall || position >= kMaxSmall || notes_.size() >= kMaxSmall) return;
        notes_.push_back(Note{id, parent, std::uint32_t(depth), std::uint32_t(position)});
    }
    // The node with the id where it was last noted, if it still stands
    // there; null otherwise. `open` is the open-node stack, `root` the
    // tree's root.
    const WidgetNode* find(StableId id, const WidgetNode& root, const std::vector<WidgetNode*>& open);
    void clear();

private:
    static constexpr std::uint64_t kMaxSmall = 0xffffffffu;
    struct Note {
        StableId id;
        StableId parent;
        std::uint32_t depth;
        std::uint32_t position;
    };
    std::vector<Note> notes_;
    IdTable at_; // id -> its last note, for the first indexed_ notes
    std::size_t indexed_ = 0;
    std::vector<std::uint32_t> chain_; // the notes from the node up to a live ancestor
};

} // namespace orvaneui::detail
