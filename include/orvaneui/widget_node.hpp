// The retained widget tree a View keeps: node kinds, personalities, node
// identities and the node record every ViewSink receives.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orvaneui {

// Only Root, Text and RawHtml change how a node reaches a sink or HTML; every
// other kind is an element and the value only labels it for typed lookups.
enum class WidgetKind : std::int32_t {
    Root = 0, // the View's own root, tag "#root"; stands for the host container
    Container = 1,
    Text = 2,    // tag "#text", sent with create_text
    RawHtml = 3, // tag "#html", sent with create_raw_html, markup with set_raw_html
    Heading = 4,
    Panel = 5,
    Button = 6,
    Checkbox = 7,
    Slider = 8,
    Knob = 9,
    TextInput = 10,
    TextArea = 11,
    Dropdown = 12,
    ButtonGroup = 13,
    VirtualList = 14,
    Card = 15,
};

// Framework personality; any value outside 0..2 behaves as Bootstrap.
enum class ViewTheme : std::int32_t {
    Plain = 0,
    Bootstrap = 1,
    Tavrin = 2,
};

// 64-bit FNV-1a identity of a node, stable across passes for the same parent,
// kind and key. Not unique: unkeyed siblings from one call site share it.
using StableId = std::uint64_t;

// The root's id: the FNV-1a offset basis, the hash of no bytes.
inline constexpr StableId kRootStableId = 0xcbf29ce484222325ull;

// One retained node, held by value in its parent's child vector: its address
// changes when that vector grows, so code that keeps a node across calls keeps
// its id. Destroying a node frees its subtree without recursion, so trees as
// deep as a document can hold are safe to drop.
struct WidgetNode {
    using Attribute = std::pair<std::string, std::string>;

    WidgetNode() = default;
    WidgetNode(const WidgetNode&) = default;
    WidgetNode& operator=(const WidgetNode&) = default;
    // Moving takes every field; the source keeps no attributes or children.
    WidgetNode(WidgetNode&&) noexcept = default;
    WidgetNode& operator=(WidgetNode&&) noexcept = default;
    ~WidgetNode() {
        if (children.empty()) return;
        // Detach each level's child vectors before the level dies, so every
        // destructor below this one meets an empty vector.
        std::vector<std::vector<WidgetNode>> pending;
        pending.push_back(std::move(children));
        while (!pending.empty()) {
            std::vector<WidgetNode> level = std::move(pending.back());
            pending.pop_back();
            for (WidgetNode& child : level) {
                if (!child.children.empty()) pending.push_back(std::move(child.children));
            }
        }
    }

    StableId id = 0;
    WidgetKind kind = WidgetKind::Container;
    std::string tag;     // the element's tag, or "#text", "#html", "#root"
    std::string name;    // widget name; mirrored in the "data-orv-name" attribute
    std::string dom_id;  // "orv-" and 16 lowercase hex digits of id; "orv-root" for the root
    const char* file = nullptr; // declaring call site; never owned
    std::uint32_t line = 0;
    std::string text;    // Text content, RawHtml markup, or an element's text
    std::vector<Attribute> attrs; // unique names, in the order a sink receives them
    std::vector<WidgetNode> children;
    std::uint64_t cursor = 0;     // children visited so far in the current pass
    std::vector<Attribute> prev_attrs; // attributes as the sink last saw them
    std::uint8_t attrs_dirty = 0;
    std::uint8_t style_written = 0;
};

} // namespace orvaneui
