// Ui::load: the page file read whole, its resources served from its folder
// and nothing outside it, and a failed load that changes nothing.
#include "support/child_process.hpp"
#include "support/document_probe.hpp"
#include "support/ui_probe.hpp"

#include "orvaneui/ui.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace orvaneui {
namespace {

namespace fs = std::filesystem;
namespace up = test::ui_probe;

// Both sheets set the width of the same element, so the width after layout tells which file was
// served: 123 for the one in the page's folder, 77 for the one beside it, anything else for
// neither.
constexpr int kInsideWidth = 123;  // sub/s.css
constexpr int kOutsideWidth = 77;  // outside.css, beside sub/

// An ofstream creates no folders and would fail without a word, so the parents are made first.
// Binary mode keeps the bytes as given, and the temporary stream closes at the end of its
// statement, so the file is complete when the caller loads it.
void write(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string page_linking(std::string_view href) {
    return "<link rel=\"stylesheet\" href=\"" + std::string(href) + "\"><div id=\"a\">box</div>";
}

// <root>/outside.css and <root>/sub/{s.css, deeper/}, with the working
// directory at <root> for the test's length.
struct UiLoad : ::testing::Test {
    fs::path root = fs::path(test::make_temp_dir());
    // Read while the fixture is constructed, so before SetUp changes the working directory;
    // TearDown depends on it.
    fs::path previous = fs::current_path();
    Ui ui;

    void SetUp() override {
        // With an empty root, the paths below would be relative and the files would land in the
        // current working directory.
        ASSERT_FALSE(root.empty());
        write(root / "outside.css", "#a{width:" + std::to_string(kOutsideWidth) + "px}");
        write(root / "sub" / "s.css", "#a{width:" + std::to_string(kInsideWidth) + "px}");
        fs::create_directories(root / "sub" / "deeper");
        fs::current_path(root);
    }
    // The working directory belongs to the whole process, so later tests in it would otherwise run
    // inside this test's folder.
    void TearDown() override { fs::current_path(previous); }

    // The width is known only after a layout, so each call lays the current document out again
    // before it asks for the rectangle.
    int width_of_a() {
        ui.document().layout(800, 600, nullptr);
        return ui.document().find_element_rect("#a").w;
    }
};

TEST_F(UiLoad, ResourcesComeFromThePagesFolderOnly) {
    const std::string inside_absolute = (root / "sub" / "s.css").string();
    const std::string outside_absolute = (root / "outside.css").string();
    const struct {
        std::string href;
        bool applies;
    } cases[] = {
        {"s.css", true},
        {"./deeper/../s.css", true},
        {inside_absolute, true}, // an absolute path inside the folder is itself
        {root.string() + "/sub/deeper/../s.css", true},
        {"../outside.css", false},
        {"deeper/../../outside.css", false},
        {"../sub/../outside.css", false},
        {outside_absolute, false},
        {root.string() + "/sub/../outside.css", false},
        {"http://x/s.css", false},
        {"file://" + inside_absolute, false},
        {"data:text/css,#a{width:" + std::to_string(kInsideWidth) + "px}", false},
        {"missing.css", false},
    };
    // One Ui loads the rewritten page again for each row, so a refused sheet must also not inherit
    // the width of the row before: "../outside.css" follows four rows that measured 123.
    for (const auto& c : cases) {
        write(root / "sub" / "page.html", page_linking(c.href));
        ASSERT_TRUE(ui.load("sub/page.html")) << c.href;
        const int width = width_of_a();
        EXPECT_EQ(width == kInsideWidth, c.applies) << c.href << ": width " << width;
        // A refused row that measured 77 would pass the check above, since 77 is not 123 either;
        // this one catches the outside sheet being applied.
        EXPECT_NE(width, kOutsideWidth) << c.href;
    }
}

TEST_F(UiLoad, APageWithoutAFolderPartIsServedFromTheWorkingDirectory) {
    write(root / "page.html", page_linking("sub/s.css"));
    ASSERT_TRUE(ui.load("page.html"));
    EXPECT_EQ(width_of_a(), kInsideWidth);
    // Given by its absolute path, the page's folder is where it lies.
    write(root / "sub" / "page.html", page_linking("s.css"));
    ASSERT_TRUE(ui.load((root / "sub" / "page.html").string()));
    EXPECT_EQ(width_of_a(), kInsideWidth);
    // outside.css does exist one folder up, so the empty answer comes from the refusal and not
    // from a missing file.
    EXPECT_EQ(probe::resource_loader(ui.document())("../outside.css"), "");
}

TEST_F(UiLoad, ALoadCountsAnEpochAndAsksForAFrame) {
    write(root / "sub" / "page.html", "<p id=x>from the file</p>");
    write(root / "empty.html", "");
    // Both flags start opposite to what a load leaves, so the expectations below show that load
    // wrote them.
    up::dirty(ui) = false;
    up::animating(ui) = true;
    ASSERT_TRUE(ui.load("sub/page.html"));
    EXPECT_EQ(probe::html(ui.document()), "<p id=x>from the file</p>");
    EXPECT_EQ(ui.html_epoch(), 1u);
    EXPECT_TRUE(up::dirty(ui));
    EXPECT_FALSE(up::animating(ui));
    ASSERT_TRUE(ui.load("empty.html")); // an empty page is a page
    EXPECT_EQ(probe::html(ui.document()), "");
    EXPECT_EQ(ui.html_epoch(), 2u);
}

TEST_F(UiLoad, AFailedLoadChangesNothing) {
    InitDesc desc;
    // The prefix makes this loader recognisable: a successful load installs one of its own, which
    // would not answer "host x.css".
    desc.resource_loader = [](std::string_view url) { return "host " + std::string(url); };
    ui.init(desc);
    ui.html("<p>kept</p>");
    // The length is passed because a plain C string would end at the null character: 9 characters,
    // the null and 17 more make 27. The part before the null names a file that exists, so a path
    // cut short there would load.
    const std::string with_nul("sub/s.css\0../../outside.css", 27);
    // The list mixes files that do not exist with folders that do: "sub" and "sub/deeper" can be
    // found but are not pages.
    for (const std::string& path : {std::string("missing.html"), std::string("sub/deeper"), std::string("sub"),
                                    std::string(""), std::string("nowhere/page.html"), with_nul}) {
        up::dirty(ui) = false;
        EXPECT_FALSE(ui.load(path)) << path;
        EXPECT_EQ(ui.html_epoch(), 1u) << path;
        EXPECT_EQ(probe::html(ui.document()), "<p>kept</p>") << path;
        EXPECT_FALSE(up::dirty(ui)) << path;
        EXPECT_EQ(probe::resource_loader(ui.document())("x.css"), "host x.css") << path << ": the loader stays";
    }
}

TEST_F(UiLoad, InitWithALoaderReplacesTheLoadersLoader) {
    write(root / "sub" / "page.html", page_linking("s.css"));
    ASSERT_TRUE(ui.load("sub/page.html"));
    // Shows that the load had put its own folder loader in place, so the answer "host" below is a
    // real replacement.
    EXPECT_EQ(probe::resource_loader(ui.document())("s.css"), "#a{width:123px}");
    InitDesc desc;
    desc.resource_loader = [](std::string_view) { return std::string("host"); };
    ui.init(desc);
    EXPECT_EQ(probe::resource_loader(ui.document())("s.css"), "host");
}

} // namespace
} // namespace orvaneui
