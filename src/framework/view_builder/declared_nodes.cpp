// The notes of the nodes a pass opened, and the lookup along them.
#include "view_builder/declared_nodes.hpp"

namespace orvaneui::detail {

const WidgetNode* DeclaredNodes::find(StableId id, const WidgetNode& root, const std::vector<WidgetNode*>& open) {
    for (; indexed_ < notes_.size(); ++indexed_) at_.put(notes_[indexed_].id, std::uint32_t(indexed_));
    // Up from the node through the notes of its ancestors, until one's
    // parent is live: open at the noted depth, or the root.
    chain_.clear();
    const WidgetNode* live = nullptr;
    for (StableId at = id; live == nullptr;) {
        const std::optional<std::uint32_t> found = at_.find(at);
        // More steps than notes: ids repeat along the way (a hash collision).
        if (!found || chain_.size() >= notes_.size()) return nullptr;
        chain_.push_back(*found);
        const Note& n = notes_[*found];
        if (n.depth < open.size() && open[n.depth]->id == n.parent) {
            live = open[n.depth];
        } else if (n.parent == root.id) {
            live = &root;
        }
        at = n.parent;
    }
    // Down again by position, each step checked.
    for (auto it = chain_.rbegin(); it != chain_.rend(); ++it) {
        const Note& n = notes_[*it];
        if (n.position >= live->children.size() || live->children[n.position].id != n.id) return nullptr;
        live = &live->children[n.position];
    }
    return live;
}

void DeclaredNodes::clear() {
    notes_.clear();
    at_.clear();
    indexed_ = 0;
}

} // namespace orvaneui::detail
