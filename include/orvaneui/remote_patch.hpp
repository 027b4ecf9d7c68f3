// Remote patches: a View's tree mutations recorded as plain data for a
// renderer outside the document, which replays them against its own DOM.
// A pass started with View::begin(RemotePatchQueue*) records into the queue;
// RemotePatchQueue::to_json writes the queue as one compact JSON array:
//
//   [{"op":"create_element","id":"orv-3b5203e02fac2b88","tag":"button","index":0},
//    {"op":"set_text","id":"orv-3b5203e02fac2b88","value":"Go","index":0}, ...]
//
// (one line, no whitespace). Members in this order: "op", "id" (always),
// "parent", "tag", "name", "value" (each only when not empty; a missing
// "value" means the empty string), "index" (always). Top-level nodes carry no
// "parent": the receiver puts them under its element "orv-root". The "id" of
// every patch about a node is the node's dom_id for its whole life, also
// after an "id" attribute was set on it, so a receiver keeps its own map of
// the elements it created.
//
// Limit: raw HTML (View::html) never reaches a remote receiver; neither its
// placeholder nor its markup is recorded.
//
// Queue, sink and View belong to the thread that drives the View.
#pragma once

#include "orvaneui/view_sink.hpp"
#include "orvaneui/weak_handle.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui {

// JSON words: "create_element", "create_text", "remove", "set_text",
// "set_attr", "remove_attr"; any other value is written "unknown".
enum class RemotePatchOp : std::uint32_t {
    CreateElement = 0,
    CreateText = 1, // the text follows as a SetText
    Remove = 2,
    SetText = 3,
    SetAttribute = 4,
    RemoveAttribute = 5,
};

// One recorded mutation.
struct RemotePatch {
    RemotePatchOp op = RemotePatchOp::CreateElement;
    std::string id;        // the node's dom_id
    std::string parent_id; // creations only; empty under the View's root
    std::string tag;       // CreateElement only
    std::string name;      // attribute patches only
    std::string value;     // SetText: the text; SetAttribute: the value
    std::uint64_t index = 0; // creations: the position among the parent's children
};

// The patches of one or more passes, in recording order. The View never
// clears it: the owner takes the patches (to_json) and calls clear(). Views
// and sinks hold it weakly, so destroying it while a View still points at it
// is safe: later mutations are simply not recorded.
class RemotePatchQueue : public Trackable {
public:
    RemotePatchQueue() = default;

    // Drops every patch; the capacity stays for the next pass.
    void clear() { patches_.clear(); }
    void push(RemotePatch patch) { patches_.push_back(std::move(patch)); }
    bool empty() const { return patches_.empty(); }
    std::size_t size() const { return patches_.size(); }
    const std::vector<RemotePatch>& patches() const { return patches_; }
    // The queue as one JSON array; "[]" when empty. Texts are escaped as JSON
    // strings (the slash is not); a byte that is not part of well-formed
    // UTF-8 is written as U+FFFD, so the array is always valid JSON.
    std::string to_json() const;

private:
    std::vector<RemotePatch> patches_;
};

// A ViewSink that records into a queue it holds weakly; with no queue, or
// one that is gone, every call records nothing. reset and the two raw-HTML
// calls never record.
class RemotePatchSink final : public ViewSink {
public:
    RemotePatchSink() = default;
    // Bound to the queue while it lives (null: to nothing).
    explicit RemotePatchSink(const RemotePatchQueue* queue) { bind(queue); }

    void bind(const RemotePatchQueue* queue) {
        queue_ = queue != nullptr ? queue->weak_handle() : detail::WeakHandle();
    }
    void unbind() { queue_ = detail::WeakHandle(); }
    // The queue, or null when none is bound or it is gone.
    RemotePatchQueue* queue() const;

    void reset() override {}
    void create_element(const WidgetNode& node, const WidgetNode* parent, std::uint64_t index) override;
    void create_text(const WidgetNode& node, const WidgetNode* parent, std::uint64_t index) override;
    void remove(const WidgetNode& node) override;
    void set_text(const WidgetNode& node, std::string_view text) override;
    void set_attribute(const WidgetNode& node, std::string_view name, std::string_view value) override;
    void remove_attribute(const WidgetNode& node, std::string_view name) override;
    void create_raw_html(const WidgetNode&, const WidgetNode*, std::uint64_t) override {}
    void set_raw_html(const WidgetNode&, std::string_view) override {}

private:
    detail::WeakHandle queue_;
};

} // namespace orvaneui
