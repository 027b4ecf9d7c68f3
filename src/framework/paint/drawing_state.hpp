// What Document::draw keeps between calls: the document's drawing record,
// held in its extension table (document/extension.hpp) at the slot the
// assembly hands out. Every drawing file reaches it through `drawing_state`.
//
// Invariants:
// - The per-block tables are refilled on every full draw; a damage draw
//   (paint/damage_draw.hpp) reuses them as the last draw left them.
// - The SVG geometry cache is keyed by element: an entry goes when its element
//   leaves the DOM and with the content (set_html), so a later element at the
//   same address starts empty.
// - Images are keyed by src for the painter `image_owner`; sources that failed
//   (id 0) are forgotten with the content so that they are tried again.
#pragma once

#include "document/document_impl.hpp"
#include "document/extension.hpp"
#include "orvaneui/transform_2d.hpp"
#include "orvaneui/types.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvaneui::detail {

// What Document::draw keeps between frames: the per-block tables it
// refills on every call (capacity kept), the inline SVG geometry cache
// and the painter images of img sources.
struct DrawScratch {
    // Painting's plug into the document: what the record forgets with the
    // content and with an element.
    static const DocumentExtension kExtension;

    explicit DrawScratch(const DocumentImpl& /*doc*/) {}

    // The local path of one inline SVG shape, reused while the attributes
    // that shape it hash to the same key.
    struct SvgGeometry {
        std::uint64_t key = 0;
        std::vector<float> path; // path command list in the shape's user units
        double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
        bool box_valid = false; // min <= max on both axes
    };

    // An img source as the painter knows it; id 0 when it did not load.
    struct DrawnImage {
        int id = 0;
        Size size;
    };

    // An area in viewport coordinates, [x0, x1) x [y0, y1); empty when
    // x0 >= x1 or y0 >= y1. Wide enough for the unbounded sides of text.
    struct Area {
        std::int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    static constexpr std::int64_t kUnbounded = std::int64_t(1) << 40;

    // Where one block paints this frame: worked out once per draw call,
    // each from its parent's, so a deep tree costs one step per block.
    struct BlockFrame {
        Transform2D transform; // effective transform
        Rect clip;             // the clipping ancestors' padding boxes intersected
        bool clipped = false;
        int clip_ancestor = -1; // the nearest of those ancestors; -1 when none
        float opacity = 1; // product over the block and its ancestors
        int scroll_y = 0;  // sum of the scrolling ancestors' offsets
        Area area;             // where anything it paints may land (paint_area)
        int own_scroll = 0;    // the block's own scroll offset then
        bool off_view = false; // nothing it paints can reach the viewport
    };

    std::vector<std::int32_t> paint_child_count;
    std::vector<std::int32_t> paint_first_child;
    std::vector<std::int32_t> list_item_ordinal;
    std::vector<std::int32_t> list_item_counter;
    std::vector<std::int32_t> paint_order;
    // Per-call tables, kept only for their capacity.
    std::vector<std::int32_t> effective_z;
    std::vector<std::int32_t> stacking_root;
    std::vector<std::uint8_t> hidden;
    std::vector<std::uint64_t> paint_items; // block index << 8 | phase
    std::vector<BlockFrame> frames;
    std::vector<std::uint8_t> framed; // whether frames[i] holds this call's values
    std::vector<std::int32_t> pending_frames;

    // What a draw leaves for a later one that visits only the blocks around
    // changes (paint/damage_draw.hpp). Meaningful while `stamp` is not 0;
    // per-block tables have one entry per block of that draw.
    struct Kept {
        std::uint64_t stamp = 0; // the draw that left it
        std::uint64_t layout_passes = 0; // the document's count then
        std::size_t blocks = 0;
        // The tables below are filled by the first damage draw after a full
        // one, from the frames that draw left.
        bool built = false;
        int viewport_width = 0;
        int viewport_height = 0;
        std::vector<Area> extents;            // all a block's subtree may paint
        std::vector<std::int32_t> subtree_end; // its subtree is [block, subtree_end)
        std::vector<std::int32_t> parent;
        std::vector<std::uint8_t> scrollbar;  // whether the block had a scrollbar item
        std::vector<std::int32_t> scrollbar_blocks; // those blocks, in paint order
        // What the layout gave each block when its frame and area were last
        // worked out (a full draw, or a damage draw that visited it); a
        // damage draw after a layout finds what moved by comparing.
        struct Geometry {
            Rect rect;
            RectF rectf;
            int scroll_y = 0;
            int content_h = 0;
            int parent = -1;
            ElementId element = 0;
            bool plain = false; // its kept frame has no transform
        };
        std::vector<Geometry> geometry;
    };
    Kept kept;
    // Scratch of a damage draw.
    std::vector<std::int32_t> visited;
    std::vector<std::uint8_t> unsettled;
    std::vector<std::int32_t> open_blocks;
    // How each subtree's geometry changed since it was kept: the kind and,
    // for a shift, by how much.
    std::vector<std::uint8_t> moved;
    std::vector<Point> shift;
    std::unordered_map<const lxb_dom_element_t*, SvgGeometry> svg_geometry;
    // Keyed by the src text; valid for the painter they were made with.
    std::unordered_map<std::string, DrawnImage> images;
    const void* image_owner = nullptr;
};

// Painting's place in every document's extension table; the assembly installs
// the layers in the order these slots give, and checks it.
inline constexpr ExtensionSlot kDrawingSlot{4};

inline DrawScratch& drawing_state(DocumentImpl& doc) { return extension_record<DrawScratch>(doc, kDrawingSlot); }
inline const DrawScratch& drawing_state(const DocumentImpl& doc) {
    return extension_record<DrawScratch>(doc, kDrawingSlot);
}

// The block's frame in the current draw, worked out on first use together
// with those of its ancestors that have none yet (document_draw.cpp).
const DrawScratch::BlockFrame& block_frame(DocumentImpl& doc, std::size_t i);
// Where anything the block paints may land with that frame: its visual
// rectangle grown by the overhang, unbounded where text may run out of it.
DrawScratch::Area paint_area(const DocumentImpl& doc, std::size_t i, const DrawScratch::BlockFrame& f);

} // namespace orvaneui::detail
