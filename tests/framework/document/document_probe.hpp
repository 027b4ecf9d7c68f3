// The document state that tests read and set, through one accessor per field,
// so that a test does not depend on where the document keeps it.
#pragma once

#include "document/document_impl.hpp"
#include "orvaneui/document.hpp"

namespace orvaneui::test::probe {

// Each accessor answers the live field (assignable through the non-const one).
#define ORV_PROBE(field)                                                              \
    inline auto& field(Document& d) { return d.impl->field; }                         \
    inline const auto& field(const Document& d) { return d.impl->field; }

ORV_PROBE(activated_widgets)
ORV_PROBE(active_animation_count)
ORV_PROBE(animation_epoch)
ORV_PROBE(attr_ops)
ORV_PROBE(batch_active)
ORV_PROBE(blocks)
ORV_PROBE(clipboard_get)
ORV_PROBE(clipboard_set)
ORV_PROBE(content_size)
ORV_PROBE(custom_paint)
ORV_PROBE(dirty_rects)
ORV_PROBE(dock_structure_dirty)
ORV_PROBE(document_id)
ORV_PROBE(html)
ORV_PROBE(html_document)
ORV_PROBE(imm_runtime)
ORV_PROBE(needs_global_settle)
ORV_PROBE(paint_dirty)
ORV_PROBE(relayout_roots)
ORV_PROBE(resource_loader)
ORV_PROBE(root_style_dirty)
ORV_PROBE(structure_roots)
ORV_PROBE(styles)
ORV_PROBE(ui_controls)
ORV_PROBE(user_css_base_url)
ORV_PROBE(view_batches_seen)
ORV_PROBE(viewport_height)
ORV_PROBE(viewport_width)
ORV_PROBE(widget_changes)
ORV_PROBE(widget_scrolls)

#undef ORV_PROBE

} // namespace orvaneui::test::probe

namespace probe = orvaneui::test::probe;
