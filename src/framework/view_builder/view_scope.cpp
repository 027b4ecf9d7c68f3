// View::Scope: the guard of an open container.
#include "orvaneui/view.hpp"

#include "view_builder/tree_walk.hpp"

#include <algorithm>

namespace orvaneui {

// Guards an open container by remembering its view through a weak reference, its node by id and
// the number of open nodes to keep. Accessors and setters look the node up again on each call, so
// they hold no node pointer that could dangle between calls. Destruction and move assignment both
// go through close(), which pops the view's open nodes.
View::Scope::Scope(View* view, WidgetNode* node, std::size_t depth)
    : view_(view), node_(node != nullptr ? node->id : 0), depth_(depth) {}

View::Scope::~Scope() { close(); }

View::Scope::Scope(Scope&& other) noexcept : view_(other.view_), node_(other.node_), depth_(other.depth_) {
    // With its view cleared, the moved-from scope's destructor returns early from close() and
    // leaves the container open for the new owner.
    other.view_ = detail::WeakViewRef();
    other.node_ = 0;
}

View::Scope& View::Scope::operator=(Scope&& other) noexcept {
    if (this == &other) return *this;
    // Must run before the members are overwritten, since it needs the old view and depth to close
    // the container held so far.
    close();
    view_ = other.view_;
    node_ = other.node_;
    depth_ = other.depth_;
    other.view_ = detail::WeakViewRef();
    other.node_ = 0;
    return *this;
}

// Closes down to the depth the node was opened at; never the root.
void View::Scope::close() {
    View* view = view_.get();
    if (view == nullptr) return;
    // With depth 3 and five nodes open, two are closed; depth 0 still keeps one.
    const std::size_t keep = std::max<std::uint64_t>(depth_, 1);
    while (view->open_nodes_.size() > keep) view->close_node();
}

View* View::Scope::resolve_owner() const { return view_.get(); }

WidgetNode* View::Scope::live_node() const {
    View* view = view_.get();
    return view != nullptr ? view->find_id(node_) : nullptr;
}

const WidgetNode* View::Scope::resolve_node() const { return live_node(); }

WidgetRef View::Scope::ref() const {
    const WidgetNode* node = live_node();
    if (node == nullptr) return WidgetRef();
    return WidgetRef(detail::WeakViewRef(view_.get()), node->id, node->id, node->name);
}

WidgetRef View::Scope::find_widget(std::string_view key) const {
    const WidgetNode* node = live_node();
    if (node == nullptr) return WidgetRef();
    const WidgetNode* found = detail::find_preorder(*node, [key](const WidgetNode& n) { return n.name == key; });
    // A miss still yields a reference carrying the key, with target id 0.
    return WidgetRef(detail::WeakViewRef(view_.get()), node->id, found != nullptr ? found->id : 0, key);
}

View::Scope& View::Scope::named(std::string_view name) {
    // A non-null node implies a live view, so the second get() needs no check; otherwise the call
    // does nothing and chaining continues.
    if (WidgetNode* node = live_node()) view_.get()->set_widget_name(*node, name);
    return *this;
}

View::Scope& View::Scope::attr(std::string_view name, std::string_view value) {
    if (WidgetNode* node = live_node()) view_.get()->set_attr(*node, name, value);
    return *this;
}

View::Scope& View::Scope::selector(std::string_view name, std::string_view value) {
    if (WidgetNode* node = live_node()) view_.get()->set_selector(*node, name, value);
    return *this;
}

View::Scope& View::Scope::cls(std::string_view value) { return attr("class", value); }

View::Scope& View::Scope::text(std::string_view value) {
    if (WidgetNode* node = live_node()) view_.get()->set_text(*node, value);
    return *this;
}

} // namespace orvaneui
