// The viewport size that code placing things over the page (menus, popovers,
// the dock's window-edge bands) measures against.
#pragma once

namespace orvaneui::detail {

struct DocumentImpl;

// The viewport size last passed to layout; the content size (at least 1)
// before the first layout.
int viewport_width_for_overlay(const DocumentImpl& doc);
int viewport_height_for_overlay(const DocumentImpl& doc);

} // namespace orvaneui::detail
