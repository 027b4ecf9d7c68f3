/*
 * Follows CSS text from its source into the document's styles. Attaching a text parses it into a
 * lexbor sheet and also extracts what is kept separately: keyframes, font faces, pseudo, extension
 * and generated-content rules, and @media blocks, which become further sheets when the viewport
 * width matches. Author text is first collected from style and link elements into one string, with
 * linked files fetched through the document's resource loader. Attach order decides ties in the
 * cascade, so the tests attach UA, author and user text in that order. SheetDocument supplies a
 * parsed document with an optional viewport width, and RecordingLoader serves files from a map and
 * logs each request.
 */
#include "css/cascade/stylesheet_collection.hpp"
#include "css/cascade/theme_stylesheets.hpp"
#include "support/css_document_fixture.hpp"
#include "document/document_styles.hpp"
#include "support/document_probe.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using detail::MediaBlock;
using test::RecordingLoader;
using test::SheetDocument;

// Compared byte for byte with theme::ua_default(), so a change to the default sheet must be
// repeated here and in the 1045 length below.
constexpr std::string_view kUaText = "html,body{margin:0;padding:0}body{font-family:sans-serif;font-size:16px;color:#1f2328;background:#ffffff}h1{font-size:2em;font-weight:bold;margin:.67em 0}h2{font-size:1.5em;font-weight:bold;margin:.75em 0}h3{font-size:1.17em;font-weight:bold;margin:.83em 0}h4{font-weight:bold;margin:1.12em 0}h5{font-size:.83em;font-weight:bold;margin:1.5em 0}h6{font-size:.67em;font-weight:bold;margin:1.67em 0}p{margin:1em 0}a{color:#0366d6;text-decoration:underline}strong,b{font-weight:bold}em,i{font-style:italic}ul{padding-left:40px;margin:1em 0;list-style-type:disc}ol{padding-left:40px;margin:1em 0;list-style-type:decimal}li{display:list-item}img{display:inline-block}button,input,select,textarea{font:inherit;display:inline-block}textarea{resize:both}a,span,strong,b,em,i,code,kbd,samp{display:inline}code,pre,kbd,samp{font-family:monospace}table{display:table}thead{display:table-row-group}tbody{display:table-row-group}tfoot{display:table-row-group}tr{display:table-row}td{display:table-cell}th{display:table-cell;font-weight:bold;text-align:center}";

TEST(UaStylesheet, IsTheExactDefaultText) {
    EXPECT_EQ(theme::ua_default().size(), 1045u);
    EXPECT_EQ(theme::ua_default(), kUaText);
    // Static storage: the same view every time.
    EXPECT_EQ(theme::ua_default().data(), theme::ua_default().data());
}

TEST(UaStylesheet, ThemePresetsAreEmpty) {
    // Attaching an empty text adds no sheet, so these presets currently leave a document's styling
    // unchanged.
    EXPECT_TRUE(theme::material_dark().empty());
    EXPECT_TRUE(theme::material_light().empty());
    EXPECT_TRUE(theme::bootstrap_dark().empty());
    EXPECT_TRUE(theme::bootstrap_light().empty());
}

TEST(UaStylesheet, DefaultsReachTheCascade) {
    SheetDocument sheet(R"(<h1 id="h">T</h1><p id="p">x</p><ul id="u"><li id="l">i</li></ul><th id="t"></th>)");
    detail::attach_stylesheet(sheet.d(), theme::ua_default(), {});
    ASSERT_EQ(sheet.d().styles.stylesheets.size(), 1u);
    EXPECT_TRUE(sheet.has_cascaded("h", "font-weight"));
    EXPECT_TRUE(sheet.has_cascaded("p", "margin"));
    EXPECT_TRUE(sheet.has_cascaded("u", "padding-left"));
    EXPECT_TRUE(sheet.has_cascaded("l", "display"));
    const detail::ResolvedStyle h1 = sheet.resolve("h");
    EXPECT_EQ(h1.computed.font_size, 32); // 2em of the body's 16px
    EXPECT_EQ(h1.computed.font_weight, 700);
    // 1em of the 16px font size inherited from body.
    EXPECT_EQ(sheet.resolve("p").computed.margin_top, 16);
    EXPECT_EQ(sheet.resolve("u").computed.padding_left, 40);
    // The UA text has no @font-face, @keyframes or @media.
    EXPECT_TRUE(sheet.d().styles.font_faces.empty());
    EXPECT_TRUE(sheet.d().styles.keyframes.empty());
    EXPECT_TRUE(sheet.d().styles.media_blocks.empty());
}

TEST(StylesheetAttach, LaterSheetsFollowEarlierOnes) {
    SheetDocument sheet(R"(<p id="p">x</p><style>p{margin-top:2px} @keyframes a{to{opacity:1}}
        @font-face{font-family:Author;src:url(author.ttf)}</style>)");
    detail::DocumentImpl& d = sheet.d();
    // The three p rules have equal specificity, so the margin seen after each attach shows which
    // sheet came last: 16, then 2, then 3.
    d.user_css = "p{margin-top:3px} @keyframes b{to{opacity:1}} @font-face{font-family:User;src:url(user.ttf)}";
    d.user_css_base_url = "user/";

    detail::attach_stylesheet(d, theme::ua_default(), {});
    EXPECT_EQ(sheet.resolve("p").computed.margin_top, 16);
    detail::attach_author_stylesheets(d);
    EXPECT_EQ(sheet.resolve("p").computed.margin_top, 2);
    detail::attach_stylesheet(d, d.user_css, d.user_css_base_url);
    EXPECT_EQ(sheet.resolve("p").computed.margin_top, 3);

    // One sheet per attached text: UA, author, user.
    ASSERT_EQ(d.styles.stylesheets.size(), 3u);
    ASSERT_EQ(d.styles.keyframes.size(), 2u);
    EXPECT_EQ(d.styles.keyframes[0].name_id, detail::animation_name_hash("a"));
    EXPECT_EQ(d.styles.keyframes[1].name_id, detail::animation_name_hash("b"));
    ASSERT_EQ(d.styles.font_faces.size(), 2u);
    EXPECT_EQ(d.styles.font_faces[0].family, "Author");
    EXPECT_EQ(d.styles.font_faces[0].sources[0].url, "author.ttf");
    EXPECT_EQ(d.styles.font_faces[1].family, "User");
    // The base is put in front of a relative URL: "user/" and "user.ttf" give "user/user.ttf". The
    // inline author face above has no base and keeps its URL as written.
    EXPECT_EQ(d.styles.font_faces[1].sources[0].url, "user/user.ttf");
}

TEST(StylesheetAttach, UaExtensionRulesComeFromItsText) {
    SheetDocument sheet;
    detail::attach_stylesheet(sheet.d(), theme::ua_default(), {});
    // body and code,pre,kbd,samp set font-family; textarea sets resize.
    const auto& rules = sheet.d().styles.extension_rules;
    // A selector list yields one rule per selector: body gives one, code, pre, kbd and samp give
    // four, and textarea's resize gives the sixth. The font:inherit shorthand on form controls
    // adds none.
    ASSERT_EQ(rules.size(), 6u);
    int families = 0, resizes = 0;
    for (const auto& rule : rules) {
        families += !rule.font_family.empty();
        resizes += rule.has_resize;
    }
    EXPECT_EQ(families, 5);
    EXPECT_EQ(resizes, 1);
}

TEST(StylesheetAttach, EveryAttachedTextRunsTheOwnPasses) {
    // The width of 800 satisfies the min-width: 700px block below, so its content is attached as
    // well.
    SheetDocument sheet(R"(<p id="p">x</p>)", 800);
    detail::DocumentImpl& d = sheet.d();
    detail::attach_stylesheet(d,
                              "a:hover{color:red} p{cursor:pointer} p::before{content:'x'}"
                              "@keyframes k{to{opacity:1}} @font-face{font-family:F;src:url(f.ttf)}"
                              "@media (min-width: 700px) { a:focus{color:blue} q{resize:both} q::after{content:'y'}"
                              " @keyframes m{to{opacity:1}} }",
                              {});
    // The outer text is one sheet and the matching @media block the second. The counts of 2 below
    // pair one rule from outside the block with one from inside: a:hover with a:focus, p's cursor
    // with q's resize, p::before with q::after, and keyframes k with m.
    EXPECT_EQ(d.styles.stylesheets.size(), 2u);
    EXPECT_EQ(d.styles.pseudo_rules.size(), 2u);
    EXPECT_EQ(d.styles.extension_rules.size(), 2u);
    EXPECT_EQ(d.styles.generated_content_rules.size(), 2u);
    EXPECT_EQ(d.styles.keyframes.size(), 2u);
    EXPECT_EQ(d.styles.font_faces.size(), 1u);

    // Nothing attached, nothing extracted.
    detail::attach_stylesheet(d, "", {});
    EXPECT_EQ(d.styles.pseudo_rules.size(), 2u);
    EXPECT_EQ(d.styles.extension_rules.size(), 2u);
}

TEST(StylesheetAttach, EmptyTextDoesNothing) {
    SheetDocument sheet;
    detail::DocumentImpl& d = sheet.d();
    // A marker entry: it has to survive, because an empty text returns before the memos are
    // cleared.
    d.styles.attr_referenced_memo["x"] = true;
    detail::attach_stylesheet(d, "", "base/");
    EXPECT_TRUE(d.styles.stylesheets.empty());
    EXPECT_EQ(d.styles.attr_referenced_memo.size(), 1u);
}

TEST(StylesheetAttach, EmptiesTheSelectorRelevanceMemos) {
    SheetDocument sheet;
    detail::DocumentImpl& d = sheet.d();
    // These memos cache answers about the selectors attached so far. A new sheet can change any of
    // them, so they are emptied whatever the stored value, true or false.
    d.styles.attr_sibling_free_memo["a"] = true;
    d.styles.attr_subject_only_memo["b"] = false;
    d.styles.attr_referenced_memo["c"] = true;
    detail::attach_stylesheet(d, "p{color:red}", {});
    EXPECT_TRUE(d.styles.attr_sibling_free_memo.empty());
    EXPECT_TRUE(d.styles.attr_subject_only_memo.empty());
    EXPECT_TRUE(d.styles.attr_referenced_memo.empty());
}

TEST(StylesheetAttach, WithoutALexborDocumentNothingHappens) {
    Document doc;
    // Font faces are extracted separately from the lexbor sheet, so the missing document has to
    // stop that pass too, not just the parse.
    detail::attach_stylesheet(*probe::record_of(doc), "p{color:red} @font-face{font-family:A;src:url(a.ttf)}", {});
    detail::attach_author_stylesheets(*probe::record_of(doc));
    detail::attach_media_block(*probe::record_of(doc), MediaBlock{-1, -1, "p{color:red}"});
    EXPECT_TRUE(probe::styles(doc).stylesheets.empty());
    EXPECT_TRUE(probe::styles(doc).font_faces.empty());
}

// --- author stylesheet collection ---------------------------------------------------------

TEST(AuthorStylesheets, StyleLinkStyleInDocumentOrder) {
    SheetDocument sheet(R"(<head><style>a{}</style><link rel="stylesheet" href="l.css"></head>
        <body><div><style>b{}</style></div></body>)");
    RecordingLoader files;
    files.files["l.css"] = "l{}";
    sheet.d().resource_loader = files.loader();
    std::string out;
    detail::collect_author_stylesheets(lxb_dom_interface_node(sheet.d().html_document), sheet.d(), out);
    // Each contribution is followed by a newline, which keeps the end of one sheet apart from the
    // start of the next. The linked text sits where its link element stands, between the two style
    // elements.
    EXPECT_EQ(out, "a{}\nl{}\nb{}\n");
    EXPECT_EQ(files.requests, std::vector<std::string>{"l.css"});
}

TEST(AuthorStylesheets, AppendsToWhatIsThere) {
    SheetDocument sheet("<style>x{}</style>");
    // The collector appends and never clears, so callers that reuse a string must clear it
    // themselves.
    std::string out = "before\n";
    detail::collect_author_stylesheets(lxb_dom_interface_node(sheet.d().html_document), sheet.d(), out);
    EXPECT_EQ(out, "before\nx{}\n");
}

TEST(AuthorStylesheets, EmptyStyleElementsAddNothing) {
    SheetDocument sheet("<style></style><style>a{}</style>");
    std::string out;
    detail::collect_author_stylesheets(lxb_dom_interface_node(sheet.d().html_document), sheet.d(), out);
    // An empty style element adds not even its newline.
    EXPECT_EQ(out, "a{}\n");
}

struct LinkCase {
    const char* link;
    bool fetched;
};

TEST(AuthorStylesheets, WhichLinksAreStylesheets) {
    // rel is read as whitespace-separated tokens compared without regard to case, so "
    // icon\tSTYLESHEET " counts, while "stylesheets" and the two tokens "style sheet" do not. An
    // extra "alternate" token does not exclude a link. A missing or empty href, or an element
    // other than link, is skipped.
    const LinkCase cases[] = {
        {R"(<link rel="stylesheet" href="s.css">)", true},
        {R"(<link rel="Alternate StyleSheet" href="s.css">)", true},
        {R"(<link rel=" icon	STYLESHEET " href="s.css">)", true},
        {R"(<link rel="stylesheets" href="s.css">)", false},
        {R"(<link rel="style sheet" href="s.css">)", false},
        {R"(<link rel="stylesheet" href="">)", false},
        {R"(<link rel="stylesheet">)", false},
        {R"(<link href="s.css">)", false},
        {R"(<a rel="stylesheet" href="s.css"></a>)", false},
    };
    for (const LinkCase& c : cases) {
        SheetDocument sheet(c.link);
        RecordingLoader files;
        files.files["s.css"] = "s{}";
        sheet.d().resource_loader = files.loader();
        std::string out;
        detail::collect_author_stylesheets(lxb_dom_interface_node(sheet.d().html_document), sheet.d(), out);
        EXPECT_EQ(out, c.fetched ? "s{}\n" : "") << c.link;
        // Rejected links must not reach the loader at all; an empty result alone would not show
        // that.
        EXPECT_EQ(files.requests.size(), c.fetched ? 1u : 0u) << c.link;
    }
}

TEST(AuthorStylesheets, NoLoaderOrAnEmptyAnswerContributesNothing) {
    SheetDocument sheet(R"(<link rel="stylesheet" href="gone.css"><style>a{}</style>)");
    std::string out;
    // No loader is set yet, so the link is passed over and the style element after it is still
    // collected.
    detail::collect_author_stylesheets(lxb_dom_interface_node(sheet.d().html_document), sheet.d(), out);
    EXPECT_EQ(out, "a{}\n");

    RecordingLoader files; // serves nothing
    sheet.d().resource_loader = files.loader();
    out.clear();
    detail::collect_author_stylesheets(lxb_dom_interface_node(sheet.d().html_document), sheet.d(), out);
    EXPECT_EQ(out, "a{}\n");
    // With a loader present the file is asked for once, and the empty answer adds neither text nor
    // a newline.
    EXPECT_EQ(files.requests, std::vector<std::string>{"gone.css"});
}

struct BaseCase {
    const char* href;
    const char* font_url;
};

TEST(AuthorStylesheets, LinkedFontFacesResolveAgainstTheLinkBase) {
    const BaseCase cases[] = {
        {"css/theme/main.css", "css/theme/f.ttf"},
        {"main.css", "f.ttf"},
        {"css\\win\\main.css", "css\\win\\f.ttf"},
        {"https://host/a/b.css?x=1", "https://host/a/f.ttf"},
        {"dir/", "dir/f.ttf"},
    };
    for (const BaseCase& c : cases) {
        SheetDocument sheet(std::string("<link rel=stylesheet href=\"") + c.href + "\">");
        RecordingLoader files;
        files.files[c.href] = "@font-face{font-family:F;src:url(f.ttf)}";
        sheet.d().resource_loader = files.loader();
        std::string out;
        // Collecting alone records the font faces; no attach follows. It is the last point where
        // each sheet's own base is known, since the joined text mixes sheets from different
        // places.
        detail::collect_author_stylesheets(lxb_dom_interface_node(sheet.d().html_document), sheet.d(), out);
        ASSERT_EQ(sheet.d().styles.font_faces.size(), 1u) << c.href;
        EXPECT_EQ(sheet.d().styles.font_faces[0].sources[0].url, c.font_url) << c.href;
    }
}

// Each author @font-face is recorded once, with its own sheet's base, not a
// second time over the joined author text without a base.
TEST(AuthorStylesheets, FontFacesAreRecordedOncePerRule) {
    SheetDocument sheet(R"(<style>@font-face{font-family:Inline;src:url(in.ttf)}</style>
        <link rel="stylesheet" href="fonts/a.css">
        <link rel="stylesheet" href="other/b.css">)",
                        1000);
    RecordingLoader files;
    files.files["fonts/a.css"] = "@font-face{font-family:A;src:url(a.ttf)}";
    // This face is inside @media but is still recorded while its own file is scanned, so it gets
    // the base "other/".
    files.files["other/b.css"] =
        "@media (min-width: 500px) { @font-face{font-family:B;src:url(b.ttf)} p{color:red} }";
    sheet.d().resource_loader = files.loader();
    detail::attach_author_stylesheets(sheet.d());

    const auto& faces = sheet.d().styles.font_faces;
    ASSERT_EQ(faces.size(), 3u);
    EXPECT_EQ(faces[0].family, "Inline");
    EXPECT_EQ(faces[0].sources[0].url, "in.ttf");
    EXPECT_EQ(faces[1].family, "A");
    EXPECT_EQ(faces[1].sources[0].url, "fonts/a.ttf");
    EXPECT_EQ(faces[2].family, "B");
    EXPECT_EQ(faces[2].sources[0].url, "other/b.ttf");
    // The @media block matched and was attached, without scanning it again.
    EXPECT_EQ(sheet.d().styles.media_blocks.size(), 1u);
    // The joined author text is one sheet, the matching @media block the other.
    EXPECT_EQ(sheet.d().styles.stylesheets.size(), 2u);

    // Fonts are then fetched once each, from the right place.
    files.requests.clear();
    test::RecordingPainter painter;
    detail::ensure_font_faces_registered(sheet.d(), painter);
    EXPECT_EQ(files.requests, (std::vector<std::string>{"in.ttf", "fonts/a.ttf", "other/b.ttf"}));
}

TEST(AuthorStylesheets, OneSheetForTheWholeDocument) {
    SheetDocument sheet(R"(<p id="p">x</p><style>p{margin-top:5px}</style><style>p{margin-left:7px}</style>)");
    detail::attach_author_stylesheets(sheet.d());
    // Both style elements end up in one joined text and so in one sheet, yet the rules of each
    // apply.
    EXPECT_EQ(sheet.d().styles.stylesheets.size(), 1u);
    EXPECT_EQ(sheet.resolve("p").computed.margin_top, 5);
    EXPECT_EQ(sheet.resolve("p").computed.margin_left, 7);
}

TEST(AuthorStylesheets, DeeplyNestedDocumentsAreWalkedWithoutRecursion) {
    // Deep enough that a walk using one stack frame per level would risk overflowing the stack.
    // The style and link at the bottom, and the style after all the closing tags, check that order
    // holds going down and coming back up.
    constexpr int depth = 100000;
    std::string html;
    for (int i = 0; i < depth; ++i) html += "<span>";
    html += "<style>deep{}</style><link rel=stylesheet href=deep.css>";
    for (int i = 0; i < depth; ++i) html += "</span>";
    html += "<style>last{}</style>";
    SheetDocument sheet(html);
    RecordingLoader files;
    files.files["deep.css"] = "linked{}";
    sheet.d().resource_loader = files.loader();
    std::string out;
    detail::collect_author_stylesheets(lxb_dom_interface_node(sheet.d().html_document), sheet.d(), out);
    EXPECT_EQ(out, "deep{}\nlinked{}\nlast{}\n");
}

// --- @media -------------------------------------------------------------------------------

struct FeatureCase {
    const char* prelude;
    const char* name;
    std::int32_t px;
};

TEST(MediaFeaturePx, ReadsPxValues) {
    // The number must be followed directly by px, in either case, so "600 px" and a bare 600 give
    // -1. Fractions are cut off (37.5 gives 37, .5 gives 0) and huge values stop at INT32_MAX. The
    // search goes on after an unusable match: in "(min-width: 5em) or (min-width: 7px)" the em
    // value is passed over and 7 returned. The feature name itself is matched case-sensitively,
    // and a negative length gives -1, the same as no bound.
    const FeatureCase cases[] = {
        {"(min-width: 600px)", "min-width", 600},
        {"(min-width:40em)", "min-width", -1},
        {"(max-width: 600px)", "min-width", -1},
        {"(min-width: 37.5px)", "min-width", 37},
        {"(min-width : 10PX)", "min-width", 10},
        {"(min-width:\t\n8Px)", "min-width", 8},
        {"(min-width: -5px)", "min-width", -1},
        {"(min-width: 5em) or (min-width: 7px)", "min-width", 7},
        {"screen and (min-width: 600px) and (max-width: 900px)", "max-width", 900},
        {"(min-width: 600)", "min-width", -1},
        {"(min-width: 600 px)", "min-width", -1},
        {"(MIN-WIDTH: 600px)", "min-width", -1},
        {"(min-width: .5px)", "min-width", 0},
        {"(min-width: 99999999999999px)", "min-width", INT32_MAX},
        {"print", "min-width", -1},
        {"", "min-width", -1},
        {"(min-width:", "min-width", -1},
        {"(min-width: 12p", "min-width", -1},
    };
    for (const FeatureCase& c : cases) {
        EXPECT_EQ(detail::media_feature_px(c.prelude, c.name), c.px) << c.prelude;
    }
}

TEST(MediaBlockMatch, BoundsAreInclusive) {
    const MediaBlock both{600, 900, ""};
    EXPECT_FALSE(detail::media_block_matches(both, 599));
    EXPECT_TRUE(detail::media_block_matches(both, 600));
    EXPECT_TRUE(detail::media_block_matches(both, 900));
    EXPECT_FALSE(detail::media_block_matches(both, 901));
    // -1 on either side means that side has no limit.
    const MediaBlock none{-1, -1, ""};
    EXPECT_TRUE(detail::media_block_matches(none, 0));
    EXPECT_TRUE(detail::media_block_matches(none, 100000));
}

TEST(MediaBlocks, PreludeBoundsAndTextAsWritten) {
    SheetDocument sheet;
    detail::attach_stylesheet(sheet.d(),
                              "@media (min-width: 600px) and (max-width: 900px) { p { color: red } }"
                              "@media print{a{b:c}}"
                              "@media (max-width:300px){ @media (min-width:10px){ q{} } }",
                              {});
    const auto& blocks = sheet.d().styles.media_blocks;
    // The nested @media stays as text inside the third block and does not become a fourth.
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].min_width, 600);
    EXPECT_EQ(blocks[0].max_width, 900);
    // The text between the braces is kept verbatim, including its outer spaces.
    EXPECT_EQ(blocks[0].css, " p { color: red } ");
    EXPECT_EQ(blocks[1].min_width, -1);
    // A prelude without width features leaves both bounds at -1.
    EXPECT_EQ(blocks[1].max_width, -1);
    EXPECT_EQ(blocks[1].css, "a{b:c}");
    EXPECT_EQ(blocks[2].max_width, 300);
    EXPECT_EQ(blocks[2].css, " @media (min-width:10px){ q{} } ");
}

TEST(MediaBlocks, EmptyOrBlocklessMediaRulesAreNotKept) {
    SheetDocument sheet;
    // A block with nothing between its braces and a rule that ends in a semicolon leave nothing to
    // attach later, so no record is made.
    detail::attach_stylesheet(sheet.d(), "@media print {} @media screen; p{}", {});
    EXPECT_TRUE(sheet.d().styles.media_blocks.empty());
}

TEST(MediaBlocks, NothingIsAttachedBeforeTheViewportIsKnown) {
    // A width of 0 means the viewport is not known yet. Both blocks are recorded but neither is
    // attached, although 0 would satisfy max-width: 100000px, so just the outer text becomes a
    // sheet.
    SheetDocument sheet(R"(<p id="p">x</p>)", 0);
    detail::attach_stylesheet(sheet.d(), "@media (max-width: 100000px) { p { margin-top: 9px } } @media print{p{}}", {});
    EXPECT_EQ(sheet.d().styles.media_blocks.size(), 2u);
    EXPECT_EQ(sheet.d().styles.stylesheets.size(), 1u);
    EXPECT_FALSE(sheet.has_cascaded("p", "margin-top"));
}

TEST(MediaBlocks, MatchingBlocksAreAttachedByViewportWidth) {
    // Each block sets a different margin side, so the cascaded properties reveal exactly which
    // blocks were attached.
    const char* css = "@media (min-width: 600px) { p { margin-top: 1px } }"
                      "@media (max-width: 599px) { p { margin-left: 2px } }"
                      "@media (min-width: 600px) and (max-width: 900px) { p { margin-right: 3px } }";
    struct WidthCase {
        int width;
        bool top, left, right;
    };
    const WidthCase cases[] = {{599, false, true, false}, {600, true, false, true}, {900, true, false, true},
                               {901, true, false, false}};
    for (const WidthCase& c : cases) {
        SheetDocument sheet(R"(<p id="p">x</p>)", c.width);
        detail::attach_stylesheet(sheet.d(), css, {});
        EXPECT_EQ(sheet.d().styles.media_blocks.size(), 3u);
        // One sheet for the outer text plus one per matching block, with the bools adding 0 or 1.
        // At width 600 the first and third blocks match, which gives 3.
        EXPECT_EQ(sheet.d().styles.stylesheets.size(), 1u + c.top + c.left + c.right) << c.width;
        EXPECT_EQ(sheet.has_cascaded("p", "margin-top"), c.top) << c.width;
        EXPECT_EQ(sheet.has_cascaded("p", "margin-left"), c.left) << c.width;
        EXPECT_EQ(sheet.has_cascaded("p", "margin-right"), c.right) << c.width;
    }
}

TEST(MediaBlocks, AttachingABlockNeitherCollectsNorAttachesNestedOnes) {
    SheetDocument sheet(R"(<p id="p">x</p>)", 500);
    // Attaching a block goes one level deep: its plain rules apply, while an @media inside it is
    // neither recorded nor attached, even with a viewport of 500.
    detail::attach_media_block(sheet.d(), MediaBlock{-1, -1, "@media print { p { margin-top: 1px } } p{margin-left:2px}"});
    EXPECT_TRUE(sheet.d().styles.media_blocks.empty());
    EXPECT_EQ(sheet.d().styles.stylesheets.size(), 1u);
    EXPECT_TRUE(sheet.has_cascaded("p", "margin-left"));
    EXPECT_FALSE(sheet.has_cascaded("p", "margin-top"));
}

TEST(MediaBlocks, AttachingABlockTwiceAttachesTwoCopies) {
    SheetDocument sheet;
    const MediaBlock block{-1, -1, "@keyframes k { to { opacity: 1 } } p{}"};
    detail::attach_media_block(sheet.d(), block);
    detail::attach_media_block(sheet.d(), block);
    // No record is kept of blocks already attached, so a caller that repeats a block gets a second
    // sheet.
    EXPECT_EQ(sheet.d().styles.stylesheets.size(), 2u);
    ASSERT_EQ(sheet.d().styles.keyframes.size(), 1u); // replaced by name, not added
}

TEST(MediaBlocks, BlocksKeyframesCountWhenAttached) {
    SheetDocument sheet(R"(<p id="p">x</p>)", 800);
    detail::attach_stylesheet(sheet.d(),
                              "@keyframes k { from { opacity: 0 } }"
                              "@media (min-width: 700px) { @keyframes k { to { opacity: 1 } } }",
                              {});
    ASSERT_EQ(sheet.d().styles.keyframes.size(), 1u);
    // The block is attached after the text around it, so its keyframes replace the outer ones of
    // the same name. The steps are not merged: the single one left is "to" at offset 1, and "from"
    // is gone.
    ASSERT_EQ(sheet.d().styles.keyframes[0].steps.size(), 1u);
    EXPECT_EQ(sheet.d().styles.keyframes[0].steps[0].offset, 1.0f);
}

TEST(MediaSignature, WithoutBlocksItIsConstant) {
    SheetDocument sheet;
    // The block count is mixed in first. A count of 0 leaves the start value unchanged under xor,
    // so one multiplication remains and the width plays no part.
    const std::uint64_t expected = 0x14650fb0739d0383ull * 0x100000001b3ull;
    for (int width : {0, 1, 599, 1920, -5}) {
        EXPECT_EQ(detail::media_match_signature(sheet.d().styles.media_blocks, width), expected) << width;
    }
}

TEST(MediaSignature, FollowsTheMatchingSet) {
    SheetDocument sheet;
    detail::DocumentImpl& d = sheet.d();
    d.styles.media_blocks = {MediaBlock{600, -1, "a"}, MediaBlock{-1, 599, "b"}, MediaBlock{600, 900, "c"}};
    const std::uint64_t p = 0x100000001b3ull;
    // Rebuilds the signature by hand: the block count first, then 1 or 0 for each block in list
    // order, each step an xor and a multiplication that wraps at 64 bits. At width 599 only the
    // second block matches, hence expected(0, 1, 0). The blocks' text is not part of it.
    auto expected = [&](std::uint64_t m0, std::uint64_t m1, std::uint64_t m2) {
        std::uint64_t h = (3u ^ 0x14650fb0739d0383ull) * p;
        h = (h ^ m0) * p;
        h = (h ^ m1) * p;
        return (h ^ m2) * p;
    };
    EXPECT_EQ(detail::media_match_signature(d.styles.media_blocks, 599), expected(0, 1, 0));
    EXPECT_EQ(detail::media_match_signature(d.styles.media_blocks, 600), expected(1, 0, 1));
    EXPECT_EQ(detail::media_match_signature(d.styles.media_blocks, 901), expected(1, 0, 0));
    // 700 and 900 match the same blocks and so share a signature, while 901 loses the third block
    // and changes it. Comparing signatures therefore tells whether a resize changes the matching
    // set.
    EXPECT_EQ(detail::media_match_signature(d.styles.media_blocks, 700), detail::media_match_signature(d.styles.media_blocks, 900));
    EXPECT_NE(detail::media_match_signature(d.styles.media_blocks, 900), detail::media_match_signature(d.styles.media_blocks, 901));
    // Width 0 is compared like any other number here, unlike in attach_stylesheet, where it holds
    // blocks back.
    EXPECT_EQ(detail::media_match_signature(d.styles.media_blocks, 0), detail::media_match_signature(d.styles.media_blocks, 599));
}

// --- malformed input ------------------------------------------------------------------------

TEST(StylesheetAttach, MalformedCssDoesNotCrash) {
    // The explicit length keeps the bytes after the embedded NUL; without it the string would end
    // at "p{color:red}".
    const std::string nul_text("p{color:red}\0@media{", 20);
    const std::string texts[] = {
        "}}}}{{{{",
        "@media (min-width: 600px) {",
        "@media (min-width: 600px) { p { color: red }",
        "@media ((( { p{} } a{}",
        "@media",
        "@media screen and (min-width: 500px) { @media { } } }",
        "@keyframes",
        "@keyframes {",
        "@keyframes x { from { opacity: 0 } to { opacity: 1",
        "@keyframes x { \"}\" { } 50% { opacity: '}' } /* unterminated",
        "@font-face { font-family: A; src: url(a.ttf",
        "@font-face { src: url( }",
        "@font-face",
        "p { color: \"unclosed }",
        "/* never closed",
        "@import url(x.css); @charset 'x'; @namespace svg url(x);",
        "a{b:c}@media(min-width:1px){x{}}@media(max-width:1px){y{}}",
        nul_text,
        std::string(1000, '{'),
        std::string(1000, '}'),
        std::string(300, '(') + "@media",
    };
    // At 0 the attach leaves @media blocks alone, and at 800 it also attaches those that match, so
    // each text takes both routes.
    for (int width : {0, 800}) {
        for (const std::string& css : texts) {
            SheetDocument sheet(R"(<p id="p">x</p>)", width);
            detail::attach_stylesheet(sheet.d(), css, "base/");
            // Loops over a copy, so the iteration stays valid even if attaching were to change the
            // document's own list. Blocks are attached here whether or not they match the width.
            for (const MediaBlock& block : std::vector<MediaBlock>(sheet.d().styles.media_blocks)) {
                detail::attach_media_block(sheet.d(), block);
            }
            (void)sheet.resolve("p");
            // Sends the same text through the HTML parser and the author collector as well. There
            // are no expectations in this test: it passes when attaching and resolving run to the
            // end.
            std::string html = "<style>" + css + "</style><p id=\"p\">x</p>";
            SheetDocument author(html, width);
            detail::attach_author_stylesheets(author.d());
            (void)author.resolve("p");
        }
    }
}

} // namespace
} // namespace orvaneui
