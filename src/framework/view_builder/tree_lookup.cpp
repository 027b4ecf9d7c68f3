// Lookups in the retained tree: linear walks in document order from the
// root, the tree being the only index; by id, the nodes the current (or
// last) pass opened are found through their notes first. Ids are unique in
// the tree (open_node mixes the position into a repeated one), so the notes
// change what a lookup costs, never what it finds.
#include "orvaneui/view.hpp"

#include "view_builder/pass_scratch.hpp"
#include "view_builder/tree_walk.hpp"

#include <utility>

namespace orvaneui {

WidgetNode* View::find_id(StableId id) {
    // The tree is this View's own, reached through a non-const this.
    return const_cast<WidgetNode*>(std::as_const(*this).find_id(id));
}

const WidgetNode* View::find_id(StableId id) const {
    if (const WidgetNode* noted = scratch_->declared.find(id, root_, open_nodes_)) return noted;
    return detail::find_preorder(root_, [id](const WidgetNode& n) { return n.id == id; });
}

const WidgetNode* View::find_remote(std::string_view dom_id) const {
    return detail::find_preorder(root_, [dom_id](const WidgetNode& n) { return n.dom_id == dom_id; });
}

WidgetNode* View::find_widget_node_under(StableId owner, std::string_view name) {
    WidgetNode* start = find_id(owner);
    if (start == nullptr) return nullptr;
    return detail::find_preorder(*start, [name](const WidgetNode& n) { return n.name == name; });
}

WidgetRef View::ref_for_node(const WidgetNode& node, StableId owner, std::string_view name) {
    return WidgetRef(detail::WeakViewRef(this), owner, node.id, name.empty() ? std::string_view(node.name) : name);
}

WidgetNode* View::resolve_widget_ref(const WidgetRef& ref) {
    if (WidgetNode* node = find_id(ref.id_)) return node;
    if (ref.name_.empty()) return nullptr;
    WidgetNode* found = find_widget_node_under(ref.owner_, ref.name_);
    if (found == nullptr) {
        found = detail::find_preorder(root_, [&](const WidgetNode& n) { return n.name == ref.name_; });
    }
    if (found != nullptr) ref.id_ = found->id;
    return found;
}

StableId current_panel_id(const std::vector<WidgetNode*>& open_nodes) {
    if (open_nodes.empty()) return 0;
    for (auto it = open_nodes.rbegin(); it != open_nodes.rend(); ++it) {
        const WidgetKind kind = (*it)->kind;
        if (kind == WidgetKind::Root || kind == WidgetKind::Container || kind == WidgetKind::Card) return (*it)->id;
    }
    return open_nodes.back()->id;
}

} // namespace orvaneui
