// A row pass restyles below a written element only where a child's style can
// come out different: a child keeps its record (here a sentinel width) when
// the parent changed nothing a child reads, and is restyled when it did or
// when the child's own matches changed.
#include "support/loaded_document.hpp"

#include "document/attribute_pass.hpp"
#include "document/block_helpers.hpp"
#include "document/dirty_rects.hpp"
#include "document/document_impl.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using test::block_index;
using test::by_id_in;
using test::computed_of;

constexpr std::int32_t kSentinel = 777;

struct Case {
    const char* name;
    const char* sheet;
    bool child_restyled;
    std::int32_t child_width; // when restyled
};

class AttributePassStopsEarly : public ::testing::TestWithParam<Case> {};

TEST_P(AttributePassStopsEarly, ChildIsRestyledOnlyWhenItCanChange) {
    const Case& c = GetParam();
    Document document;
    document.set_html(std::string("<style>") + c.sheet + "</style><div id=p><div id=c class=c>text</div></div>");
    document.layout(400, 300, nullptr);
    detail::DocumentImpl& doc = *probe::record_of(document);
    const int child = block_index(document, "c");
    ASSERT_GE(child, 0);
    probe::styles(document).style_store.computed(probe::blocks(document)[std::size_t(child)].element).width =
        kSentinel;

    detail::AttributePass pass(doc, by_id_in(document, "p"));
    EXPECT_TRUE(pass.set(by_id_in(document, "p"), "data-x", "1"));
    EXPECT_TRUE(pass.finish());

    EXPECT_EQ(computed_of(document, "c").width, c.child_restyled ? c.child_width : kSentinel);
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, AttributePassStopsEarly,
    ::testing::Values(Case{"OwnSizeOnly", "[data-x]{width:30px}", false, 0},
                      Case{"OwnDisplayOnly", "[data-x]{display:none}", false, 0},
                      Case{"InheritedColour", "[data-x]{color:#f00}", true, -1},
                      Case{"InheritedFontSize", "[data-x]{font-size:30px}", true, -1},
                      Case{"CustomProperty", "[data-x]{--v:3px} .c{width:var(--v)}", true, 3},
                      Case{"ChildMatchesChange", "[data-x] .c{width:9px}", true, 9}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The area a pass dirties is the scope's area before the writes and, when no
// layout follows, the area measured after them, whether the restyle moved
// what is drawn or not.
struct DrawnCase {
    const char* name;
    const char* sheet;
    bool area_moves; // the area after differs from the one before
};

class AttributePassDirtyArea : public ::testing::TestWithParam<DrawnCase> {};

TEST_P(AttributePassDirtyArea, IsTheAreaBeforeAndTheAreaMeasuredAfter) {
    Document document;
    document.set_html(std::string("<style>#c{width:50px;height:20px}") + GetParam().sheet +
                      "</style><div id=p><div id=c class=c>text</div></div>");
    document.layout(400, 300, nullptr);
    detail::DocumentImpl& doc = *probe::record_of(document);
    const int scope = block_index(document, "p");
    ASSERT_GE(scope, 0);
    (void)document.take_dirty_rects();
    const Rect before = detail::subtree_visual_rect(doc, scope);

    detail::AttributePass pass(doc, by_id_in(document, "p"));
    EXPECT_TRUE(pass.set(by_id_in(document, "c"), "data-x", "1"));
    EXPECT_TRUE(pass.finish());

    std::vector<Rect> expected{before};
    if (!doc.layout_dirty) {
        const Rect after = detail::subtree_visual_rect(doc, scope);
        EXPECT_EQ(after.x != before.x || after.y != before.y || after.w != before.w || after.h != before.h,
                  GetParam().area_moves);
        expected.push_back(after);
    }
    const std::vector<Rect> dirty = document.take_dirty_rects();
    ASSERT_EQ(dirty.size(), expected.size());
    for (std::size_t i = 0; i < dirty.size(); ++i) {
        EXPECT_EQ(dirty[i].x, expected[i].x) << i;
        EXPECT_EQ(dirty[i].y, expected[i].y) << i;
        EXPECT_EQ(dirty[i].w, expected[i].w) << i;
        EXPECT_EQ(dirty[i].h, expected[i].h) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, AttributePassDirtyArea,
    ::testing::Values(DrawnCase{"NothingDrawnChanges", "[data-x]{cursor:pointer}", false},
                      DrawnCase{"SameValueAgain", "[data-x]{width:50px}", false},
                      DrawnCase{"Colour", "[data-x]{color:#f00}", false},
                      DrawnCase{"Shadow", "[data-x]{box-shadow:4px 6px 8px #000}", true},
                      DrawnCase{"Transform", "[data-x]{transform:translateX(40px)}", true},
                      DrawnCase{"ScrollingStops", "#c{overflow:auto} [data-x]{overflow:visible}", false},
                      DrawnCase{"Fixed", "[data-x]{position:fixed}", false},
                      DrawnCase{"Size", "[data-x]{width:90px}", false}),
    [](const ::testing::TestParamInfo<DrawnCase>& info) { return std::string(info.param.name); });

// The block's attribute list follows the DOM, in its order, whichever way a
// name was written.
TEST(AttributePass, BlockAttributesFollowTheDom) {
    Document document;
    document.set_html("<style>[hidden]{display:none}</style><div id=p><div id=a title=t hidden data-k=1>a</div></div>");
    document.layout(400, 300, nullptr);
    lxb_dom_element_t* a = by_id_in(document, "a");
    detail::AttributePass pass(*probe::record_of(document), by_id_in(document, "p"));
    EXPECT_TRUE(pass.set(a, "data-k", "2"));
    EXPECT_TRUE(pass.remove(a, "hidden"));
    EXPECT_TRUE(pass.set(a, "aria-selected", "true"));
    EXPECT_TRUE(pass.set_class(a, "on", true));
    EXPECT_TRUE(pass.finish());
    const Block& block = probe::blocks(document)[std::size_t(block_index(document, "a"))];
    EXPECT_EQ(block.attrs, detail::element_attrs(a));
    EXPECT_EQ(block.classes, std::vector<std::string>{"on"});
}

// Names other block fields derive from, written between plain ones and
// written again: the list and the derived fields end as the DOM does.
TEST(AttributePass, BlockFieldsFollowMixedWritesOfOneElement) {
    Document document;
    document.set_html("<div id=p><div id=b data-y=0>b</div></div>");
    document.layout(400, 300, nullptr);
    lxb_dom_element_t* b = by_id_in(document, "b");
    detail::AttributePass pass(*probe::record_of(document), by_id_in(document, "p"));
    EXPECT_TRUE(pass.set_class(b, "x", true));
    EXPECT_TRUE(pass.set(b, "data-z", "1"));
    EXPECT_TRUE(pass.set(b, "role", "button"));
    EXPECT_TRUE(pass.remove(b, "data-y"));
    EXPECT_TRUE(pass.remove(b, "data-z"));
    EXPECT_TRUE(pass.set(b, "data-z", "2"));
    EXPECT_TRUE(pass.set(b, "id", "b2"));
    EXPECT_TRUE(pass.set(b, "data-y", "3"));
    EXPECT_TRUE(pass.finish());
    const Block& block = probe::blocks(document)[std::size_t(block_index(document, "b2"))];
    EXPECT_EQ(block.attrs, detail::element_attrs(b));
    EXPECT_EQ(block.classes, std::vector<std::string>{"x"});
    EXPECT_EQ(block.id, "b2");
    EXPECT_EQ(block.control().role, "button");
}

} // namespace
} // namespace orvaneui
