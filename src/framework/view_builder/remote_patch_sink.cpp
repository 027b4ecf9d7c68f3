// The sink that records a View's mutations as remote patches.
#include "orvaneui/remote_patch.hpp"

#include "view_builder/patch_queue_ref.hpp"

namespace orvaneui {

namespace {

// The node is identified by its dom id alone. Fields not set here keep their defaults, and to_json
// leaves out those that are empty strings.
RemotePatch patch_of(RemotePatchOp op, const WidgetNode& node) {
    RemotePatch patch;
    patch.op = op;
    patch.id = node.dom_id;
    return patch;
}

// A null parent leaves parent_id empty, so the JSON has no parent member; that is how a child of
// the View's root is replayed.
RemotePatch creation(RemotePatchOp op, const WidgetNode& node, const WidgetNode* parent, std::uint64_t index) {
    RemotePatch patch = patch_of(op, node);
    if (parent != nullptr) patch.parent_id = parent->dom_id;
    patch.index = index;
    return patch;
}

} // namespace

// Looked up again for every call, since the queue may be gone before the sink is. The methods
// below then drop their patch silently.
RemotePatchQueue* RemotePatchSink::queue() const { return detail::resolve_patch_queue(queue_); }

void RemotePatchSink::create_element(const WidgetNode& node, const WidgetNode* parent, std::uint64_t index) {
    if (RemotePatchQueue* q = queue()) {
        RemotePatch patch = creation(RemotePatchOp::CreateElement, node, parent, index);
        patch.tag = node.tag;
        q->push(std::move(patch));
    }
}

void RemotePatchSink::create_text(const WidgetNode& node, const WidgetNode* parent, std::uint64_t index) {
    if (RemotePatchQueue* q = queue()) q->push(creation(RemotePatchOp::CreateText, node, parent, index));
}

void RemotePatchSink::remove(const WidgetNode& node) {
    // Without an id the patch would name no node, so none is queued.
    if (node.dom_id.empty()) return;
    if (RemotePatchQueue* q = queue()) q->push(patch_of(RemotePatchOp::Remove, node));
}

void RemotePatchSink::set_text(const WidgetNode& node, std::string_view text) {
    if (RemotePatchQueue* q = queue()) {
        RemotePatch patch = patch_of(RemotePatchOp::SetText, node);
        patch.value = text;
        q->push(std::move(patch));
    }
}

// The name and value are stored raw; escaping waits until to_json.
void RemotePatchSink::set_attribute(const WidgetNode& node, std::string_view name, std::string_view value) {
    if (RemotePatchQueue* q = queue()) {
        RemotePatch patch = patch_of(RemotePatchOp::SetAttribute, node);
        patch.name = name;
        patch.value = value;
        q->push(std::move(patch));
    }
}

// The name has to come from the argument: outside a pass View::remove_attr has already erased the
// attribute from the node when it calls this.
void RemotePatchSink::remove_attribute(const WidgetNode& node, std::string_view name) {
    if (RemotePatchQueue* q = queue()) {
        RemotePatch patch = patch_of(RemotePatchOp::RemoveAttribute, node);
        patch.name = name;
        q->push(std::move(patch));
    }
}

} // namespace orvaneui
