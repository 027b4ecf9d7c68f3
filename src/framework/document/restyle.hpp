// Recomputing the styles of blocks that already exist, in place: one block,
// a block's subtree or the whole list. Each answers whether layout must run
// again; none of them marks anything dirty.
#pragma once

#include "css/compute/computed_style.hpp"
#include "css/compute/resolved_style.hpp"
#include "css/cascade/share_budget.hpp"
#include "document/block.hpp"
#include "document/style_share.hpp"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvaneui::detail {

struct DocumentImpl;

// The index and its ancestors, nearest first; empty for a negative index.
std::vector<int> build_hover_chain(const std::vector<Block>& blocks, int index);

// The style the block inherits from: its nearest ancestor with a live element,
// or the root style.
ResolvedStyle parent_style_context(DocumentImpl& doc, int index);

// Whether a field that can move or resize boxes differs (the layout column of
// css/compute/style_field_classes.inc).
bool layout_style_changed(const ComputedStyle& old_style, const ComputedStyle& new_style);

// Whether an absolutely or fixed positioned box's width and height come
// from its styles (a length, or insets on both sides), not its content:
// only then does new content leave its rect as it is.
bool positioned_size_from_styles(const ComputedStyle& c);

bool is_descendant_of_or_self(const std::vector<Block>& blocks, int index, int ancestor);
// One past the last block of the root's subtree, which is the run of blocks
// after it whose parents lie inside the run; one step per block.
std::size_t subtree_end(const std::vector<Block>& blocks, int root);

bool restyle_block(DocumentImpl& doc, int index);
// The same, also telling whether the children of a block with an element
// see a changed parent style (false for a block without one, which passes
// on what its own parent passed on).
bool restyle_block(DocumentImpl& doc, int index, bool& children_see_change);
bool restyle_subtree(DocumentImpl& doc, int index);
bool restyle_all_blocks(DocumentImpl& doc);

// Resolved styles handed between alike elements restyled in one pass: an
// element with the same tag and matched styles as an earlier one whose
// parent style was read from the same block takes that one's resolve
// (document/style_share.hpp). Lives for one pass, during which no block's
// style changes after a child read it (restyles go parent first) and no
// element's matches change.
class RestyleShare {
public:
    // What the document's resolver gives for the element under `parent`,
    // the style of block `context` (-1: the root style).
    ResolvedStyle resolve(DocumentImpl& doc, lxb_dom_element_t* element, int context, const ResolvedStyle& parent);
    // parent_style_context of a block whose style context is `context`,
    // read once for the siblings that follow one another under it.
    const ResolvedStyle& parent_style(DocumentImpl& doc, int index, int context);
    // matching_extension_rules of block `index` in state `state`, found once
    // for alike blocks (same parent, tag, id, classes and state) that follow
    // one another: no block's tag, id or classes change during the pass.
    const std::vector<std::uint32_t>& extension_rules(DocumentImpl& doc, int index, std::uint8_t state);

private:
    struct RulesKey {
        int parent = -2; // -2: nothing found yet
        std::uint8_t state = 0;
        std::string tag;
        std::string id;
        std::vector<std::string> classes;
    };
    RulesKey rules_key_;
    std::vector<std::uint32_t> rules_;
    int parent_context_ = -2; // whose style parent_ holds; -2: none yet
    ResolvedStyle parent_;
    StyleShare share_;
    ShareBudget budget_;
    std::unordered_map<int, std::uint32_t> tokens_; // by context block
};

// Blocks [begin, end) of the list.
struct BlockRange {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Restyles the root and, below it, only the blocks whose style can come out
// different: every block inside `rematched` (sorted, disjoint ranges whose
// elements' matches were redone) and the children of a block whose style, as
// children read it (inherited fields, text fields, colours, custom
// properties), changed. The rest keep their records, which equal what a
// full restyle would write. `children_restyled` turns true when a block
// below the root was restyled. `drawn_area_changed`, when given and false,
// turns true when a restyled block's drawn area can have changed (its box,
// scroll, position, overflow, animated style or shadows differ); while it
// stays false and no layout is due, every block's visual rectangle is what it
// was. Once a restyle asks for layout it is of no use, and it is no longer
// measured: it may stay false then.
bool restyle_changed_below(DocumentImpl& doc, int root, const std::vector<BlockRange>& rematched,
                           bool& children_restyled, bool* drawn_area_changed = nullptr);
// The same for a root whose subtree's end the caller holds: `subtree` is
// {root, subtree_end(blocks, root)}.
// `share`, when given, serves the resolves.
bool restyle_changed_below(DocumentImpl& doc, const BlockRange& subtree, const std::vector<BlockRange>& rematched,
                           bool& children_restyled, bool* drawn_area_changed = nullptr,
                           RestyleShare* share = nullptr);

} // namespace orvaneui::detail
