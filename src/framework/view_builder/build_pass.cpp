// The build pass: begin and end, opening and closing nodes against the
// retained tree (positional reuse), the attribute flush at the end, and the
// removal of what the pass did not reach.
#include "orvaneui/view.hpp"

#include "view_builder/pass_scratch.hpp"
#include "view_builder/row_size_sums.hpp"
#include "view_builder/same_text.hpp"
#include "view_builder/tree_walk.hpp"
#include "view_builder/view_framework.hpp"
#include "core/hash.hpp"

#include <algorithm>
#include <cstring>
#include <string>

namespace orvaneui {

namespace {

bool is_public_key(std::string_view key) { return !key.empty() && !(key.size() >= 2 && key[0] == '_' && key[1] == '_'); }

// "orv-" and the id as 16 lowercase hexadecimal digits.
std::string dom_id_for(StableId id) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "orv-0000000000000000";
    for (int i = 0; i < 16; ++i) out[19 - i] = kHex[(id >> (4 * i)) & 0xf];
    return out;
}

bool earlier_sibling_has(const WidgetNode& parent, std::uint64_t count, StableId id, std::string_view name) {
    const std::size_t end = std::min<std::uint64_t>(count, parent.children.size());
    for (std::size_t j = 0; j < end; ++j) {
        const WidgetNode& sibling = parent.children[j];
        if (sibling.id == id || (!name.empty() && detail::same_text(sibling.name, name))) return true;
    }
    return false;
}

// A node's id: FNV-1a over the parent's id, the kind, and the key (or,
// unkeyed, the call site's file, line and column). When the value repeats
// among the earlier siblings (a key some earlier sibling carries as id or
// name, or an unkeyed id an earlier sibling has), the 1-based position is
// mixed in, so siblings never share a dom_id.
//
// `settled`: no name changed since the previous pass began. A child still
// standing at `position` then met the very siblings that stand before it
// now (a mismatch before it would have removed it), so its id already
// tells whether the position goes in, and the sibling index is not asked.
struct NodeId {
    StableId id = 0;
    std::uint64_t key_value = 0; // the key as the sibling index files names; 0 when not computed
};

NodeId node_id(detail::SiblingIndex& siblings, const WidgetNode& parent, std::uint64_t position, WidgetKind kind,
               std::string_view key, const std::source_location& loc, bool settled) {
    NodeId out;
    // The kind goes in sign-extended to 64 bits.
    std::uint64_t h = siblings.id_prefix(kind);
    if (!key.empty()) {
        h = detail::fnv1a_continue(h, key.data(), key.size());
    } else {
        const char* file = loc.file_name();
        h = detail::fnv1a_continue(h, file, std::strlen(file));
        h = detail::fnv1a_continue_u64(h, loc.line());
        h = detail::fnv1a_continue_u64(h, loc.column());
    }
    out.id = h;
    if (position == 0) return out;
    const auto mixed = [&] { return detail::fnv1a_continue_u64(h, position + 1); };
    if (settled && position < parent.children.size()) {
        const StableId standing = parent.children[position].id;
        if (standing == h) return out;
        if (standing == mixed()) {
            out.id = standing;
            return out;
        }
    }
    bool repeated = false;
    if (!key.empty()) {
        out.key_value = detail::SiblingIndex::name_value(key);
        repeated = (siblings.may_hold(h) || siblings.may_hold(out.key_value)) &&
                   earlier_sibling_has(parent, position, h, key);
    } else {
        repeated = siblings.may_hold(h) && earlier_sibling_has(parent, position, h, {});
    }
    if (repeated) out.id = mixed();
    return out;
}

} // namespace

bool View::refused_in_callback(std::string_view op) {
    if (callbacks_ == 0) return false;
    diagnostics_.push_back("Illegal View::" + std::string(op) + " during a View callback");
    return true;
}

void View::begin(ViewSink* sink) {
    if (!refused_in_callback("begin")) start_pass(sink);
}

void View::start_pass(ViewSink* sink) {
    if (pass_depth_ < 1) {
        pass_depth_ = 1;
        sink_ = sink;
        generating_ = 1;
        scratch_->names_settled = scratch_->name_epoch == scratch_->pass_start_epoch;
        scratch_->pass_start_epoch = scratch_->name_epoch;
        scratch_->declared.clear();
        scratch_->name_clashes.clear();
    } else {
        ++pass_depth_;
    }
    root_.cursor = 0;
    shell_ = 0;
    open_nodes_.assign(1, &root_);
}

void View::begin(RemotePatchQueue* queue) {
    if (refused_in_callback("begin")) return;
    if (pass_depth_ < 1) {
        patch_sink_.bind(queue);
        patch_queue_ = queue != nullptr ? queue->weak_handle() : detail::WeakHandle();
    }
    start_pass(&patch_sink_);
}

void View::end() {
    if (refused_in_callback("end")) return;
    if (pass_depth_ >= 2) {
        --pass_depth_;
        return;
    }
    const bool in_pass = pass_depth_ > 0 || generating_;
    pass_depth_ = 0;
    if (in_pass) {
        while (open_nodes_.size() > 1) close_node();
        drop_children_from(root_, root_.cursor, sink_);
        if (attr_diffs_pending_) {
            flush_attr_diffs(root_);
            attr_diffs_pending_ = 0;
        }
        for (const auto& [name, other] : scratch_->name_clashes) {
            const WidgetNode* still = find_id(other);
            if (still != nullptr && still->name == name) diagnostics_.push_back("Duplicate widget id: " + name);
        }
        scratch_->name_clashes.clear();
    }
    if (in_pass) row_sizes_->end_pass();
    open_nodes_.clear();
    sink_ = nullptr;
    generating_ = 0;
    // Outside a pass, mutations reach the queue through patch_queue_ only.
    patch_sink_.unbind();
}

WidgetNode& View::open_node(WidgetKind kind, std::string_view tag, std::string_view classes, std::string_view key,
                            std::source_location loc, bool push) {
    if (open_nodes_.empty()) start_pass(nullptr);
    WidgetNode& parent = *open_nodes_.back();
    ViewSink* sink = current_sink();
    const std::uint64_t position = parent.cursor;
    parent.cursor = position + 1;

    detail::SiblingIndex& siblings = scratch_->siblings_at(open_nodes_.size() - 1);
    siblings.sync(parent, position, scratch_->name_epoch);
    const bool settled = scratch_->names_settled && scratch_->name_epoch == scratch_->pass_start_epoch;
    const NodeId made = node_id(siblings, parent, position, kind, key, loc, settled);
    const StableId id = made.id;

    bool created = false;
    if (position < parent.children.size()) {
        const WidgetNode& old = parent.children[position];
        created = !(old.id == id && old.kind == kind && detail::same_text(old.tag, tag));
    } else {
        created = true;
    }
    if (created) {
        drop_children_from(parent, position, sink);
        WidgetNode& fresh = parent.children.emplace_back();
        fresh.id = id;
        fresh.kind = kind;
        fresh.dom_id = dom_id_for(id);
        fresh.tag.assign(tag);
    }
    WidgetNode& node = parent.children[position];
    // Only inside a pass, which bounds the notes by its size.
    if (generating_) scratch_->declared.note(id, parent.id, open_nodes_.size() - 1, position);
    // Written only when they change: a pass that rewrote every reused node
    // would send the whole tree back to memory.
    if (node.file != loc.file_name()) node.file = loc.file_name();
    if (node.line != loc.line()) node.line = loc.line();

    if (node.cursor != 0) node.cursor = 0;
    if (node.style_written != 0) node.style_written = 0;

    // Announced before it is named: outside a pass (build_children) the
    // name's attribute goes out at once, and a sink drops attributes of a
    // node it does not know yet.
    if (created && sink != nullptr) {
        const WidgetNode* announced_parent = &parent == &root_ ? nullptr : &parent;
        if (kind == WidgetKind::RawHtml) {
            sink->create_raw_html(node, announced_parent, position);
        } else if (kind == WidgetKind::Text) {
            sink->create_text(node, announced_parent, position);
        } else {
            sink->create_element(node, announced_parent, position);
        }
    }

    if (is_public_key(key)) {
        if (created || node.name.empty()) assign_widget_name(node, key);
    } else if (!node.name.empty()) {
        assign_widget_name(node, "");
    }
    siblings.add(node, key, made.key_value);

    if (!classes.empty()) {
        set_attr(node, "class", classes);
    } else {
        remove_attr(node, "class");
    }
    const detail::ViewFramework& framework = detail::view_framework(theme_);
    if (framework.decorates(kind)) {
        std::vector<Attribute>& decorated = scratch_->decorated;
        decorated = node.attrs;
        framework.decorate(kind, decorated);
        apply_attrs(node, decorated);
    }

    if (push) {
        open_nodes_.push_back(&node);
    } else if (!node.children.empty()) {
        clear_children(node);
    }
    return node;
}

void View::close_node() {
    if (open_nodes_.size() <= 1) return;
    WidgetNode& node = *open_nodes_.back();
    drop_children_from(node, node.cursor, current_sink());
    open_nodes_.pop_back();
}

std::size_t View::close_to(std::size_t depth) {
    const std::size_t keep = std::max<std::size_t>(depth, 1);
    while (open_nodes_.size() > keep) close_node();
    return open_nodes_.size();
}

View::Scope View::container(std::string_view classes, std::string_view key, std::source_location loc) {
    WidgetNode& node = open_node(WidgetKind::Container, "div", classes, key, loc, true);
    return Scope(this, &node, open_nodes_.size() - 1);
}

void View::apply_attrs(WidgetNode& node, const std::vector<Attribute>& wanted) {
    for (const Attribute& want : wanted) {
        const auto held = std::find_if(node.attrs.begin(), node.attrs.end(),
                                       [&](const Attribute& a) { return detail::same_text(a.first, want.first); });
        if (held == node.attrs.end() || !detail::same_text(held->second, want.second))
            set_attr(node, want.first, want.second);
    }
}

void View::flush_attr_diffs(WidgetNode& node) {
    detail::for_each_preorder(node, [&](WidgetNode& n) {
        if (!n.attrs_dirty) return;
        if (sink_ != nullptr) {
            const auto find_in = [](const std::vector<Attribute>& list, const std::string& name) {
                return std::find_if(list.begin(), list.end(), [&](const Attribute& a) { return a.first == name; });
            };
            for (const auto& [name, value] : n.attrs) {
                const auto before = find_in(n.prev_attrs, name);
                if (before == n.prev_attrs.end() || before->second != value) sink_->set_attribute(n, name, value);
            }
            for (const auto& [name, value] : n.prev_attrs) {
                if (find_in(n.attrs, name) == n.attrs.end()) sink_->remove_attribute(n, name);
            }
        }
        n.attrs_dirty = 0;
        n.prev_attrs.clear();
    });
}

void View::drop_children_from(WidgetNode& parent, std::size_t first, ViewSink* sink) {
    if (first >= parent.children.size()) return;
    unregister_nodes(parent.children.data() + first, parent.children.size() - first);
    if (sink != nullptr) {
        for (std::size_t i = first; i < parent.children.size(); ++i) sink->remove(parent.children[i]);
    }
    parent.children.erase(parent.children.begin() + static_cast<std::ptrdiff_t>(first), parent.children.end());
}

void View::unregister_tree(const WidgetNode& node) { unregister_nodes(&node, 1); }

// Names go per node (an entry goes only when it still names this node);
// bindings go in one sweep per table over the ids collected.
void View::unregister_nodes(const WidgetNode* first, std::size_t count) {
    const bool has_bindings = !click_bindings_.empty() || !change_bindings_.empty() || !commit_bindings_.empty();
    std::vector<StableId>& ids = scratch_->dropped_ids;
    ids.clear();
    for (std::size_t i = 0; i < count; ++i) {
        detail::for_each_preorder(first[i], [&](const WidgetNode& n) {
            if (!n.name.empty()) {
                const auto entry = names_.find(n.name);
                if (entry != names_.end() && entry->second == n.id) names_.erase(entry);
            }
            if (has_bindings) ids.push_back(n.id);
        });
    }
    if (ids.empty()) return;
    std::sort(ids.begin(), ids.end());
    scratch_->click_index.drop(click_bindings_, ids);
    scratch_->change_index.drop(change_bindings_, ids);
    scratch_->commit_index.drop(commit_bindings_, ids);
}

} // namespace orvaneui
