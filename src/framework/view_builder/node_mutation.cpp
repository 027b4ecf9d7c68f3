// Changing nodes inside and outside a pass, and routing the changes made
// outside a pass to the host (mutation dispatch) or to nobody.
#include "orvaneui/view.hpp"

#include "view_builder/markup_names.hpp"
#include "view_builder/patch_queue_ref.hpp"
#include "view_builder/same_text.hpp"
#include "view_builder/style_declarations.hpp"
#include "core/utf8_text.hpp"

#include <algorithm>

namespace orvaneui {

namespace {

auto find_attr(std::vector<WidgetNode::Attribute>& attrs, std::string_view name) {
    return std::find_if(attrs.begin(), attrs.end(),
                        [&](const WidgetNode::Attribute& a) { return detail::same_text(a.first, name); });
}

// The first change of a node in a pass keeps what the sink last saw.
void snapshot_once(WidgetNode& node, std::uint8_t& pending) {
    if (node.attrs_dirty) return;
    node.prev_attrs = node.attrs;
    node.attrs_dirty = 1;
    pending = 1;
}

} // namespace

ViewSink* View::current_sink() const { return generating_ || building_children_ ? sink_ : nullptr; }

void View::with_mutation_sink(const std::function<void(ViewSink*)>& use) {
    if (!use) return;
    if ((generating_ || building_children_) && sink_ != nullptr) {
        use(sink_);
        return;
    }
    if (mutation_dispatch_) {
        // A copy: the dispatch may replace itself while it runs.
        const MutationDispatch dispatch = mutation_dispatch_;
        dispatch([&use](ViewSink& sink) { use(&sink); });
        return;
    }
    if (RemotePatchQueue* queue = detail::resolve_patch_queue(patch_queue_)) {
        RemotePatchSink recorder(queue);
        use(&recorder);
        return;
    }
    use(nullptr);
}

void View::emit_mutation(const Mutation& mutation) {
    if (!mutation) return;
    with_mutation_sink([&mutation](ViewSink* sink) {
        if (sink != nullptr) mutation(*sink);
    });
}

void View::emit(const std::function<void(ViewSink&)>& call) {
    if ((generating_ || building_children_) && sink_ != nullptr) {
        call(*sink_);
    } else {
        emit_mutation(call);
    }
}

void View::set_mutation_dispatch(MutationDispatch dispatch) {
    mutation_dispatch_ = std::move(dispatch);
    patch_queue_ = detail::WeakHandle();
}

void View::set_binding_dispatch(std::function<void()> dispatch) { binding_dispatch_ = std::move(dispatch); }

void View::notify_bindings_changed() {
    if (generating_ || building_children_ || !binding_dispatch_) return;
    const std::function<void()> dispatch = binding_dispatch_;
    dispatch();
}

void View::set_text(WidgetNode& node, std::string_view given) {
    // The stored text is valid UTF-8, so an equal one needs no check.
    if (detail::same_text(node.text, given)) return;
    std::string valid;
    const std::string_view text = detail::valid_utf8_text(given, valid);
    if (text.data() != given.data() && detail::same_text(node.text, text)) return;
    node.text.assign(text);
    if (node.kind == WidgetKind::RawHtml) {
        emit([&node](ViewSink& sink) { sink.set_raw_html(node, node.text); });
    } else {
        emit([&node](ViewSink& sink) { sink.set_text(node, node.text); });
    }
}

// Stored names and values are valid UTF-8: arguments equal to them need no
// check, the others are made valid before they are compared and stored.
void View::set_attr(WidgetNode& node, std::string_view name, std::string_view value) {
    auto held = find_attr(node.attrs, name);
    std::string valid_name;
    std::string valid_value;
    if (held == node.attrs.end()) {
        // A stored name was checked when it came in.
        if (!detail::valid_attribute_name(name)) {
            diagnostics_.push_back("Invalid attribute name: " + detail::quoted_utf8_text(name));
            return;
        }
        const std::string_view given = name;
        name = detail::valid_utf8_text(given, valid_name);
        if (name.data() != given.data()) held = find_attr(node.attrs, name);
    }
    const auto unchanged = [&] {
        if (held == node.attrs.end()) {
            value = detail::valid_utf8_text(value, valid_value);
            return false;
        }
        if (detail::same_text(held->second, value)) return true;
        value = detail::valid_utf8_text(value, valid_value);
        return detail::same_text(held->second, value);
    };
    if (!generating_) {
        if (unchanged()) return;
        if (held == node.attrs.end()) {
            node.attrs.emplace_back(std::string(name), std::string(value));
            held = node.attrs.end() - 1;
        } else {
            held->second.assign(value);
        }
        // The stored pair: the arguments may have viewed storage that moved.
        const std::size_t at = static_cast<std::size_t>(held - node.attrs.begin());
        emit([&node, at](ViewSink& sink) { sink.set_attribute(node, node.attrs[at].first, node.attrs[at].second); });
        return;
    }
    std::string merged;
    if (name == "style") {
        // The first style of a pass replaces; later ones merge into it.
        if (node.style_written && held != node.attrs.end()) {
            detail::StyleDeclarations declarations;
            detail::merge_style_declarations(declarations, held->second);
            detail::merge_style_declarations(declarations, value);
            merged = detail::join_style_declarations(declarations);
            value = merged;
        }
        node.style_written = 1;
    }
    if (unchanged()) return;
    snapshot_once(node, attr_diffs_pending_);
    if (held == node.attrs.end()) {
        node.attrs.emplace_back(std::string(name), std::string(value));
    } else {
        held->second.assign(value);
    }
}

void View::remove_attr(WidgetNode& node, std::string_view name) {
    auto held = find_attr(node.attrs, name);
    if (held == node.attrs.end()) return;
    if (generating_) {
        snapshot_once(node, attr_diffs_pending_);
        node.attrs.erase(held);
        return;
    }
    const std::string removed = std::move(held->first);
    node.attrs.erase(held);
    emit([&node, &removed](ViewSink& sink) { sink.remove_attribute(node, removed); });
}

void View::clear_children(WidgetNode& node) {
    if ((generating_ || building_children_) && sink_ != nullptr) {
        drop_children_from(node, 0, sink_);
    } else {
        // A dispatch that declines leaves the names and bindings registered:
        // lookups check that their nodes still exist.
        with_mutation_sink([this, &node](ViewSink* sink) {
            unregister_nodes(node.children.data(), node.children.size());
            if (sink != nullptr) {
                for (const WidgetNode& child : node.children) sink->remove(child);
            }
        });
        node.children.clear();
    }
    node.cursor = 0;
}

void View::build_children(WidgetNode& node, const std::function<void(View&)>& build, bool replace) {
    if (!build) return;
    const CallbackScope calling(*this);
    with_mutation_sink([&](ViewSink* sink) {
        struct Saved {
            View& view;
            std::vector<WidgetNode*> open_nodes;
            std::uint8_t generating;
            std::uint8_t building_children;
            ViewSink* sink;
            ~Saved() {
                view.open_nodes_ = std::move(open_nodes);
                view.generating_ = generating;
                view.building_children_ = building_children;
                view.sink_ = sink;
            }
        } saved{*this, std::move(open_nodes_), generating_, building_children_, sink_};
        open_nodes_.clear();
        generating_ = 0;
        building_children_ = 1;
        sink_ = sink;
        if (replace) clear_children(node);
        node.cursor = node.children.size();
        open_nodes_.push_back(&root_);
        open_nodes_.push_back(&node);
        build(*this);
        // Inner nodes the builder left open close; the node and the root only
        // leave the stack, keeping what `build` did not open.
        while (open_nodes_.size() > 2) close_node();
    });
}

bool View::can_mutate_children(std::string_view op) {
    if (!generating_) return true;
    diagnostics_.push_back("Illegal WidgetRef::" + std::string(op) + " during view generation");
    return false;
}

} // namespace orvaneui
