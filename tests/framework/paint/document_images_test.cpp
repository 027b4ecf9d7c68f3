// img sources: through the resource loader and decoded in memory, or without
// a loader only as contained relative paths; stretched to the content box and
// loaded once per source and painter.
#include "support/drawn_document_fixture.hpp"

#include "paint/display_list_builder.hpp"
#include "paint/document_images.hpp"
#include "support/png_builder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui {
namespace {

using test::page;
using Strings = std::vector<std::string>;
using DocumentImages = test::DrawnDocument;

// A 2 x 2 binary PPM, which the in-memory decoder reads.
std::string tiny_ppm() {
    std::string bytes = "P6\n2 2\n255\n";
    for (int i = 0; i < 4; ++i) bytes += std::string("\xff\x00\x00", 3);
    return bytes;
}

std::string img(const std::string& src) {
    return "<img src='" + src + "' style='display:block;width:40px;height:30px;padding:2px;border:1px solid "
           "transparent'>";
}

TEST(ContainedRelativePath, OnlyPathsThatStayInsideTheWorkingDirectory) {
    const std::pair<const char*, bool> cases[] = {
        {"a.png", true},
        {"img/a.png", true},
        {"./img/../a.png", true},
        {"img//a.png", true},
        {"", false},
        {"/etc/passwd", false},
        {"../a.png", false},
        {"img/../../a.png", false},
        {"..", false},
        {"file:///etc/hosts", false},
        {"http://example.invalid/a.png", false},
        {"data:image/png;base64,AAAA", false},
        {"C:\\x.png", false},
        {"img\\..\\..\\a.png", false},
        {"\\\\server\\share\\a.png", false},
    };
    for (const auto& [path, contained] : cases) {
        EXPECT_EQ(detail::is_contained_relative_path(path), contained) << path;
    }
    EXPECT_FALSE(detail::is_contained_relative_path(std::string_view("a\0b.png", 7)));
}

TEST_F(DocumentImages, LoaderBytesAreDecodedInMemoryAndStretchedToTheContentBox) {
    std::vector<std::string> asked;
    document.set_resource_loader([&asked](std::string_view url) {
        asked.emplace_back(url);
        return url == "../icons/a.ppm" ? tiny_ppm() : std::string("not an image");
    });
    load(page(img("../icons/a.ppm") + img("icons/broken.ppm")));
    const Strings first = draw();
    EXPECT_EQ(first, (Strings{"create_image_rgba 2x2", "draw_image 1 3 3 40 30 from 0 0 2 2"}));
    // Cached by source text for this painter: no second load or decode.
    EXPECT_EQ(draw(), (Strings{"draw_image 1 3 3 40 30 from 0 0 2 2"}));
    EXPECT_EQ(asked, (Strings{"../icons/a.ppm", "icons/broken.ppm"}));
    // A recorder forwards images to its delegate, so they stay valid through it.
    detail::DisplayListBuilder builder(&painter);
    builder.begin_frame(800, 600, 1);
    document.draw(builder);
    builder.end_frame();
    EXPECT_EQ(asked.size(), 2u);
    // Another painter has its own ids.
    test::CallLogPainter other;
    document.draw(other);
    EXPECT_EQ(other.calls, (Strings{"create_image_rgba 2x2", "draw_image 1 3 3 40 30 from 0 0 2 2"}));
}

TEST_F(DocumentImages, WithoutALoaderOnlyContainedPathsAreOpened) {
    painter.log_queries = true;
    load(page(img("pics/x.png") + img("/etc/passwd") + img("../x.png") + img("file:///etc/hosts") +
              img("pics/../../x.png")));
    EXPECT_EQ(only(draw(), {"load_image", "draw_image"}),
              (Strings{"load_image \"pics/x.png\"", "draw_image 1 3 3 40 30 from 0 0 16 16"}));
}

TEST_F(DocumentImages, FailedLoadsDrawNothingAndAreTriedAgainAfterNewContent) {
    painter.missing_files = {"missing.png"};
    painter.log_queries = true;
    load(page(img("missing.png")));
    EXPECT_EQ(draw(), (Strings{"load_image \"missing.png\""}));
    EXPECT_TRUE(draw().empty());
    painter.missing_files.clear();
    load(page(img("missing.png")));
    EXPECT_EQ(only(draw(), {"load_image", "draw_image"}),
              (Strings{"load_image \"missing.png\"", "draw_image 1 3 3 40 30 from 0 0 16 16"}));
}

TEST_F(DocumentImages, ImagesAboveThePixelBudgetDrawNothingLikeAFailedLoad) {
    document.set_resource_loader([](std::string_view url) {
        return url == "huge.png" ? test::black_png(20000, 20000) : test::black_png(16384, 1);
    });
    load(page(img("huge.png") + img("edge.png")));
    EXPECT_EQ(draw(), (Strings{"create_image_rgba 16384x1", "draw_image 1 3 39 40 30 from 0 0 16384 1"}));
}

} // namespace
} // namespace orvaneui
