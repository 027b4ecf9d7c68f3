// The changed-blocks record against a reference found by diffing the blocks:
// a snapshot of every block's style, text and content before a change, one
// after, the blocks paired by element (anonymous blocks by their place among
// the anonymous children of their paired parent), and the kinds the record
// should hold for each block of the list after.
#pragma once

#include "css/compute/style_field_classes.hpp"
#include "document/changed_blocks.hpp"
#include "document/document_impl.hpp"
#include "orvaneui/document.hpp"
#include "support/document_probe.hpp"

#include <map>
#include <string>
#include <vector>

namespace orvaneui::test {

struct BlockSnapshot {
    const lxb_dom_element_t* element = nullptr; // the live element, null for an anonymous block
    int parent = -1;
    std::string tag;
    detail::ComputedStyle computed;
    detail::AnimatedStyle animated;
    std::string text;
    std::string img_src;
    std::string placeholder;
    std::vector<detail::GridTrackHint> tracks;
    std::vector<detail::BoxShadowLayer> shadows;
    std::vector<GradientStop> stops;
    std::vector<detail::BackgroundLayer> layers;
    detail::ResolvedStyle::CssAnimation animation;
};

inline std::vector<BlockSnapshot> snapshot_blocks(const Document& d) {
    const detail::DocumentImpl& doc = *probe::record_of(d);
    const detail::StyleStore& store = doc.styles.style_store;
    std::vector<BlockSnapshot> out;
    out.reserve(doc.blocks.size());
    for (const Block& b : doc.blocks) {
        BlockSnapshot s;
        s.element = store.element_of(b.element);
        s.parent = b.parent;
        s.tag = b.tag;
        s.computed = store.computed(b.element);
        s.animated = store.animated(b.element);
        s.text = b.text;
        s.img_src = b.control().img_src;
        s.placeholder = b.control().placeholder;
        s.tracks.assign(b.grid_tracks(), b.grid_tracks() + b.grid_track_count());
        if (b.box_shadows) s.shadows = *b.box_shadows;
        if (b.gradient_stops) s.stops = *b.gradient_stops;
        if (b.background_layers) s.layers = *b.background_layers;
        s.animation = b.animation();
        out.push_back(std::move(s));
    }
    return out;
}

inline bool same_tracks(const std::vector<detail::GridTrackHint>& a, const std::vector<detail::GridTrackHint>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].px != b[i].px || a[i].fr_x100 != b[i].fr_x100) return false;
    }
    return true;
}

// The kinds one paired block changed by, as the record notes them
// (LayoutStyle alone where layout fields changed).
inline detail::BlockChange block_kinds(const BlockSnapshot& a, const BlockSnapshot& b) {
    using detail::BlockChange;
    BlockChange k = BlockChange::None;
    if (detail::layout_fields_differ(a.computed, b.computed) || !same_tracks(a.tracks, b.tracks)) {
        k = BlockChange::LayoutStyle;
    } else if (detail::paint_fields_differ(a.computed, b.computed) || !(a.animated == b.animated) ||
               a.shadows != b.shadows || a.stops != b.stops || a.layers != b.layers || !(a.animation == b.animation)) {
        k = BlockChange::PaintStyle;
    }
    if (a.text != b.text || a.img_src != b.img_src || a.placeholder != b.placeholder) k = k | BlockChange::Text;
    return k;
}

// For each block after, its block before (-1: none).
inline std::vector<int> pair_blocks(const std::vector<BlockSnapshot>& before, const std::vector<BlockSnapshot>& after) {
    std::map<const lxb_dom_element_t*, int> by_element;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i].element != nullptr) by_element.emplace(before[i].element, int(i));
    }
    // The anonymous children of each block, in order (key -1: top level).
    auto anonymous_children = [](const std::vector<BlockSnapshot>& blocks) {
        std::map<int, std::vector<int>> out;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (blocks[i].element == nullptr) out[blocks[i].parent].push_back(int(i));
        }
        return out;
    };
    const auto before_anon = anonymous_children(before);
    std::map<int, int> ordinal_after; // running count per parent after
    std::vector<int> paired(after.size(), -1);
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i].element != nullptr) {
            const auto it = by_element.find(after[i].element);
            if (it != by_element.end()) paired[i] = it->second;
            continue;
        }
        const int parent = after[i].parent;
        const int n = ordinal_after[parent]++;
        const int parent_before = parent < 0 ? -1 : paired[std::size_t(parent)];
        if (parent >= 0 && parent_before < 0) continue;
        const auto it = before_anon.find(parent_before);
        if (it == before_anon.end() || std::size_t(n) >= it->second.size()) continue;
        const int j = it->second[std::size_t(n)];
        if (before[std::size_t(j)].tag == after[i].tag) paired[i] = j;
    }
    return paired;
}

// The kinds of every block after: blocks without a pair, and the parents
// whose children are not the paired children of before, are Structure.
inline std::vector<detail::BlockChange> reference_kinds(const std::vector<BlockSnapshot>& before,
                                                        const std::vector<BlockSnapshot>& after) {
    using detail::BlockChange;
    const std::vector<int> paired = pair_blocks(before, after);
    std::vector<BlockChange> kinds(after.size(), BlockChange::None);
    std::map<int, std::vector<int>> children_before;
    for (std::size_t j = 0; j < before.size(); ++j) children_before[before[j].parent].push_back(int(j));
    std::map<int, std::vector<int>> children_after; // as indices before
    for (std::size_t i = 0; i < after.size(); ++i) children_after[after[i].parent].push_back(paired[i]);
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (paired[i] < 0) {
            kinds[i] = BlockChange::Structure;
            continue;
        }
        kinds[i] = block_kinds(before[std::size_t(paired[i])], after[i]);
        const auto had = children_before.find(paired[i]);
        const auto has = children_after.find(int(i));
        const std::vector<int> none;
        if ((had == children_before.end() ? none : had->second) != (has == children_after.end() ? none : has->second)) {
            kinds[i] = kinds[i] | BlockChange::Structure;
        }
    }
    return kinds;
}

inline std::string kinds_text(detail::BlockChange k) {
    using detail::BlockChange;
    std::string s;
    if (detail::has(k, BlockChange::LayoutStyle)) s += "layout ";
    if (detail::has(k, BlockChange::PaintStyle)) s += "paint ";
    if (detail::has(k, BlockChange::Text)) s += "text ";
    if (detail::has(k, BlockChange::Structure)) s += "structure ";
    return s.empty() ? "none" : s.substr(0, s.size() - 1);
}

// "" when the record agrees with the reference, else the first block that
// does not. A whole rebuild agrees with anything. Inside a rebuilt range
// and on the block it hangs from the record holds Structure and the
// reference may hold any kinds; elsewhere the kinds are equal, or, when the
// record gathered several settles (`one_settle` false), the record's hold
// the reference's.
inline std::string record_difference(const detail::ChangedBlocks& record, const std::vector<BlockSnapshot>& after,
                                     const std::vector<detail::BlockChange>& reference, bool one_settle) {
    using detail::BlockChange;
    if (record.whole()) return "";
    std::vector<BlockChange> got(after.size(), BlockChange::None);
    for (const auto& e : record.entries()) {
        if (e.block < 0 || std::size_t(e.block) >= after.size()) return "entry past the list: " + std::to_string(e.block);
        got[std::size_t(e.block)] = e.kinds;
    }
    std::vector<char> covered(after.size(), 0);
    for (const detail::RebuiltRange& r : record.rebuilt_ranges()) {
        for (std::size_t i = r.begin; i < r.end && i < after.size(); ++i) covered[i] = 1;
        if (r.begin < after.size() && after[r.begin].parent >= 0) covered[std::size_t(after[r.begin].parent)] = 1;
    }
    for (std::size_t i = 0; i < after.size(); ++i) {
        const std::string where = "block " + std::to_string(i) + " " + after[i].tag + ": record " +
                                  kinds_text(got[i]) + ", diff " + kinds_text(reference[i]);
        if (covered[i] != 0) {
            if (!detail::has(got[i], BlockChange::Structure)) return where + " (in a rebuilt range)";
            continue;
        }
        const auto want = reference[i];
        if (one_settle ? got[i] != want : detail::merged(got[i], want) != got[i]) {
            return where;
        }
    }
    return "";
}

} // namespace orvaneui::test
