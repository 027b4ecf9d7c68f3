// The block list as the Yoga bridge reads it before writing nodes: subtree
// runs and depth, plain subtrees, and the auto margins of rows whose
// percentages fill them. Blocks are in tree order and each
// block's parent comes before it.
#pragma once

#include "css/compute/computed_style.hpp"
#include "layout/block_layout_input.hpp"
#include "layout/kept_yoga_tree.hpp"

#include <span>
#include <vector>

namespace orvaneui::detail {

// Fills b.plain_subtree for every block: its subtree's heights, measured
// against a column parent's free height, come out as they do against no
// height. Derives b.parents, b.subtree_end, b.has_children and b.depth again
// unless the parents are those they were derived from. True when any block
// has an auto left or right margin.
bool mark_plain_subtrees(std::span<const BlockLayoutInput> inputs, BridgeBuffers& b);

// Clears margin_auto_kept for the children of flex rows whose percentages
// sum to 100 %, which auto margins would otherwise squeeze in Yoga.
void drop_auto_margins_of_full_percent_rows(std::span<const BlockLayoutInput> inputs,
                                            std::vector<char>& margin_auto_kept);

// Whether run `r` folds its text: an anonymous run in a block's column
// whose only child is a measured text leaf that its line places at the start, centre or end and
// sizes to its text, as a node of the run's own that measures the text
// would be. Its node then measures the text and the text has none; the
// read-back places the text in the run. Reads the structure
// mark_plain_subtrees() derived.
bool folds_lone_text(std::span<const BlockLayoutInput> inputs, const BridgeBuffers& b, std::size_t r,
                     const Painter* painter);
// Fills b.folded for every block from folds_lone_text(); the count of
// folded texts.
std::size_t mark_folded_texts(std::span<const BlockLayoutInput> inputs, BridgeBuffers& b, const Painter* painter);

// For a sync that visits only some blocks, over the structure the last
// mark_plain_subtrees() derived (blocks in tree order):
// Works out b.plain_subtree[block] again from its style and its children's
// marks, and its ancestors' while the marks change; each block whose mark
// changed goes to `flipped`.
void remark_plain_subtree(std::span<const BlockLayoutInput> inputs, BridgeBuffers& b, int block,
                          std::vector<int>& flipped);
// Works out b.margin_auto_kept of the children of `row` again, as
// drop_auto_margins_of_full_percent_rows() gives them (b.auto_margins_dropped
// counting the cleared entries); each child whose entry changed goes to
// `flipped`.
void remark_row_auto_margins(std::span<const BlockLayoutInput> inputs, BridgeBuffers& b, int row,
                             std::vector<int>& flipped);

} // namespace orvaneui::detail
