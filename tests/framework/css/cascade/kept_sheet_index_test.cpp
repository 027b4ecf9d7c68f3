// The indexes kept with a sheet's parse serve every document the parse goes
// into: a load that reuses them styles like a document that built them
// fresh, and a load with a changed sheet never reads those of the old one.
#include "document/document_impl.hpp"
#include "orvaneui/document.hpp"
#include "support/document_probe.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui {
namespace {

// What a load gives each block: its kind, its text and its computed style
// (matches, generated content and extension properties all end up there).
struct BlockRecord {
    std::string tag;
    std::string text;
    detail::ComputedStyle computed;
    bool operator==(const BlockRecord&) const = default;
};

std::vector<BlockRecord> records(Document& document) {
    const detail::DocumentImpl& doc = *test::probe::record_of(document);
    std::vector<BlockRecord> out;
    for (const Block& block : doc.blocks) {
        out.push_back({block.tag, block.text, doc.styles.style_store.computed(block.element)});
    }
    return out;
}

std::vector<BlockRecord> fresh_records(std::string_view user, std::string_view html) {
    Document fresh;
    fresh.set_user_stylesheet(user);
    fresh.set_html(html);
    return records(fresh);
}

constexpr const char* kPage =
    "<style>.c::after{content:'!'} .c{font-family:Serif}</style>"
    "<div class='a b'><p id=i class=c title=t>one</p><p class=c>two</p><span data-k=v>three</span></div>";

struct Case {
    const char* name;
    const char* user;
    const char* html;
};

// In turn in one document, so each case follows the one before it: equal
// sheets reuse the kept parse, changed ones (the same rule counts with other
// keys among them) must not read the old indexes.
const Case kCases[] = {
    {"bundle", ".a p{color:#112233} .c::before{content:'x'} #i{cursor:pointer} [data-k]{padding:3px} "
               ".b{font-family:Mono}", kPage},
    {"same bundle again", ".a p{color:#112233} .c::before{content:'x'} #i{cursor:pointer} [data-k]{padding:3px} "
                          ".b{font-family:Mono}", kPage},
    {"other keys, same counts", ".b span{color:#445566} .a::before{content:'y'} #j{cursor:pointer} "
                                "[title]{padding:5px} .c{font-family:Mono}", kPage},
    {"only the user sheet makes generated content", ".c::before{content:'z'} .a{cursor:text}",
     "<div class='a b'><p class=c>one</p></div>"},
    {"user and author both do", ".c::before{content:'z'} .a{cursor:text}", kPage},
    {"no user sheet", "", kPage},
    {"bundle once more", ".a p{color:#112233} .c::before{content:'x'} #i{cursor:pointer} [data-k]{padding:3px} "
                         ".b{font-family:Mono}", kPage},
};

TEST(KeptSheetIndexes, LoadsInTurnStyleLikeFreshDocuments) {
    Document document;
    for (const Case& c : kCases) {
        document.set_user_stylesheet(c.user);
        document.set_html(c.html);
        const std::vector<BlockRecord> fresh = fresh_records(c.user, c.html);
        EXPECT_EQ(records(document), fresh) << c.name;
        ASSERT_FALSE(fresh.empty()) << c.name;
        // Loading again reuses every kept parse and gives the same again.
        const std::vector<lxb_css_stylesheet*> sheets = test::probe::record_of(document)->styles.stylesheets;
        document.set_html(c.html);
        EXPECT_EQ(test::probe::record_of(document)->styles.stylesheets, sheets) << c.name;
        EXPECT_EQ(records(document), fresh) << c.name;
    }
}

// A sheet changed under the same text length and rule count: each of the
// old rule's keys now names another element.
TEST(KeptSheetIndexes, AChangedSheetMatchesByItsOwnKeys) {
    Document document;
    document.set_user_stylesheet(".p::before{content:'1'} .p{color:#010203}");
    document.set_html("<p class=p>a</p><p class=q>b</p>");
    document.set_user_stylesheet(".q::before{content:'1'} .q{color:#010203}");
    const std::vector<BlockRecord> changed = records(document);
    EXPECT_EQ(changed, fresh_records(".q::before{content:'1'} .q{color:#010203}", "<p class=p>a</p><p class=q>b</p>"));
    std::vector<std::string> generated;
    for (const BlockRecord& block : changed) {
        if (block.tag == "#before") generated.push_back(block.text);
    }
    EXPECT_EQ(generated, std::vector<std::string>{"1"});
    ASSERT_GE(changed.size(), 2u);
}

} // namespace
} // namespace orvaneui
