/*
 * Walks the block list once in list order and tests the point against each block's box as
 * scrolling, transforms and clips displace it, keeping the index of the topmost hit. Both public
 * hit tests run the same loop and differ only in the extra skip callback. The loop fills one
 * inherited entry per block from the parent's entry, so it depends on parents standing before
 * their children. The remaining code describes a block and its ancestors as text, from the layout
 * rectangles without scrolling or transforms.
 */
#include "document/hit_test.hpp"

#include "document/block_helpers.hpp"
#include "document/block_rects.hpp"
#include "document/document_impl.hpp"
#include "document/effective_transform.hpp"
#include "document/hit_inheritance.hpp"
#include "document/overflow_clip.hpp"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace orvaneui::detail {
namespace {

// Half-open on both axes: x = 10 with w = 5 covers 10 to 14, so adjoining boxes never share a
// pixel and an empty box contains nothing. The 64-bit arguments keep x + w from overflowing for
// int-sized boxes.
bool contains(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, std::int64_t px, std::int64_t py) {
    return x <= px && px < x + w && y <= py && py < y + h;
}

// The point mapped back through the transform into the box's own space;
// false when the transform flattens the box (nothing of it can be hit).
bool map_back(const Transform2D& m, int px, int py, float& lx, float& ly) {
    // Inverts the 2x2 part after the translation is taken off. With a = d = 2, b = c = 0 and e =
    // 10, px = 30 gives dx = 20, det = 4 and lx = 2 * 20 / 4 = 10. A determinant near zero would
    // make the divisions below meaningless.
    const float det = m.a * m.d - m.b * m.c;
    if (std::fabs(det) < 1e-6f) return false;
    const float dx = float(px) - m.e;
    const float dy = float(py) - m.f;
    lx = (m.d * dx - m.c * dy) / det;
    ly = (m.a * dy - m.b * dx) / det;
    return true;
}

bool transformed_contains(const Transform2D& m, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h,
                          int px, int py, const HitInheritance& own) {
    float lx = 0, ly = 0;
    if (!map_back(m, px, py, lx, ly)) return false;
    const float left = float(x);
    const float top = float(y);
    const bool in_box = left <= lx && lx < left + float(w) && top <= ly && ly < top + float(h);
    // Painting sets the clip under the block's transform, so it is tested
    // where the point lands in the box's own space.
    return in_box && (!own.clipped || clip_contains(own.clip, lx, ly));
}

int hit_test(const DocumentImpl& doc, int px, int py, bool (*also_skips)(const Block&)) {
    const std::size_t n = doc.blocks.size();
    if (n == 0) return -1;
    std::vector<HitInheritance> inherited(n);
    int best = -1;
    int best_z = INT_MIN;
    for (std::size_t i = 0; i < n; ++i) {
        const Block& b = doc.blocks[i];
        // Gestures may move boxes: every transform is composed.
        const std::int64_t scroll = inherit_for_hit(doc, i, inherited, true);
        const HitInheritance& own = inherited[i];

        // Skipping comes after the inherited entry is filled. Children of a skipped block still
        // read that entry and are tested on their own, so moving this above inherit_for_hit would
        // hand them default values.
        if (hit_test_skips(doc, b)) continue;
        if (also_skips != nullptr && also_skips(b)) continue;
        const Rect& r = block_rect(doc, i);
        // Scrolling moves the box up: r.y = 500 under ancestors scrolled by 120 is tested at 380.
        const std::int64_t top = std::int64_t(r.y) - scroll;
        // What a clipping ancestor hides cannot be hit, as it is not drawn.
        const bool hit = own.transform.is_identity()
                             ? contains(r.x, top, r.w, r.h, px, py) && (!own.clipped || clip_contains(own.clip, px, py))
                             : transformed_contains(own.transform, r.x, top, r.w, r.h, px, py, own);
        if (!hit) continue;
        // List order breaks ties through >=. Hits with z 0, 2, 2, 1 at indices 3, 5, 8, 9 leave
        // best at 8.
        if (own.z_index >= best_z) {
            best = int(i);
            best_z = own.z_index;
        }
    }
    return best;
}

// The longest 32-bit value, -2147483648, takes 11 characters, so the conversion fits the buffer.
// to_chars writes no terminator; r.ptr marks the end.
void append_int(std::string& out, int value) {
    char digits[16];
    const auto r = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, r.ptr);
}

void append_entry(std::string& out, const DocumentImpl& doc, const Block& b) {
    out += b.tag.empty() ? std::string_view("?") : std::string_view(b.tag);
    if (!b.id.empty()) {
        out += '#';
        out += b.id;
    }
    if (const std::optional<std::string_view> name = block_attr_value(b, "data-orv-name")) {
        out += '[';
        out += *name;
        out += ']';
    }
    // Three classes at most, which keeps an entry short.
    for (std::size_t k = 0; k < b.classes.size() && k < 3; ++k) {
        out += '.';
        out += b.classes[k];
    }
    const Rect& r = block_rect(doc, b);
    out += "@(";
    append_int(out, r.x);
    out += ',';
    append_int(out, r.y);
    out += ',';
    append_int(out, r.w);
    out += 'x';
    append_int(out, r.h);
    out += ')';
}

} // namespace

int hit_test_blocks(const DocumentImpl& doc, int x, int y) { return hit_test(doc, x, y, nullptr); }

int hit_test_blocks_skipping(const DocumentImpl& doc, int x, int y, bool (*also_skips)(const Block&)) {
    return hit_test(doc, x, y, also_skips);
}

bool hit_test_skips(const DocumentImpl& doc, const Block& block) {
    return block_ignores_hit_test(block) || doc.extensions.hit_test_skips(block);
}

bool block_ignores_hit_test(const Block& block) {
    const std::optional<std::string_view> style = block_attr_value(block, "style");
    if (!style) return false;
    return style->find("pointer-events:none") != std::string_view::npos ||
           style->find("pointer-events: none") != std::string_view::npos;
}

// Each step goes to a strictly smaller index, so the walk ends even without the limit of eight
// entries.
std::string hit_chain_summary(const DocumentImpl& doc, int block) {
    const int n = int(doc.blocks.size());
    if (block < 0 || block >= n) return "none";
    std::string out;
    int i = block;
    for (int entries = 0; entries < 8; ++entries) {
        if (entries > 0) out += " <- ";
        const Block& b = doc.blocks[std::size_t(i)];
        append_entry(out, doc, b);
        // Parents point backwards; anything else ends the chain.
        if (b.parent < 0 || b.parent >= i) break;
        i = b.parent;
    }
    return out;
}

} // namespace orvaneui::detail
