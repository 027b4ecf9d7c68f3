// The settle's strategies, each for one kind of record the write journal
// holds; settle (settle.hpp) picks among them and is their only caller.
#pragma once

#include "document/write_journal.hpp"

namespace orvaneui::detail {

struct DocumentImpl;

// --- exact restyle (settle_exact.cpp) ------------------------------------------------
// One eager attribute write: restyles its element's block, its subtree or
// its parent's as the selectors that test the name can reach. False when a
// rematch failed and the blocks were rebuilt from the DOM instead.
bool settle_eager_write(DocumentImpl& doc, const EagerWrite& write);
// A closing attribute pass: rematches and restyles only what the selectors
// testing the written names can reach below its scope, and dirties the
// scope once.
void settle_pass(DocumentImpl& doc, const PassRecord& pass);
// One text write: its blocks take the text the DOM holds, or are rebuilt
// when it changed their shape; its subtree's old area is dirtied.
void settle_text_write(DocumentImpl& doc, const PendingText& text);
// The attribute writes a view batch queued: each folded into its outermost
// changed ancestor, rematched where asked and restyled.
void settle_batch_attributes(DocumentImpl& doc);

} // namespace orvaneui::detail
