// Which block lies under a point, from the block list of the last layout:
// border boxes corrected for ancestor scrolling and CSS transforms, cut by
// the clips of their overflow ancestors as painting cuts them, the topmost
// by effective z-index, the later block winning a tie.
#pragma once

#include <string>
#include <string_view>

namespace orvaneui {
struct Block;
}

namespace orvaneui::detail {

struct DocumentImpl;

// Index of the block under the point (document CSS pixels), or -1.
int hit_test_blocks(const DocumentImpl& doc, int x, int y);
// The same, passing over the blocks `also_skips` names as well (a layer's
// decorations that must not hide what lies under them).
int hit_test_blocks_skipping(const DocumentImpl& doc, int x, int y, bool (*also_skips)(const Block&));
// Blocks whose style attribute switches pointer events off; their
// descendants are tested on their own.
bool block_ignores_hit_test(const Block& block);
// Whether a write of the attribute can change which blocks hit testing
// passes over: the style attribute (pointer-events) and classes, the only
// block fields a layer's skip test may read. Other writes leave the hit
// index as it is, unless they restyle or move a box.
inline bool attribute_decides_hit_skips(std::string_view name) {
    return name.size() == 5 && (name == "style" || name == "class");
}
// Whether hit testing passes over the block: pointer events off, or an
// installed layer skips it (document/extension.hpp).
bool hit_test_skips(const DocumentImpl& doc, const Block& block);
// The block and at most seven ancestors as one diagnostic line, nearest
// first: tag#id[name].class@(x,y,wxh) joined by " <- "; "none" for an index
// outside the list.
std::string hit_chain_summary(const DocumentImpl& doc, int block);

} // namespace orvaneui::detail
