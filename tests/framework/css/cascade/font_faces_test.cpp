/*
 * Follows an @font-face rule from stylesheet text to a registered font. Scanning appends a record
 * with family, weight, italic flag and resolved sources; a candidate list then orders the files
 * worth requesting; registration asks the loader for them in turn until the painter accepts one,
 * and marks the record loaded or failed. Those marks are the shared state: a marked record is not
 * tried again. The last tests take the same path through a document, where attaching sheets fills
 * font_faces and the document's resource_loader does the fetching.
 */
#include "css/cascade/font_faces.hpp"
#include "css/cascade/stylesheet_collection.hpp"
#include "support/css_document_fixture.hpp"
#include "document/document_styles.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using detail::FontFaceRule;
using detail::FontFaceSource;
using test::RecordingLoader;
using test::RecordingPainter;

// The base goes in front of relative source URLs, and the empty default leaves them as written.
std::vector<FontFaceRule> scan(std::string_view css, std::string_view base = {}) {
    std::vector<FontFaceRule> rules;
    detail::scan_font_face_rules(css, base, rules);
    return rules;
}

std::string face(std::string_view body) { return "@font-face { " + std::string(body) + " }"; }

// --- scanning -----------------------------------------------------------------------------

struct TextCase {
    const char* value;
    const char* expected;
};

// The name ends at a '!' or at a comma outside quotes, then blanks and a single pair of quotes
// come off: four quote characters leave two, and the comma in "A, B" survives.
TEST(FontFaceScan, FamilyIsTheFirstNameUnquoted) {
    const TextCase cases[] = {
        {"\"My Font\", serif !important", "My Font"},
        {"Icons !important", "Icons"},
        {"'Single'", "Single"},
        {"  Plain Name  ", "Plain Name"},
        {"\"A, B\", C", "A, B"},
        {"X!y", "X"},
        {"\"\"\"\"", "\"\""},
    };
    for (const TextCase& c : cases) {
        const auto rules = scan(face(std::string("font-family: ") + c.value + "; src: url(a.ttf)"));
        // An assertion that ends the test is needed here, because the next line indexes the vector
        // and must not run on an empty one.
        ASSERT_EQ(rules.size(), 1u) << c.value;
        EXPECT_EQ(rules[0].family, c.expected) << c.value;
    }
}

// Leading digits decide: "350.5" gives 350 and the range "100 900" gives 100. Numbers above 1000
// become 1000, even one too long for 64 bits, while 0, negative numbers and unknown words fall
// back to 400. The word bold counts only in lower case, so "Bold" is 400, as is a missing
// font-weight.
TEST(FontFaceScan, Weights) {
    const std::pair<const char*, int> cases[] = {
        {"700", 700},   {"bold", 700},   {"normal", 400}, {"0", 400},      {"1200", 1000},
        {"350.5", 350}, {"lighter", 400}, {"Bold", 400},  {"bolder", 400}, {"100 900", 100},
        {"1", 1},       {"999", 999},    {"1000", 1000}, {"99999999999999999999", 1000}, {"-5", 400},
    };
    for (const auto& [value, weight] : cases) {
        const auto rules = scan(face(std::string("font-family: A; font-weight: ") + value + "; src: url(a.ttf)"));
        ASSERT_EQ(rules.size(), 1u) << value;
        EXPECT_EQ(rules[0].weight, weight) << value;
    }
    EXPECT_EQ(scan(face("font-family: A; src: url(a.ttf)"))[0].weight, 400);
}

// Unlike bold, the words italic and oblique are matched without case, and an angle after oblique
// does no harm. An empty value counts as upright.
TEST(FontFaceScan, ItalicFromFontStyle) {
    const std::pair<const char*, int> cases[] = {
        {"Oblique 10deg", 1}, {"italic", 1}, {"ITALIC", 1}, {"normal", 0}, {"", 0},
    };
    for (const auto& [value, italic] : cases) {
        const auto rules = scan(face(std::string("font-family: A; font-style: ") + value + "; src: url(a.ttf)"));
        ASSERT_EQ(rules.size(), 1u) << value;
        EXPECT_EQ(rules[0].italic, italic) << value;
    }
}

TEST(FontFaceScan, SourcesResolvedAgainstTheBase) {
    const auto rules = scan(face("font-family: A; src: local(X), url(a.woff2) format(\"woff2\"), "
                                 "url(\"b.ttf\") format('truetype')"),
                            "fonts/");
    ASSERT_EQ(rules.size(), 1u);
    ASSERT_EQ(rules[0].sources.size(), 2u);
    EXPECT_EQ(rules[0].sources[0].url, "fonts/a.woff2");
    EXPECT_EQ(rules[0].sources[0].format, "woff2");
    EXPECT_EQ(rules[0].sources[1].url, "fonts/b.ttf");
    EXPECT_EQ(rules[0].sources[1].format, "truetype");

    // Directly usable files come first, so b.ttf moves ahead of a.woff2 although it is listed
    // second. The woff2 file itself is not offered; in its place comes a guessed sibling with the
    // ending changed to .ttf and the format set to truetype.
    const auto candidates = detail::font_face_candidates(rules[0]);
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0].url, "fonts/b.ttf");
    EXPECT_EQ(candidates[0].format, "truetype");
    EXPECT_EQ(candidates[1].url, "fonts/a.ttf");
    EXPECT_EQ(candidates[1].format, "truetype");
}

// A record needs a family and at least one url() that are not empty. Empty quotes count as empty,
// and local() alone is not a source.
TEST(FontFaceScan, RulesWithoutFamilyOrUrlAreDropped) {
    EXPECT_TRUE(scan(face("font-family: A; src: local(A)")).empty());
    EXPECT_TRUE(scan(face("font-family: A")).empty());
    EXPECT_TRUE(scan(face("font-family: ; src: url(a.ttf)")).empty());
    EXPECT_TRUE(scan(face("font-family: \"\"; src: url(a.ttf)")).empty());
    EXPECT_TRUE(scan(face("src: url(a.ttf)")).empty());
    EXPECT_TRUE(scan(face("font-family: A; src: url()")).empty());
}

// The search runs over the raw text without removing comments or strings, so all three rules are
// recorded, and the print rule is taken without checking the medium.
TEST(FontFaceScan, ReadsCharactersNotCss) {
    const auto rules = scan("/* @font-face { font-family: InComment; src: url(c.ttf) } */"
                            "@media print { @FONT-FACE { font-family: InMedia; src: url(m.ttf) } }"
                            "p { content: \"@font-face { font-family: InString; src: url(s.ttf) }\" }");
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_EQ(rules[0].family, "InComment");
    EXPECT_EQ(rules[1].family, "InMedia");
    EXPECT_EQ(rules[2].family, "InString");
}

// Rules completed before the unfinished one stay: A is kept, while B, whose block never closes, is
// dropped.
TEST(FontFaceScan, AnUnfinishedRuleEndsTheScan) {
    EXPECT_EQ(scan("@font-face { font-family: A; src: url(a.ttf) } @font-face { font-family: B; src: url(b.ttf)")
                  .size(),
              1u);
    EXPECT_TRUE(scan("@font-face font-family: A;").empty());
    EXPECT_TRUE(scan("@font-face").empty());
    // Braces inside quotes do not count.
    const auto rules = scan("@font-face { font-family: \"}{\"; src: url(\"a}.ttf\") } @font-face { font-family: B; src: url(b.ttf) }");
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].family, "}{");
    EXPECT_EQ(rules[0].sources[0].url, "a}.ttf");
}

// Earlier records survive, so one list can collect the fonts of several sheets. New records start
// with both marks at 0, meaning not tried yet.
TEST(FontFaceScan, AppendsInOrder) {
    std::vector<FontFaceRule> rules;
    detail::scan_font_face_rules(face("font-family: A; src: url(a.ttf)"), {}, rules);
    detail::scan_font_face_rules(face("font-family: B; src: url(b.ttf)") + face("font-family: C; src: url(c.ttf)"),
                                 {}, rules);
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_EQ(rules[0].family, "A");
    EXPECT_EQ(rules[1].family, "B");
    EXPECT_EQ(rules[2].family, "C");
    EXPECT_EQ(rules[2].loaded, 0);
    EXPECT_EQ(rules[2].failed, 0);
}

// A URL is left alone when it starts with a slash or backslash, contains "://", or begins with
// letters and a colon, which also covers C:x.ttf. A digit before the colon does not count, so
// 1:x.ttf gets the base. Joining is plain concatenation: ".." is not collapsed, and an empty URL
// gives the base itself.
TEST(FontSourceUrl, ResolvesOnlyRelativeUrls) {
    const std::pair<const char*, const char*> cases[] = {
        {"/abs/x.ttf", "/abs/x.ttf"},
        {"\\abs\\x.ttf", "\\abs\\x.ttf"},
        {"https://h/x.ttf", "https://h/x.ttf"},
        {"a/b://c.ttf", "a/b://c.ttf"},
        {"data:font/ttf;base64,AAAA", "data:font/ttf;base64,AAAA"},
        {"DATA:x", "DATA:x"},
        {"File:x.ttf", "File:x.ttf"},
        {"C:x.ttf", "C:x.ttf"},
        {"x.ttf", "base/x.ttf"},
        {"../x.ttf", "base/../x.ttf"},
        {"1:x.ttf", "base/1:x.ttf"},
        {"", "base/"},
    };
    for (const auto& [url, resolved] : cases) {
        EXPECT_EQ(detail::resolve_font_source_url(url, "base/"), resolved) << url;
    }
    EXPECT_EQ(detail::resolve_font_source_url("x.ttf", ""), "x.ttf");
}

// In "urlx(a) url(b)" the first match is the start of urlx; no bracket follows it, so the result
// is empty although a complete url() comes later. Inner brackets are balanced and quoted ones
// ignored, while an unclosed call gives an empty result.
TEST(CssFunctionArgument, FirstOccurrenceOnly) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"url(a.ttf)", "url", "a.ttf"},
        {"URL ( \"a b.ttf\" )", "url", "a b.ttf"},
        {"url('x(1).ttf')", "url", "x(1).ttf"},
        {"url(a(b)c)", "url", "a(b)c"},
        {"url(\")\")", "url", ")"},
        {"url(a.ttf", "url", ""},
        {"url", "url", ""},
        {"urlx(a) url(b)", "url", ""},
        {"format(woff) url(a)", "format", "woff"},
        {"local(x)", "url", ""},
    };
    for (const auto& [text, name, argument] : cases) {
        EXPECT_EQ(detail::css_function_argument(text, name), argument) << text;
    }
}

// --- candidates -------------------------------------------------------------------------

std::vector<std::string> candidate_urls(std::string_view src) {
    const auto rules = scan(face("font-family: A; src: " + std::string(src)));
    std::vector<std::string> out;
    if (rules.empty()) return out;
    for (const FontFaceSource& c : detail::font_face_candidates(rules[0])) out.push_back(c.url + " " + c.format);
    return out;
}

// Sources usable as they stand are judged by format or path ending. The siblings follow, for files
// with some other ending than ttf, otf or ttc. Query and fragment are ignored when judging but
// kept in the sibling: x.woff?v=2 leads to x.ttf?v=2.
TEST(FontFaceCandidates, ByFormatOrPathThenTtfSiblings) {
    using V = std::vector<std::string>;
    EXPECT_EQ(candidate_urls("url(x.ttf?v=2#frag)"), V{"x.ttf?v=2#frag "});
    EXPECT_EQ(candidate_urls("url(x.woff?v=2)"), (V{"x.woff?v=2 ", "x.ttf?v=2 truetype"}));
    // Neither file is usable directly, and both lead to the same sibling; equal guesses are not
    // merged.
    EXPECT_EQ(candidate_urls("url(x.eot) format(\"embedded-opentype\"), url(x.woff2) format(\"woff2\")"),
              (V{"x.ttf truetype", "x.ttf truetype"}));
    EXPECT_EQ(candidate_urls("url(X.OTF), url(y.TTC), url(z.bin) format(\"OpenType\")"),
              (V{"X.OTF ", "y.TTC ", "z.bin OpenType", "z.ttf truetype"}));
    EXPECT_EQ(candidate_urls("url(data:font/woff2;base64,AAAA)"), V{});
    // The dot belongs to the directory, so the file has no ending that could be replaced.
    EXPECT_EQ(candidate_urls("url(fonts.d/plain)"), V{});
    EXPECT_EQ(candidate_urls("url(noext)"), V{});
    EXPECT_EQ(candidate_urls("url(a\\b.woff2#f)"), V{"a\\b.ttf#f truetype"});
    EXPECT_EQ(candidate_urls("url(x.svg) format(collection)"), (V{"x.svg collection", "x.ttf truetype"}));
}

// --- registration -------------------------------------------------------------------------

class FontRegistration : public ::testing::Test {
protected:
    // Registration writes its marks into these records, so a second call on the same vector shows
    // whether they are respected.
    std::vector<FontFaceRule> rules;
    RecordingLoader files;
    RecordingPainter painter;
};

// The candidates are f/a.woff, f/a2.ttf and then f/a.ttf twice, once for each woff source. The
// first is missing, the painter refuses the bytes of the second and accepts the third. The search
// stops there, so f/a.ttf is requested only once.
TEST_F(FontRegistration, RequestsInOrderAndRegistersTheFirstUsable) {
    detail::scan_font_face_rules(face("font-family: A; font-weight: 600; font-style: italic; "
                                      "src: url(a.woff2) format(woff2), url(a.woff), url(a2.ttf)"),
                                 "f/", rules);
    files.files["f/a2.ttf"] = "not a font";
    files.files["f/a.ttf"] = "TTF-BYTES";
    detail::register_font_faces(rules, files.loader(), painter, false);
    EXPECT_EQ(files.requests, (std::vector<std::string>{"f/a.woff", "f/a2.ttf", "f/a.ttf"}));
    ASSERT_EQ(painter.faces.size(), 1u);
    EXPECT_EQ(painter.faces[0].family, "A");
    EXPECT_EQ(painter.faces[0].weight, 600);
    EXPECT_TRUE(painter.faces[0].italic);
    EXPECT_EQ(painter.faces[0].data, "TTF-BYTES");
    EXPECT_EQ(rules[0].loaded, 1);
    EXPECT_EQ(rules[0].failed, 0);

    // Tried once: later calls do not fetch again.
    files.requests.clear();
    detail::register_font_faces(rules, files.loader(), painter, false);
    EXPECT_TRUE(files.requests.empty());
}

TEST_F(FontRegistration, ARuleWithoutUsableFilesFailsForGood) {
    detail::scan_font_face_rules(face("font-family: B; src: url(b.ttf)"), {}, rules);
    detail::register_font_faces(rules, files.loader(), painter, false);
    EXPECT_EQ(rules[0].failed, 1);
    EXPECT_EQ(rules[0].loaded, 0);
    // The file appears later: not tried again until the HTML is loaded again.
    files.files["b.ttf"] = "TTF";
    files.requests.clear();
    detail::register_font_faces(rules, files.loader(), painter, false);
    EXPECT_TRUE(files.requests.empty());
    EXPECT_TRUE(painter.faces.empty());
}

// A missing loader is not a failed attempt. Were the rule marked failed here, the later call with
// a loader would skip it and the font would never be registered.
TEST_F(FontRegistration, WithoutALoaderNothingIsMarked) {
    detail::scan_font_face_rules(face("font-family: C; src: url(c.ttf)"), {}, rules);
    detail::register_font_faces(rules, {}, painter, false);
    EXPECT_EQ(rules[0].loaded, 0);
    EXPECT_EQ(rules[0].failed, 0);
    files.files["c.ttf"] = "TTF";
    detail::register_font_faces(rules, files.loader(), painter, false);
    EXPECT_EQ(rules[0].loaded, 1);
}

// For T, u.ttf comes before the guessed t.ttf, and a missing file is reported as 0 bytes. R gets
// 10 bytes, the length of "not a font", but is refused, so it has one line for the refusal and one
// for the rule.
TEST_F(FontRegistration, TraceLines) {
    detail::scan_font_face_rules(face("font-family: T; font-weight: bold; src: url(t.woff2) format(woff2), "
                                      "url(u.ttf) format(truetype)"),
                                 {}, rules);
    detail::scan_font_face_rules(face("font-family: R; src: url(r.ttf)"), {}, rules);
    detail::scan_font_face_rules(face("font-family: G; src: url(g.otf)"), {}, rules);
    files.files["r.ttf"] = "not a font";
    files.files["g.otf"] = "OTF";
    testing::internal::CaptureStderr();
    detail::register_font_faces(rules, files.loader(), painter, true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[font] 'T' w700 src 'u.ttf' (truetype): 0 bytes\n"
              "[font] 'T' w700 src 't.ttf' (truetype): 0 bytes\n"
              "[font] 'T' w700 NOT LOADED (2 sources)\n"
              "[font] 'R' w400 src 'r.ttf' (): 10 bytes\n"
              "[font] 'R' w400 register FAILED\n"
              "[font] 'R' w400 NOT LOADED (1 sources)\n"
              "[font] 'G' w400 src 'g.otf' (): 3 bytes\n"
              "[font] 'G' w400 REGISTERED\n");
}

// One line with the count stands for all the rules, and an empty list stays silent even without a
// loader.
TEST_F(FontRegistration, TraceWithoutALoader) {
    detail::scan_font_face_rules(face("font-family: A; src: url(a.ttf)") + face("font-family: B; src: url(b.ttf)"),
                                 {}, rules);
    testing::internal::CaptureStderr();
    detail::register_font_faces(rules, {}, painter, true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[font] 2 @font-face rules but NO resource loader \xE2\x80\x94 none can load\n");
    std::vector<FontFaceRule> none;
    testing::internal::CaptureStderr();
    detail::register_font_faces(none, {}, painter, true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Font URLs from documents only ever reach the resource loader.
TEST(DocumentFontFaces, FilesAreNeverOpenedDirectly) {
    const std::string path = ::testing::TempDir() + "orvaneui_font_faces_test.ttf";
    {
        // The inner scope closes the stream, so the bytes are on disk before the document is built
        // and a direct open would find a real file.
        std::ofstream file(path, std::ios::binary);
        file << "REAL-FONT-FILE";
    }
    // Both URLs end in .ttf, so no sibling is guessed and exactly these two strings must reach the
    // loader.
    test::SheetDocument sheet("<style>@font-face { font-family: Local; src: url(\"" + path + "\"),"
                              " url(\"file://" + path + "\") }</style>");
    detail::attach_author_stylesheets(sheet.d());
    ASSERT_EQ(sheet.d().styles.font_faces.size(), 1u);

    RecordingPainter painter;
    detail::ensure_font_faces_registered(sheet.d(), painter); // no loader: nothing at all
    EXPECT_EQ(sheet.d().styles.font_faces[0].failed, 0);

    RecordingLoader files;
    sheet.d().resource_loader = files.loader();
    // The loader has no entry for either URL, so both requests fail and the record is marked
    // failed although the file exists.
    detail::ensure_font_faces_registered(sheet.d(), painter);
    EXPECT_EQ(files.requests, (std::vector<std::string>{path, "file://" + path}));
    EXPECT_TRUE(painter.faces.empty());
    EXPECT_EQ(sheet.d().styles.font_faces[0].failed, 1);
    std::remove(path.c_str());
}

// The base given to attach_stylesheet carries over to the guessed sibling, so u.woff2 leads to a
// request for user/u.ttf.
TEST(DocumentFontFaces, UserSheetFontsUseTheUserBase) {
    test::SheetDocument sheet;
    detail::attach_stylesheet(sheet.d(), face("font-family: U; src: url(u.woff2) format(woff2)"), "user/");
    RecordingLoader files;
    files.files["user/u.ttf"] = "TTF";
    sheet.d().resource_loader = files.loader();
    RecordingPainter painter;
    detail::ensure_font_faces_registered(sheet.d(), painter);
    EXPECT_EQ(files.requests, std::vector<std::string>{"user/u.ttf"});
    ASSERT_EQ(painter.faces.size(), 1u);
    EXPECT_EQ(painter.faces[0].family, "U");
}

// The scanner also looks inside at-rules, so the text of the outer sheet already yields M.
// Attaching the matching block as its own sheet must not add it again, or the font would have two
// records and be tried twice.
TEST(DocumentFontFaces, MediaBlocksDoNotRecordTheirFontsAgain) {
    test::SheetDocument sheet("<p>x</p>", 800);
    detail::attach_stylesheet(sheet.d(), "@media (min-width: 10px) { " + face("font-family: M; src: url(m.ttf)") + " }",
                              "base/");
    ASSERT_EQ(sheet.d().styles.stylesheets.size(), 2u); // the sheet and its matching block
    ASSERT_EQ(sheet.d().styles.font_faces.size(), 1u);
    EXPECT_EQ(sheet.d().styles.font_faces[0].sources[0].url, "base/m.ttf");
    // Attached again for another viewport: still one record.
    detail::attach_media_block(sheet.d(), sheet.d().styles.media_blocks[0]);
    EXPECT_EQ(sheet.d().styles.font_faces.size(), 1u);
}

} // namespace
} // namespace orvaneui
