// Trace texts of drop zones, drop targets, placements and rectangles.
#include "dock/dock_trace_summaries.hpp"

#include <algorithm>

namespace orvaneui::detail {

// Builds trace texts from dock values alone, without reading or changing the document. The larger
// texts are put together from the smaller: a drop target's from its zone name and preview
// rectangle, a placement's from its side name or its rectangle, so a new rectangle format reaches
// both.
const char* drop_zone_name(DropZone zone) {
    switch (zone) {
    case DropZone::Left: return "left";
    case DropZone::Right: return "right";
    case DropZone::Top: return "top";
    case DropZone::Bottom: return "bottom";
    case DropZone::Tab: return "tab";
    case DropZone::None: break;
    }
    return "none";
}

std::string dock_side_name(int side) {
    static constexpr const char* kNames[] = {"left", "right", "top", "bottom", "tab"};
    // The range check guards the array index: side 4 gives "tab", while 5 and -1 come out as "5"
    // and "-1".
    if (side >= 0 && side < 5) return kNames[side];
    return std::to_string(side);
}

std::string dock_rect_summary(const Rect& r) {
    return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "x" +
           std::to_string(r.h) + ")";
}

std::string drop_target_summary(const DropTarget& target) {
    if (!target.valid) return "invalid";
    return "parent=" + target.parent + " zone=" + drop_zone_name(target.zone) +
           " preview=" + dock_rect_summary(target.preview);
}

std::string dock_placement_summary(const Document::DockPlacement& p) {
    if (!p.present) return "none";
    if (p.floating) return "float rect=" + dock_rect_summary(Rect{p.x, p.y, p.w, p.h});
    std::string text = "dock parent=" + (p.parent.empty() ? std::string("__document__") : p.parent);
    text += " side=" + dock_side_name(p.side);
    if (p.size > 0) text += " size=" + std::to_string(p.size);
    return text;
}

std::string sorted_join(std::vector<std::string> items, std::string_view separator) {
    std::sort(items.begin(), items.end());
    // unique drops only neighbouring equals, so the sort has to come first: "b", "a", "b" joined
    // by "," gives "a,b".
    items.erase(std::unique(items.begin(), items.end()), items.end());
    std::string joined;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) joined += separator;
        joined += items[i];
    }
    return joined;
}

} // namespace orvaneui::detail
