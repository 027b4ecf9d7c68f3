// A WidgetNode's attribute as the last pass left it, for tests that read
// the View's tree directly.
#pragma once

#include "orvaneui/widget_node.hpp"

#include <string>
#include <string_view>

namespace orvaneui::test {

// The value, or "<none>" when the node has no such attribute.
inline std::string attr_of(const WidgetNode& node, std::string_view name) {
    for (const auto& [n, v] : node.attrs)
        if (n == name) return v;
    return "<none>";
}

} // namespace orvaneui::test
