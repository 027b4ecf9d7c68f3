// Caches a View keeps for its passes: nothing a later pass depends on for
// its result, only reused memory and indexes that spare it work. The
// binding indexes describe the View's binding lists and move with them.
#pragma once

#include "view_builder/binding_index.hpp"
#include "view_builder/declared_nodes.hpp"
#include "view_builder/sibling_index.hpp"
#include "orvaneui/widget_node.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orvaneui::detail {

struct PassScratch {
    // One sibling index per depth of the open-node stack.
    std::vector<SiblingIndex> siblings;
    // Moves on whenever a node's name may have changed behind open_node.
    std::uint64_t name_epoch = 0;
    // name_epoch when the running (or last) pass began, and whether no name
    // changed between the start of the previous pass and this one.
    std::uint64_t pass_start_epoch = 0;
    bool names_settled = false;
    // The attribute copy open_node lets the personality decorate.
    std::vector<WidgetNode::Attribute> decorated;
    // The length of the last page written, with some room: the next write
    // reserves it at once.
    std::size_t html_size = 0;
    // Ids of the nodes an unregister walk met.
    std::vector<StableId> dropped_ids;
    // The nodes opened since the outermost begin, for lookups by id.
    DeclaredNodes declared;
    // Names a node of the running pass took over from another node: a
    // duplicate only if that node still stands, with the name, when the pass
    // ends. One the pass moved to an earlier place is named there first and
    // dropped from its old place later in the same pass.
    std::vector<std::pair<std::string, StableId>> name_clashes;
    // One per binding list: clicks, changes, commits.
    BindingIndex click_index;
    BindingIndex change_index;
    BindingIndex commit_index;

    SiblingIndex& siblings_at(std::size_t depth) {
        if (siblings.size() <= depth) siblings.resize(depth + 1);
        return siblings[depth];
    }
};

} // namespace orvaneui::detail
