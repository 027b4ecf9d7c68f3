#pragma once

#include "css/compute/element_id.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

struct lxb_dom_element;

namespace orvaneui::detail {

struct DocumentImpl;

// An element's block as find() answered it, with what says whether the
// answer still holds: the index's epoch and the block count then. The same
// epoch and count mean no block was rebuilt, spliced, dropped or added since.
struct BlockHint {
    int block = -1;
    std::uint64_t epoch = 0;
    std::size_t count = SIZE_MAX; // SIZE_MAX: no answer kept
};

// Element -> first block in block order that holds it, so a change to one
// element does not scan the whole block list. Built from the style store's
// slots at the end of a load, and lazily after other rebuilds; dropped
// whenever the block list is rebuilt.
class BlockIndex {
public:
    int find(const DocumentImpl& doc, const lxb_dom_element* element) const;
    // find() for a caller that expects the element's block among the
    // `reach` blocks from `from` on, as writes in document order do: a block
    // there names the element's slot without the element look-up. Any
    // other element takes find().
    int find_near(const DocumentImpl& doc, const lxb_dom_element* element, int from, int reach) const;
    // find() answered by `hint` when it still holds, as for a write that
    // waited for the settle while the block list stood still.
    int find(const DocumentImpl& doc, const lxb_dom_element* element, const BlockHint& hint) const;
    // The answer `block` of find() for the block list as it stands, kept.
    BlockHint hint(const DocumentImpl& doc, int block) const;
    void invalidate() {
        built_ = false;
        ++epoch_;
    }
    // Builds it now, so that the first change after a load does not.
    void build_now(const DocumentImpl& doc) { build(doc); }

private:
    void build(const DocumentImpl& doc) const;
    // The first block of the element whose style slot is `id`, or -1.
    int first_block_of(const DocumentImpl& doc, const lxb_dom_element* element, ElementId id) const;

    mutable std::vector<int> first_by_slot_;
    mutable std::size_t built_for_size_ = 0;
    mutable bool built_ = false;
    // Bumped by every invalidate(): a rebuilt or spliced block list.
    std::uint64_t epoch_ = 0;
};

// Empties the block list and drops the index with it.
void clear_blocks(DocumentImpl& doc);

} // namespace orvaneui::detail
