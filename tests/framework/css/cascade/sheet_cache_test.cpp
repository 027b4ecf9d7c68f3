/*
 * Checks the cache that keeps parsed stylesheets so that reloading a document does not parse the
 * same text again. take() hands out a sheet for a text and base path together with the records the
 * extraction passes read from it, and document_gone() marks the end of one document. Sheets taken
 * since the previous such call stay for the next document, and the others are freed. The cases
 * drive the cache alone, then through a real Document, and finally compare appended records with
 * records extracted in one run.
 */
#include "css/cascade/sheet_cache.hpp"
#include "document/document_impl.hpp"
#include "orvaneui/document.hpp"
#include "support/document_probe.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui {
namespace {

using detail::ParsedSheet;
using detail::SheetCache;

// A parser of its own, as a document lends its.
struct Parser {
    Parser() {
        parser = lxb_css_parser_create();
        // EXPECT is used because the fatal ASSERT macros return from the function and cannot be
        // used in a constructor.
        EXPECT_EQ(lxb_css_parser_init(parser, nullptr), LXB_STATUS_OK);
    }
    ~Parser() { lxb_css_parser_destroy(parser, true); }
    // A copy would hold the same pointer and destroy the parser twice.
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;
    lxb_css_parser_t* parser = nullptr;
};

// Holds at least one construct for each kind of record checked below, so that a pass which was not
// run shows up as an empty list.
constexpr const char* kSheet =
    "p:hover{color:red} .a{font-family:Mono} .b::before{content:'b'} p::after{content:'p'}"
    "@font-face{font-family:F;src:url(f.ttf)} @media (min-width: 10px){p{margin:1px}} @keyframes k{to{opacity:1}}";

TEST(SheetCache, RecordsWhatEachPassReadsFromTheTextAlone) {
    Parser lent;
    lxb_css_memory_t* memory = lxb_css_parser_memory(lent.parser);
    SheetCache cache;
    const ParsedSheet* parsed = cache.take(kSheet, "css/", lent.parser);
    // The parser is lent, so take() has to give it back with the memory it came with.
    EXPECT_EQ(lxb_css_parser_memory(lent.parser), memory);
    ASSERT_NE(parsed, nullptr);
    ASSERT_NE(parsed->sheet, nullptr);
    EXPECT_EQ(parsed->css, kSheet);
    EXPECT_EQ(parsed->pseudo_rules.size(), 1u);
    std::vector<ExtensionRule> extension;
    detail::extract_extension_rules(kSheet, extension);
    ASSERT_EQ(parsed->extension_rules.size(), extension.size());
    EXPECT_EQ(parsed->extension_rules[0].font_family, extension[0].font_family);
    ASSERT_EQ(parsed->generated_content_rules.size(), 2u);
    EXPECT_NE(parsed->generated_content_rules[0].declarations, nullptr);
    // The declaration lists are allocated in the sheet's own memory, so they live exactly as long
    // as the cached sheet.
    EXPECT_EQ(parsed->generated_content_rules[0].declarations->rule.memory, parsed->sheet->memory);
    ASSERT_EQ(parsed->font_faces.size(), 1u);
    ASSERT_EQ(parsed->font_faces[0].sources.size(), 1u);
    // The url is stored already joined with the base path, which is why the base has to be part of
    // what identifies a cached sheet.
    EXPECT_EQ(parsed->font_faces[0].sources[0].url, "css/f.ttf");
    ASSERT_EQ(parsed->media_blocks.size(), 1u);
    EXPECT_EQ(parsed->media_blocks[0].min_width, 10);
    EXPECT_EQ(parsed->media_blocks[0].css, "p{margin:1px}");
}

TEST(SheetCache, ADocumentGetsOneCopyPerTakeAndTheNextReusesThem) {
    Parser lent;
    lxb_css_parser_t* parser = lent.parser;
    SheetCache cache;
    EXPECT_EQ(cache.take("p{color:red}", "", nullptr), nullptr);
    const ParsedSheet* first = cache.take("p{color:red}", "", parser);
    // The first copy is still in use by the current document, so asking again for the same text
    // gives a second one. A sheet that occurs twice in a document thus has two distinct objects.
    const ParsedSheet* second = cache.take("p{color:red}", "", parser);
    const ParsedSheet* other_base = cache.take("p{color:red}", "x/", parser);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(second, first);
    EXPECT_NE(second->sheet, first->sheet);
    EXPECT_NE(other_base, first);
    EXPECT_NE(other_base, second);
    EXPECT_EQ(cache.size(), 3u);

    // All three were taken by the document that ends here, so none is freed and each can be handed
    // out again.
    cache.document_gone();
    const ParsedSheet* again = cache.take("p{color:red}", "", parser);
    EXPECT_TRUE(again == first || again == second);
    EXPECT_EQ(cache.size(), 3u);

    // The copy and the other base were not taken by that document.
    cache.document_gone();
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.take("p{color:red}", "", parser), again);
    // The first call ends the document that took the sheet and keeps it. Nothing is taken before
    // the second call, so that one empties the cache.
    cache.document_gone();
    cache.document_gone();
    EXPECT_EQ(cache.size(), 0u);
}

TEST(SheetCache, ReloadsAttachTheKeptSheetsAndFreeThoseNoLongerUsed) {
    Document document;
    document.set_user_stylesheet("p{color:#123456} .u{margin:1px}");
    document.set_html("<style>p{padding:2px}</style><p class=u>x</p>");
    detail::DocumentImpl& doc = *probe::record_of(document);
    const std::vector<lxb_css_stylesheet*> sheets = doc.styles.stylesheets;
    const std::size_t kept = doc.styles.sheet_cache.size();
    ASSERT_EQ(sheets.size(), 3u); // user agent, author, user
    EXPECT_EQ(kept, 3u);
    for (int i = 0; i < 3; ++i) {
        document.set_html("<style>p{padding:2px}</style><p class=u>x</p>");
        // Comparing pointers, not contents, is what proves that the sheets were reused and not
        // parsed again.
        EXPECT_EQ(doc.styles.stylesheets, sheets);
        EXPECT_EQ(doc.styles.sheet_cache.size(), kept);
    }
    // The old user sheet goes with the first document that did not take it.
    document.set_user_stylesheet("p{color:#654321}");
    // The new user sheet joins at once, while the old one still belongs to the loaded document,
    // giving one entry more. The next set_html brings the count back.
    EXPECT_EQ(doc.styles.sheet_cache.size(), kept + 1);
    document.set_html("<style>p{padding:2px}</style><p class=u>x</p>");
    EXPECT_EQ(doc.styles.sheet_cache.size(), kept);
    EXPECT_EQ(doc.styles.stylesheets[0], sheets[0]);
    EXPECT_NE(doc.styles.stylesheets[2], sheets[2]);
}

// Appending what a pass read from each sheet alone gives what the pass gives
// run over the sheets one after the other into one list.
TEST(SheetCache, AppendedRecordsEqualRecordsExtractedInTurn) {
    const char* sheets[] = {".a{cursor:pointer} p{resize:both} .a::before{content:'1'} p::after{content:'2'}",
                            "p{cursor:text} .b{resize:none} .a.b{cursor:move} p::after{content:'3'} .a::before{}",
                            "#i{cursor:wait} #i::before{content:'4'} p::after{content:'5'}"};
    std::vector<ExtensionRule> extension_in_turn, extension_appended;
    std::vector<GeneratedContentRule> generated_in_turn, generated_appended;
    for (const char* css : sheets) {
        detail::extract_extension_rules(css, extension_in_turn);
        // The null sheet and parser make this pass work from the text alone, so no declaration
        // lists are needed for the comparison.
        detail::extract_generated_content_rules(nullptr, nullptr, css, generated_in_turn);
        std::vector<ExtensionRule> extension_alone;
        std::vector<GeneratedContentRule> generated_alone;
        detail::extract_extension_rules(css, extension_alone);
        detail::extract_generated_content_rules(nullptr, nullptr, css, generated_alone);
        // A pass over one sheet cannot know how many rules came before it, so appending has to
        // make the order values follow on from the list so far. Otherwise equally specific rules
        // of different sheets would sort wrongly.
        detail::append_extension_rules(extension_alone, extension_appended);
        detail::append_generated_content_rules(generated_alone, generated_appended);
    }
    ASSERT_EQ(extension_appended.size(), extension_in_turn.size());
    for (std::size_t i = 0; i < extension_in_turn.size(); ++i) {
        EXPECT_EQ(extension_appended[i].order, extension_in_turn[i].order) << i;
        EXPECT_EQ(extension_appended[i].specificity, extension_in_turn[i].specificity) << i;
        EXPECT_EQ(extension_appended[i].cursor, extension_in_turn[i].cursor) << i;
        EXPECT_EQ(extension_appended[i].resize, extension_in_turn[i].resize) << i;
    }
    ASSERT_EQ(generated_appended.size(), generated_in_turn.size());
    for (std::size_t i = 0; i < generated_in_turn.size(); ++i) {
        EXPECT_EQ(generated_appended[i].order, generated_in_turn[i].order) << i;
        EXPECT_EQ(generated_appended[i].specificity, generated_in_turn[i].specificity) << i;
        EXPECT_EQ(generated_appended[i].content, generated_in_turn[i].content) << i;
    }
}

} // namespace
} // namespace orvaneui
