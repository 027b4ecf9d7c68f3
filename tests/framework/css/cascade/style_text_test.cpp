/*
 * Follows DOM text on its way into the block list: the bytes of a text node are folded by
 * white-space mode, re-cased by text-transform, then stored in anonymous blocks whose style comes
 * from the parent. The first tests compare plain strings and need a lexbor document just to own
 * the nodes. The later ones start from a hand-filled ResolvedStyle and a bare DocumentImpl, and
 * read the result back through the style store slot named by the block's element. Several enum
 * values are compared as numbers, so renumbering an enumerator also fails here.
 */
#include "css/cascade/style_text.hpp"

#include "document/document_impl.hpp"
#include "document/anonymous_text_blocks.hpp"
#include "document/block_helpers.hpp"

#include <lexbor/dom/interfaces/document.h>
#include <lexbor/dom/interfaces/text.h>
#include <lexbor/html/interfaces/document.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace orvaneui::detail {
namespace {

using WS = ComputedStyle::WhiteSpace;
using TT = ComputedStyle::TextTransform;

class StyleTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        html = lxb_html_document_create();
        ASSERT_NE(html, nullptr);
        const std::string_view src = "<p id=p>x</p>";
        ASSERT_EQ(lxb_html_document_parse(html, reinterpret_cast<const lxb_char_t*>(src.data()), src.size()),
                  LXB_STATUS_OK);
    }
    void TearDown() override { lxb_html_document_destroy(html); }

    // A text node with exactly these bytes (the HTML parser would fold CR).
    lxb_dom_node_t* text(std::string_view bytes) {
        // The node is created detached, and its memory belongs to the fixture's document, so it
        // must not be used after TearDown.
        lxb_dom_text_t* t = lxb_dom_document_create_text_node(
            lxb_dom_interface_document(html), reinterpret_cast<const lxb_char_t*>(bytes.data()), bytes.size());
        return lxb_dom_interface_node(t);
    }

    // TearDown runs even when an assertion in SetUp fails, so this can still be null there.
    lxb_html_document_t* html = nullptr;
};

struct NodeTextCase {
    const char* input;
    WS mode;
    const char* expected;
};

TEST_F(StyleTextTest, NodeTextByWhiteSpaceMode) {
    // Normal and Nowrap fold each whitespace run to one space and trim the ends, so "\ta  b\n"
    // becomes "a b". The other modes turn a tab into one space and keep runs and newlines. CRLF
    // and a lone CR each become one LF: in "x\r\r\ny" the first CR gives one LF and the CRLF
    // another. A no-break space is not folded, and a mode outside the enum behaves like Normal.
    const NodeTextCase cases[] = {
        {"\ta  b\n", WS::Normal, "a b"},
        {"\ta  b\n", WS::Nowrap, "a b"},
        {"\ta  b\n", WS::Pre, " a  b\n"},
        {"\ta  b\n", WS::PreLine, " a  b\n"},
        {"x\r\ny\rz", WS::PreWrap, "x\ny\nz"},
        {"x\r\r\ny", WS::Pre, "x\n\ny"},
        {"   ", WS::Normal, ""},
        {"\v\f a \v b \r", WS::Normal, "a b"},
        {"a\xC2\xA0 b", WS::Normal, "a\xC2\xA0 b"},
        {"  a  ", ComputedStyle::WhiteSpace(9), "a"},
        {"", WS::Pre, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(node_text(text(c.input), c.mode), c.expected) << c.input << " mode " << int(c.mode);
    }
    EXPECT_EQ(node_text(nullptr, WS::Normal), "");
}

TEST_F(StyleTextTest, NodeTextOfAnElementJoinsDescendants) {
    const std::string_view src = "<div id=d> a <b>b </b>\n c</div>";
    lxb_html_document_t* doc = lxb_html_document_create();
    ASSERT_EQ(lxb_html_document_parse(doc, reinterpret_cast<const lxb_char_t*>(src.data()), src.size()),
              LXB_STATUS_OK);
    lxb_dom_node_t* body = lxb_dom_interface_node(lxb_html_document_body_element(doc));
    // The joined text is " a b \n c". The space after b and the newline and space before c sit in
    // different nodes yet fold to one space, so folding has to work across node boundaries.
    EXPECT_EQ(node_text(body->first_child, WS::Normal), "a b c");
    lxb_html_document_destroy(doc);
}

TEST(ApplyTextTransform, Table) {
    struct Case {
        const char* in;
        TT t;
        const char* out;
    } cases[] = {
        {"hello world-wide", TT::Capitalize, "Hello World-wide"},
        {"McDonald", TT::Capitalize, "McDonald"},
        {"(a) 1b\tc\nd", TT::Capitalize, "(a) 1b\tC\nD"},
        {"Straße ab", TT::Uppercase, "STRAßE AB"},
        {"ÀBC dEf", TT::Lowercase, "Àbc def"},
        {"MiXed", TT::None, "MiXed"},
        {"MiXed", TT(7), "MiXed"},
        {"", TT::Uppercase, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(apply_text_transform(c.in, c.t), c.out) << c.in;
}

TEST_F(StyleTextTest, CollapsibleWhitespace) {
    EXPECT_TRUE(node_is_collapsible_whitespace(text(" \t\n\v\f\r")));
    // Empty text is not whitespace: at least one character is needed, and all must be whitespace.
    EXPECT_FALSE(node_is_collapsible_whitespace(text("")));
    EXPECT_FALSE(node_is_collapsible_whitespace(text("\xC2\xA0")));
    EXPECT_FALSE(node_is_collapsible_whitespace(text(" x ")));
    EXPECT_FALSE(node_is_collapsible_whitespace(nullptr));
    lxb_dom_node_t* p = lxb_dom_interface_node(lxb_html_document_body_element(html))->first_child;
    ASSERT_EQ(p->type, LXB_DOM_NODE_TYPE_ELEMENT);
    EXPECT_FALSE(node_is_collapsible_whitespace(p));
    // 11 is vertical tab, which the HTML standard does not count as whitespace but this function
    // does. 8 lies just below tab.
    EXPECT_TRUE(is_html_ws(11));
    EXPECT_FALSE(is_html_ws(0xA0));
    EXPECT_FALSE(is_html_ws(8));
}

TEST(AnonymousTextStyle, InheritsTextValuesOnly) {
    ResolvedStyle parent;
    parent.computed.display = ComputedStyle::Display::Flex;
    parent.computed.margin_top = 10;
    parent.computed.padding_left = 4;
    parent.computed.font_size = 22;
    parent.computed.font_weight = 700;
    parent.computed.white_space = detail::ComputedStyle::WhiteSpace::Pre;
    parent.computed.text_transform = detail::ComputedStyle::TextTransform::Capitalize;
    parent.computed.text_align = detail::ComputedStyle::TextAlign::Right;
    parent.computed.cursor = detail::ComputedStyle::Cursor::Crosshair;
    parent.computed.resize = detail::ComputedStyle::Resize::Both;
    parent.computed.overflow = detail::ComputedStyle::Overflow::Scroll;
    parent.animated.color = 0x11223344u;
    parent.animated.background_color = 0xffffffffu;
    parent.custom_properties = std::make_shared<CustomPropertyMap>(CustomPropertyMap{{"--a", "1"}});
    parent.animation.has_name = 1;
    parent.animation.name_hash = 5;
    // Values that describe text (font, white-space, alignment, cursor, color) come from the
    // parent. Box values such as margin, padding, overflow and background fall back to their
    // defaults, otherwise the parent's box would be applied again around its own text.
    const ResolvedStyle s = anonymous_text_style(parent);
    EXPECT_EQ(s.computed.display, ComputedStyle::Display::Inline);
    EXPECT_EQ(s.computed.margin_top, 0);
    EXPECT_EQ(s.computed.padding_left, 0);
    EXPECT_EQ(s.computed.font_size, 22);
    EXPECT_EQ(s.computed.font_weight, 700);
    EXPECT_EQ(int(s.computed.white_space), 1);
    EXPECT_EQ(int(s.computed.text_transform), 3);
    EXPECT_EQ(int(s.computed.text_align), 2);
    EXPECT_EQ(int(s.computed.cursor), 3);
    EXPECT_EQ(int(s.computed.resize), 0);
    EXPECT_EQ(int(s.computed.overflow), 0);
    EXPECT_EQ(s.animated.color, 0x11223344u);
    EXPECT_EQ(s.animated.background_color, AnimatedStyle{}.background_color);
    // Compares shared pointers, so the map must be shared with the parent, not copied.
    EXPECT_EQ(s.custom_properties, parent.custom_properties);
    EXPECT_FALSE(s.animation.runs());
}

TEST(InlineRun, CreatedOnceWithJustifyFromTextAlign) {
    // Indexed by the numeric TextAlign value. Right is 2, for example, and must give
    // justify_content 1; value 3 gives 0, like value 0.
    const std::uint8_t justify_for_align[4] = {0, 2, 1, 0};
    for (std::uint8_t align = 0; align < 4; ++align) {
        DocumentImpl doc;
        // Block 0 stands in for the parent, so the run lands at index 1.
        doc.blocks.emplace_back();
        ResolvedStyle parent;
        parent.computed.text_align = ComputedStyle::TextAlign(align);
        parent.custom_properties = std::make_shared<CustomPropertyMap>();
        // -1 means no run is open yet. The first call appends a block and writes its index here;
        // the second finds it and appends nothing.
        int run = -1;
        const int first = ensure_inline_run(doc, parent, 0, run);
        EXPECT_EQ(first, 1);
        EXPECT_EQ(run, 1);
        EXPECT_EQ(ensure_inline_run(doc, parent, 0, run), 1);
        ASSERT_EQ(doc.blocks.size(), 2u);
        const Block& b = doc.blocks[1];
        EXPECT_TRUE(b.anonymous_run);
        EXPECT_EQ(b.tag, "");
        EXPECT_EQ(b.parent, 0);
        EXPECT_EQ(b.custom_props, parent.custom_properties);
        // The run has a style slot but no DOM element behind it.
        EXPECT_EQ(doc.styles.style_store.element_of(b.element), nullptr);
        const ComputedStyle& c = doc.styles.style_store.computed(b.element);
        EXPECT_EQ(int(c.display), 3);
        EXPECT_EQ(int(c.flex_direction), 0);
        EXPECT_EQ(int(c.flex_wrap), 1);
        EXPECT_EQ(int(c.align_items), 4);
        EXPECT_EQ(int(c.justify_content), justify_for_align[align]) << int(align);
        // The slot's dirty bits stay as acquisition left them.
        EXPECT_EQ(doc.styles.style_store.dirty(b.element), StyleStore::kDirtyAcquired);
    }
}

TEST(AnonymousInlineText, AppendsStyledPieceOrNothing) {
    DocumentImpl doc;
    ResolvedStyle parent;
    parent.computed.font_size = 30;
    parent.computed.margin_top = 5;
    parent.animated.color = 0x01020304u;
    append_anonymous_inline_text(doc, parent, -1, "");
    EXPECT_TRUE(doc.blocks.empty());
    // The parent index is stored as given; no block 7 exists in this document.
    append_anonymous_inline_text(doc, parent, 7, "word");
    ASSERT_EQ(doc.blocks.size(), 1u);
    const Block& b = doc.blocks[0];
    EXPECT_EQ(b.tag, "#text");
    EXPECT_EQ(b.text, "word");
    EXPECT_EQ(b.parent, 7);
    // Text pieces and runs are both anonymous, but this flag is set for runs only.
    EXPECT_FALSE(b.anonymous_run);
    EXPECT_EQ(base_animated(doc, b).color, 0x01020304u);
    EXPECT_EQ(b.animation_start, doc.animation_epoch);
    EXPECT_EQ(doc.styles.style_store.computed(b.element).font_size, 30);
    EXPECT_EQ(doc.styles.style_store.computed(b.element).margin_top, 0);
    EXPECT_EQ(doc.styles.style_store.animated(b.element).color, 0x01020304u);
    // The slot's style has been written, so the unfilled bit must be gone; the mask ignores other
    // dirty bits.
    EXPECT_EQ(doc.styles.style_store.dirty(b.element) & StyleStore::kDirtyUnfilled, 0);
}

} // namespace
} // namespace orvaneui::detail
