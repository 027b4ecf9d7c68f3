// Where Document::draw keeps its state between calls: the document's drawing
// record. Every drawing file reaches it through this one accessor.
#pragma once

#include "document/document_impl.hpp"

namespace orvaneui::detail {

using DrawScratch = DocumentImpl::DrawScratch;

inline DrawScratch& drawing_state(DocumentImpl& doc) { return doc.draw_scratch; }
inline const DrawScratch& drawing_state(const DocumentImpl& doc) { return doc.draw_scratch; }

} // namespace orvaneui::detail
