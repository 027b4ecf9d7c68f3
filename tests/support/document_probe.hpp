// The document state that tests read and set, through one accessor per field,
// so that a test does not depend on where the document keeps it; and the
// document's whole record for tests that hand it to the layers' functions.
#pragma once

#include "document/block_rects.hpp"
#include "document/document_impl.hpp"
#include "document/settle.hpp"
#include "orvaneui/document.hpp"

#include <cstddef>

namespace orvaneui::test::probe {

// The record behind the document; null after a move.
inline detail::DocumentImpl* record_of(Document& d) { return detail::document_impl(d); }
inline const detail::DocumentImpl* record_of(const Document& d) { return detail::document_impl(d); }

// Each accessor answers the live field (assignable through the non-const one).
#define ORV_PROBE(field)                                                              \
    inline auto& field(Document& d) { return record_of(d)->field; }                   \
    inline const auto& field(const Document& d) { return record_of(d)->field; }

// The same for state a settle brings up to date: the eager writes waiting in
// the journal are settled first, as every read of the document does.
#define ORV_SETTLED_PROBE(field)                                                      \
    inline auto& field(Document& d) {                                                 \
        detail::settle_before_scope(*record_of(d));                                   \
        return record_of(d)->field;                                                   \
    }                                                                                 \
    inline const auto& field(const Document& d) {                                     \
        detail::settle_before_scope(*const_cast<detail::DocumentImpl*>(record_of(d)));\
        return record_of(d)->field;                                                   \
    }

// The same for what the write journal holds for a view batch.
#define ORV_JOURNAL_PROBE(field)                                                      \
    inline auto& field(Document& d) { return record_of(d)->journal.field; }           \
    inline const auto& field(const Document& d) { return record_of(d)->journal.field; }

ORV_PROBE(activated_widgets)
ORV_PROBE(active_animation_count)
ORV_PROBE(animation_epoch)
ORV_JOURNAL_PROBE(attr_ops)
ORV_PROBE(batch_active)
ORV_SETTLED_PROBE(blocks)
ORV_PROBE(clipboard_get)
ORV_PROBE(clipboard_set)
ORV_PROBE(custom_paint)
ORV_SETTLED_PROBE(dirty_rects)
ORV_PROBE(dock_structure_dirty)
ORV_PROBE(document_id)
ORV_PROBE(html)
ORV_PROBE(html_document)
ORV_JOURNAL_PROBE(needs_global_settle)
ORV_SETTLED_PROBE(paint_dirty)
ORV_SETTLED_PROBE(relayout_roots)
ORV_PROBE(resource_loader)
ORV_JOURNAL_PROBE(root_style_dirty)
ORV_JOURNAL_PROBE(structure_roots)
ORV_SETTLED_PROBE(styles)
ORV_PROBE(ui_controls)
ORV_PROBE(user_css)
ORV_PROBE(user_css_base_url)
ORV_PROBE(view_batches_seen)
ORV_PROBE(viewport_height)
ORV_PROBE(viewport_width)
ORV_PROBE(widget_changes)
ORV_PROBE(widget_scrolls)

#undef ORV_PROBE
#undef ORV_SETTLED_PROBE
#undef ORV_JOURNAL_PROBE

// Block i's laid-out border box, read after the settle every read of the
// document runs.
inline Rect block_rect(const Document& d, std::size_t i) {
    blocks(d);
    return detail::block_rect(*record_of(d), i);
}
inline RectF block_rectf(const Document& d, std::size_t i) {
    blocks(d);
    return detail::block_rectf(*record_of(d), i);
}

// The content size as the document shows it ({0, 0} while a layout is pending).
inline const Size content_size(const Document& d) {
    detail::settle_before_scope(*const_cast<detail::DocumentImpl*>(record_of(d)));
    return detail::laid_out_size(*record_of(d));
}
// As if a layout had just measured this content size.
inline void set_laid_out(Document& d, Size size) {
    record_of(d)->content_size = size;
    record_of(d)->layout_dirty = false;
}

} // namespace orvaneui::test::probe

namespace probe = orvaneui::test::probe;
