// Widget names and the name registry, design selectors, event handlers and
// the bindings the host runs by name.
#include "orvaneui/view.hpp"

#include "view_builder/pass_scratch.hpp"
#include "view_builder/selector_name.hpp"
#include "view_builder/tree_walk.hpp"
#include "view_builder/view_framework.hpp"
#include "core/utf8_text.hpp"

#include <optional>

namespace orvaneui {

namespace {

// The first node in document order for each binding (by its position),
// from one walk that stops once every binding has its node, asking the
// list's index which binding a node has.
template <class Binding>
std::vector<const WidgetNode*> nodes_of(const WidgetNode& root, const std::vector<Binding>& bindings,
                                        const detail::BindingIndex& index) {
    std::vector<const WidgetNode*> nodes(bindings.size(), nullptr);
    std::size_t left = bindings.size();
    if (left == 0) return nodes;
    detail::find_preorder(root, [&](const WidgetNode& n) {
        // When two nodes share an id, the first one visited keeps the place. The null check also
        // stops `left` from being counted down twice for one binding, which would end the walk too
        // early.
        if (const std::optional<std::size_t> p = index.position(bindings, n.id); p && nodes[*p] == nullptr) {
            nodes[*p] = &n;
            --left;
        }
        return left == 0;
    });
    return nodes;
}

// Pairs come out in binding order, not document order. A binding is left out while its node is not
// in the tree, has no name or has an empty handler. The name is read from the node at each call,
// so a rename shows in the next export.
template <class Handler, class Binding>
std::vector<std::pair<std::string, Handler>> exported(const WidgetNode& root, const std::vector<Binding>& bindings,
                                                      const detail::BindingIndex& index) {
    std::vector<std::pair<std::string, Handler>> out;
    const std::vector<const WidgetNode*> nodes = nodes_of(root, bindings, index);
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const WidgetNode* node = nodes[i];
        if (node == nullptr || node->name.empty() || !bindings[i].handler) continue;
        out.emplace_back(node->name, bindings[i].handler);
    }
    return out;
}

} // namespace

void View::set_widget_name(WidgetNode& node, std::string_view name) {
    // A sibling index may hold the old name.
    ++scratch_->name_epoch;
    assign_widget_name(node, name);
}

// Moves the node's registry entry from its old name to the new one and mirrors the name in an
// attribute. The old entry goes first, so giving a node the name it already holds is not taken for
// a clash. An empty name leaves the node unregistered and without the attribute.
void View::assign_widget_name(WidgetNode& node, std::string_view given) {
    std::string name(given); // may view the node's name or a registry key
    // A result that points outside `name` means the text had to be rewritten into `valid`, which
    // then replaces it.
    if (std::string valid; detail::valid_utf8_text(name, valid).data() != name.data()) name = std::move(valid);
    if (!node.name.empty()) {
        const auto entry = names_.find(node.name);
        // The entry may belong to another node by now. If node 7 was "ok" and node 9 then took
        // "ok", the entry says 9, and renaming node 7 must leave it there.
        if (entry != names_.end() && entry->second == node.id) names_.erase(entry);
    }
    node.name = name;
    if (name.empty()) {
        remove_attr(node, "data-orv-name");
        return;
    }
    const auto entry = names_.find(name);
    if (entry == names_.end()) {
        names_.emplace(name, node.id);
    } else {
        // With the same id, it is a duplicate only if find_id leads to a different node, meaning
        // two nodes carry one id; a node claiming its own name again is silent. With another id,
        // it is reported at once outside generation, while during generation it is set aside
        // together with the earlier holder's id.
        if (entry->second == node.id ? find_id(node.id) != &node : !generating_) {
            diagnostics_.push_back("Duplicate widget id: " + name);
        } else if (entry->second != node.id) {
            scratch_->name_clashes.emplace_back(name, entry->second); // judged when the pass ends
        }
        // The latest claimant gets the name, even when a duplicate was reported, so find_widget
        // tries that node first.
        entry->second = node.id;
    }
    set_attr(node, "data-orv-name", name);
}

// Tries the registry, then walks the tree for the first node with that name, which covers an entry
// whose node is gone. A miss still returns a ref, with id 0 and the key as its name. An empty key
// gives the same without a name.
WidgetRef View::find_widget(std::string_view key) {
    if (key.empty()) return WidgetRef(detail::WeakViewRef(this), root_.id, 0, {});
    if (const auto entry = names_.find(key); entry != names_.end()) {
        if (const WidgetNode* node = find_id(entry->second)) return ref_for_node(*node, root_.id, key);
    }
    if (const WidgetNode* node = detail::find_preorder(root_, [key](const WidgetNode& n) { return n.name == key; })) {
        return ref_for_node(*node, root_.id, key);
    }
    return WidgetRef(detail::WeakViewRef(this), root_.id, 0, key);
}

void View::set_selector(WidgetNode& node, std::string_view name, std::string_view value) {
    const std::string normalized = detail::normalize_selector_name(name);
    if (normalized.empty()) {
        diagnostics_.push_back("Invalid selector name: " + detail::quoted_utf8_text(name));
        return;
    }
    // The design attribute is worked out on a copy of the node's attributes, and the node itself
    // changes only through apply_attrs.
    std::vector<Attribute> written = node.attrs;
    detail::view_framework(theme_).set_design_attr(normalized, value, written);
    apply_attrs(node, written);
}

View& View::selector(std::string_view name, std::string_view value) {
    const std::string normalized = detail::normalize_selector_name(name);
    if (normalized.empty()) {
        diagnostics_.push_back("Invalid selector name: " + detail::quoted_utf8_text(name));
        return *this;
    }
    // Declared outside the call because the view passed on may point into it.
    std::string valid_value;
    detail::view_framework(theme_).set_design_attr(normalized, detail::valid_utf8_text(value, valid_value),
                                                   document_attrs_);
    return *this;
}

// Binding goes through the index so that the index and the list stay in step, and the notification
// comes last, once both are up to date. Only click handlers also mark the node with an attribute.
void View::set_click_handler(WidgetNode& node, ClickHandler handler) {
    scratch_->click_index.bind(click_bindings_, node.id, std::move(handler));
    set_attr(node, "data-orv-clickable", "1");
    notify_bindings_changed();
}

void View::set_change_handler(WidgetNode& node, ValueHandler handler) {
    scratch_->change_index.bind(change_bindings_, node.id, std::move(handler));
    notify_bindings_changed();
}

void View::set_commit_handler(WidgetNode& node, ValueHandler handler) {
    scratch_->commit_index.bind(commit_bindings_, node.id, std::move(handler));
    notify_bindings_changed();
}

// The index has to be the one kept for this same list, since it answers with positions in it.
View::ClickExports View::click_bindings() const {
    return exported<ClickHandler>(root_, click_bindings_, scratch_->click_index);
}

View::ValueExports View::change_bindings() const {
    return exported<ValueHandler>(root_, change_bindings_, scratch_->change_index);
}

View::ValueExports View::commit_bindings() const {
    return exported<ValueHandler>(root_, commit_bindings_, scratch_->commit_index);
}

void View::note_component_type_mismatch(std::string_view name) {
    diagnostics_.push_back("component<T>(\"" + std::string(name) +
                           "\"): widget exists but is not of the requested type");
}

Color View::background_color() const { return detail::view_framework(theme_).background_color(); }

} // namespace orvaneui
