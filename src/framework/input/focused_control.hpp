// The text control that has keyboard focus: what the router sends keys,
// typed text and compositions to, and whose caret the host asks about.
#pragma once

namespace orvaneui {
struct Block;
}

namespace orvaneui::detail {

struct DocumentImpl;

// True when the focused block exists and is a text control; `out` is that
// block, or null on false.
bool focused_text_control(DocumentImpl& doc, Block*& out);

} // namespace orvaneui::detail
