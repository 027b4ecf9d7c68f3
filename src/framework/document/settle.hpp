// The one settle: brings styles, blocks, hover state and the dirty
// rectangles up to date with the DOM writes the document's write journal
// holds, by the cheapest strategy that covers them. The DOM has one write
// road and this one settle: every writer writes through document/writes.hpp
// and says in the journal what it owes, and the settle alone restyles,
// rebuilds blocks and dirties after the writes (the vector fields' layout
// step leaves its class writes to the settle that opens the pass run again;
// the router's reveal asks it for the blocks rebuilt). State that is no DOM
// (hover, active, focus, a typed value, a resize grip) restyles and dirties
// its own blocks. The settle never writes the DOM (it renews lexbor's parsed
// inline declarations and stylesheet matches, which are no DOM). A settle
// with nothing owed costs one test of the journal's summary (owed()).
//
// The strategy follows from what the journal holds (its summary's widest
// bit), widest first:
//   whole document  needs_global_settle (a structure change no narrower road
//                   covers: a view batch's, a tree drop's, the dock's)
//   below roots     below_entries_from (raw writes such as a dock surgery:
//                   matched again below the roots of their entries), a
//                   view batch's structure_roots (blocks rebuilt there) or
//                   rebuild_blocks (new nodes that ask no rematch, the tab
//                   ghost's or an immediate-mode run's, or a hidden subtree
//                   a hover showed, the router's reveal: the blocks
//                   rebuilt, nothing matched again)
//   exact restyle   the eager writes waiting for a settle (each in turn), the
//                   text writes (their blocks take the text; a text that
//                   reshapes them rebuilds the list), an eager write
//                   under a held journal, a closing attribute pass, or a view
//                   batch's queued attribute writes: only what the written
//                   names' selectors can reach is matched again and restyled
// Every read of styles, blocks, layout or the dirty rectangles settles
// first; eager writes outside a batch only record themselves for it.
// The selector-relevance checks (selector_relevance.hpp) narrow the exact
// restyle; the reveal checks (reveal_tests.hpp) widen it to a block rebuild
// when a restyle showed a hidden subtree or stranded a box.
#pragma once

#include <lexbor/dom/interfaces/element.h>

#include <cstdint>
#include <vector>

namespace orvaneui::detail {

struct DocumentImpl;

enum class SettleStrategy : unsigned char { Nothing, ExactRestyle, BelowRoots, WholeDocument };

// What settle would do with what the journal holds now.
SettleStrategy settle_strategy(const DocumentImpl& doc);

// Settles what the journal holds and empties its records (and its entries
// when no scope holds it). False only when an eager write's rematch failed
// and the blocks were rebuilt from the DOM instead.
bool settle(DocumentImpl& doc);

// Settles the eager writes left for the next settle before a scope that
// settles its own writes opens (an attribute pass, a view batch, a dock
// surgery): its settle counts on blocks that match the DOM before it.
void settle_before_scope(DocumentImpl& doc);

// Settles that found something to settle in this document so far, a
// diagnostic (one input gesture should need one).
std::uint64_t settle_count(const DocumentImpl& doc);

// Asks for the whole-document settle and runs it: reparses inline styles and
// rematches the stylesheets (skipped in a view-driven document whose dock
// structure flag is already set, as its next rebuild reloads everything),
// rebuilds the blocks, forgets hover and active, and asks for a relayout and
// a repaint.
void settle_whole_document(DocumentImpl& doc);

// Asks for the settle below the roots of the journal's entries from `mark`
// on (WriteJournal::roots_since) and runs it: inline styles are parsed and
// stylesheets matched again only in the subtrees of the roots that hang in
// the document (in the whole document when a selector holds :has(), whose
// match depends on elements outside a subtree); outside them no match can
// have changed. The blocks too are rebuilt only there when each such root
// owns a block inside its parent element's (recollect_blocks_below).
void settle_below_entries(DocumentImpl& doc, std::size_t mark);

} // namespace orvaneui::detail
