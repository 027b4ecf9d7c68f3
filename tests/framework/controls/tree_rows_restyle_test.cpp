// Collapsing and expanding tree rows restyles only the rows the writes reach:
// every block ends with the style and rect of a fresh load of the final markup.
#include "support/controls_page.hpp"

#include "controls/row_controls.hpp"
#include "document/block_rects.hpp"

#include <lexbor/html/serialize.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui {
namespace {

std::string row(int n, int depth, const char* chevron_class) {
    const std::string id = "r" + std::to_string(n);
    std::string html = "<div id=" + id + " class=tvr-tree__row style='--depth:" + std::to_string(depth) + "'>";
    if (chevron_class != nullptr) html += "<div id=c" + id + " class='tvr-tree__chevron " + chevron_class + "'></div>";
    return html + "<span id=s" + id + ">" + id + "</span></div>";
}

// Rows of the given depths, each with an open chevron.
std::string tree(const std::vector<int>& depths) {
    std::string html = "<div id=tree class=tvr-tree data-orv-name=t>";
    for (std::size_t i = 0; i < depths.size(); ++i) html += row(int(i), depths[i], "tvr-tree__chevron--open");
    return html + "</div>";
}

std::string serialized(Document& document) {
    lexbor_str_t str{};
    lxb_dom_node_t* root = lxb_dom_interface_node(lxb_dom_document_element(&probe::html_document(document)->dom_document));
    EXPECT_EQ(lxb_html_serialize_tree_str(root, &str), LXB_STATUS_OK);
    std::string out(reinterpret_cast<const char*>(str.data), str.length);
    lexbor_str_destroy(&str, root->owner_document->text, false);
    return out;
}

struct Case {
    const char* name;
    const char* style;
    std::vector<int> depths;
    std::vector<int> clicks; // rows whose chevrons are pressed, in turn
};

// Sheets where the written names reach the element alone, its subtree, its
// parent's subtree, or inherit into the row's children.
const char* kBase = "body{margin:0} .tvr-tree__row{display:flex;height:20px} .tvr-tree__row[hidden]{display:none}"
                    " .tvr-tree__chevron{width:10px;height:10px}";

class TreeRowsRestyle : public test::ControlsPage, public ::testing::WithParamInterface<Case> {};

TEST_P(TreeRowsRestyle, EveryBlockMatchesAFreshLoadOfTheFinalMarkup) {
    const Case& c = GetParam();
    load_controls(std::string("<style>") + kBase + c.style + "</style>" + tree(c.depths));
    for (int n : c.clicks) {
        const std::string chevron = "cr" + std::to_string(n);
        const int block = test::block_index(document, chevron);
        ASSERT_GE(block, 0) << chevron;
        detail::toggle_tvr_tree_chevron_control(doc(), block);
        relayout();
    }

    Document fresh;
    fresh.attach_script(DocumentScript::UiControls);
    fresh.set_html(serialized(document));
    fresh.layout(doc().viewport_width, doc().viewport_height, nullptr);

    // Elements are matched by id: a load skips what a restyle to display:none
    // keeps (the runs below a hidden row), so the lists need not line up.
    const auto& got = probe::blocks(document);
    const auto& got_store = probe::styles(document).style_store;
    const auto& want_store = probe::styles(fresh).style_store;
    int compared = 0;
    for (const Block& b : got) {
        if (b.id.empty()) continue;
        SCOPED_TRACE(b.id);
        const int other = test::block_index(fresh, b.id);
        ASSERT_GE(other, 0);
        const Block& w = probe::blocks(fresh)[std::size_t(other)];
        EXPECT_EQ(b.classes, w.classes);
        EXPECT_TRUE(got_store.computed(b.element) == want_store.computed(w.element));
        EXPECT_TRUE(got_store.animated(b.element) == want_store.animated(w.element));
        EXPECT_EQ(detail::block_rect(*probe::record_of(document), b), detail::block_rect(*probe::record_of(fresh), w));
        ++compared;
    }
    EXPECT_EQ(compared, 1 + 3 * int(c.depths.size()));
}

const std::vector<int> kTwoLevels = {0, 1, 2, 1, 2, 0, 1};
const std::vector<int> kDeep = {0, 1, 2, 3, 4, 3, 2, 1, 0};

INSTANTIATE_TEST_SUITE_P(
    Shapes, TreeRowsRestyle,
    ::testing::Values(
        Case{"RootCollapsed", "", {0, 1, 2, 1, 2, 1, 2}, {0}},
        Case{"RootCollapsedAndExpanded", "", {0, 1, 2, 1, 2, 1, 2}, {0, 0}},
        Case{"InnerThenRoot", "", kTwoLevels, {1, 0, 0}},
        Case{"DeepNesting", "", kDeep, {2, 0, 0, 2}},
        Case{"OpenClassStyled", " .tvr-tree__chevron--open{height:14px;background:#f00}", kTwoLevels, {1, 0}},
        Case{"LeafClassInDescendantSelector", " .tvr-tree__row .tvr-tree__chevron--leaf{width:4px}"
             " .tvr-tree__chevron--open span{color:#00f}", kDeep, {0, 0, 3}},
        Case{"HiddenInAncestorCompound", " .tvr-tree__row[hidden] span{color:#0f0}", kTwoLevels, {3, 0, 0}},
        Case{"HiddenInSiblingSelector", " [hidden] + .tvr-tree__row{height:30px}"
             " .tvr-tree__chevron--leaf ~ span{color:#0f0}", kTwoLevels, {1, 0, 0}},
        Case{"InheritedFromTheRow", " .tvr-tree__row:not([hidden]){color:#123456;font-size:15px}", kDeep, {1, 0, 0}},
        Case{"HasSelector", " .tvr-tree__row:has(.tvr-tree__chevron--leaf){height:24px}", kTwoLevels, {0, 0, 1}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvaneui
