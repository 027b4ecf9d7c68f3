/*
 * Loads oversized, deeply nested and broken HTML and CSS into a Document and checks that the
 * engine still gives the right styles. Most tests follow one path: build the text in a string,
 * hand it to set_html or set_user_stylesheet, then read the result through the probe and test
 * helpers. Some go on to run the recollect, rematch, reload and live-change steps on the same
 * document, since those walk the tree again. A small element with a known id carries the value
 * that proves the load went through to the end.
 */
#include "support/loaded_document.hpp"

#include "document/block_recollection.hpp"
#include "document/live_mutation.hpp"
#include "support/document_probe.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvaneui {
namespace {

using test::block_index;
using test::computed_of;

// Deep enough that a walk recursing once per level would risk running out of stack, and one doing
// quadratic work would be plainly slow.
constexpr int kDepth = 100000;

// Spans, because lexbor's tree builder scans its whole stack of open elements
// for every block-level start tag, which makes deep divs quadratic in lexbor
// itself; our side must stay linear either way.
std::string nested_spans(int depth, std::string_view attrs = {}) {
    std::string html;
    // Each level needs 13 characters besides attrs: 5 for the opening name, 1 for the bracket and
    // 7 for the end tag. The 3 spare ones per level more than cover the 23 characters of the leaf
    // at this depth, so the string does not reallocate while it grows.
    html.reserve(std::size_t(depth) * (16 + attrs.size()));
    for (int i = 0; i < depth; ++i) {
        html += "<span";
        html += attrs;
        html += '>';
    }
    html += "<div id=leaf>deep</div>";
    for (int i = 0; i < depth; ++i) html += "</span>";
    return html;
}

// The attrs argument starts with a space because nested_spans puts it directly after the tag name.
// Every span matches the class rule and carries an inline style, so matching, inline parsing and
// block collection all have work at each level.
TEST(HostileLoad, HundredThousandLevelsLoadRecollectRematchAndReload) {
    Document document;
    document.set_html("<style>span span{padding-left:1px}.k{margin-top:1px}#leaf{width:3px}</style>" +
                      nested_spans(kDepth, " class=k style='width:1px'"));
    ASSERT_NE(probe::html_document(document), nullptr);
    EXPECT_GE(probe::blocks(document).size(), std::size_t(kDepth));
    EXPECT_EQ(computed_of(document, "leaf").width, 3);
    EXPECT_TRUE(detail::rematch_stylesheet_matches_for_subtree(*probe::record_of(document), -1));
    detail::recollect_blocks_from_current_dom(*probe::record_of(document));
    EXPECT_GE(probe::blocks(document).size(), 1u);
    // Taken before the reload on purpose: reloading builds new elements, so the old handle must
    // stop being valid even though the same id exists again.
    const DomHandle leaf = document.weak_handle_for_id("leaf");
    document.reload_stylesheets();
    EXPECT_FALSE(document.weak_handle_valid(leaf));
    // Replaces the deep tree with a tiny page, so the old one has to be torn down too. 16 is the
    // user-agent margin of a paragraph, which shows nothing is left of the earlier sheet.
    document.set_html("<p id=p>after</p>");
    EXPECT_EQ(computed_of(document, "p").margin_top, 16);
}

// Changes at the top of a 100,000-deep tree walk its blocks once each.
TEST(HostileLoad, HundredThousandLevelsChangeInPlace) {
    Document document;
    document.set_html("<section id=top>" + nested_spans(kDepth) + "</section>");
    lxb_dom_element_t* top = test::by_id_in(document, "top");
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(detail::set_attribute_on_element(*probe::record_of(document), top, "title", "t"));
    // Color inherits, so this one change at the top has to reach the leaf below 100,000 spans.
    // Colours are stored with alpha in the lowest byte: #ff0000 reads back as 0xff0000ff.
    EXPECT_TRUE(detail::set_attribute_on_element(*probe::record_of(document), top, "style", "color:#ff0000"));
    EXPECT_EQ(test::animated_of(document, "leaf").color, 0xff0000ffu);
    // Gives the document a finished layout first, so the zero width checked below can only come
    // from the text change.
    probe::set_laid_out(document, {800, 600});
    EXPECT_TRUE(document.set_text_by_id("leaf", "changed"));
    EXPECT_EQ(probe::content_size(document).width, 0); // asks for layout
}

TEST(HostileLoad, AMegabyteOfAttributes) {
    std::string html = "<div id=big";
    // Each attribute takes 50 characters plus the digits of its number, so the 20,000 of them
    // alone come to 1,088,890, already past the size asserted below.
    for (int i = 0; i < 20000; ++i) html += " data-a" + std::to_string(i) + "=\"" + std::string(40, 'v') + "\"";
    html += " class=\"" + std::string(100000, 'c') + " k\" style=\"";
    for (int i = 0; i < 5000; ++i) html += "width:" + std::to_string(i) + "px;";
    html += "\">x</div>";
    ASSERT_GT(html.size(), 1000000u);
    Document document;
    document.set_html("<style>.k{margin-top:6px}</style>" + html);
    const int index = block_index(document, "big");
    ASSERT_GE(index, 0);
    EXPECT_EQ(computed_of(document, "big").margin_top, 6);
    EXPECT_EQ(computed_of(document, "big").width, 4999) << "the last declaration wins";
    // The class of 100,000 letters and k: the long name is kept as one class and does not swallow
    // the one after it.
    EXPECT_EQ(probe::blocks(document)[std::size_t(index)].classes.size(), 2u);
}

struct MalformedCase {
    const char* name;
    const char* css;
};

// Every case puts its text in three places: the user sheet, an author style element and a style
// attribute. A case must not contain a single quote, which would end that attribute early.
class MalformedCss : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedCss, LoadsAndKeepsTheRulesAround) {
    Document document;
    document.set_user_stylesheet(GetParam().css);
    // The author sheet is one text, so broken CSS swallows what follows it in
    // that text; the good rule comes first.
    document.set_html(std::string("<style>#ok{margin-top:5px}</style><style>") + GetParam().css +
                      "</style><p id=ok style='" + GetParam().css + "'>x</p>");
    ASSERT_NE(probe::html_document(document), nullptr);
    EXPECT_EQ(computed_of(document, "ok").margin_top, 5);
    detail::recollect_blocks_from_current_dom(*probe::record_of(document));
    EXPECT_TRUE(detail::rematch_stylesheet_matches_for_subtree(*probe::record_of(document), -1));
}

// The names go to the test framework unchanged, so a new case may use only letters, digits and
// underscores in its name.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedCss,
    ::testing::Values(MalformedCase{"unclosed_block", "p{color:red"},
                      MalformedCase{"unclosed_string", "p{content:\"abc}"},
                      MalformedCase{"unclosed_comment", "p{color:red}/* never ends"},
                      MalformedCase{"stray_braces", "}}}{{{p{margin:1px}}}"},
                      MalformedCase{"garbage_values", "p{width:calc(;margin:var(--);color:#zzzzzz}"},
                      MalformedCase{"self_referencing_vars", ":root{--a:var(--b);--b:var(--a)}p{width:var(--a)}"},
                      MalformedCase{"deep_calc", "p{width:calc(((((((((((((((((((((1px)))))))))))))))))))))}"},
                      MalformedCase{"broken_at_rules",
                                    "@media (min-width:{p{x:y}@font-face{src:url(}@keyframes{from{"},
                      MalformedCase{"nul_and_controls", "p{\x01\x02:\x7f;}\xff\xfe"},
                      MalformedCase{"pseudo_elements", "p::before{content:attr(}p::after{content:"}),
    [](const auto& info) { return std::string(info.param.name); });

// Empty values followed by a malformed declaration in a style attribute,
// through the load and through a live change; the declaration after them
// still applies.
TEST(HostileLoad, EmptyValuesInStyleAttributesEnd) {
    // The first entry becomes "background:;k;margin-top:6px". The paragraph q gets 7px instead of
    // 6px, and neither equals the default margin of 16, so each check can pass only if its own
    // declaration was read.
    const char* const styles[] = {"background:;k", "animation:;x 2s", "background:;;k", "background-size: ;1",
                                  "background-image:;k", "animation: !important;x"};
    for (const char* style : styles) {
        Document document;
        document.set_html(std::string("<p id=p style=\"") + style + ";margin-top:6px\">x</p><p id=q>y</p>");
        EXPECT_EQ(computed_of(document, "p").margin_top, 6) << style;
        EXPECT_TRUE(document.set_attribute_by_id("q", "style", std::string(style) + ";margin-top:7px")) << style;
        EXPECT_EQ(computed_of(document, "q").margin_top, 7) << style;
    }
}

TEST(HostileLoad, ThousandsOfNestedBlocksInCss) {
    std::string css;
    for (int i = 0; i < 20000; ++i) css += "@media (min-width:1px){";
    css += "p{color:red}";
    // Adds 18,000 opening brackets that are never closed, on top of 20,000 open media blocks. The
    // rule for ok stands in an earlier style element, so it is complete before any of this begins.
    for (int i = 0; i < 3000; ++i) css += "[[[(((";
    Document document;
    probe::viewport_width(document) = 800;
    document.set_user_stylesheet(css);
    document.set_html("<style>#ok{margin-top:5px}</style><style>" + css + "</style><p id=ok>x</p>");
    EXPECT_EQ(computed_of(document, "ok").margin_top, 5);
}

} // namespace
} // namespace orvaneui
