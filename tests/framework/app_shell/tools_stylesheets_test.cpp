// The devtools stylesheet replies: the list in document order with the user
// sheet last, sheet texts (a link's only through the document's loader) and
// the cut of long texts.
#include "support/tools_queue.hpp"

#include "orvaneui/document.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui {
namespace {

using Kind = detail::ToolsCommandKind;

constexpr const char* kFourSheets = "<html><head>"
                                    "<link rel=stylesheet href='css/main.css'>"
                                    "<link rel=Stylesheet href='capital.css'>"
                                    "<link rel='stylesheet alternate' href='alternate.css'>"
                                    "<style>p { color: red }\r\n\tb{}</style>"
                                    "</head><body><p>x</p><style>.b{}</style></body></html>";

class ToolsStylesheets : public ::testing::Test {
protected:
    std::string ask(Kind kind, std::int32_t index = -1) {
        return test::ask(doc, test::tools_command(kind, 3, {}, index));
    }
    // A loader confined to the one sheet it serves, recording every ask.
    void install_loader() {
        doc.set_resource_loader([this](std::string_view url) {
            asked.emplace_back(url);
            return url == "css/main.css" ? std::string("a{color:blue}") : std::string();
        });
    }

    Document doc;
    std::vector<std::string> asked;
};

TEST_F(ToolsStylesheets, ListsLinksAndStylesInDocumentOrderThenTheUserSheet) {
    doc.set_user_stylesheet("body{margin:0}", "app://user.css");
    doc.set_html(kFourSheets);
    EXPECT_EQ(ask(Kind::Stylesheets),
              "{\"id\":3,\"result\":{\"sheets\":["
              "{\"index\":0,\"origin\":\"link\",\"label\":\"css/main.css\",\"bytes\":-1},"
              "{\"index\":1,\"origin\":\"style\",\"label\":\"<style> #1\",\"bytes\":21},"
              "{\"index\":2,\"origin\":\"style\",\"label\":\"<style> #2\",\"bytes\":4},"
              "{\"index\":3,\"origin\":\"user\",\"label\":\"app://user.css\",\"bytes\":14}]}}");

    // Without a base URL the user sheet has a fixed label; without one it is left out.
    doc.set_user_stylesheet("body{}");
    EXPECT_NE(ask(Kind::Stylesheets).find("{\"index\":3,\"origin\":\"user\",\"label\":\"user stylesheet\",\"bytes\":6}]"),
              std::string::npos);
    doc.set_user_stylesheet("");
    EXPECT_EQ(ask(Kind::Stylesheets).find("\"user\""), std::string::npos);
}

// The list is held to the markup limit: huge hrefs are cut, and a page of
// many sheets ends its list with the mark (indices still name the full list).
TEST_F(ToolsStylesheets, TheListHoldsTheMarkupLimit) {
    const std::size_t limit = 524288;
    const std::string huge(2 * limit, 'h');
    doc.set_html("<head><link rel=stylesheet href='" + huge + "'><link rel=stylesheet href='" + huge +
                 "'></head>");
    std::string reply = ask(Kind::Stylesheets);
    EXPECT_LT(reply.size(), limit + 4096);
    EXPECT_TRUE(reply.ends_with("],\"truncated\":true}}")) << reply.substr(reply.size() - 80);

    std::string many = "<head>";
    for (int i = 0; i < 20000; ++i) many += "<style></style>";
    doc.set_html(many + "</head>");
    reply = ask(Kind::Stylesheets);
    EXPECT_LT(reply.size(), limit + 4096);
    EXPECT_TRUE(reply.ends_with("],\"truncated\":true}}"));
    EXPECT_EQ(ask(Kind::StylesheetText, 19999), "{\"id\":3,\"result\":{\"index\":19999,\"text\":\"\"}}");
}

TEST_F(ToolsStylesheets, TextsOfStylesTheUserSheetAndLinksThroughTheLoader) {
    doc.set_user_stylesheet("body{margin:0}", "app://user.css");
    doc.set_html(kFourSheets);
    EXPECT_EQ(ask(Kind::StylesheetText, 0), "{\"id\":3,\"result\":{\"index\":0,\"text\":\"\"}}") << "no loader";

    install_loader();
    EXPECT_EQ(ask(Kind::StylesheetText, 0), "{\"id\":3,\"result\":{\"index\":0,\"text\":\"a{color:blue}\"}}");
    EXPECT_EQ(asked, std::vector<std::string>{"css/main.css"});
    EXPECT_EQ(ask(Kind::StylesheetText, 1), "{\"id\":3,\"result\":{\"index\":1,\"text\":\"p { color: red }\\n b{}\"}}");
    EXPECT_EQ(ask(Kind::StylesheetText, 3), "{\"id\":3,\"result\":{\"index\":3,\"text\":\"body{margin:0}\"}}");
    EXPECT_EQ(asked.size(), 1u) << "only a link's text comes from the loader";
    for (int index : {4, -1, 1 << 30}) {
        EXPECT_EQ(ask(Kind::StylesheetText, index),
                  "{\"id\":3,\"error\":{\"code\":-32012,\"message\":\"no such stylesheet\"}}")
            << index;
    }
    // The list is rebuilt for each request: nothing loaded is kept.
    EXPECT_NE(ask(Kind::Stylesheets).find("\"label\":\"css/main.css\",\"bytes\":-1"), std::string::npos);
}

TEST_F(ToolsStylesheets, ALinkReadsOnlyWhatTheLoaderServes) {
    install_loader();
    doc.set_html("<head><link rel=stylesheet href='/etc/passwd'><link rel=stylesheet href='../../secret.css'>"
                 "<link rel=stylesheet></head>");
    asked.clear();
    for (int index : {0, 1, 2}) {
        EXPECT_EQ(ask(Kind::StylesheetText, index),
                  "{\"id\":3,\"result\":{\"index\":" + std::to_string(index) + ",\"text\":\"\"}}");
    }
    // The hrefs go to the loader as written; an empty href is not asked for.
    EXPECT_EQ(asked, (std::vector<std::string>{"/etc/passwd", "../../secret.css"}));
}

TEST_F(ToolsStylesheets, LongTextsAreCutAt768KiBOnACharacterBoundary) {
    std::string sheet = "/* ";
    while (sheet.size() < 800000 - 3) sheet += "\xc3\xa9"; // é from an odd offset on
    sheet += "*/";
    doc.set_user_stylesheet(sheet);
    doc.set_html("<p>x</p>");
    const std::string reply = ask(Kind::StylesheetText, 0);
    const std::string prefix = "{\"id\":3,\"result\":{\"index\":0,\"text\":\"";
    const std::string suffix = "\",\"truncated\":true}}";
    ASSERT_EQ(reply.size(), prefix.size() + 786431 + suffix.size()) << "byte 786432 continues an é";
    EXPECT_EQ(reply.substr(0, prefix.size() + 5), prefix + "/* \xc3\xa9");
    EXPECT_EQ(reply.substr(reply.size() - suffix.size() - 2), "\xc3\xa9" + suffix);

    // A loaded link text is cut the same way.
    doc.set_user_stylesheet("");
    doc.set_resource_loader([](std::string_view) { return std::string(800000, 'z'); });
    doc.set_html("<link rel=stylesheet href=big.css>");
    EXPECT_EQ(ask(Kind::StylesheetText, 0).size(), prefix.size() + 786432 + suffix.size());
}

} // namespace
} // namespace orvaneui
