// The drop indicator (id "__dropind") that shows where a dragged tab would
// land; any gesture that ends a drag hides it.
#pragma once

#include "dock/drop_target.hpp"

namespace orvaneui::detail {

struct DocumentImpl;

// Shows the indicator over a valid target's preview, or hides it for null
// or an invalid target, through the invalidating setters. True when its
// attributes changed; false without an indicator element.
bool set_drop_indicator(DocumentImpl& doc, const DropTarget* target);

} // namespace orvaneui::detail
