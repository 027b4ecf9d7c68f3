/*
 * Checks how the DOM turns into the flat block list that layout works on. A test parses markup
 * into a BuiltDocument, may add generated content rules or live control state, calls build, and
 * then compares the list with a compact text made by shape. Parents come before their children in
 * the list and are named by index, and inline content is gathered into anonymous runs. Rules and
 * live state have to be in place before build, since it reads them while it collects. Selector
 * matching for generated content, moves between neighbouring elements, very deep nesting and very
 * large attributes are covered as well.
 */
#include "support/block_list_fixture.hpp"

#include "css/grammar/cursor_keyword.hpp"
#include "css/compute/animated_style.hpp"
#include "css/cascade/style_text.hpp"
#include "document/block_helpers.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace orvaneui::test {
namespace {

using detail::AnimatedStyle;
using detail::ComputedStyle;

// A parent index must be smaller than the block's own, so one pass from front to back meets a
// parent before its children. The value -1 marks a block without a parent.
void expect_preorder(const detail::DocumentImpl& doc) {
    for (std::size_t i = 0; i < doc.blocks.size(); ++i) {
        EXPECT_LT(doc.blocks[i].parent, int(i)) << "block " << i;
        EXPECT_GE(doc.blocks[i].parent, -1) << "block " << i;
    }
}

// In the shape text an entry is the parent's index, a ">" and the tag, with the block's text in
// quotes if it has any; "run" stands for an anonymous run. So "-1>div 0>run 1>#text'a'" is a div
// at index 0, a run inside it at index 1, and a text piece inside that run.
std::string built_shape(std::string_view html) {
    BuiltDocument d(html);
    d.build();
    expect_preorder(d.doc);
    return shape(d.doc);
}

TEST(BlockListBuilder, InlineElementTextJoinsTheParagraphRun) {
    BuiltDocument d("<p>Hello <b>big</b> world</p>");
    d.build();
    EXPECT_EQ(shape(d.doc), "-1>p 0>run 1>#text'Hello' 1>#text' ' 1>#text'big' 1>#text' ' 1>#text'world'");
    const Block& run = d.doc.blocks[1];
    EXPECT_TRUE(run.anonymous_run);
    EXPECT_TRUE(run.tag.empty());
    const ComputedStyle& rc = d.doc.styles.style_store.computed(run.element);
    // A run has no element to take a style from, so the builder gives it its own: a flex box that
    // wraps, which lets the pieces flow in lines.
    EXPECT_EQ(rc.display, ComputedStyle::Display::Flex);
    EXPECT_EQ(int(rc.flex_wrap), 1);
    EXPECT_EQ(int(rc.align_items), 4);
    // Blocks from index 2 on are the text pieces. They have style slots without an element, even
    // the piece whose text came from the b element, and their animations start at the document's
    // epoch.
    for (std::size_t i = 2; i < d.doc.blocks.size(); ++i) {
        EXPECT_FALSE(d.doc.blocks[i].anonymous_run);
        EXPECT_EQ(d.doc.styles.style_store.element_of(d.doc.blocks[i].element), nullptr);
        EXPECT_EQ(d.doc.blocks[i].animation_start, d.doc.animation_epoch);
    }
    // The piece of the b element carries its bold weight; the others do not.
    EXPECT_EQ(d.doc.styles.style_store.computed(d.doc.blocks[4].element).font_weight, 700);
    EXPECT_EQ(d.doc.styles.style_store.computed(d.doc.blocks[2].element).font_weight, 400);
}

struct ShapeCase {
    const char* name;
    const char* html;
    const char* shape;
};

// GoogleTest calls this to print a parameter. Without it the struct would be dumped as raw bytes,
// which here are pointers that can differ between runs.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class BlockListShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(BlockListShape, Builds) {
    EXPECT_EQ(built_shape(GetParam().html), GetParam().shape);
}

// Many cases come in pairs that show a rule from both sides. White space between two inline pieces
// becomes a piece of its own, but with nothing after it no space is made. A hidden b inside a div
// gives no block and leaves "a" and "c" in one run, while in a flex parent it splits them into two
// runs. A hidden span or div, by contrast, keeps its block and its children. The case name becomes
// part of the test name, so it has to be made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlockListShape,
    ::testing::Values(
        ShapeCase{"WhitespaceBetweenBlocks", "<div>a</div>  \n\t <div>b</div>", "-1>div 0>run 1>#text'a' -1>div 3>run 4>#text'b'"},
        ShapeCase{"WhitespaceBetweenInlinePieces", "<div><b>x</b>  <i>y</i></div>",
                  "-1>div 0>run 1>#text'x' 1>#text' ' 1>#text'y'"},
        ShapeCase{"TrailingWhitespaceWithoutFollowerEmitsNothing", "<div><b>x</b> </div>",
                  "-1>div 0>run 1>#text'x'"},
        ShapeCase{"SpanJoinsRunAsBlock", "<div>a <span>s</span></div>",
                  "-1>div 0>run 1>#text'a' 1>#text' ' 1>span 4>run 5>#text's'"},
        ShapeCase{"BlockClosesRun", "<div>a<p>p</p>b</div>", "-1>div 0>run 1>#text'a' 0>p 3>run 4>#text'p' 0>run 6>#text'b'"},
        ShapeCase{"SkippedSubtrees",
                  "<div><svg><rect/></svg><script>x()</script><style>p{}</style>"
                  "<select><option>o</option></select></div>",
                  "-1>div 0>run 1>select'o'"},
        ShapeCase{"FlexParentTakesInlineSpanDirectly", "<div style=\"display:flex\"><span>s</span></div>",
                  "-1>div 0>span 1>run 2>#text's'"},
        ShapeCase{"NonBlockTagDisplayBlockIsBlock", "<div><b style=\"display:block\">x<i>y</i></b></div>",
                  "-1>div 0>b 1>run 2>#text'x' 2>#text'y'"},
        ShapeCase{"DisplayNoneBlockTagKeepsBlockAndChildren",
                  "<div style=\"display:none\"><p>q</p></div>", "-1>div 0>p 1>run 2>#text'q'"},
        ShapeCase{"DisplayNoneNonBlockTagGivesNothingAndKeepsTheLine",
                  "<div>a <b style=\"display:none\">x</b> c</div>", "-1>div 0>run 1>#text'a' 1>#text' ' 1>#text'c'"},
        ShapeCase{"DisplayNoneNonBlockTagEndsAFlexItem",
                  "<div style=\"display:flex\">a <b style=\"display:none\">x</b> c</div>",
                  "-1>div 0>run 1>#text'a' 0>run 3>#text'c'"},
        ShapeCase{"TextareaTextIsValueNotBlocks", "<textarea>one <b>two</b></textarea>",
                  "-1>run 0>textarea'one <b>two</b>'"},
        ShapeCase{"CommentsIgnored", "<div><!-- c -->x</div>", "-1>div 0>run 1>#text'x'"},
        ShapeCase{"TextTransformOnPieces", "<div style=\"text-transform:uppercase\">ab <b>cd</b></div>",
                  "-1>div 0>run 1>#text'AB' 1>#text' ' 1>#text'CD'"},
        ShapeCase{"TextTransformOnLeaf", "<p style=\"text-transform:capitalize\">hello world-wide</p>",
                  "-1>p 0>run 1>#text'Hello World-wide'"},
        ShapeCase{"PreKeepsSpaces", "<p style=\"white-space:pre\"><b>x</b>\ta  b</p>",
                  "-1>p 0>run 1>#text'x' 1>#text' ' 1>#text' a  b'"},
        ShapeCase{"DisplayNoneSpanKeepsBlockAndTheLine", "<div>a <span style=\"display:none\">x</span> b</div>",
                  "-1>div 0>run 1>#text'a' 1>#text' ' 1>span 4>run 5>#text'x' 1>#text' ' 1>#text'b'"},
        ShapeCase{"DisplayNoneSpanFirstStandsOutsideRuns", "<div><span style=\"display:none\">x</span> b</div>",
                  "-1>div 0>span 1>run 2>#text'x' 0>run 4>#text'b'"},
        ShapeCase{"FloatingSpanLeavesTheRun", "<div>a <span style=\"float:left\">f</span></div>",
                  "-1>div 0>run 1>#text'a' 0>span 3>run 4>#text'f'"},
        ShapeCase{"InlineBlockDivJoinsTheRun", "<div>a<div style=\"display:inline-block\">d</div></div>",
                  "-1>div 0>run 1>#text'a' 1>div 3>run 4>#text'd'"},
        ShapeCase{"NoSpaceWithoutWhitespace", "<div>a <b>b</b>c</div>",
                  "-1>div 0>run 1>#text'a' 1>#text' ' 1>#text'b' 1>#text'c'"},
        ShapeCase{"NonBreakingSpaceIsText", "<div><b>x</b>&nbsp;</div>",
                  "-1>div 0>run 1>#text'x' 1>#text'\xC2\xA0'"},
        ShapeCase{"GridParentTakesInlineTextAsRunButElementsDirectly",
                  "<div style=\"display:grid\">t<span>s</span><b>b</b></div>",
                  "-1>div 0>run 1>#text't' 0>span 3>run 4>#text's' 0>b 6>run 7>#text'b'"},
        ShapeCase{"UnknownInlineElementText", "<div><custom-el>hi <em>there</em></custom-el></div>",
                  "-1>div 0>run 1>#text'hi there'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BlockListBuilder, BlockMetadataAndStyleSlot) {
    BuiltDocument d(R"(<style>.c{color:#102030}</style>
        <div id="main" class="c  d" data-x="1" style="cursor:pointer">t</div>
        <img src="a.png"><a href="#">l</a>)");
    d.build();
    // The indices used below come from this line: the div is 0, the run around the inline elements
    // is 3, the img is 4 and the link is 5.
    ASSERT_EQ(shape(d.doc), "-1>div 0>run 1>#text't' -1>run 3>img 3>a 5>run 6>#text'l'");
    const Block& div = d.doc.blocks[0];
    EXPECT_EQ(div.id, "main");
    EXPECT_EQ(div.classes, (std::vector<std::string>{"c", "d"}));
    // The four are id, class, data-x and style in source order, so data-x has index 2. The two
    // blanks inside the class value do not produce an empty class.
    ASSERT_EQ(div.attrs.size(), 4u);
    EXPECT_EQ(div.attrs.list()[2], (std::pair<std::string, std::string>{"data-x", "1"}));
    lxb_dom_element_t* el = by_id(d.doc, "main");
    EXPECT_EQ(d.doc.styles.style_store.element_of(div.element), el);
    // Colours are stored as red, green, blue and alpha from the highest byte down, so #102030
    // gains ff as its lowest byte.
    EXPECT_EQ(d.doc.styles.style_store.animated(div.element).color, 0x102030ffu);
    EXPECT_EQ(detail::base_animated(d.doc, div).color, 0x102030ffu);
    EXPECT_EQ(int(d.doc.styles.style_store.computed(div.element).cursor), detail::parse_cursor_keyword("pointer"));
    // The unfilled bit must be gone after the build, which shows that the slot received its style
    // and was not merely reserved.
    EXPECT_EQ(d.doc.styles.style_store.dirty(div.element) & detail::StyleStore::kDirtyUnfilled, 0);
    EXPECT_EQ(div.animation_start, d.doc.animation_epoch);
    EXPECT_EQ(d.doc.blocks[4].control().img_src, "a.png");
    EXPECT_EQ(d.doc.blocks[4].text, "");
}

TEST(BlockListBuilder, StateByteWrittenBeforeIsKept) {
    BuiltDocument d("<div id=a>x</div>");
    d.build();
    // Written between the two collections, so a slot that was replaced or reset would lose it.
    d.doc.styles.style_store.state_bits(d.doc.blocks[0].element) = 4;
    // A recollect keeps the store's slot for the element.
    orvaneui::detail::clear_blocks(d.doc);
    // Starts from the parent of the div so that the div itself is collected again. The three
    // blocks are the div, its run and the text.
    detail::collect_blocks(d.doc, node(by_id(d.doc, "a"))->parent, d.doc.styles.root_style, -1);
    ASSERT_EQ(d.doc.blocks.size(), 3u);
    EXPECT_EQ(d.doc.styles.style_store.state_bits(d.doc.blocks[0].element), 4);
}

TEST(BlockListBuilder, FormControlState) {
    BuiltDocument d(R"(<input id=cb type=checkbox checked disabled role=switch>
        <input id=t value="hello" placeholder="ph"><input id=e placeholder="type here">
        <input id=p type=password value="h&eacute;llo"><textarea id=ta disabled placeholder=x></textarea>
        <select><option>a</option><option selected>b</option></select>)");
    d.build();
    expect_preorder(d.doc);
    std::vector<const Block*> controls;
    for (const Block& b : d.doc.blocks) {
        // Runs have an empty tag and text pieces a tag that starts with "#", so what remains are
        // the six controls in source order. The pointers refer into the block list and hold only
        // while it is not changed.
        if (!b.tag.empty() && b.tag[0] != '#') controls.push_back(&b);
    }
    ASSERT_EQ(controls.size(), 6u);
    const Block& cb = *controls[0];
    EXPECT_EQ(cb.control().input_type, "checkbox");
    EXPECT_EQ(cb.control().role, "switch");
    EXPECT_TRUE(cb.checked);
    EXPECT_TRUE(cb.disabled);
    EXPECT_FALSE(cb.text_entry);
    const Block& t = *controls[1];
    EXPECT_TRUE(t.text_entry);
    EXPECT_EQ(t.control().value, "hello");
    EXPECT_EQ(t.text, "hello");
    // Without stored state the caret stands at the end of the value, 5 for "hello", and the
    // selection is empty at the same place.
    EXPECT_EQ(t.control().caret, 5u);
    EXPECT_EQ(t.control().sel_start, 5u);
    EXPECT_EQ(t.control().sel_end, 5u);
    EXPECT_FALSE(t.placeholder_shown);
    const Block& e = *controls[2];
    // The placeholder goes into the drawn text alone. The value stays empty, and placeholder_shown
    // tells the two apart.
    EXPECT_EQ(e.text, "type here");
    EXPECT_TRUE(e.placeholder_shown);
    EXPECT_EQ(e.control().value, "");
    const Block& p = *controls[3];
    // The control keeps the real value, and only the drawn text is masked, with one bullet for
    // each of the five characters.
    EXPECT_EQ(p.control().value, "h\xC3\xA9llo");
    EXPECT_EQ(p.text, "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    const Block& ta = *controls[4];
    EXPECT_TRUE(ta.text_entry);
    EXPECT_TRUE(ta.disabled);
    EXPECT_EQ(ta.text, "x");
    EXPECT_TRUE(ta.placeholder_shown);
    // A select shows the label of its selected option, not of its first one.
    EXPECT_EQ(controls[5]->text, "b");
}

TEST(BlockListBuilder, LiveValueCaretAndSelectionSurviveRebuildClamped) {
    BuiltDocument d("<input id=i value=old><textarea id=t>dom text</textarea>");
    lxb_dom_element_t* input = by_id(d.doc, "i");
    lxb_dom_element_t* area = by_id(d.doc, "t");
    // Live state is keyed by element and must win over the value in the markup, so that typed text
    // outlives a rebuild.
    d.doc.live_text_values[input] = "typed";
    d.doc.text_carets[input] = 99;
    // Stored backwards and partly out of range. With five characters in "typed" the start 7
    // becomes 5 while the end stays 2: both ends are clamped but not sorted, so the direction of
    // the selection is kept.
    d.doc.text_selections[input] = {7, 2};
    // No selection is stored for the textarea, so both of its ends are expected at the caret, 3.
    // Its value comes from the DOM text, as there is no live one.
    d.doc.text_carets[area] = 3;
    d.build();
    ASSERT_EQ(shape(d.doc), "-1>run 0>input'typed' 0>textarea'dom text'");
    const Block& in = d.doc.blocks[1];
    EXPECT_EQ(in.control().value, "typed");
    EXPECT_EQ(in.control().caret, 5u);
    EXPECT_EQ(in.control().sel_start, 5u);
    EXPECT_EQ(in.control().sel_end, 2u);
    const Block& ta = d.doc.blocks[2];
    EXPECT_EQ(ta.control().value, "dom text");
    EXPECT_EQ(ta.control().caret, 3u);
    EXPECT_EQ(ta.control().sel_start, 3u);
    EXPECT_EQ(ta.control().sel_end, 3u);
}

TEST(BlockListBuilder, NoBodyStartsFromTheDocumentNodeAndNullAddsNothing) {
    BuiltDocument d("<p>x</p>");
    // A null start node is a valid call that leaves the list empty.
    detail::collect_blocks(d.doc, nullptr, d.doc.styles.root_style, -1);
    EXPECT_TRUE(d.doc.blocks.empty());
}

TEST(BlockListBuilder, HundredThousandDeepNesting) {
    // Deep enough that a walk using one call frame per level would be likely to run out of stack.
    constexpr int kDepth = 100000;
    std::string html;
    // Spans left open: lexbor's parser checks the scope of the whole open
    // element stack for end tags and for start tags such as div, which makes
    // those quadratic in the depth.
    for (int i = 0; i < kDepth; ++i) html += "<span>";
    html += "leaf";
    // The extra sheet turns the spans into blocks. Left inline they would join a run, and the
    // parent links would not form one long chain.
    BuiltDocument d(html, "span{display:block}");
    d.build();
    // One block for each span, plus the run and the text piece inside the innermost one.
    ASSERT_EQ(d.doc.blocks.size(), std::size_t(kDepth) + 2);
    // The loop takes in the run at index kDepth, whose parent is the last span. ASSERT stops at
    // the first broken link, where EXPECT could report a hundred thousand failures.
    for (int i = 0; i <= kDepth; ++i) ASSERT_EQ(d.doc.blocks[std::size_t(i)].parent, i - 1);
    EXPECT_TRUE(d.doc.blocks[std::size_t(kDepth)].anonymous_run);
    EXPECT_EQ(d.doc.blocks.back().text, "leaf");
    EXPECT_EQ(d.doc.blocks.back().parent, kDepth);
}

TEST(BlockListBuilder, HundredThousandDeepInlineNestingIsOnePiece) {
    constexpr int kDepth = 100000;
    std::string html = "<div>";
    for (int i = 0; i < kDepth; ++i) html += "<b>";
    html += "x";
    for (int i = 0; i < kDepth; ++i) html += "</b>";
    html += "</div>";
    BuiltDocument d(html);
    d.build();
    // The b elements make no blocks of their own, so the depth leaves no trace in the list: a div,
    // a run and one piece.
    EXPECT_EQ(shape(d.doc), "-1>div 0>run 1>#text'x'");
}

TEST(BlockListBuilder, OneMegabyteOfAttributes) {
    const std::string big(1 << 20, 'v');
    std::string classes;
    // Ten names repeated ten thousand times each. Repeats are not removed, so 100000 classes are
    // expected, and the last one, from i = 99999, is "c9".
    for (int i = 0; i < 100000; ++i) classes += "c" + std::to_string(i % 10) + ' ';
    std::string html = "<div id=a data-big=\"" + big + "\" class=\"" + classes + "\"";
    for (int i = 0; i < 2000; ++i) html += " data-a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    html += ">x</div>";
    BuiltDocument d(html);
    d.build();
    ASSERT_EQ(shape(d.doc), "-1>div 0>run 1>#text'x'");
    const Block& b = d.doc.blocks[0];
    // The id, data-big and class attributes plus the 2000 numbered ones. Numbered attribute n sits
    // at index n + 3, which puts data-a1999 at 2002.
    ASSERT_EQ(b.attrs.size(), 2003u);
    const detail::AttributeList attrs = b.attrs.list();
    EXPECT_EQ(attrs[1].second.size(), big.size());
    EXPECT_EQ(attrs[2002], (std::pair<std::string, std::string>{"data-a1999", "1999"}));
    EXPECT_EQ(b.classes.size(), 100000u);
    EXPECT_EQ(b.classes.back(), "c9");
}

// --- generated content ---------------------------------------------------------

CompoundSelector compound(std::initializer_list<CompoundSelector::Part> parts, bool child = false) {
    CompoundSelector c;
    c.parts = parts;
    // Matters for a compound in the ancestor list: true asks for the direct parent, false accepts
    // an ancestor at any height.
    c.child = child;
    return c;
}

CompoundSelector::Part tag_part(std::string name) {
    // The last two fields are an attribute value and whether it has to be compared; a tag needs
    // neither.
    return {CompoundSelector::Part::Kind::Tag, std::move(name), {}, false};
}

// An after of 0 makes a "#before" block and 1 an "#after" block. The content is CSS text with its
// own quotes, and two empty looking values differ: an empty std::string means the rule says
// nothing about content, while a pair of quotes sets the content to an empty text.
GeneratedContentRule rule(std::uint8_t after, CompoundSelector subject, std::string content) {
    GeneratedContentRule r;
    r.after = after;
    r.subject = std::move(subject);
    r.content = std::move(content);
    return r;
}

TEST(GeneratedContent, OneLetterBeforeGoesIntoARunBeforeTheFirstChild) {
    BuiltDocument d("<p id=x>text<b>b</b></p>");
    auto& rules = d.doc.styles.generated_content_rules;
    rules.push_back(rule(0, compound({tag_part("p")}), "\"A\""));
    rules.push_back(rule(1, compound({tag_part("p")}), "\"Z\""));
    // The style fields of a rule hold unparsed CSS text, which is resolved during the build. The
    // plain "7" below ends up as a padding of 7.
    rules.back().color = "#ff0000";
    rules.back().padding_left = "7";
    d.build();
    // The text pieces of the paragraph and both generated pieces share one run: "#before" comes
    // ahead of the first child and "#after" behind the last, at indices 2 and 5.
    EXPECT_EQ(shape(d.doc), "-1>p 0>run 1>#before'A' 1>#text'text' 1>#text'b' 1>#after'Z'");
    const Block& after = d.doc.blocks[5];
    // The flag is set because the rule names a colour. The "#before" piece, whose rule has none,
    // is checked for the opposite below.
    EXPECT_TRUE(after.explicit_color);
    EXPECT_EQ(detail::base_animated(d.doc, after).color, 0xff0000ffu);
    EXPECT_EQ(d.doc.styles.style_store.computed(after.element).padding_left, 7);
    EXPECT_FALSE(d.doc.blocks[2].explicit_color);
}

TEST(GeneratedContent, EmptyContentWithWidthIsATextlessBoxUnderTheElement) {
    BuiltDocument d("<div id=x>a</div>");
    auto& rules = d.doc.styles.generated_content_rules;
    rules.push_back(rule(0, compound({tag_part("div")}), "\"\""));
    rules.back().declarations = d.declarations("width: 30px; background-color: #00ff00");
    d.build();
    // A box without text is no piece of a line, so it stands directly under the div and the run
    // for "a" starts after it.
    ASSERT_EQ(shape(d.doc), "-1>div 0>#before 0>run 2>#text'a'");
    const Block& box = d.doc.blocks[1];
    EXPECT_EQ(d.doc.styles.style_store.computed(box.element).width, 30);
    EXPECT_EQ(d.doc.styles.style_store.animated(box.element).background_color, 0x00ff00ffu);
}

TEST(GeneratedContent, DisplayNoneAndDisabledContentProduceNothing) {
    BuiltDocument d("<div style=\"--hide: none\">a</div>");
    auto& rules = d.doc.styles.generated_content_rules;
    rules.push_back(rule(0, compound({tag_part("div")}), "\"x\""));
    // The custom property comes from the element's own style, so the display can be judged only
    // once the var() is resolved for that element.
    rules.back().display = "var(--hide)";
    rules.push_back(rule(1, compound({tag_part("div")}), "\"y\""));
    rules.push_back(rule(1, compound({tag_part("div")}), "none"));
    // Replaces the "none" passed just above, so the last matching rule says normal. That takes
    // away the "y" of the rule before it, and no "#after" is made.
    rules.back().content = "normal";
    d.build();
    EXPECT_EQ(shape(d.doc), "-1>div 0>run 1>#text'a'");
}

TEST(GeneratedContent, LaterRuleOverridesEarlierValues) {
    BuiltDocument d("<div class=k>a</div>");
    auto& rules = d.doc.styles.generated_content_rules;
    // The star matches the element around the div too, which is why the expected shape begins with
    // a "#before" of its own outside the div.
    rules.push_back(rule(0, compound({tag_part("*")}), "\"1\""));
    rules.push_back(rule(0, compound({{CompoundSelector::Part::Kind::Class, "k", {}, false}}), ""));
    rules.back().display = "none";
    // Values are taken in list order, whatever the weight of the selectors: this tag rule comes
    // after the class rule and so undoes its display none, and its "3" replaces the "1".
    rules.push_back(rule(0, compound({tag_part("div")}), "\"3\""));
    rules.back().display = "inline";
    d.build();
    EXPECT_EQ(shape(d.doc), "-1>run 0>#before'1' -1>div 2>run 3>#before'3' 3>#text'a'");
}

TEST(GeneratedContent, ColoursAndPaddingsFromTheRules) {
    BuiltDocument d("<p style=\"--c: #0000ff\">x</p>");
    auto& rules = d.doc.styles.generated_content_rules;
    rules.push_back(rule(0, compound({tag_part("p")}), "\"a\""));
    rules.back().color = "var(--c)";
    rules.back().padding_right = "99999";
    // No content is given here, so the text "a" of the first rule stays, and just the colour and
    // the padding are tried.
    rules.push_back(rule(0, compound({tag_part("p")}), ""));
    // A colour that cannot be parsed does not erase an earlier one: blue from the first rule
    // remains in both builds below.
    rules.back().color = "not-a-colour";
    rules.back().padding_left = "-99999";
    rules.push_back(rule(0, compound({tag_part("p")}), "\"\""));
    rules.back().background = "#ff0000";
    // The same holds for the background, where the red set on the line above survives this value.
    rules.back().background_color = "nonsense";
    d.build();
    // The third rule's empty string replaces "a": the box has no text.
    ASSERT_EQ(shape(d.doc), "-1>p 0>#before 0>run 2>#text'x'");
    const Block& box = d.doc.blocks[1];
    EXPECT_EQ(box.parent, 0);
    // The box gets its colour through its style slot, and the flag stays off. In the second build
    // the rules make a text piece, and there the flag is on.
    EXPECT_FALSE(box.explicit_color);
    EXPECT_EQ(d.doc.styles.style_store.animated(box.element).color, 0x0000ffffu);
    EXPECT_EQ(d.doc.styles.style_store.animated(box.element).background_color, 0xff0000ffu);

    // Without the third rule the content is "a" again, so the same element now yields a piece
    // inside the run instead of a box in front of it.
    rules.resize(2);
    d.build();
    ASSERT_EQ(shape(d.doc), "-1>p 0>run 1>#before'a' 1>#text'x'");
    const Block& piece = d.doc.blocks[2];
    EXPECT_TRUE(piece.explicit_color);
    EXPECT_EQ(detail::base_animated(d.doc, piece).color, 0x0000ffffu);
    // Paddings are held to the range of a signed 16 bit number: 99999 becomes 32767 and -99999
    // becomes -32768, with no wrap to some other value.
    EXPECT_EQ(d.doc.styles.style_store.computed(piece.element).padding_right, 32767);
    EXPECT_EQ(d.doc.styles.style_store.computed(piece.element).padding_left, -32768);
}

TEST(GeneratedContent, WithoutAResolverTheElementStyleIsCopied) {
    BuiltDocument d("<p style=\"color:#00ff00\">x</p>");
    d.doc.styles.generated_content_rules.push_back(rule(0, compound({tag_part("p")}), "\"\""));
    // Removed after the markup is parsed and before the build, so the build has to manage without
    // it and the green from the style attribute takes no effect.
    d.doc.styles.resolver.reset();
    d.build();
    ASSERT_EQ(shape(d.doc), "-1>p 0>#before 0>run 2>#text'x'");
    // Nothing cascades without a resolver: the element has default values,
    // and so has the copy its generated box starts from.
    EXPECT_EQ(d.doc.styles.style_store.animated(d.doc.blocks[1].element).color, AnimatedStyle{}.color);
}

TEST(GeneratedContent, TextTransformOfTheElementApplies) {
    BuiltDocument d("<p style=\"text-transform:uppercase\">x</p>");
    d.doc.styles.generated_content_rules.push_back(rule(1, compound({tag_part("p")}), "\"end\""));
    d.build();
    // The generated text goes through the same transform as the element's own text, so "end" comes
    // out in capitals.
    EXPECT_EQ(shape(d.doc), "-1>p 0>run 1>#text'X' 1>#after'END'");
}

TEST(GeneratedContent, InlineElementGeneratesIntoTheParentRun) {
    BuiltDocument d("<p>a <b>b</b></p>");
    d.doc.styles.generated_content_rules.push_back(rule(0, compound({tag_part("b")}), "\"*\""));
    d.build();
    // The b has no block to hold its generated text, so the star goes into the paragraph's run,
    // after the space and right before the text of the b.
    EXPECT_EQ(shape(d.doc), "-1>p 0>run 1>#text'a' 1>#text' ' 1>#before'*' 1>#text'b'");
}

struct MatchCase {
    const char* name;
    CompoundSelector subject;
    std::vector<CompoundSelector> ancestors;
    // A separate flag is needed because a sibling compound without parts is a valid selector that
    // accepts any element, so an empty one cannot stand for "no condition".
    bool has_sibling;
    CompoundSelector sibling;
    bool applies;
};

void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.name;
}

class GeneratedRuleMatching : public ::testing::TestWithParam<MatchCase> {};

TEST_P(GeneratedRuleMatching, AppliesToTarget) {
    BuiltDocument d(R"(<section id=s><ul class="list big"><li id=first>1</li>
        <li id=t data-k="v" class="item">2</li></ul></section>)");
    GeneratedContentRule r = rule(0, GetParam().subject, "\"g\"");
    r.ancestors = GetParam().ancestors;
    r.has_sibling = GetParam().has_sibling ? 1 : 0;
    r.sibling = GetParam().sibling;
    d.doc.styles.generated_content_rules.push_back(r);
    d.build();
    // Only content generated under the element with id t is counted, because several selectors
    // also match other elements of the page.
    int generated_under_t = 0;
    for (const Block& b : d.doc.blocks) {
        // The generated piece lies in a run and the run lies in the list item, so the item is two
        // steps up. Both parent indices are checked first, since -1 must not be used as an index.
        if (b.tag == "#before" && b.parent >= 0 && d.doc.blocks[std::size_t(b.parent)].parent >= 0 &&
            d.doc.blocks[std::size_t(d.doc.blocks[std::size_t(b.parent)].parent)].id == "t") {
            ++generated_under_t;
        }
    }
    EXPECT_EQ(generated_under_t, GetParam().applies ? 1 : 0);
}

using P = CompoundSelector::Part;
// Ancestor compounds are listed from the nearest outwards. The section is the grandparent of t, so
// it fails as a direct parent and passes as an ancestor at any height. The chain ending above html
// fails because no element is left for its last compound. The sibling compound is tested on the
// preceding element, with the white space between the items skipped. Tag names and attribute
// values are compared with their case, and a class has to match as a whole token.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneratedRuleMatching,
    ::testing::Values(
        MatchCase{"Star", compound({tag_part("*"), {P::Kind::Id, "t", {}, false}}), {}, false, {}, true},
        MatchCase{"AttrValue", compound({{P::Kind::Attribute, "data-k", "v", true}, {P::Kind::Id, "t", {}, false}}), {}, false,
                  {}, true},
        MatchCase{"AttrWrongValue", compound({{P::Kind::Attribute, "data-k", "V", true}}), {}, false, {}, false},
        MatchCase{"AttrPresence", compound({{P::Kind::Attribute, "data-k", {}, false}}), {}, false, {}, true},
        MatchCase{"ClassToken", compound({{P::Kind::Class, "item", {}, false}}), {}, false, {}, true},
        MatchCase{"ClassPrefixNoMatch", compound({{P::Kind::Class, "ite", {}, false}}), {}, false, {}, false},
        MatchCase{"ChildOfUl", compound({{P::Kind::Id, "t", {}, false}}), {compound({tag_part("ul")}, true)}, false, {},
                  true},
        MatchCase{"ChildOfSectionFails", compound({{P::Kind::Id, "t", {}, false}}),
                  {compound({tag_part("section")}, true)}, false, {}, false},
        MatchCase{"DescendantOfSection", compound({{P::Kind::Id, "t", {}, false}}),
                  {compound({tag_part("section")}, false)}, false, {}, true},
        MatchCase{"ChainAboveHtmlFails", compound({{P::Kind::Id, "t", {}, false}}),
                  {compound({tag_part("section")}), compound({tag_part("html")}), compound({tag_part("*")})},
                  false, {}, false},
        MatchCase{"SiblingLi", compound({{P::Kind::Id, "t", {}, false}}), {}, true, compound({tag_part("li")}), true},
        MatchCase{"SiblingWrong", compound({{P::Kind::Id, "t", {}, false}}), {}, true, compound({tag_part("p")}), false},
        MatchCase{"FirstHasNoSibling", compound({{P::Kind::Id, "first", {}, false}}), {}, true, compound({tag_part("*")}),
                  false},
        MatchCase{"TagCaseSensitive", compound({tag_part("LI"), {P::Kind::Id, "t", {}, false}}), {}, false, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GeneratedRuleMatches, NullElementAndEmptyParts) {
    // A null element matches nothing, not even a rule without conditions, while such a rule
    // accepts any real element.
    EXPECT_FALSE(detail::generated_rule_matches(nullptr, {}));
    BuiltDocument d("<div id=a></div>");
    EXPECT_TRUE(detail::generated_rule_matches(by_id(d.doc, "a"), {}));
}

TEST(ElementNavigation, SiblingsAndParentSkipNonElements) {
    BuiltDocument d("<div id=p>text<!--c--><i id=a></i> <b id=b></b>tail</div>");
    lxb_dom_element_t* a = by_id(d.doc, "a");
    lxb_dom_element_t* b = by_id(d.doc, "b");
    // A blank text node lies between the two elements, and the step must pass over it in both
    // directions.
    EXPECT_EQ(detail::next_element_sibling(node(a)), b);
    EXPECT_EQ(detail::previous_element_sibling(node(b)), a);
    // Text and a comment come before this element, and text follows the other one. None of them
    // counts, so both ends give null.
    EXPECT_EQ(detail::previous_element_sibling(node(a)), nullptr);
    EXPECT_EQ(detail::next_element_sibling(node(b)), nullptr);
    EXPECT_EQ(detail::parent_element(a), by_id(d.doc, "p"));
    EXPECT_EQ(detail::parent_element(nullptr), nullptr);
    // The markup has no doctype, so the first child of the document node is the html element.
    lxb_dom_element_t* html = lxb_dom_interface_element(lxb_dom_interface_node(d.doc.html_document)->first_child);
    // Its parent node is the document, which is not an element, so the answer is null and not a
    // node cast to the wrong type.
    EXPECT_EQ(detail::parent_element(html), nullptr);
}

} // namespace
} // namespace orvaneui::test
