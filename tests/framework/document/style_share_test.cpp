// Alike elements share their matches and resolved styles during a load; an
// element that any rule, attribute, position or state tells apart from an
// earlier one must not take its style. Each page holds such a pair (marked
// data-pair="1" and "2", an attribute no rule tests, so the mark itself
// never keeps them apart; data-hover likewise marks elements given the hover
// state): the pair's styles differ, and every block's style
// with sharing on equals the one of a load that matches and resolves each
// element for itself.
#include "document/block_recollection.hpp"
#include "document/dom_walk.hpp"
#include "support/document_probe.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui {
namespace {

// The struct holds bare pointers, so both texts must outlive it. The html is placed after a
// doctype and a body tag, which load adds.
struct ShareCase {
    const char* name;
    const char* html;
    // Elements marked data-hover get the hover bit, and the blocks are built
    // again with it.
    bool hover = false;
};

// In the ancestor cases the two inner elements are identical and the difference sits above or
// beside their parent, so a comparison of the elements alone would share wrongly. In
// inline_custom_property_order both texts hold the same two declarations, and the last one wins:
// #f00 for the first, #0f0 for the second. In inline_importance the sheet's important #0f0 beats
// the plain inline value, while the important inline #f00 beats the sheet.
const ShareCase kCases[] = {
    {"attribute_on_subject",
     "<style>.w[data-k=a]{color:#f00}</style>"
     "<div class=w data-k=a data-pair=1>x</div><div class=w data-k=b data-pair=2>x</div>"},
    {"attribute_presence",
     "<style>.w[data-k]{margin-left:3px}</style>"
     "<div class=w data-pair=1>x</div><div class=w data-k data-pair=2>x</div>"},
    {"attribute_on_ancestor",
     "<style>.w[data-k=a] .c{color:#f00}</style>"
     "<div class=w data-k=a><div class=c data-pair=1>x</div></div>"
     "<div class=w data-k=b><div class=c data-pair=2>x</div></div>"},
    {"first_child",
     "<style>.w:first-child{color:#f00}</style>"
     "<section><div class=w data-pair=1>x</div><div class=w data-pair=2>x</div></section>"},
    {"nth_child",
     "<style>.w:nth-child(2){color:#f00}</style>"
     "<section><div class=w data-pair=1>x</div><div class=w data-pair=2>x</div><div class=w>x</div></section>"},
    {"last_child",
     "<style>.w:last-child{color:#f00}</style>"
     "<section><div class=w data-pair=1>x</div><div class=w data-pair=2>x</div></section>"},
    {"not_first_child",
     "<style>.w:not(:first-child){color:#f00}</style>"
     "<section><div class=w data-pair=1>x</div><div class=w data-pair=2>x</div></section>"},
    {"empty",
     "<style>.w:empty{padding-top:5px}</style>"
     "<section><div class=w data-pair=1>x</div><div class=w data-pair=2></div></section>"},
    {"structural_on_ancestor",
     "<style>.p:first-child .c{color:#f00}</style>"
     "<section><div class=p><div class=c data-pair=1>x</div></div>"
     "<div class=p><div class=c data-pair=2>x</div></div></section>"},
    {"next_sibling_combinator",
     "<style>.a + .w{color:#f00}</style>"
     "<div class=w data-pair=1>x</div><div class=a>a</div><div class=w data-pair=2>x</div>"},
    {"later_sibling_combinator",
     "<style>.a ~ .w{color:#f00}</style>"
     "<div class=w data-pair=1>x</div><div class=a>a</div><div class=b>b</div><div class=w data-pair=2>x</div>"},
    {"sibling_combinator_on_ancestor",
     "<style>.a + .p .c{color:#f00}</style>"
     "<div class=p><div class=c data-pair=1>x</div></div><div class=a>a</div>"
     "<div class=p><div class=c data-pair=2>x</div></div>"},
    {"inline_style",
     "<style>.w{color:#00f}</style>"
     "<div class=w data-pair=1>x</div><div class=w style='color:#f00' data-pair=2>x</div>"},
    {"inline_custom_property",
     "<style>.w{color:var(--k,#00f)}</style>"
     "<div class=w data-pair=1>x</div><div class=w style='--k:#f00' data-pair=2>x</div>"},
    {"inline_custom_property_value",
     "<style>.w{color:var(--k,#00f)}</style>"
     "<div class=w style='--k:#0f0' data-pair=1>x</div><div class=w style='--k:#f00' data-pair=2>x</div>"},
    {"inline_custom_property_name",
     "<style>.w{color:var(--k,#00f)}</style>"
     "<div class=w style='--j:#f00' data-pair=1>x</div><div class=w style='--k:#f00' data-pair=2>x</div>"},
    {"inline_custom_property_order",
     "<style>.w{color:var(--k,#00f)}</style>"
     "<div class=w style='--k:#0f0;--k:#f00' data-pair=1>x</div>"
     "<div class=w style='--k:#f00;--k:#0f0' data-pair=2>x</div>"},
    {"inline_importance",
     "<style>.w{color:var(--k,#00f)} .w{--k:#0f0 !important}</style>"
     "<div class=w style='--k:#f00' data-pair=1>x</div><div class=w style='--k:#f00 !important' data-pair=2>x</div>"},
    {"inline_unparsed_text",
     "<style>.w{--a:1px;--b:3px}</style>"
     "<div class=w style='margin-left:var(--a)' data-pair=1>x</div>"
     "<div class=w style='margin-left:var(--b)' data-pair=2>x</div>"},
    {"inline_parsed_values_serialised_alike",
     "<style>.w{height:4px}</style>"
     "<div class=w style='background:linear-gradient(90deg,#f00,#00f)' data-pair=1>x</div>"
     "<div class=w style='background:radial-gradient(#f00,#0f0,#00f)' data-pair=2>x</div>"},
    {"parent_inline_style",
     "<style>.c{padding:1px}</style>"
     "<div class=w><div class=c data-pair=1>x</div></div>"
     "<div class=w style='color:#f00'><div class=c data-pair=2>x</div></div>"},
    {"id",
     "<style>#x{color:#f00}</style>"
     "<div class=w data-pair=1>x</div><div class=w id=x data-pair=2>x</div>"},
    {"disabled",
     "<style>.w:disabled{color:#f00}</style>"
     "<button class=w data-pair=1>b</button><button class=w disabled data-pair=2>b</button>"},
    {"class_order_and_tag",
     "<style>.w.v{color:#f00} span.w{margin-left:2px}</style>"
     "<div class=w data-pair=1>x</div><div class='w v' data-pair=2>x</div>"},
    {"hover_on_subject",
     "<style>.w:hover{color:#f00}</style>"
     "<div class=w data-pair=1>x</div><div class=w data-pair=2 data-hover>x</div>",
     true},
    {"hover_on_ancestor",
     "<style>.w:hover .c{color:#f00}</style>"
     "<div class=w><div class=c data-pair=1>x</div></div><div class=w data-hover><div class=c data-pair=2>x</div></div>",
     true},
    {"hover_inherited_by_cousins",
     "<style>.w:hover{color:#f00} .c{padding:1px}</style>"
     "<div class=w><div class=c data-pair=1>x</div></div><div class=w data-hover><div class=c data-pair=2>x</div></div>",
     true},
    {"hover_suppressed_by_an_untested_attribute",
     "<style>.w:hover{color:#f00}</style>"
     "<div class=w data-pair=1 data-hover>x</div><div class=w aria-checked=true data-pair=2 data-hover>x</div>",
     true},
};

// Holds copies, not references, because the Document it is read from is destroyed when load
// returns.
struct BlockStyle {
    std::string tag;
    detail::ComputedStyle computed;
    detail::AnimatedStyle animated;
    std::map<std::string, std::string> custom_properties;
    std::string pair; // the data-pair mark of the block's element
    // The mark is compared too, so two loads also differ when a marked element ends up at another
    // block index.
    bool operator==(const BlockStyle& other) const {
        return tag == other.tag && computed == other.computed && animated == other.animated &&
               custom_properties == other.custom_properties && pair == other.pair;
    }
};

// A null element, a missing attribute and an empty value all give the empty string. Lexbor returns
// a pointer with a separate length, and the text is copied so that the result does not depend on
// the document.
std::string attribute(lxb_dom_element_t* element, std::string_view name) {
    if (element == nullptr) return {};
    size_t length = 0;
    const lxb_char_t* value = lxb_dom_element_get_attribute(
        element, reinterpret_cast<const lxb_char_t*>(name.data()), name.size(), &length);
    return value != nullptr ? std::string(reinterpret_cast<const char*>(value), length) : std::string();
}

// A block keeps only a handle into the style store, which maps it back to the DOM element. The
// result is checked for null where it is used.
lxb_dom_element_t* element_of(Document& document, const Block& block) {
    return probe::styles(document).style_store.element_of(block.element);
}

// Builds the page from nothing and returns one entry for each block, in block order, so that two
// loads of the same case can be compared index by index.
std::vector<BlockStyle> load(const ShareCase& c, bool share) {
    Document document;
    // Must be set before set_html, since matches and styles are shared while the page loads.
    probe::styles(document).share_styles = share;
    document.set_html(std::string("<!doctype html><body>") + c.html);
    if (c.hover) {
        for (const Block& block : probe::blocks(document)) {
            lxb_dom_element_t* element = element_of(document, block);
            // The number 10 is the length of data-hover, which lexbor takes apart from the text.
            // The attribute has no value, so its presence is tested.
            if (element != nullptr && lxb_dom_element_has_attribute(element, reinterpret_cast<const lxb_char_t*>("data-hover"), 10)) {
                // The state lives in the style store and not in the DOM. The assignment replaces
                // all state bits of the element with the hover bit.
                probe::styles(document).style_store.state_bits(block.element) = 1;
            }
        }
        // The first load matched without hover, so the blocks must be collected again for :hover
        // rules to apply, with the sharing choice still in force. This comes after the loop
        // because it builds anew the blocks that the loop walks.
        detail::recollect_blocks_from_current_dom(*probe::record_of(document));
    }
    std::vector<BlockStyle> out;
    const detail::StyleStore& store = probe::styles(document).style_store;
    for (const Block& block : probe::blocks(document)) {
        BlockStyle style{block.tag, store.computed(block.element), store.animated(block.element), {},
                         attribute(element_of(document, block), "data-pair")};
        // A block without custom properties has a null pointer here and keeps the empty map. The
        // ordered map makes the comparison independent of the order in which the source lists
        // them.
        if (block.custom_props) style.custom_properties.insert(block.custom_props->begin(), block.custom_props->end());
        out.push_back(std::move(style));
    }
    return out;
}

class StyleShare : public ::testing::TestWithParam<ShareCase> {};

TEST_P(StyleShare, PairDiffersAndSharingGivesTheUnsharedStyles) {
    const std::vector<BlockStyle> unshared = load(GetParam(), false);
    const std::vector<BlockStyle> shared = load(GetParam(), true);

    // The pair is a real trap: its members' styles differ.
    const BlockStyle* first = nullptr;
    // The pointers go into unshared, which is const and so does not move its entries. If several
    // blocks carry the same mark, the last one is taken.
    const BlockStyle* second = nullptr;
    for (const BlockStyle& block : unshared) {
        if (block.pair == "1") first = &block;
        if (block.pair == "2") second = &block;
    }
    // Both must be found before they are dereferenced below. A page whose mark is missing or has
    // no block stops here.
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The entries are not compared with ==, because their marks 1 and 2 differ by design and would
    // make the check pass for any page. Only what sharing could hand over wrongly is compared.
    EXPECT_FALSE(first->computed == second->computed && first->animated == second->animated &&
                 first->custom_properties == second->custom_properties);

    // An equal count has to be certain before the loop uses one index for both lists.
    ASSERT_EQ(shared.size(), unshared.size());
    for (std::size_t i = 0; i < shared.size(); ++i) {
        EXPECT_TRUE(shared[i] == unshared[i]) << "block " << i << " (" << unshared[i].tag << ")";
    }
}

// More elements than either share record keeps, alike in long runs broken by
// position, attribute, inline-style and hover differences.
TEST(StyleShareLargePage, SharingGivesTheUnsharedStyles) {
    static const std::string html = [] {
        std::string page = "<style>.row{padding:1px} .row:nth-child(7n) .cell{color:#f00}"
                           ".row[data-k=odd] .cell{margin-left:2px} .row:hover .cell{color:#0f0}"
                           ".cell > b{font-weight:700}</style><main>";
        // The periods 3, 7, 11 and 97 share no factor, so the differences meet in changing
        // combinations. Row 0 is odd, hovered and styled inline. Row 97 is hovered again, but it
        // is even and has no inline style, and as child 98 it matches :nth-child(7n).
        for (int i = 0; i < 1500; ++i) {
            page += "<div class=row data-k=" + std::string(i % 3 == 0 ? "odd" : "even") +
                    (i % 97 == 0 ? " data-hover" : "") + "><div class=cell" +
                    (i % 11 == 0 ? " style='color:#00f'" : "") + "><b>" + std::to_string(i % 5) +
                    "</b></div><span class=cell>s</span></div>";
        }
        return page + "</main>";
    }();
    // Only the pointer from c_str is stored, so html has to live as long as this case is used.
    const ShareCase large{"large", html.c_str(), true};
    const std::vector<BlockStyle> unshared = load(large, false);
    const std::vector<BlockStyle> shared = load(large, true);
    // Guards the size of the page: 1500 rows of four elements give 6000, well above this limit.
    // With far fewer rows the test would no longer cover what it is for.
    ASSERT_GT(unshared.size(), std::size_t(4096));
    ASSERT_EQ(shared.size(), unshared.size());
    // Counting gives one number on failure, where a check for each block could print thousands of
    // messages.
    std::size_t differing = 0;
    for (std::size_t i = 0; i < shared.size(); ++i) {
        if (!(shared[i] == unshared[i])) ++differing;
    }
    EXPECT_EQ(differing, 0u);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores; googletest rejects other characters.
INSTANTIATE_TEST_SUITE_P(Pairs, StyleShare, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ShareCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvaneui
