// The anonymous blocks that carry inline content: one flex-row run per parent
// block and one "#text" block per piece of text.
#pragma once

#include "css/compute/resolved_style.hpp"

#include <string>

namespace orvaneui::detail {

struct DocumentImpl;

// The parent's inline-run block; created (and stored in `run`) when `run` is
// negative.
int ensure_inline_run(DocumentImpl& doc, const ResolvedStyle& parent, int parent_index, int& run);
// Appends one "#text" block under `parent_index`; empty text appends nothing.
void append_anonymous_inline_text(DocumentImpl& doc, const ResolvedStyle& parent, int parent_index,
                                  std::string text);

} // namespace orvaneui::detail
