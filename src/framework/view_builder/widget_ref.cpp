// WidgetRef: reads and chained changes through the View's own operations;
// every one of them is a no-op on a ref whose View or node is gone.
#include "orvaneui/widget_ref.hpp"

#include "view_builder/tree_walk.hpp"
#include "orvaneui/view.hpp"

#include <algorithm>

namespace orvaneui {

namespace {

// Lets a caller keep hold of a widget without keeping a pointer to its node. Reads and changes ask
// the View for the node afresh, and changes then go through the View's setters and return the same
// ref for chaining. When the View or node is gone the lookup gives null, which reads turn into a
// fallback and changes skip. Building children also needs the View's consent before the node is
// looked up. The attribute helper accepts a null node, so its callers can pass a lookup straight
// in.
const WidgetNode::Attribute* attr_of(const WidgetNode* node, std::string_view name) {
    if (node == nullptr) return nullptr;
    const auto it = std::find_if(node->attrs.begin(), node->attrs.end(),
                                 [&](const WidgetNode::Attribute& a) { return a.first == name; });
    return it != node->attrs.end() ? &*it : nullptr;
}

// Whether the class list, split at the space character only, holds the token.
bool has_class_token(std::string_view classes, std::string_view token) {
    while (!classes.empty()) {
        const std::size_t end = classes.find(' ');
        // Whole pieces are compared, so "big" is not found in "btn btn-big", whose pieces are
        // "btn" and "btn-big".
        if (classes.substr(0, end) == token) return true;
        // Without this the last piece would loop forever: npos + 1 wraps to 0, and nothing would
        // be removed.
        if (end == std::string_view::npos) break;
        classes.remove_prefix(end + 1);
    }
    return false;
}

} // namespace

WidgetRef::WidgetRef(detail::WeakViewRef view, StableId owner, StableId id, std::string_view name)
    : view_(view), owner_(owner), id_(id), name_(name) {}

WidgetNode* WidgetRef::resolve() const {
    // The local variable hides the member function of the same name, hence `this->`.
    View* view = this->view();
    return view != nullptr ? view->resolve_widget_ref(*this) : nullptr;
}

WidgetRef::operator bool() const { return resolve() != nullptr; }

StableId WidgetRef::id() const {
    // The lookup runs before id_ is read, so the answer reflects anything it does to the ref. If
    // the node is gone, the stored id is still returned.
    resolve();
    return id_;
}

const WidgetNode* WidgetRef::node() const { return resolve(); }

std::string WidgetRef::name() const {
    const WidgetNode* node = resolve();
    return node != nullptr ? node->name : name_;
}

std::string WidgetRef::attr_value(std::string_view name, std::string_view fallback) const {
    const WidgetNode::Attribute* attr = attr_of(resolve(), name);
    // The fallback stands in for a missing attribute only; one that is present but empty gives an
    // empty string.
    return std::string(attr != nullptr ? std::string_view(attr->second) : fallback);
}

std::string WidgetRef::text_value() const {
    const WidgetNode* node = resolve();
    return node != nullptr ? node->text : std::string();
}

bool WidgetRef::has_attr(std::string_view name) const { return attr_of(resolve(), name) != nullptr; }

WidgetRef WidgetRef::find_widget(std::string_view key) const {
    View* view = this->view();
    if (view == nullptr) return WidgetRef();
    const WidgetNode* node = view->resolve_widget_ref(*this);
    // The ref still has a View but no node to search, so the result has id 0 and keeps this ref's
    // id as owner. Once the node resolves, the owner is the node's own id, whether or not the key
    // is found.
    if (node == nullptr) return WidgetRef(detail::WeakViewRef(view), id_, 0, key);
    const WidgetNode* found = detail::find_preorder(*node, [key](const WidgetNode& n) { return n.name == key; });
    return WidgetRef(detail::WeakViewRef(view), node->id, found != nullptr ? found->id : 0, key);
}

WidgetRef& WidgetRef::named(std::string_view name) {
    // A non-null node implies a live View, which is why view() is used here, and in the setters
    // below, without a check of its own.
    if (WidgetNode* node = resolve()) {
        view()->set_widget_name(*node, name);
        // Read back from the node because the View may have stored a corrected form of the text.
        name_ = node->name;
    }
    return *this;
}

WidgetRef& WidgetRef::text(std::string_view value) {
    if (WidgetNode* node = resolve()) view()->set_text(*node, value);
    return *this;
}

WidgetRef& WidgetRef::attr(std::string_view name, std::string_view value) {
    if (WidgetNode* node = resolve()) view()->set_attr(*node, name, value);
    return *this;
}

WidgetRef& WidgetRef::remove_attr(std::string_view name) {
    if (WidgetNode* node = resolve()) view()->remove_attr(*node, name);
    return *this;
}

WidgetRef& WidgetRef::selector(std::string_view name, std::string_view value) {
    if (WidgetNode* node = resolve()) view()->set_selector(*node, name, value);
    return *this;
}

WidgetRef& WidgetRef::cls(std::string_view value) { return attr("class", value); }

WidgetRef& WidgetRef::add_class(std::string_view token) {
    if (token.empty()) return *this;
    WidgetNode* node = resolve();
    if (node == nullptr) return *this;
    const WidgetNode::Attribute* held = attr_of(node, "class");
    // Copied because set_attr is about to change the attribute that `held` points to. Adding "big"
    // to "btn" gives "btn big"; with no classes yet it gives "big", without a leading space.
    const std::string classes = held != nullptr ? held->second : std::string();
    if (has_class_token(classes, token)) return *this;
    view()->set_attr(*node, "class", classes.empty() ? std::string(token) : classes + " " + std::string(token));
    return *this;
}

WidgetRef& WidgetRef::clear() {
    if (WidgetNode* node = resolve()) view()->clear_children(*node);
    return *this;
}

WidgetRef& WidgetRef::on_click(std::function<void()> handler) {
    if (WidgetNode* node = resolve()) view()->set_click_handler(*node, std::move(handler));
    return *this;
}

WidgetRef& WidgetRef::on_change(std::function<void(std::string_view)> handler) {
    if (WidgetNode* node = resolve()) view()->set_change_handler(*node, std::move(handler));
    return *this;
}

WidgetRef& WidgetRef::on_commit(std::function<void(std::string_view)> handler) {
    if (WidgetNode* node = resolve()) view()->set_commit_handler(*node, std::move(handler));
    return *this;
}

WidgetRef& WidgetRef::append(const std::function<void(View&)>& build) { return build_children(build, false, "append"); }

WidgetRef& WidgetRef::replace(const std::function<void(View&)>& build) { return build_children(build, true, "replace"); }

WidgetRef& WidgetRef::build_children(const std::function<void(View&)>& build, bool replace, std::string_view op) {
    View* view = this->view();
    // The View is asked first and told which operation is meant, so a refusal ends the call before
    // any lookup.
    if (view == nullptr || !view->can_mutate_children(op)) return *this;
    WidgetNode* node = view->resolve_widget_ref(*this);
    // An empty function does nothing at all; even with `replace` set, the existing children stay.
    if (node != nullptr && build) view->build_children(*node, build, replace);
    return *this;
}

} // namespace orvaneui
