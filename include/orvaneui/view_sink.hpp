// The receiver of view-tree differences. A View sends each change once, as
// it happens; the document applies them to its DOM, a remote sink encodes
// them. The order of the virtual operations is part of the interface.
//
// What every sink may rely on:
// - nodes are addressed by WidgetNode::dom_id; a null parent stands for the
//   host container of the whole tree, whose root is never created or removed;
// - a node is created as child number `index` of its parent, and a View only
//   ever creates at the end of the children it already sent;
// - a node created by a build pass carries no attributes or text yet (they
//   follow as separate calls); a replayed node carries all of them;
// - remove is sent once for the top of a removed subtree;
// - names and values arrive exactly as stored, unescaped and unvalidated;
// - calls arrive one at a time on the thread that drives the View.
#pragma once

#include "orvaneui/widget_node.hpp"

#include <cstdint>
#include <string_view>

namespace orvaneui {

class ViewSink {
public:
    virtual ~ViewSink() = default;

    // Forget every node mapping; the document calls it when it replaces its
    // content. A View never does.
    virtual void reset() = 0;
    virtual void create_element(const WidgetNode& node, const WidgetNode* parent, std::uint64_t index) = 0;
    virtual void create_text(const WidgetNode& node, const WidgetNode* parent, std::uint64_t index) = 0;
    // Removes the node with its whole subtree (for RawHtml, all its markup made).
    virtual void remove(const WidgetNode& node) = 0;
    virtual void set_text(const WidgetNode& node, std::string_view text) = 0;
    virtual void set_attribute(const WidgetNode& node, std::string_view name, std::string_view value) = 0;
    virtual void remove_attribute(const WidgetNode& node, std::string_view name) = 0;
    // Announces a RawHtml node; its content follows with set_raw_html.
    virtual void create_raw_html(const WidgetNode& node, const WidgetNode* parent, std::uint64_t index) = 0;
    // Replaces what the node's previous markup produced, at the same place.
    virtual void set_raw_html(const WidgetNode& node, std::string_view html) = 0;
};

} // namespace orvaneui
