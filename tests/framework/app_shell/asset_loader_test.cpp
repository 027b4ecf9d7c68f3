// The asset-folder loader, confined to its folders, and the fallback to the
// embedded Tavrin files, alone and as an App's document uses them.
#include "support/app_probe.hpp"
#include "support/child_process.hpp"
#include "support/document_probe.hpp"

#include "app/shell/asset_loader.hpp"
#include "orvaneui/app.hpp"
#include "orvaneui/tavrin.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace orvaneui {
namespace {

namespace fs = std::filesystem;

constexpr const char* kBundlePath = "frameworks/css/tavrin-css-0.6.2.bundle.min.css";
// How the document asks for a bundle face: base + the bundle's url().
constexpr const char* kIconFontAsAsked = "frameworks/css/../fonts/tavrin-icons.ttf";
constexpr const char* kIconFontPath = "frameworks/fonts/tavrin-icons.ttf";

void write(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// <root>/outside.css and x.css beside two folders: first/ holds x.css
// empty, second/ holds it with content, a directory, names with colons and
// a link to the file outside.
struct TwoFolders : ::testing::Test {
    fs::path root = test::make_temp_dir();
    fs::path first = root / "first";
    fs::path second = root / "second";

    void SetUp() override {
        write(root / "x.css", "outside");
        write(root / "outside.css", "outside");
        write(first / "x.css", "");
        write(second / "x.css", "second");
        write(second / "only.css", "only");
        write(second / "mydata:x", "colon");
        write(second / "x" / "data:y", "deeper colon");
        fs::create_directories(second / "sub");
        fs::create_symlink(root / "outside.css", second / "link.css");
    }

    detail::ResourceLoader loader() const { return detail::make_asset_resource_loader({first, second}); }
};

TEST(LocalAssetUrl, SchemesAndDataAreNotLocal) {
    const struct {
        std::string_view url;
        bool local;
    } cases[] = {
        {"x.css", true},          {"", false},         {"http://h/x.css", false}, {"file:///x", false},
        {"a/b://c", false},       {"data:text/css,p{}", false}, {"mydata:x", true}, {"x/data:y", true},
        {"DATA:x", true},         {"/abs/x.css", true}, {"C:\\x.ttf", true},
    };
    for (const auto& c : cases) EXPECT_EQ(detail::local_asset_url(c.url), c.local) << c.url;
}

TEST_F(TwoFolders, ReadFileReadsBytesAndNothingElse) {
    write(root / "nul.bin", std::string_view("a\0b", 3));
    EXPECT_EQ(detail::read_file(root / "nul.bin"), std::string("a\0b", 3));
    EXPECT_EQ(detail::read_file(root / "missing"), "");
    EXPECT_EQ(detail::read_file(second / "sub"), "");
}

// A FIFO would block the UI thread until a writer came, a device never ends:
// only regular files are read, and none above the size cap. The reads run in
// a child with an alarm, so a blocking read fails the test instead of hanging.
TEST_F(TwoFolders, OnlyRegularFilesOfBoundedSizeAreRead) {
    ASSERT_EQ(::mkfifo((second / "fifo.css").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", second / "zero.css");
    { std::ofstream(second / "huge.bin"); }
    fs::resize_file(second / "huge.bin", detail::kMaxAssetFileBytes + 1);
    { std::ofstream(second / "cap.bin"); }
    fs::resize_file(second / "cap.bin", detail::kMaxAssetFileBytes);
    const int code = test::run_in_child([&] {
        ::alarm(10);
        const detail::ResourceLoader load = loader();
        const bool refused = load("fifo.css").empty() && load("zero.css").empty() && load("huge.bin").empty() &&
                             detail::read_file(second / "fifo.css").empty() && detail::read_file("/dev/zero").empty();
        const bool cap_read = load("cap.bin").size() == detail::kMaxAssetFileBytes;
        return refused && cap_read ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << "-1: a read blocked or crashed";
}

TEST_F(TwoFolders, ServesOnlyFilesInsideTheFolders) {
    const detail::ResourceLoader load = loader();
    const std::string absolute_second = (second / "x.css").string();
    const std::string absolute_outside = (root / "outside.css").string();
    const std::string dotted_second = (second / "sub" / ".." / "only.css").string();
    const std::string climbing_out = (second / ".." / "outside.css").string();
    const struct {
        std::string url;
        const char* bytes;
    } cases[] = {
        {"x.css", "second"}, // the first folder's file is empty
        {"only.css", "only"},
        {"./x.css", "second"},
        {"sub/../x.css", "second"},
        {"sub//./../only.css", "only"},
        {"mydata:x", "colon"},
        {"x/data:y", "deeper colon"},
        {"link.css", "outside"}, // a link inside a folder is followed
        {absolute_second, "second"},
        {dotted_second, "only"},
        {"missing.css", ""},
        {"sub", ""}, // a directory
        {".", ""},
        {"", ""},
        {"http://h/x.css", ""},
        {"file:///x", ""},
        {"data:text/css,p{}", ""},
        {"../x.css", ""},
        {"../outside.css", ""},
        {"sub/../../x.css", ""},
        {"../second/x.css", "second"}, // out of the first folder; back inside the second
        {absolute_outside, ""},
        {climbing_out, ""},
        {"/etc/passwd", ""},
        {std::string("x.css\0..", 8), ""},
        {std::string("only.css\0", 9), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(load(c.url), c.bytes) << c.url;
}

TEST_F(TwoFolders, AnEmptyListSearchesTheWorkingDirectory) {
    const int status = test::run_in_child([&] {
        if (chdir(second.c_str()) != 0) return 2;
        const detail::ResourceLoader load = detail::make_asset_resource_loader({});
        const bool inside = load("x.css") == "second" && load((second / "only.css").string()) == "only";
        const bool outside = load("../x.css").empty() && load((root / "x.css").string()).empty();
        return inside && outside ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
}

// Folders named from the working directory with leading "..": what lies
// below them is served, what climbs further is not.
TEST_F(TwoFolders, FoldersAboveTheWorkingDirectory) {
    const int status = test::run_in_child([&] {
        if (chdir(first.c_str()) != 0) return 2;
        const detail::ResourceLoader sibling = detail::make_asset_resource_loader({"../second"});
        const detail::ResourceLoader parent = detail::make_asset_resource_loader({".."});
        const bool served = sibling("x.css") == "second" && sibling("../second/only.css") == "only" &&
                            parent("x.css") == "outside" && parent("second/only.css") == "only" &&
                            parent((root / "outside.css").string()) == "outside";
        const bool refused = sibling("../x.css").empty() && sibling("../../x.css").empty() &&
                             parent("../x.css").empty() && parent("..").empty() &&
                             parent((root.parent_path() / "x.css").string()).empty();
        return (served ? 0 : 1) | (refused ? 0 : 4);
    });
    EXPECT_EQ(status, 0);
}

TEST_F(TwoFolders, FoldersAreTakenAsTheyWereWhenMade) {
    std::vector<std::string> folders{second.string()};
    const detail::ResourceLoader load = detail::make_asset_resource_loader(folders);
    folders[0] = first.string();
    EXPECT_EQ(load("x.css"), "second");
    // A folder given with a trailing "/" or "." segments is the same folder.
    EXPECT_EQ(detail::make_asset_resource_loader({second.string() + "/"})("x.css"), "second");
    EXPECT_EQ(detail::make_asset_resource_loader({(first / ".." / "second").string()})("x.css"), "second");
    EXPECT_EQ(detail::make_asset_resource_loader({(first / ".." / "second").string()})("../x.css"), "");
}

TEST_F(TwoFolders, TheBundleFillsInWhatTheFoldersLack) {
    const detail::ResourceLoader load = detail::with_tavrin_fallback(loader());
    const std::string icons = tavrin::load(kIconFontPath);
    ASSERT_FALSE(icons.empty());
    EXPECT_EQ(load(kBundlePath), tavrin::css_bundle());
    EXPECT_EQ(load(kIconFontAsAsked), icons);
    EXPECT_EQ(load(std::string("./") + kIconFontPath), icons);
    EXPECT_EQ(load("x.css"), "second"); // the folders first
    EXPECT_EQ(load(std::string("../") + kIconFontPath), "");
    EXPECT_EQ(load(std::string("frameworks/../../") + kIconFontPath), "");
    EXPECT_EQ(load(std::string("/") + kIconFontPath), "");
    EXPECT_EQ(load("missing.css"), "");

    // A file of the same path in a folder wins over the embedded one.
    write(second / kIconFontPath, "mine");
    EXPECT_EQ(load(kIconFontAsAsked), "mine");
}

TEST_F(TwoFolders, AnAppServesItsFoldersThenTheBundle) {
    App::Config config;
    config.asset_folders = {first.string(), second.string()};
    App app(config);
    const auto& load = test::probe::resource_loader(app.document());
    ASSERT_TRUE(load);
    EXPECT_EQ(load("x.css"), "second");
    EXPECT_EQ(load("../outside.css"), "");
    EXPECT_EQ(load(kIconFontAsAsked), tavrin::load(kIconFontPath));

    config.no_bundle_tavrin = true;
    App plain(config);
    EXPECT_EQ(test::probe::resource_loader(plain.document())(kIconFontAsAsked), "");
    EXPECT_EQ(test::probe::resource_loader(plain.document())("x.css"), "second");
}

TEST(AppLoader, AnApplicationLoaderReplacesTheFolders) {
    App::Config config;
    int asked = 0;
    config.resource_loader = [&asked](std::string_view url) -> std::string {
        ++asked;
        if (url == "app.css") return "mine";
        if (url == kIconFontPath) return "my icons";
        return "";
    };
    config.asset_folders = {"/"}; // not searched: the application's loader decides
    App app(config);
    EXPECT_TRUE(test::app_probe::config(app).resource_loader); // the configuration keeps its own
    const auto& load = test::probe::resource_loader(app.document());
    EXPECT_EQ(load("app.css"), "mine");
    EXPECT_EQ(load("etc/passwd"), "");
    EXPECT_EQ(load(kIconFontPath), "my icons");
    EXPECT_EQ(load(kBundlePath), tavrin::css_bundle());
    EXPECT_EQ(asked, 4);
}

// Through a real load: a linked sheet inside the folder applies, one that
// climbs out of it does not.
TEST_F(TwoFolders, LinkedSheetsComeFromInsideTheFolderOnly) {
    write(second / "page.css", "#p{display:block;width:123px;height:10px}");
    write(root / "secret.css", "#q{display:block;width:77px;height:10px}");
    App::Config config;
    config.asset_folders = {second.string()};
    config.no_bundle_tavrin = true;
    App app(config);
    app.load_html("<link rel=stylesheet href=page.css><link rel=stylesheet href=../secret.css>"
                  "<div id=p></div><div id=q></div>");
    app.document().layout(800, 600, nullptr);
    EXPECT_EQ(app.document().find_element_rect("#p").w, 123);
    EXPECT_NE(app.document().find_element_rect("#q").w, 77);
}

} // namespace
} // namespace orvaneui
