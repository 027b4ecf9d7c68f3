// What a document's layout passes did, counted so that tests can pin how much
// work a pass does without timing it.
#pragma once

#include <cstdint>

namespace orvaneui::detail {

struct DocumentImpl;
class ChangedBlocks;

struct LayoutWork {
    // Passes that ran their steps, and passes that found nothing changed
    // since the last one and ran none.
    std::uint64_t passes_run = 0;
    std::uint64_t passes_skipped = 0;
    // Steps run, summed over the passes (a step on its kept road visits
    // only what changed).
    std::uint64_t steps_run = 0;
    // Block layout inputs derived afresh, summed over the passes (a pass
    // that keeps the last inputs derives only what changed).
    std::uint64_t inputs_derived = 0;
    // Blocks whose places placement took from the Yoga read-back, summed
    // over the passes (a pass that keeps the last placement takes only the
    // places that changed; the rects inside moved subtrees are composed
    // when read).
    std::uint64_t blocks_placed = 0;
    // Working styles pointed at the store's, summed over the passes (a pass
    // that keeps the last ones points only those whose style changed).
    std::uint64_t styles_pointed = 0;
};

// The counts of the document's passes so far (zero before its first).
LayoutWork layout_work(const DocumentImpl& doc);
// What the last pass that ran took as changed (empty before the first).
const ChangedBlocks& laid_out_changes(const DocumentImpl& doc);

} // namespace orvaneui::detail
