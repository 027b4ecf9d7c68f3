// The short texts of dock values that dock trace lines are made of. Numbers
// are signed decimal integers.
#pragma once

#include "dock/drop_target.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/types.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::detail {

// "left", "right", "top", "bottom", "tab"; "none" for anything else.
const char* drop_zone_name(DropZone zone);

// A placement side: 0 "left", 1 "right", 2 "top", 3 "bottom", 4 "tab", any
// other value in decimal.
std::string dock_side_name(int side);

// "(x,y,wxh)", e.g. "(10,20,300x200)".
std::string dock_rect_summary(const Rect& r);

// "invalid", or "parent=<p> zone=<zone> preview=(x,y,wxh)".
std::string drop_target_summary(const DropTarget& target);

// "none" when not present; "float rect=(x,y,wxh)"; else "dock parent=<p>
// side=<side>" (parent "__document__" when empty) and " size=<n>" when the
// size is above 0.
std::string dock_placement_summary(const Document::DockPlacement& p);

// The items in ascending byte order, duplicates once, joined by the separator.
std::string sorted_join(std::vector<std::string> items, std::string_view separator);

} // namespace orvaneui::detail
