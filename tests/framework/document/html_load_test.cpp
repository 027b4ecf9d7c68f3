/*
 * Checks what a Document holds after set_html: computed styles from the user-agent, author, user
 * and inline origins, the root style, media blocks, linked sheets and fonts, and the state a
 * reload keeps or drops. The tests load markup, then read the result by element id, or through the
 * probe helpers for internal state. Several change the viewport, the resource loader or the
 * scripts between two loads, and there the order of calls is part of what is tested. The last
 * group compares option selectedness with that of a document parsed by lexbor alone.
 */
#include "support/loaded_document.hpp"
#include "input/input_state.hpp"

#include "css/compute/computed_style.hpp"
#include "css/cascade/font_faces.hpp"
#include "document/html_load.hpp"
#include "document/document_styles.hpp"
#include "support/call_log_painter.hpp"
#include "support/document_probe.hpp"
#include "controls/controls_state.hpp"

#include "document/dom_walk.hpp"

#include <gtest/gtest.h>
#include <lexbor/html/interfaces/option_element.h>
#include <lexbor/html/interfaces/document.h>
#include <lexbor/tag/const.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using detail::ComputedStyle;
using Display = ComputedStyle::Display;
using test::animated_of;
using test::block_index;
using test::computed_of;

// The computed style holds only a key for its font family; the name lies in the style store. Key
// and store must come from the same document, which is why both are read from the one passed in.
std::string family_of(const Document& document, std::string_view id) {
    return probe::styles(document).style_store.font_family_of(computed_of(document, id).font_family);
}

// --- user-agent defaults ---------------------------------------------------------

struct UaCase {
    // Becomes the suffix of the test name after the generator below has replaced what the
    // framework does not accept there.
    const char* name;
    const char* html; // the element under test has id "t"
    int font_size;
    int font_weight;
    int margin_top;
    int padding_left;
    Display display;
};

class UaDefaults : public ::testing::TestWithParam<UaCase> {};

// Each page has no sheet of its own, so whatever the element t gets beyond initial values comes
// from the user-agent sheet or by inheritance. The button inside h1 shows the latter: it takes 32
// and 700 from its parent, while a lone button has 16 and 400.
TEST_P(UaDefaults, ComeFromTheUserAgentSheet) {
    const UaCase& c = GetParam();
    Document document;
    document.set_html(c.html);
    const ComputedStyle s = computed_of(document, "t");
    EXPECT_EQ(s.font_size, c.font_size);
    EXPECT_EQ(s.font_weight, c.font_weight);
    EXPECT_EQ(s.margin_top, c.margin_top);
    EXPECT_EQ(s.padding_left, c.padding_left);
    EXPECT_EQ(Display(s.display), c.display);
}

INSTANTIATE_TEST_SUITE_P(
    Elements, UaDefaults,
    ::testing::Values(UaCase{"h1", "<h1 id=t>x</h1>", 32, 700, 21, 0, Display::Block},
                      UaCase{"h2", "<h2 id=t>x</h2>", 24, 700, 18, 0, Display::Block},
                      UaCase{"h3", "<h3 id=t>x</h3>", 19, 700, 16, 0, Display::Block},
                      UaCase{"h6", "<h6 id=t>x</h6>", 11, 700, 18, 0, Display::Block},
                      UaCase{"p", "<p id=t>x</p>", 16, 400, 16, 0, Display::Block},
                      UaCase{"ul", "<ul id=t><li>x</li></ul>", 16, 400, 16, 40, Display::Block},
                      UaCase{"ol", "<ol id=t><li>x</li></ol>", 16, 400, 16, 40, Display::Block},
                      UaCase{"li", "<ul><li id=t>x</li></ul>", 16, 400, 0, 0, Display::ListItem},
                      UaCase{"a", "<a id=t href=#>x</a>", 16, 400, 0, 0, Display::Inline},
                      UaCase{"img", "<img id=t src=a.png>", 16, 400, 0, 0, Display::InlineBlock},
                      UaCase{"input", "<input id=t>", 16, 400, 0, 0, Display::InlineBlock},
                      UaCase{"button", "<button id=t>x</button>", 16, 400, 0, 0, Display::InlineBlock},
                      UaCase{"h1 font inherits", "<h1><button id=t>x</button></h1>", 32, 700, 0, 0,
                             Display::InlineBlock},
                      UaCase{"td", "<table><tr><td id=t>x</td></tr></table>", 16, 400, 0, 0, Display::TableCell},
                      UaCase{"th", "<table><tr><th id=t>x</th></tr></table>", 16, 700, 0, 0, Display::TableCell},
                      UaCase{"div", "<div id=t>x</div>", 16, 400, 0, 0, Display::Block}),
    [](const auto& info) {
        // Turns "h1 font inherits" into "h1_font_inherits". Two names that differ only in
        // punctuation would collide after this, and the framework requires unique ones.
        std::string n = info.param.name;
        for (char& ch : n) {
            // The cast matters because isalnum is undefined for negative values, which a plain
            // char can hold.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return n;
    });

// The list styles and the text decoration are compared as stored numbers, so a reordered enum
// would fail here as well: 3 is what the ordered list gets, 0 the unordered one and 1 the
// decoration of the link.
TEST(HtmlLoad, UserAgentColoursListsAndFonts) {
    Document document;
    document.set_html("<a id=a href=#>x</a><ol id=ol><li>1</li></ol><ul id=ul><li>1</li></ul><p id=p>x</p>");
    EXPECT_EQ(animated_of(document, "a").color, 0x0366d6ffu);
    EXPECT_EQ(computed_of(document, "a").text_decoration_line, 1);
    EXPECT_EQ(int(computed_of(document, "ol").list_style_type), 3);
    EXPECT_EQ(int(computed_of(document, "ul").list_style_type), 0);
    EXPECT_EQ(family_of(document, "p"), "sans-serif");
    EXPECT_EQ(animated_of(document, "p").color, 0x1f2328ffu);
}

TEST(HtmlLoad, UserAgentStylesOfInlineElements) {
    Document document;
    document.set_html("<p><strong id=strong>s</strong> <em id=em>e</em> <code id=code>c</code> "
                      "<span id=span>t</span></p><pre id=pre>x</pre>");
    const detail::ResolvedStyle strong = test::resolved_in(document, "strong");
    EXPECT_EQ(strong.computed.font_weight, 700);
    EXPECT_EQ(Display(strong.computed.display), Display::Inline);
    EXPECT_EQ(int(test::resolved_in(document, "em").computed.font_style), 1);
    const detail::ResolvedStyle code = test::resolved_in(document, "code");
    EXPECT_EQ(probe::styles(document).style_store.font_family_of(code.computed.font_family), "monospace");
    EXPECT_EQ(Display(code.computed.display), Display::Inline);
    EXPECT_EQ(Display(test::resolved_in(document, "span").computed.display), Display::Inline);
    const detail::ResolvedStyle pre = test::resolved_in(document, "pre");
    EXPECT_EQ(probe::styles(document).style_store.font_family_of(pre.computed.font_family), "monospace");
}

// The input is the counterexample: it stays at 0, so the rule is shown to apply to the textarea
// and not to form fields at large.
TEST(HtmlLoad, TextareaResizesThroughTheExtensionRule) {
    Document document;
    document.set_html("<textarea id=t></textarea><input id=i>");
    EXPECT_EQ(int(computed_of(document, "t").resize), 1);
    EXPECT_EQ(int(computed_of(document, "i").resize), 0);
}

// --- root style ------------------------------------------------------------------------

TEST(HtmlLoad, RootStyleIsTheBodysResolvedStyle) {
    // The same document is loaded three times, so each step also shows that the root style is
    // computed afresh and keeps nothing of the page before.
    Document document;
    document.set_html("<p>x</p>");
    EXPECT_EQ(probe::styles(document).root_style.animated.color, 0x1f2328ffu);
    EXPECT_EQ(probe::styles(document).root_style.animated.background_color, 0xffffffffu);
    document.set_html("<style>html{color:#123456}body{font-size:20px}</style><p>x</p>");
    EXPECT_EQ(probe::styles(document).root_style.animated.color, 0x1f2328ffu) << "body's own colour wins over html";
    EXPECT_EQ(probe::styles(document).root_style.computed.font_size, 20);
    // Here the author's inherit replaces the user-agent colour on body, so the colour of html
    // shows through. The order of the two rules is irrelevant, as they match different elements.
    document.set_html("<style>body{color:inherit}html{color:#123456}</style><p>x</p>");
    EXPECT_EQ(probe::styles(document).root_style.animated.color, 0x123456ffu) << "body inherits from html";
}

TEST(HtmlLoad, RootStyleWithoutResolverKeepsItsStartingColour) {
    Document document;
    document.set_html("<p>x</p>");
    // Takes the resolver away after a normal load, so refresh_root_style has nothing to resolve
    // body with and must leave the starting values: kRootTextColor, size 16 and weight 400.
    probe::styles(document).resolver.reset();
    detail::refresh_root_style(*probe::record_of(document));
    EXPECT_EQ(probe::styles(document).root_style.animated.color, detail::kRootTextColor);
    EXPECT_EQ(probe::styles(document).root_style.computed.font_size, 16);
    EXPECT_EQ(probe::styles(document).root_style.computed.font_weight, 400);
}

TEST(HtmlLoad, EmptyTextStillMakesADocument) {
    Document document;
    // Empty text is still parsed, unlike a document that never got any: the resolver exists and
    // body has its user-agent colour. Author and user sheets without text add no entry to the
    // list.
    document.set_html("");
    ASSERT_NE(probe::html_document(document), nullptr);
    EXPECT_NE(probe::styles(document).resolver, nullptr);
    EXPECT_EQ(probe::styles(document).root_style.animated.color, 0x1f2328ffu);
    EXPECT_EQ(probe::styles(document).stylesheets.size(), 1u) << "only the user-agent sheet has text";
}

TEST(HtmlLoad, BodyExtensionRulesReachTheRootStyle) {
    Document document;
    // The class sits on body itself, so the rule can show up in the root style only if that is
    // resolved from the real body element with its attributes.
    document.set_html("<style>body.mono{font-family:monospace}</style><body class=mono><p id=p>x</p></body>");
    EXPECT_EQ(probe::styles(document).style_store.font_family_of(probe::styles(document).root_style.computed.font_family),
              "monospace");
}

// --- cascade across the origins ------------------------------------------------------

TEST(HtmlLoad, CascadeRunsUserAgentAuthorUserInline) {
    Document document;
    // The three rules each settle one contest. At equal specificity the user's 3px beats the
    // author's 2px, the id rule gives u 4px over that 3px, and the class rule lifts the margin of
    // i from the author's 5 to 9.
    document.set_user_stylesheet("p{padding-left:3px}#u{padding-left:4px}.k{margin-top:9px}");
    document.set_html("<style>p{padding-left:2px;margin-top:5px}</style>"
                      "<p id=ua>x</p><p id=u>x</p><p id=i style='padding-left:7px' class=k>x</p>"
                      "<h1 id=h style='margin-top:1px'>x</h1>");
    EXPECT_EQ(computed_of(document, "ua").padding_left, 3) << "the user sheet comes after the author sheet";
    EXPECT_EQ(computed_of(document, "ua").margin_top, 5) << "author beats the user-agent sheet";
    EXPECT_EQ(computed_of(document, "u").padding_left, 4);
    EXPECT_EQ(computed_of(document, "i").padding_left, 7) << "style attribute beats every sheet";
    EXPECT_EQ(computed_of(document, "i").margin_top, 9);
    EXPECT_EQ(computed_of(document, "h").margin_top, 1);
    // The inline style sets only the margin, so the heading keeps its font size from the
    // user-agent sheet: a style attribute overrides single properties, not the whole rule.
    EXPECT_EQ(computed_of(document, "h").font_size, 32);
}

TEST(HtmlLoad, VarCalcAndMediaBlocksAtTheKnownViewport) {
    Document document;
    // The size must be set before the load, as media blocks are matched against it while styles
    // are built. At 800 the min-width 600 block applies and the max-width 500 block does not,
    // hence 11 and not 22.
    probe::viewport_width(document) = 800;
    probe::viewport_height(document) = 600;
    document.set_html("<style>:root{--gap:6px}.c{padding-left:calc(var(--gap) * 2)}"
                      "@media (min-width: 600px){.c{margin-top:11px}}"
                      "@media (max-width: 500px){.c{margin-top:22px}}</style><div id=c class=c>x</div>");
    // The variable is declared on the root and used in calc further down: 6px times 2 gives 12.
    EXPECT_EQ(computed_of(document, "c").padding_left, 12);
    EXPECT_EQ(computed_of(document, "c").margin_top, 11);
    // Both blocks are kept, also the one that does not match, so that a later change of width can
    // be answered without parsing the sheet again. The signature records the match result for the
    // width in use.
    EXPECT_EQ(probe::styles(document).media_blocks.size(), 2u);
    EXPECT_EQ(probe::styles(document).media_signature, detail::media_match_signature(probe::styles(document).media_blocks, 800));
}

TEST(HtmlLoad, MediaBlocksWaitForTheFirstViewport) {
    Document document;
    // With no viewport known yet the block is held back, so the div keeps its zero margin even
    // though the rule was read.
    document.set_html("<style>@media (min-width: 600px){#c{margin-top:11px}}</style><div id=c>x</div>");
    EXPECT_EQ(computed_of(document, "c").margin_top, 0);
    probe::viewport_width(document) = 700;
    probe::viewport_height(document) = 400;
    // Writing the viewport fields through the probe restyles nothing. This call attaches the
    // blocks that match at 700, updates the computed styles in place and stores the signature for
    // that width.
    detail::attach_matching_media_blocks_for_viewport(*probe::record_of(document));
    EXPECT_EQ(computed_of(document, "c").margin_top, 11);
    EXPECT_EQ(probe::styles(document).media_signature, detail::media_match_signature(probe::styles(document).media_blocks, 700));
}

// --- URLs only reach the resource loader ---------------------------------------------

struct TempFile {
    // Full path in the test temp directory. Tests that could run at the same time need different
    // names, or one would remove the file of the other.
    std::string path;
    explicit TempFile(std::string_view text, std::string_view name = "orvaneui_link_test.css") {
        path = ::testing::TempDir() + std::string(name);
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before any test uses its path.
        std::ofstream(path) << text;
    }
    ~TempFile() { std::remove(path.c_str()); }
};

// Three margins tell the sources apart: 16 is the user-agent default, 13 is in the file on disk
// and 14 is what the loader returns. Seeing 16 first means the link was left alone.
TEST(HtmlLoad, LinkedFilesAreNeverOpenedWithoutTheLoader) {
    TempFile sheet("#p{margin-top:13px}");
    Document document;
    document.set_html("<link rel=stylesheet href='" + sheet.path + "'><p id=p>x</p>");
    EXPECT_EQ(computed_of(document, "p").margin_top, 16);

    std::vector<std::string> asked;
    document.set_resource_loader([&](std::string_view url) {
        asked.emplace_back(url);
        return std::string("#p{margin-top:14px}");
    });
    // Setting a loader does not fetch anything by itself here; the reload goes through the links
    // again. One entry in asked shows that the sheet is requested once, with the href as written.
    document.reload_stylesheets();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], sheet.path);
    EXPECT_EQ(computed_of(document, "p").margin_top, 14) << "the loader's text, not the file's";
}

// Stands in for a real painter and notes each font face it is given, so a test can see which bytes
// arrived.
class RecordingPainter : public test::CallLogPainter {
public:
    bool register_font_face(std::string_view family, int, bool, std::span<const std::uint8_t> data) override {
        // Joins family and bytes into one string, such as "F:bytes from the loader". This copies
        // the data, since the span only refers to memory owned by the caller.
        faces.emplace_back(std::string(family) + ":" + std::string(data.begin(), data.end()));
        return true;
    }
    std::vector<std::string> faces;
};

TEST(HtmlLoad, FontSourcesReachOnlyTheLoader) {
    TempFile font("bytes on disk", "orvaneui_font_test.ttf");
    Document document;
    document.set_html("<style>@font-face{font-family:F;src:url('" + font.path + "')}</style><p>x</p>");
    // The face is recorded at load time even though its bytes cannot be had. Fetching is left to
    // ensure_font_faces_registered, which needs a painter to hand them to.
    ASSERT_EQ(probe::styles(document).font_faces.size(), 1u);
    RecordingPainter painter;
    detail::ensure_font_faces_registered(*probe::record_of(document), painter);
    EXPECT_TRUE(painter.faces.empty()) << "no loader: the file on disk is not read";

    std::vector<std::string> asked;
    document.set_resource_loader([&](std::string_view url) {
        asked.emplace_back(url);
        return std::string("bytes from the loader");
    });
    // The reload makes the face a fresh candidate after the attempt without a loader. Reload and
    // registration together ask for the URL exactly once.
    document.reload_stylesheets();
    detail::ensure_font_faces_registered(*probe::record_of(document), painter);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], font.path);
    EXPECT_EQ(painter.faces, std::vector<std::string>{"F:bytes from the loader"});
}

// --- reload -------------------------------------------------------------------------------

TEST(HtmlLoad, ReloadInvalidatesHandlesAndDropsQueuesButScrolls) {
    Document document;
    document.set_html("<div id=x>a</div>");
    const DomHandle before = document.weak_handle_for_id("x");
    ASSERT_TRUE(document.weak_handle_valid(before));
    // The queued names match no element of the page. What is tested is whether a load empties each
    // queue, not whether the entries make sense: activations and changes are dropped, while the
    // scroll entry stays.
    probe::activated_widgets(document).push_back("b");
    probe::widget_changes(document).push_back({"c", "1", false});
    probe::widget_scrolls(document).push_back({"d", "2", false});
    // Hover state refers to blocks by index. A load rebuilds the block list, so an index kept
    // across it could point to another element; it is therefore reset to -1, and the chain is
    // emptied.
    input_state(*probe::record_of(document)).hovered_block = 0;
    input_state(*probe::record_of(document)).hover_chain = {0};

    document.set_html("<div id=x>b</div>");
    EXPECT_FALSE(document.weak_handle_valid(before)) << "same id, new element";
    EXPECT_TRUE(document.weak_handle_valid(document.weak_handle_for_id("x")));
    EXPECT_TRUE(probe::activated_widgets(document).empty());
    EXPECT_TRUE(probe::widget_changes(document).empty());
    EXPECT_EQ(probe::widget_scrolls(document).size(), 1u);
    EXPECT_EQ(input_state(*probe::record_of(document)).hovered_block, -1);
    EXPECT_TRUE(input_state(*probe::record_of(document)).hover_chain.empty());
    EXPECT_TRUE(probe::paint_dirty(document));
}

TEST(HtmlLoad, ReloadKeepsScrollOffsetsOfMatchingBlocks) {
    Document document;
    document.set_html("<div id=list style='overflow:auto'>x</div><div data-orv-name=n>y</div>");
    // The offset lives in the block, and the reload builds new blocks from the same markup. For
    // that reason the block is looked up again by id afterwards instead of keeping a reference,
    // which would dangle.
    probe::blocks(document)[std::size_t(block_index(document, "list"))].scroll_y = 120;
    probe::blocks(document)[1 + std::size_t(block_index(document, "list")) + 1].scroll_y = 0;
    document.reload_stylesheets();
    EXPECT_EQ(probe::blocks(document)[std::size_t(block_index(document, "list"))].scroll_y, 120);
}

TEST(HtmlLoad, SetHtmlAcceptsAViewOfItsOwnText) {
    Document document;
    document.set_html("<p id=p style='margin-top:3px'>x</p>");
    // The argument refers to the text that set_html is about to replace, so the call has to take
    // its own copy before it touches the stored string. The margin of 3, not the default 16, shows
    // that the second load parsed the full text.
    document.set_html(probe::html(document));
    EXPECT_EQ(probe::html(document), "<p id=p style='margin-top:3px'>x</p>");
    EXPECT_EQ(computed_of(document, "p").margin_top, 3);
}

TEST(HtmlLoad, UserStylesheetBeforeAnyHtmlWaitsForIt) {
    Document document;
    // Cleared first, so that the true read below must come from set_user_stylesheet, which asks
    // for a repaint even with no page loaded.
    probe::paint_dirty(document) = false;
    document.set_user_stylesheet("#p{margin-top:8px}", "themes/");
    EXPECT_EQ(probe::html_document(document), nullptr);
    EXPECT_TRUE(probe::paint_dirty(document));
    EXPECT_EQ(probe::user_css_base_url(document), "themes/");
    document.set_html("<p id=p>x</p>");
    EXPECT_EQ(computed_of(document, "p").margin_top, 8);
    // Without a second argument the base URL becomes empty instead of keeping "themes/". As a page
    // is loaded by now, the call also restyles it at once; the first call could only store the
    // sheet.
    document.set_user_stylesheet("#p{margin-top:9px}");
    EXPECT_EQ(probe::user_css_base_url(document), "") << "the first overload clears the base";
    EXPECT_EQ(computed_of(document, "p").margin_top, 9) << "setting the sheet reloads";
}

TEST(HtmlLoad, ReloadWithoutHtmlDoesNothing) {
    Document document;
    // Must not create a document: with no markup given there is nothing to load, whereas set_html
    // with an empty string does make one.
    document.reload_stylesheets();
    EXPECT_EQ(probe::html_document(document), nullptr);
    EXPECT_TRUE(probe::blocks(document).empty());
}

TEST(HtmlLoad, AnimationsCountFromTheLoad) {
    Document document;
    // The animation is infinite, so the count does not depend on how much time passes before it is
    // read. It counts elements, not keyframe rules: two divs share one rule and give 2.
    document.set_html("<style>@keyframes k{from{opacity:0}to{opacity:1}}.a{animation:k 1s infinite}</style>"
                      "<div class=a>x</div><div class=a>y</div><div>z</div>");
    EXPECT_EQ(probe::active_animation_count(document), 2);
}

// --- host hooks and scripts -------------------------------------------------------------

TEST(HtmlLoad, HooksAndScriptsSurviveALoad) {
    Document document;
    std::string clip;
    // The setter writes into clip by reference, so the call further down proves that the stored
    // hook is still the same function after the load.
    document.set_clipboard([] { return std::string("text"); }, [&](std::string_view s) { clip = s; });
    document.attach_script(DocumentScript::UiControls);
    document.set_html("<p>x</p>");
    EXPECT_TRUE(probe::ui_controls(document));
    ASSERT_TRUE(probe::clipboard_get(document));
    EXPECT_EQ(probe::clipboard_get(document)(), "text");
    probe::clipboard_set(document)("copied");
    EXPECT_EQ(clip, "copied");
    // An empty function is a valid argument and means that there is no loader.
    document.set_resource_loader({});
    EXPECT_FALSE(probe::resource_loader(document));
}

TEST(HtmlLoad, DetachingTheControlsEndsADrag) {
    Document document;
    document.set_html("<input type=range id=r>");
    // A value that is no known script must leave the controls alone, both here when attaching and
    // below when detaching.
    document.attach_script(static_cast<DocumentScript>(7));
    EXPECT_FALSE(probe::ui_controls(document));
    document.attach_script(DocumentScript::UiControls);
    // Sets up a drag in progress in all three places that can hold one: the live control, the
    // colour field and the tree. Detaching has to reset each of them, or a later pointer move
    // would continue a drag that no script handles.
    controls_state(*probe::record_of(document)).live_control.kind = detail::LiveControlKind::RangeInput;
    controls_state(*probe::record_of(document)).live_control.block = 0;
    controls_state(*probe::record_of(document)).color_drag.mode = detail::ColorFieldPart::Square;
    controls_state(*probe::record_of(document)).tree_drag.moved = true;
    document.detach_script(static_cast<DocumentScript>(7));
    EXPECT_TRUE(probe::ui_controls(document));
    EXPECT_EQ(int(controls_state(*probe::record_of(document)).live_control.kind), 1);
    document.detach_script(DocumentScript::UiControls);
    EXPECT_FALSE(probe::ui_controls(document));
    EXPECT_EQ(int(controls_state(*probe::record_of(document)).live_control.kind), 0);
    EXPECT_EQ(controls_state(*probe::record_of(document)).live_control.block, -1);
    EXPECT_EQ(int(controls_state(*probe::record_of(document)).color_drag.mode), 0);
    EXPECT_FALSE(controls_state(*probe::record_of(document)).tree_drag.moved);
    // Attached again because clear_scripts is a second way to take the controls away, and it would
    // prove nothing on a document without them.
    document.attach_script(DocumentScript::UiControls);
    document.clear_scripts();
    EXPECT_FALSE(probe::ui_controls(document));
}

TEST(HtmlLoad, InlineStylesOfLaterMarkupParseOnRequest) {
    Document document;
    document.set_html("<div id=a></div>");
    lxb_dom_element_t* a = test::by_id_in(document, "a");
    ASSERT_NE(a, nullptr);
    // Goes straight to lexbor, past the document's own setters, so nothing is parsed or restyled
    // on its own. The lengths 5 and 10 are those of "style" and "width:41px" without the
    // terminating zero.
    lxb_dom_element_set_attribute(a, reinterpret_cast<const lxb_char_t*>("style"), 5,
                                  reinterpret_cast<const lxb_char_t*>("width:41px"), 10);
    // The two calls belong together: the first turns the attribute text into declarations, and the
    // second drops styles cached during the load, which could otherwise be returned for this
    // element without the new width.
    detail::parse_inline_styles_deep(lxb_dom_interface_node(probe::html_document(document)));
    probe::styles(document).resolver->clear_cache();
    const detail::ResolvedStyle s = probe::styles(document).resolver->resolve(a, probe::styles(document).root_style);
    EXPECT_EQ(s.computed.width, 41);
    // A null element is accepted and ignored; the test passes if this returns.
    detail::parse_inline_style_attr(nullptr);
}

// lexbor's keyword table has no space-evenly; ours reads it from sheets and
// inline styles alike, in any case, for justify-content only among the
// alignment properties that take it here.
TEST(HtmlLoad, SpaceEvenlyDistributesFlexContent) {
    Document document;
    // The earlier center (2) in c and d tells an accepted value from a dropped one. In c the later
    // space-evenly must replace it and give 5. In d the keyword stands on align-items, so
    // justify-content has to stay at 2.
    document.set_html("<style>#a{display:flex;justify-content:space-evenly}"
                      "#c{display:flex;justify-content:center;justify-content:Space-Evenly}"
                      "#d{display:flex;justify-content:center;align-items:space-evenly}</style>"
                      "<div id=a>x</div><div id=b style='display:flex;justify-content:SPACE-EVENLY'>y</div>"
                      "<div id=c>z</div><div id=d>w</div>");
    EXPECT_EQ(int(computed_of(document, "a").justify_content), 5);
    EXPECT_EQ(int(computed_of(document, "b").justify_content), 5);
    EXPECT_EQ(int(computed_of(document, "c").justify_content), 5);
    EXPECT_EQ(int(computed_of(document, "d").justify_content), 2);
    EXPECT_EQ(int(computed_of(document, "d").align_items), 0) << "align-items refuses it and stays stretch";
}


// --- option selectedness ---------------------------------------------------------

// Each option's selectedness ('1' or '0', '|' between selects) and the text of
// every selectedcontent element, in document order.
std::string selectedness_of(lxb_html_document_t* html) {
    // Walks the tree in document order, so two trees of the same shape give strings that can be
    // compared directly. A select whose second of two options is selected reads as "|01".
    std::string out;
    lxb_dom_node_t* root = lxb_dom_interface_node(html);
    for (lxb_dom_node_t* n = root; n != nullptr; n = detail::next_in_subtree(n, root)) {
        if (n->type != LXB_DOM_NODE_TYPE_ELEMENT) continue;
        // The bar is written when a select is entered, so an empty select still leaves a mark, and
        // options outside any select add digits without a bar of their own.
        if (n->local_name == LXB_TAG_SELECT) out += '|';
        if (n->local_name == LXB_TAG_OPTION) {
            out += lxb_html_option_element_selectedness(lxb_html_interface_option(n)) ? '1' : '0';
        }
        if (n->local_name == LXB_TAG_SELECTEDCONTENT) {
            std::size_t length = 0;
            lxb_char_t* text = lxb_dom_node_text_content(n, &length);
            out += "[" + std::string(reinterpret_cast<const char*>(text), length) + "]";
            // The text was allocated by lexbor from the owning document, so it must go back to
            // that document and not to free or delete. The string above has already copied it.
            lxb_dom_document_destroy_text(n->owner_document, text);
        }
    }
    return out;
}

// The load settles every select once after the parse instead of at every
// option; the outcome is the one lexbor reaches on its own.
TEST(HtmlLoad, OptionSelectednessIsLexborsOwn) {
    // Covers the choices that decide selectedness: none, one or several selected attributes,
    // disabled options, multiple and size, option groups, loose options, nested or unclosed
    // selects, and selectedcontent before, after or outside the options.
    const char* const pages[] = {
        "<select><option>a<option>b<option>c</select>",
        "<select><option>a<option selected>b<option selected>c<option>d</select>",
        "<select><option disabled>a<option>b</select><select><option selected>x<option>y</select>",
        "<select multiple><option>a<option selected>b<option selected>c</select>",
        "<select size=3><option>a<option>b</select><select size=1><option>a</select>",
        "<select><optgroup><option>a<option selected>b</optgroup><optgroup><option>c</optgroup></select>",
        "<select><button><selectedcontent></selectedcontent></button><option>a<option selected>b<option>c</select>",
        "<select><option>a</select><select><button><selectedcontent></selectedcontent></button><option>b</select>",
        "<div><option selected>loose</option><select></select><p><option>p</option></div>",
        "<select><div><option>a</option><option selected>b</option></div><hr><option>c</select>",
        "<select><option>a<select><option>b<option selected>c</select>",
        "<select><button><selectedcontent></selectedcontent></button></select>",
        "<select><button><selectedcontent>old</selectedcontent></button><option>a<b>b</b><option>c</select>",
        "<select><option>a<option selected>b<button><selectedcontent></selectedcontent></button><option>c</select>",
        "<select><button><selectedcontent></selectedcontent><selectedcontent></selectedcontent></button>"
        "<option>a<option selected>b</select>",
        "<select multiple><button><selectedcontent></selectedcontent></button><option>a<option selected>b</select>",
        "<select><button><selectedcontent></selectedcontent></button><option disabled>a<option disabled>b</select>",
        "<select><button><selectedcontent></selectedcontent></button><optgroup><option>a<option selected>b"
        "</optgroup></select><select><option selected>x</select>",
        "<selectedcontent></selectedcontent><select><option>a</select>",
        "<select><button><selectedcontent></selectedcontent></button><option>a<select><option>b</select><option>c",
    };
    // Parses the same text twice, once through Document and once with lexbor alone, and compares
    // the two strings. No expected values are written down, so a page can be added without working
    // out its result. The fatal assertion needs a function returning void and leaves only this
    // lambda, not the whole test.
    auto expect_lexbors_own = [](const std::string& html) {
        Document document;
        document.set_html(html);
        lxb_html_document_t* plain = lxb_html_document_create();
        ASSERT_EQ(lxb_html_document_parse(plain, reinterpret_cast<const lxb_char_t*>(html.data()), html.size()),
                  LXB_STATUS_OK);
        EXPECT_EQ(selectedness_of(probe::html_document(document)), selectedness_of(plain)) << html;
        // This tree was created here and belongs to the test; the other one is owned by the
        // Document and goes with it.
        lxb_html_document_destroy(plain);
    };
    for (const char* html : pages) expect_lexbors_own(html);
    // Random mixes of the same pieces.
    const char* const pieces[] = {"<select>", "<select multiple>", "</select>", "<option>a", "<option selected>b",
                                  "<option disabled>c", "<optgroup>", "</optgroup>", "<button>",
                                  "<selectedcontent>", "</selectedcontent>", "</button>", "<div>", "</div>", "x"};
    // A fixed seed, and remainders instead of a library distribution, whose results may differ
    // between implementations. The same 300 pages are thus built on every run, and a failure
    // prints its page.
    std::mt19937 rng(7);
    for (int page = 0; page < 300; ++page) {
        std::string html;
        // Gives 1 to 16 pieces, so no page is empty. Nothing balances the tags: stray end tags and
        // unclosed elements are wanted, as the parser's repairs decide which select an option ends
        // up in.
        const int length = 1 + int(rng() % 16);
        for (int i = 0; i < length; ++i) html += pieces[rng() % std::size(pieces)];
        expect_lexbors_own(html);
    }
}

// A long list loads, and shows its first option unless one is selected.
TEST(HtmlLoad, LongOptionListShowsTheSelectedOption) {
    // The end tag is left off so that both loads below can share this prefix, the second with one
    // more option added.
    std::string html = "<select id=s>";
    for (int i = 0; i < 20000; ++i) html += "<option>o" + std::to_string(i) + "</option>";
    Document document;
    document.set_html(html + "</select>");
    // The block of the select carries the label of the option it shows. With none marked, that is
    // the first, "o0".
    EXPECT_EQ(probe::blocks(document)[std::size_t(block_index(document, "s"))].text, "o0");
    document.set_html(html + "<option selected>last</option></select>");
    EXPECT_EQ(probe::blocks(document)[std::size_t(block_index(document, "s"))].text, "last");
    const std::string shape = selectedness_of(probe::html_document(document));
    // One bar, a zero for each of the 20,000 plain options and a final 1. The first option must
    // have lost the selection that it gets when nothing else is marked.
    EXPECT_EQ(shape, "|" + std::string(20000, '0') + "1");
}

} // namespace
} // namespace orvaneui
