// Scroll offsets, transforms, clip rectangles and border rectangles carried
// down the block list in one pass, against the walks up from each block that
// give them for one block at a time, on pages of nested scrollers, fixed
// boxes and nested transforms.
#include "support/layout_fixture.hpp"

#include "document/block_helpers.hpp"
#include "document/block_rects.hpp"
#include "document/dirty_rects.hpp"
#include "document/effective_transform.hpp"
#include "css/compute/box_edges.hpp"
#include "layout/clip_geometry.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using detail::DocumentImpl;

int scroll_walked_up(const DocumentImpl& doc, int block) {
    return detail::scroll_offset_y_for(doc.blocks, doc.styles.style_store, block);
}

// The transform with each ancestor's scroll offset found by its own walk up.
Transform2D transform_walked_up(const DocumentImpl& doc, int block) {
    std::vector<int> chain;
    for (int i = block;;) {
        chain.push_back(i);
        const int parent = doc.blocks[std::size_t(i)].parent;
        if (parent < 0 || parent >= i) break;
        i = parent;
    }
    Transform2D m;
    for (std::size_t k = chain.size(); k-- > 0;) {
        const Block& b = doc.blocks[std::size_t(chain[k])];
        const bool local = detail::has_local_transform(doc.styles.style_store.animated(b.element));
        m = detail::extend_transform(doc, chain[k], m, local ? float(scroll_walked_up(doc, chain[k])) : 0.0f);
    }
    return m;
}

// The clip chain with each clipping ancestor's scroll offset found by its own
// walk up: up to the parent of the nearest fixed block at or above this one.
bool clip_walked_up(const DocumentImpl& doc, int block, Rect& out) {
    int boundary = -2;
    for (int i = block; i >= 0; i = doc.blocks[std::size_t(i)].parent) {
        if (doc.styles.style_store.computed(doc.blocks[std::size_t(i)].element).position ==
            detail::ComputedStyle::Position::Fixed) {
            boundary = doc.blocks[std::size_t(i)].parent;
            break;
        }
    }
    bool any = false;
    Rect clip;
    for (int i = doc.blocks[std::size_t(block)].parent; i >= 0 && i != boundary; i = doc.blocks[std::size_t(i)].parent) {
        const Block& b = doc.blocks[std::size_t(i)];
        const detail::ComputedStyle& c = doc.styles.style_store.computed(b.element);
        if (c.overflow == detail::ComputedStyle::Overflow::Visible) continue;
        Rect r = detail::padding_box(detail::block_rect(doc, std::size_t(i)), c);
        r.y -= scroll_walked_up(doc, i);
        clip = any ? detail::clip_intersection(clip, r) : r;
        any = true;
    }
    if (any) out = clip;
    return any;
}

// A random tree of boxes: some scroll or clip, some are fixed, some are
// translated, turned or scaled, most hold more boxes than they show.
class PageMaker {
public:
    explicit PageMaker(unsigned seed) : rng_(seed) {}

    std::string page(int depth_limit) {
        std::string html;
        box(html, 0, depth_limit);
        return html;
    }

private:
    int pick(int n) { return int(rng_() % unsigned(n)); }

    void box(std::string& html, int depth, int depth_limit) {
        static const char* const kOverflow[] = {"visible", "hidden", "auto", "scroll"};
        static const char* const kTransform[] = {"",
                                                 "",
                                                 "transform:translate(3px,-2px);",
                                                 "transform:rotate(7deg);",
                                                 "transform:scale(1.25);",
                                                 "transform:translate(10%,5px);"};
        std::string style = "overflow:" + std::string(kOverflow[pick(4)]) + ";";
        style += "height:" + std::to_string(20 + pick(120)) + "px;";
        style += "margin-left:" + std::to_string(pick(12)) + "px;";
        style += "padding:" + std::to_string(pick(4)) + "px;";
        if (pick(3) == 0) style += "border:" + std::to_string(1 + pick(3)) + "px solid #000;";
        style += kTransform[pick(6)];
        if (depth > 0 && pick(8) == 0) {
            style += "position:fixed;top:" + std::to_string(pick(50)) + "px;left:" + std::to_string(pick(80)) +
                     "px;width:" + std::to_string(30 + pick(90)) + "px;";
        }
        html += "<div style='" + style + "'>";
        const int children = depth >= depth_limit ? 0 : 1 + pick(depth < 3 ? 3 : 2);
        for (int k = 0; k < children; ++k) box(html, depth + 1, depth_limit);
        html += "</div>";
    }

    std::mt19937 rng_;
};

using CarriedWalks = test::LaidOutDocument;

void expect_same_transform(const Transform2D& got, const Transform2D& want, int block) {
    EXPECT_EQ(got.a, want.a) << block;
    EXPECT_EQ(got.b, want.b) << block;
    EXPECT_EQ(got.c, want.c) << block;
    EXPECT_EQ(got.d, want.d) << block;
    EXPECT_EQ(got.e, want.e) << block;
    EXPECT_EQ(got.f, want.f) << block;
}

// Every block of the page: the values carried down the list, and those the
// single-block helpers give, equal the walks up.
void expect_carried_match_walks(DocumentImpl& doc, unsigned seed) {
    std::mt19937 rng(seed);
    for (Block& b : doc.blocks) b.scroll_y = int(rng() % 60u);
    const std::vector<int> scroll = detail::scroll_offsets_y(doc.blocks, doc.styles.style_store);
    const std::vector<Transform2D> transforms = detail::effective_transforms(doc, scroll);
    const std::vector<Rect> borders = detail::block_border_visual_rects(doc);
    ASSERT_EQ(scroll.size(), doc.blocks.size());
    ASSERT_EQ(transforms.size(), doc.blocks.size());
    ASSERT_EQ(borders.size(), doc.blocks.size());
    int scrolled = 0, transformed = 0, clipped = 0;
    for (int i = 0; i < int(doc.blocks.size()); ++i) {
        const std::size_t k = std::size_t(i);
        EXPECT_EQ(scroll[k], scroll_walked_up(doc, i)) << i;
        const Transform2D walked = transform_walked_up(doc, i);
        expect_same_transform(transforms[k], walked, i);
        expect_same_transform(effective_transform_for(doc, i), walked, i);
        EXPECT_EQ(borders[k], detail::block_border_visual_rect(doc, i)) << i;
        Rect want{-1, -1, -1, -1}, got{-1, -1, -1, -1};
        const bool has_clip = clip_walked_up(doc, i, want);
        EXPECT_EQ(detail::clip_rect_for_block(doc, i, got), has_clip) << i;
        EXPECT_EQ(got, want) << i;
        scrolled += scroll[k] != 0;
        transformed += !walked.is_identity();
        clipped += has_clip;
    }
    // The page exercises what it is meant to.
    EXPECT_GT(scrolled, 10);
    EXPECT_GT(transformed, 10);
    EXPECT_GT(clipped, 10);
}

TEST_F(CarriedWalks, MatchTheWalksUpOnRandomPages) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        load(PageMaker(seed).page(7), 900, 700);
        SCOPED_TRACE(seed);
        expect_carried_match_walks(doc(), seed);
    }
}

// A chain 400 deep: every level transformed, scrolled and clipping, with
// fixed boxes along it that start the scroll offset and the clip afresh.
TEST_F(CarriedWalks, MatchTheWalksUpAtEveryDepth) {
    constexpr int kDepth = 400;
    std::string html;
    for (int i = 0; i < kDepth; ++i) {
        std::string style = i % 2 == 0 ? "overflow:auto;" : "overflow:hidden;";
        if (i % 3 == 0) style += "transform:translate(1px,2px);";
        if (i % 7 == 0) style += "transform:rotate(1deg);";
        if (i % 50 == 25) style += "position:fixed;top:5px;left:5px;width:300px;";
        html += "<div style='padding:1px;border-top:1px solid #000;" + style + "'>";
    }
    html += "<div style='height:900px'></div>";
    for (int i = 0; i < kDepth; ++i) html += "</div>";
    load(html);
    expect_carried_match_walks(doc(), 7);
}

} // namespace
} // namespace orvaneui
