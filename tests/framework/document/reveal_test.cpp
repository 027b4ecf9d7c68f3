#include "support/loaded_document.hpp"

#include "document/block_recollection.hpp"
#include "document/restyle.hpp"
#include "document/reveal_tests.hpp"
#include "support/document_probe.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace orvaneui {
namespace {

using test::block_index;
using test::by_id_in;

void set_class(Document& document, std::string_view id, std::string_view classes) {
    lxb_dom_element_t* element = by_id_in(document, id);
    ASSERT_NE(element, nullptr);
    lxb_dom_element_set_attribute(element, reinterpret_cast<const lxb_char_t*>("class"), 5,
                                  reinterpret_cast<const lxb_char_t*>(classes.data()), classes.size());
    // The whole body, so that children matched through their parent see the change.
    ASSERT_TRUE(detail::rematch_stylesheet_matches_for_subtree(*probe::record_of(document), -1));
    probe::styles(document).resolver->clear_cache();
}

// Sets the switch for one scope; restores "unset" afterwards.
struct MenuTrace {
    MenuTrace() { setenv("ORVANEUI_MENU_TRACE", "1", 1); }
    ~MenuTrace() { unsetenv("ORVANEUI_MENU_TRACE"); }
};

constexpr const char* kMenuBar = "<style>.menu{display:none}.open > .menu{display:block}</style>"
                                 "<div id=bar><span id=label>File</span><menu id=menu class=menu>New</menu></div>"
                                 "<div id=other>o</div>";

TEST(Reveal, ClassChangeOnTheParentRevealsTheMenu) {
    Document document;
    document.set_html(kMenuBar);
    const int bar = block_index(document, "bar");
    ASSERT_GE(bar, 0);
    ASSERT_LT(block_index(document, "menu"), 0) << "a hidden element of a non-block tag owns no block";
    EXPECT_FALSE(detail::selector_mutation_reveals_hidden_subtree(*probe::record_of(document), bar));

    set_class(document, "bar", "open");
    MenuTrace trace;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(detail::selector_mutation_reveals_hidden_subtree(*probe::record_of(document), bar));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[reveal] blockless child <menu> cls='menu' under blk " + std::to_string(bar) + "\n");
}

TEST(Reveal, WithoutTraceNothingIsPrinted) {
    Document document;
    document.set_html(kMenuBar);
    set_class(document, "bar", "open");
    unsetenv("ORVANEUI_MENU_TRACE");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(detail::selector_mutation_reveals_hidden_subtree(*probe::record_of(document), block_index(document, "bar")));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(Reveal, OtherSubtreesAndBadRootsAnswerFalse) {
    Document document;
    document.set_html(kMenuBar);
    set_class(document, "bar", "open");
    detail::DocumentImpl& doc = *probe::record_of(document);
    EXPECT_FALSE(detail::selector_mutation_reveals_hidden_subtree(doc, block_index(document, "other")));
    EXPECT_FALSE(detail::selector_mutation_reveals_hidden_subtree(doc, int(doc.blocks.size())));
    EXPECT_FALSE(detail::pseudo_state_reveals_hidden_subtree(doc, int(doc.blocks.size())));
    EXPECT_FALSE(detail::pseudo_state_reveals_hidden_subtree(doc, -1));
}

TEST(Reveal, SvgChildrenAreNeverResolved) {
    Document document;
    document.set_html("<style>svg{display:block}.h{display:none}</style>"
                      "<div id=a><svg id=s width=4 height=4></svg></div>");
    EXPECT_FALSE(detail::selector_mutation_reveals_hidden_subtree(*probe::record_of(document), block_index(document, "a")));
}

TEST(Reveal, WholeDocumentLooksOnlyAtTheBodysChildren) {
    Document document;
    document.set_html("<style>.x{display:none}.x.shown{display:block}</style>"
                      "<em id=top class=x>t</em><div id=w><em id=deep class=x>d</em></div>");
    detail::DocumentImpl& doc = *probe::record_of(document);
    EXPECT_FALSE(detail::selector_mutation_reveals_hidden_subtree(doc, -1));
    set_class(document, "deep", "x shown");
    EXPECT_FALSE(detail::selector_mutation_reveals_hidden_subtree(doc, -1)) << "a grandchild of the body";
    EXPECT_TRUE(detail::selector_mutation_reveals_hidden_subtree(doc, block_index(document, "w")));
    set_class(document, "top", "x shown");
    EXPECT_TRUE(detail::selector_mutation_reveals_hidden_subtree(doc, -1));
}

constexpr const char* kHoverMenu = "<style>.menu{display:none}.bar:hover > .menu{display:block}</style>"
                                   "<div id=bar class=bar>File<menu id=menu class=menu>New</menu></div>";

TEST(Reveal, HoverOnTheHolderRevealsTheMenu) {
    Document document;
    document.set_html(kHoverMenu);
    detail::DocumentImpl& doc = *probe::record_of(document);
    const int bar = block_index(document, "bar");
    ASSERT_GE(bar, 0);
    ASSERT_FALSE(doc.styles.pseudo_rules.empty());
    EXPECT_FALSE(detail::pseudo_state_reveals_hidden_subtree(doc, bar));

    doc.styles.style_store.state_bits(doc.blocks[std::size_t(bar)].element) = 1;
    EXPECT_TRUE(detail::pseudo_state_reveals_hidden_subtree(doc, bar));
    EXPECT_NE(doc.styles.style_store.lookup(by_id_in(document, "menu")), 0u) << "the examined child is known to the store";
    EXPECT_FALSE(detail::selector_mutation_reveals_hidden_subtree(doc, bar)) << "selectors alone keep it hidden";
}

TEST(Reveal, ActiveStateOfTheSubjectCounts) {
    Document document;
    document.set_html("<style>.tip{display:none}.tip:active{display:block}</style>"
                      "<div id=a>x<em id=t class=tip>t</em></div>");
    detail::DocumentImpl& doc = *probe::record_of(document);
    const int a = block_index(document, "a");
    EXPECT_FALSE(detail::pseudo_state_reveals_hidden_subtree(doc, a));
    doc.styles.style_store.state_bits(doc.styles.style_store.acquire(by_id_in(document, "t"))) = 2;
    EXPECT_TRUE(detail::pseudo_state_reveals_hidden_subtree(doc, a));
}

TEST(Reveal, NoPseudoRulesMeansNoReveal) {
    Document document;
    document.set_html(kMenuBar);
    set_class(document, "bar", "open");
    ASSERT_TRUE(probe::styles(document).pseudo_rules.empty());
    EXPECT_FALSE(detail::pseudo_state_reveals_hidden_subtree(*probe::record_of(document), block_index(document, "bar")));
}

// Two inline blocks on one line; the first collected while hidden stands
// alone, outside the run that holds the second.
constexpr const char* kHiddenInline = "<style>body{margin:0}.ib{display:inline-block;width:40px;height:10px}"
                                      ".tall{height:30px}[hidden]{display:none}</style>"
                                      "<span id=f class=ib hidden></span><span id=g class='ib tall'></span>";

TEST(Reveal, InlineBlockCollectedWhileHiddenIsStrandedOnceShownInPlace) {
    Document document;
    document.set_html(kHiddenInline);
    detail::DocumentImpl& doc = *probe::record_of(document);
    EXPECT_FALSE(detail::restyle_strands_inline_block(doc, -1)) << "a hidden block is where it belongs";

    lxb_dom_element_remove_attribute(by_id_in(document, "f"), reinterpret_cast<const lxb_char_t*>("hidden"), 6);
    ASSERT_TRUE(detail::rematch_stylesheet_matches_for_subtree(doc, -1));
    probe::styles(document).resolver->clear_cache();
    detail::restyle_all_blocks(doc);
    EXPECT_TRUE(detail::restyle_strands_inline_block(doc, -1));
    EXPECT_TRUE(detail::restyle_strands_inline_block(doc, block_index(document, "f")));
    EXPECT_FALSE(detail::restyle_strands_inline_block(doc, block_index(document, "g"))) << "inside its run";
    EXPECT_FALSE(detail::restyle_strands_inline_block(doc, int(doc.blocks.size())));

    detail::recollect_blocks_from_current_dom(doc);
    EXPECT_FALSE(detail::restyle_strands_inline_block(doc, -1));
}

TEST(Reveal, InlineChildOfAFlexRowHiddenInPlaceIsNotStranded) {
    Document document;
    document.set_html("<style>.row{display:flex}[hidden]{display:none}</style>"
                      "<div id=row class=row><span id=s>x</span></div>");
    detail::DocumentImpl& doc = *probe::record_of(document);
    lxb_dom_element_set_attribute(by_id_in(document, "row"), reinterpret_cast<const lxb_char_t*>("hidden"), 6,
                                  reinterpret_cast<const lxb_char_t*>(""), 0);
    ASSERT_TRUE(detail::rematch_stylesheet_matches_for_subtree(doc, -1));
    probe::styles(document).resolver->clear_cache();
    detail::restyle_all_blocks(doc);
    ASSERT_GE(block_index(document, "s"), 0) << "a restyle to display:none keeps the row's children";
    EXPECT_FALSE(detail::restyle_strands_inline_block(doc, -1)) << "it takes no place while the row is hidden";
}

TEST(Reveal, ShownInlineBlockSharesTheLineAsInAFreshLoad) {
    Document shown;
    shown.set_html(kHiddenInline);
    shown.layout(200, 100, nullptr);
    shown.remove_attribute_by_id("f", "hidden");
    shown.layout(200, 100, nullptr);

    Document fresh;
    fresh.set_html(std::string(kHiddenInline).replace(std::string(kHiddenInline).find(" hidden>"), 7, ""));
    fresh.layout(200, 100, nullptr);
    for (const char* id : {"f", "g"}) {
        const Rect got = probe::blocks(shown)[std::size_t(block_index(shown, id))].rect;
        const Rect want = probe::blocks(fresh)[std::size_t(block_index(fresh, id))].rect;
        EXPECT_EQ(got.x, want.x) << id;
        EXPECT_EQ(got.y, want.y) << id;
        EXPECT_EQ(got.w, want.w) << id;
        EXPECT_EQ(got.h, want.h) << id;
    }
    EXPECT_EQ(probe::blocks(fresh)[std::size_t(block_index(fresh, "g"))].rect.x, 40) << "one line";
}

} // namespace
} // namespace orvaneui
